#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/artgen/Canvas.h"

namespace tools::artgen {

/// Nine-slice borders in pixels, measured inwards from each edge.
struct Slices {
    int left = 0, right = 0, top = 0, bottom = 0;
};

/// One generated picture and how the game places it.
struct SpriteEntry {
    std::string name;
    Canvas canvas;
    float pixelsPerUnit = 0;  ///< 0 for interface art that is laid out in layout pixels
    Vec2 pivot{0.5f, 0.5f};  ///< 0..1 from the left and from the bottom
    std::optional<Slices> slices;  ///< set for stretchable interface art
    nlohmann::ordered_json extra =
        nlohmann::ordered_json::object();  ///< free-form notes (e.g. which edges a piece joins)
};

/// Collects every generated sprite with the logical keys the game looks them up by, and writes
/// the PNG files plus manifest.json.
class SpriteCatalog {
public:
    static constexpr float kLevelPixelsPerUnit = 128.0f;

    /// Adds a sprite; names must be unique and usable as file names.
    SpriteEntry& Add(const std::string& name, Canvas canvas, float pixelsPerUnit = kLevelPixelsPerUnit);
    /// Maps a logical key (e.g. "spriteSet1_Normal.bodyVertical") to a sprite added before.
    void SetKey(const std::string& key, const std::string& spriteName);
    /// Maps a logical key to an ordered list of frame sprites added before.
    void SetFrames(const std::string& key, const std::vector<std::string>& spriteNames);
    /// Adds a named top-level section to the manifest (e.g. the ground autotile table).
    void SetSection(const std::string& name, nlohmann::ordered_json value);

    const std::vector<SpriteEntry>& Entries() const { return entries_; }
    const SpriteEntry* Find(const std::string& name) const;

    /// Writes <dir>/<name>.png for every sprite and <dir>/manifest.json; on failure sets `error`.
    bool WriteAll(const std::string& dir, std::string& error) const;
    nlohmann::ordered_json Manifest() const;
    /// All sprites laid out on a checker background, `width` pixels wide, for review.
    Canvas ContactSheet(int width) const;

private:
    std::vector<SpriteEntry> entries_;
    std::map<std::string, std::size_t> index_;
    nlohmann::ordered_json keys_ = nlohmann::ordered_json::object();
    nlohmann::ordered_json frames_ = nlohmann::ordered_json::object();
    nlohmann::ordered_json sections_ = nlohmann::ordered_json::object();
};

}  // namespace tools::artgen
