/*
 * Keeps generated canvases in insertion order, finds them by name through an index of vector
 * positions, and turns the collection into PNG files, a JSON manifest or one sheet showing them
 * all. Keys, frame lists and extra sections are gathered in separate JSON objects and merged only
 * when the manifest is built. A sprite has to be added before a key or frame list can refer to it,
 * and later additions may move the stored entries.
 */
#include "tools/artgen/SpriteCatalog.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>

#include "tools/artgen/PngWriter.h"

namespace tools::artgen {

SpriteEntry& SpriteCatalog::Add(const std::string& name, Canvas canvas, float pixelsPerUnit) {
    assert(index_.count(name) == 0 && "sprite names must be unique");
    // Taken before the push, so size() is the position the new entry will get. Positions stay
    // valid when the vector grows, whereas the returned reference can be relied on only until the
    // next Add.
    index_[name] = entries_.size();
    entries_.push_back(SpriteEntry{name, std::move(canvas), pixelsPerUnit, {0.5f, 0.5f}, std::nullopt, {}});
    return entries_.back();
}

const SpriteEntry* SpriteCatalog::Find(const std::string& name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void SpriteCatalog::SetKey(const std::string& key, const std::string& spriteName) {
    assert(Find(spriteName) != nullptr);
    keys_[key] = spriteName;
}

void SpriteCatalog::SetFrames(const std::string& key, const std::vector<std::string>& spriteNames) {
    for (const std::string& n : spriteNames) {
        assert(Find(n) != nullptr);
        (void)n;
    }
    frames_[key] = spriteNames;
}

void SpriteCatalog::SetSection(const std::string& name, nlohmann::ordered_json value) {
    sections_[name] = std::move(value);
}

nlohmann::ordered_json SpriteCatalog::Manifest() const {
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const SpriteEntry& e : entries_) {
        nlohmann::ordered_json s;
        s["file"] = e.name + ".png";
        s["width"] = e.canvas.Width();
        s["height"] = e.canvas.Height();
        s["pixelsPerUnit"] = e.pixelsPerUnit;
        s["pivot"] = {e.pivot.x, e.pivot.y};
        if (e.slices) {
            s["slices"] = {{"left", e.slices->left},
                           {"right", e.slices->right},
                           {"top", e.slices->top},
                           {"bottom", e.slices->bottom}};
        }
        // Copied after the standard fields, so an extra named "width", say, would replace the
        // value written above.
        for (const auto& [k, v] : e.extra.items()) s[k] = v;
        sprites[e.name] = std::move(s);
    }
    nlohmann::ordered_json m;
    m["version"] = 1;
    m["pixelsPerUnit"] = kLevelPixelsPerUnit;
    m["sprites"] = std::move(sprites);
    m["keys"] = keys_;
    m["frames"] = frames_;
    // Sections overwrite in the same way: one named "keys" would replace the key map set above.
    for (const auto& [k, v] : sections_.items()) m[k] = v;
    return m;
}

bool SpriteCatalog::WriteAll(const std::string& dir, std::string& error) const {
    // The manifest comes last: if a PNG fails, the PNGs before it stay on disk and manifest.json
    // is not touched.
    for (const SpriteEntry& e : entries_) {
        if (!PngWriter::Write(dir + "/" + e.name + ".png", e.canvas.Width(), e.canvas.Height(), e.canvas.ToRgba8(),
                              error)) {
            return false;
        }
    }
    const std::string path = dir + "/manifest.json";
    std::ofstream file(path, std::ios::trunc);
    if (!file) {
        error = path + ": cannot open for writing";
        return false;
    }
    file << Manifest().dump(2) << '\n';
    if (!file) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

Canvas SpriteCatalog::ContactSheet(int width) const {
    // Shelf packing: each sprite scaled so that its larger side is at most one of three sizes.
    struct Placed {
        const SpriteEntry* entry;
        float x, y, scale;
    };
    std::vector<Placed> placed;
    const float pad = 12.0f;
    float x = pad, y = pad, rowHeight = 0;
    for (const SpriteEntry& e : entries_) {
        const float w = static_cast<float>(e.canvas.Width()), h = static_cast<float>(e.canvas.Height());
        // A 640x340 canvas gets the 360 limit and a scale of 0.5625; a 160x160 one gets 128 and
        // 0.8. The cap of 1 keeps small sprites from being enlarged.
        const float limit = std::max(w, h) > 400 ? 360.0f : (std::max(w, h) > 160 ? 200.0f : 128.0f);
        const float scale = std::min(1.0f, limit / std::max(w, h));
        const float sw = w * scale, sh = h * scale;
        if (x + sw + pad > static_cast<float>(width)) {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        placed.push_back({&e, x, y, scale});
        x += sw + pad;
        rowHeight = std::max(rowHeight, sh);
    }
    // The sheet's height is known only once everything is placed, hence the separate drawing pass
    // below.
    const int height = static_cast<int>(std::ceil(y + rowHeight + pad));
    Canvas sheet(width, height);
    const Color light = Color::Hex(0xe9e4ef), dark = Color::Hex(0xd3cddd);
    sheet.Fill(Shape::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
               Paint(Paint::Source([=](Vec2 p) {
                   const int cx = static_cast<int>(p.x) / 16, cy = static_cast<int>(p.y) / 16;
                   return ((cx + cy) % 2 == 0) ? light : dark;
               })));
    for (const Placed& p : placed) sheet.Draw(p.entry->canvas, {p.x, p.y}, p.scale);
    return sheet;
}

}  // namespace tools::artgen
