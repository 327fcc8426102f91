/*
 * Turns sprite descriptions, given by code or by a JSON manifest, into shared assets in the
 * resource loader, and finds them again by prefixed path. Loading a manifest has a fixed order:
 * sprites are parsed into a local map and registered, then frame lists and alias keys are resolved
 * against that map first and the resource loader second. A bad entry fails inside its own reader
 * callback, is logged, and makes the final result false while the remaining entries still load.
 */
#include "engine/render/SpriteCatalog.h"

#include <algorithm>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

using nlohmann::json;

// The callback holds the pointer, so each call to it yields the same Sprite object, not a copy.
void RegisterShared(const std::string& path, std::shared_ptr<Sprite> sprite) {
    Resources::RegisterAsset<Sprite>(path, [sprite = std::move(sprite)] { return sprite; });
}

/// Reads one sprite entry (its name given by the manifest's key, or its own "name").
Sprite ReadSprite(const JsonReader& entry, std::string name, float defaultPixelsPerUnit) {
    entry.RequireObject();
    Sprite sprite;
    // The entry's own name wins over the manifest's key. Array entries pass an empty key, so they
    // must carry a name themselves.
    sprite.name = entry.String("name", name);
    if (sprite.name.empty()) entry.FailAt("name", "missing");
    sprite.file = entry.String("file", sprite.name + ".png");
    sprite.rect = {0, 0, entry.Number("width", 0.f), entry.Number("height", 0.f)};
    if (const std::vector<float> r = entry.Numbers("rect", 4, "[x, y, width, height]"); !r.empty())
        sprite.rect = {r[0], r[1], r[2], r[3]};
    // Checked after `rect` has had its chance to replace the plain width and height, so it covers
    // whichever size won. The negated comparisons reject NaN as well as zero and negative values.
    if (!(sprite.rect.width > 0) || !(sprite.rect.height > 0)) entry.Fail("needs a positive \"width\" and \"height\"");
    const float ppu = entry.Number("pixelsPerUnit", 0.f);
    sprite.pixelsPerUnit = ppu > 0 ? ppu : defaultPixelsPerUnit;
    sprite.pivot = entry.Vec2("pivot", sprite.pivot);
    // A `border` array takes precedence; `slices` is consulted only when the array came back
    // empty, and a side it leaves out counts as 0.
    if (const std::vector<float> b = entry.Numbers("border", 4, "[left, bottom, right, top]"); !b.empty()) {
        sprite.border = {b[0], b[1], b[2], b[3]};
    } else if (const auto slices = entry.Object("slices")) {
        sprite.border = {slices->Number("left", 0.f), slices->Number("bottom", 0.f), slices->Number("right", 0.f),
                         slices->Number("top", 0.f)};
    }
    return sprite;
}

}  // namespace

std::shared_ptr<const Sprite> SpriteCatalog::Register(Sprite sprite) {
    auto shared = std::make_shared<Sprite>(std::move(sprite));
    // The path is built from the shared sprite because the parameter has already been moved from.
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
    // The caller gets its own copy of the list, while the sprites in it stay shared.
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
    if (auto it = manifest.find("pixelsPerUnit"); it != manifest.end() && it->is_number() && it->get<float>() > 0)
        defaultPpu = it->get<float>();

    bool clean = true;
    std::map<std::string, std::shared_ptr<Sprite>> loaded;
    const std::filesystem::path folder = path.parent_path();
    const JsonReader sprites(*spritesIt, "sprites");
    auto readEntry = [&](const JsonReader& entry, const std::string& name) {
        // ReadSprite reports a problem by failing its reader, and ReadJson turns that into a
        // result holding an error, so one bad entry ends only its own read.
        Parsed<Sprite> sprite = ReadJson<Sprite>(
            entry.Value(), [&](const JsonReader& e) { return ReadSprite(e, name, defaultPpu); }, entry.Field());
        if (!sprite) {
            Log::Error(where + sprite.Error());
            clean = false;
            return;
        }
        // The file is taken relative to the manifest: "art/sprites.json" with file "head.png"
        // gives "art/head.png". An absolute file path replaces the folder.
        sprite->texturePath = (folder / sprite->file).string();
        auto shared = std::make_shared<Sprite>(std::move(*sprite));
        // When two entries share a name, the later one replaces the earlier, and only that one is
        // registered below.
        loaded[shared->name] = shared;
    };
    if (spritesIt->is_array()) {
        for (const JsonReader& entry : sprites.Elements()) readEntry(entry, "");
    } else {
        for (const auto& [name, entry] : sprites.Members()) readEntry(entry, name);
    }
    for (auto& [name, sprite] : loaded) RegisterShared(kSpritePrefix + name, sprite);

    // This manifest's sprites win over anything registered earlier. The fallback lets frames and
    // keys name sprites from code or another manifest, and lets a key name an alias registered
    // before it.
    auto lookUp = [&](const std::string& name) -> std::shared_ptr<Sprite> {
        if (auto it = loaded.find(name); it != loaded.end()) return it->second;
        return Resources::Load<Sprite>(kSpritePrefix + name);
    };
    const JsonReader root(manifest, "");
    // Each list and key on its own: a bad one is named and skipped, the others still load.
    auto read = [&](const JsonReader& entry, auto&& what) {
        // The result type is taken from the callback, so this one helper serves both frame lists
        // and single sprites.
        auto parsed = ReadJson<decltype(what(entry))>(entry.Value(), what, entry.Field());
        if (!parsed) {
            Log::Error(where + parsed.Error());
            clean = false;
        }
        return parsed;
    };
    auto known = [&](const JsonReader& at, const std::string& name) {
        std::shared_ptr<Sprite> sprite = lookUp(name);
        if (!sprite) at.Fail("names unknown sprite \"" + name + "\"");
        return sprite;
    };
    // The object test must come first, because the result of `root.Object` is dereferenced without
    // a check.
    if (manifest.contains("frames") && manifest["frames"].is_object()) {
        const JsonReader frameLists = *root.Object("frames");
        for (const auto& [key, names] : frameLists.Members()) {
            // Named copies: the web compiler's lambdas cannot capture structured bindings.
            const std::string frameKey = key;
            const JsonReader at = names;
            // One unknown name fails the whole callback, so a frame list is registered complete or
            // not at all.
            auto frames = read(at, [&](const JsonReader&) {
                std::vector<std::shared_ptr<const Sprite>> list;
                for (const std::string& name : frameLists.Strings(frameKey)) list.push_back(known(at, name));
                return list;
            });
            if (frames) RegisterFrames(key, std::move(*frames));
        }
    }
    if (manifest.contains("keys") && manifest["keys"].is_object()) {
        const JsonReader keys = *root.Object("keys");
        for (const auto& [key, name] : keys.Members()) {
            const std::string spriteKey = key;
            auto target = read(name, [&](const JsonReader& at) { return known(at, keys.String(spriteKey, "")); });
            if (target) RegisterShared(kSpritePrefix + key, std::move(*target));
        }
    }
    return clean;
}

}  // namespace engine
