/*
 * Turns sprites, frame lists and alias keys into entries of `Resources`; the lookups add a path
 * prefix and load from there, so no list is kept here. LoadManifest works in passes: it parses the
 * file, reads the sprite entries through ReadSprite into a local map, registers that map, then
 * resolves frame lists and finally keys. The order matters because frames and keys refer to
 * sprites by name. A bad entry is logged and skipped while the others go on.
 */
#include "engine/render/SpriteCatalog.h"

#include <fstream>
#include <map>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

using nlohmann::json;

// The loader captures the shared pointer, so it keeps the sprite alive and hands out the same
// object at each call, not a copy.
void RegisterShared(const std::string& path, std::shared_ptr<Sprite> sprite) {
    Resources::RegisterAsset<Sprite>(path, [sprite = std::move(sprite)] { return sprite; });
}

// A missing field counts as success and leaves `out` as it was, so callers set the default
// beforehand. A field that is present but not a number, null included, fails.
bool ReadNumber(const json& object, const char* field, float& out) {
    auto it = object.find(field);
    if (it == object.end()) return true;
    if (!it->is_number()) return false;
    out = it->get<float>();
    return true;
}

/// Reads one sprite entry; returns an empty string or what is wrong with it.
std::string ReadSprite(const json& entry, float defaultPixelsPerUnit, Sprite& sprite) {
    if (!entry.is_object()) return "is not an object";
    // The caller may have preset the name from the entry's key in the manifest; a "name" field
    // inside the entry overrides it.
    if (auto it = entry.find("name"); it != entry.end()) {
        if (!it->is_string()) return "\"name\" is not a string";
        sprite.name = it->get<std::string>();
    }
    if (sprite.name.empty()) return "has no \"name\"";
    if (auto it = entry.find("file"); it != entry.end()) {
        if (!it->is_string()) return "\"file\" is not a string";
        sprite.file = it->get<std::string>();
    } else {
        sprite.file = sprite.name + ".png";
    }
    float width = 0, height = 0;
    if (!ReadNumber(entry, "width", width) || !ReadNumber(entry, "height", height))
        return "\"width\" and \"height\" must be numbers";
    sprite.rect = {0, 0, width, height};
    // A "rect" replaces the rectangle made from "width" and "height", so an entry with one may
    // leave those two out.
    if (auto it = entry.find("rect"); it != entry.end()) {
        if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); }))
            return "\"rect\" must be [x, y, width, height]";
        sprite.rect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    }
    // Missing sizes end here too, since width and height start at 0.
    if (!(sprite.rect.width > 0) || !(sprite.rect.height > 0)) return "needs a positive \"width\" and \"height\"";

    float ppu = 0;
    if (!ReadNumber(entry, "pixelsPerUnit", ppu)) return "\"pixelsPerUnit\" is not a number";
    sprite.pixelsPerUnit = ppu > 0 ? ppu : defaultPixelsPerUnit;

    if (auto it = entry.find("pivot"); it != entry.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return "\"pivot\" must be [x, y]";
        sprite.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    // "border" wins: "slices" is looked at only when "border" is absent, and a side it leaves out
    // stays 0.
    if (auto it = entry.find("border"); it != entry.end()) {
        if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); }))
            return "\"border\" must be [left, bottom, right, top]";
        sprite.border = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    } else if (auto s = entry.find("slices"); s != entry.end()) {
        if (!s->is_object()) return "\"slices\" is not an object";
        if (!ReadNumber(*s, "left", sprite.border.left) || !ReadNumber(*s, "bottom", sprite.border.bottom) ||
            !ReadNumber(*s, "right", sprite.border.right) || !ReadNumber(*s, "top", sprite.border.top))
            return "\"slices\" values must be numbers";
    }
    return {};
}

}  // namespace

std::shared_ptr<const Sprite> SpriteCatalog::Register(Sprite sprite) {
    auto shared = std::make_shared<Sprite>(std::move(sprite));
    // The path is built from `shared->name` because `sprite` has already been moved from.
    RegisterShared(kSpritePrefix + shared->name, shared);
    return shared;
}

void SpriteCatalog::RegisterFrames(const std::string& key, std::vector<std::shared_ptr<const Sprite>> frames) {
    auto shared = std::make_shared<SpriteFrames>(SpriteFrames{key, std::move(frames)});
    Resources::RegisterAsset<SpriteFrames>(kFramesPrefix + key, [shared] { return shared; });
}

std::shared_ptr<const Sprite> SpriteCatalog::Find(const std::string& name) {
    return Resources::Load<Sprite>(kSpritePrefix + name);
}

std::vector<std::shared_ptr<const Sprite>> SpriteCatalog::Frames(const std::string& key) {
    auto frames = Resources::Load<SpriteFrames>(kFramesPrefix + key);
    // The caller gets its own copy of the list, but the sprites in it are shared.
    return frames ? frames->frames : std::vector<std::shared_ptr<const Sprite>>{};
}

