#pragma once
// A sprite: a rectangle of a texture with the point it is placed by and its size in world units.
// Sprites are shared, read-only data: `Resources::Load<Sprite>("Sprites/<name>")` (see SpriteCatalog).
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// A rectangle in texture pixels, origin at the texture's bottom left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// Nine-slice borders in texture pixels, measured inwards from each edge.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
    static constexpr float kDefaultPixelsPerUnit = 100;

    std::string name;
    std::string file;  ///< texture file name as listed (e.g. "head_idle.png")
    std::string texturePath;  ///< `file` resolved against its manifest's folder; empty for code-made sprites
    PixelRect rect;
    Vec2 pivot{0.5f, 0.5f};  ///< 0..1 from the left and from the bottom of `rect`
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    SpriteBorder border;

    /// Width and height in world units at scale 1.
    Vec2 SizeInUnits() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace engine
