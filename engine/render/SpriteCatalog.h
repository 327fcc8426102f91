#pragma once
// Registers sprites with the resource loader: from a sprite manifest written by the art generator,
// or one by one from code. Everything it registers lives in `Resources`, so `Resources::Clear`
// forgets it too.
//
// Manifest (extra fields are ignored):
//   { "pixelsPerUnit": 128,                      optional default for the sprites below
//     "sprites": [ { "name": "head_idle", "file": "head_idle.png", "width": 128, "height": 128,
//                    "pixelsPerUnit": 128, "pivot": [0.5, 0.5], "border": [l, b, r, t] } ],
//     "frames": { "eyeBlink": ["blink_0", "blink_1"] },
//     "keys": { "spriteSet1_Normal.bodyVertical": "body1_vertical" } }
// "sprites" may also be an object keyed by sprite name; a sprite's borders may be given as
// "slices": {"left", "bottom", "right", "top"}; "rect": [x, y, w, h] places it inside an atlas.
// A missing or non-positive "pixelsPerUnit" takes the manifest's default, else 100.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

/// An ordered list of frames (an animation) registered under "SpriteFrames/<key>".
struct SpriteFrames {
    std::string key;
    std::vector<std::shared_ptr<const Sprite>> frames;
};

class SpriteCatalog {
public:
    static constexpr const char* kSpritePrefix = "Sprites/";
    static constexpr const char* kFramesPrefix = "SpriteFrames/";

    /// Registers `sprite` under "Sprites/<name>", replacing one of that name.
    static std::shared_ptr<const Sprite> Register(Sprite sprite);
    /// Registers a frame list under "SpriteFrames/<key>".
    static void RegisterFrames(const std::string& key, std::vector<std::shared_ptr<const Sprite>> frames);

    /// Reads a manifest and registers its sprites, frame lists and keys (a key is one more path
    /// "Sprites/<key>" for a listed sprite). An unreadable file registers nothing; a bad entry is
    /// skipped. Every problem is logged as an error naming the file and the entry. Returns true
    /// when there was none.
    static bool LoadManifest(const std::filesystem::path& path);

    /// The sprite registered under "Sprites/<name>", or null.
    static std::shared_ptr<const Sprite> Find(const std::string& name);
    /// The frames registered under "SpriteFrames/<key>"; empty when there are none.
    static std::vector<std::shared_ptr<const Sprite>> Frames(const std::string& key);

    SpriteCatalog() = delete;
};

}  // namespace engine