bool SpriteCatalog::LoadManifest(const std::filesystem::path& path) {
    const std::string where = "Sprite manifest " + path.string() + ": ";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error(where + "cannot be opened");
        return false;
    }
    json manifest;
    try {
        manifest = json::parse(file);
    } catch (const json::exception& e) {
        Log::Error(where + e.what());
        return false;
    }
    if (!manifest.is_object()) {
        Log::Error(where + "is not a JSON object");
        return false;
    }
    auto spritesIt = manifest.find("sprites");
    if (spritesIt == manifest.end() || !(spritesIt->is_array() || spritesIt->is_object())) {
        Log::Error(where + "has no \"sprites\" list");
        return false;
    }

    float defaultPpu = Sprite::kDefaultPixelsPerUnit;
    // A default that is not a number or not above 0 is passed over, leaving 100, and does not
    // change the result.
    if (auto it = manifest.find("pixelsPerUnit"); it != manifest.end() && it->is_number() && it->get<float>() > 0)
        defaultPpu = it->get<float>();

    bool clean = true;
    // Sprites are collected by name before any is registered, so of two entries with the same name
    // the later one wins.
    std::map<std::string, std::shared_ptr<Sprite>> loaded;
    const std::filesystem::path folder = path.parent_path();
    auto readEntry = [&](const json& entry, std::string label, std::string name) {
        Sprite sprite;
        sprite.name = std::move(name);
        if (std::string problem = ReadSprite(entry, defaultPpu, sprite); !problem.empty()) {
            Log::Error(where + label + " " + problem);
            clean = false;
            return;
        }
        // Joining paths this way keeps an absolute `file` as it is; a relative one is placed under
        // the manifest's folder.
        sprite.texturePath = (folder / sprite.file).string();
        auto shared = std::make_shared<Sprite>(std::move(sprite));
        loaded[shared->name] = shared;
    };
    if (spritesIt->is_array()) {
        for (size_t i = 0; i < spritesIt->size(); ++i) {
            const json& entry = (*spritesIt)[i];
            // The label is made before ReadSprite checks the entry, so it has to test the types
            // itself before quoting a name.
            std::string label = "sprite " + std::to_string(i);
            if (entry.is_object())
                if (auto n = entry.find("name"); n != entry.end() && n->is_string())
                    label += " \"" + n->get<std::string>() + "\"";
            readEntry(entry, label, {});
        }
    } else {
        for (auto& [name, entry] : spritesIt->items()) readEntry(entry, "sprite \"" + name + "\"", name);
    }
    for (auto& [name, sprite] : loaded) RegisterShared(kSpritePrefix + name, sprite);

    // Sprites of this manifest come first, then those already in `Resources`, so a manifest can
    // refer to sprites registered before it.
    auto lookUp = [&](const std::string& name) -> std::shared_ptr<Sprite> {
        if (auto it = loaded.find(name); it != loaded.end()) return it->second;
        return Resources::Load<Sprite>(kSpritePrefix + name);
    };
    if (auto framesIt = manifest.find("frames"); framesIt != manifest.end() && framesIt->is_object()) {
        for (auto& [key, names] : framesIt->items()) {
            std::vector<std::shared_ptr<const Sprite>> frames;
            std::string problem;
            if (!names.is_array()) problem = "is not a list of sprite names";
            // The first problem ends the loop, and a value that is not a list never enters it.
            for (size_t i = 0; problem.empty() && i < names.size(); ++i) {
                if (!names[i].is_string()) {
                    problem = "entry " + std::to_string(i) + " is not a sprite name";
                } else if (auto s = lookUp(names[i].get<std::string>())) {
                    frames.push_back(std::move(s));
                } else {
                    problem = "names unknown sprite \"" + names[i].get<std::string>() + "\"";
                }
            }
            // One bad name drops the whole list, so an animation is never registered with frames
            // left out.
            if (!problem.empty()) {
                Log::Error(where + "frames \"" + key + "\" " + problem);
                clean = false;
                continue;
            }
            RegisterFrames(key, std::move(frames));
        }
    }
    // Keys come after frames, so a frame list cannot use a key that this manifest is the first to
    // define.
    if (auto keysIt = manifest.find("keys"); keysIt != manifest.end() && keysIt->is_object()) {
        for (auto& [key, name] : keysIt->items()) {
            std::shared_ptr<Sprite> target = name.is_string() ? lookUp(name.get<std::string>()) : nullptr;
            if (!target) {
                Log::Error(where + "key \"" + key + "\" names no known sprite");
                clean = false;
                continue;
            }
            // Both paths lead to one object: with "bodyVertical" mapped to "body1_vertical",
            // loading "Sprites/bodyVertical" gives a sprite whose `name` is still
            // "body1_vertical".
            RegisterShared(kSpritePrefix + key, std::move(target));
        }
    }
    return clean;
}

}  // namespace engine
