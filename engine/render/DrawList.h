#pragma once
// What one frame shows, in the order to draw it: the renderer subsystem fills it at the draw stage
// and a host turns it into pixels. The game never draws itself.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class DrawSpace {
    World,  ///< world units, seen through the frame's camera
    Canvas,  ///< pixels of the 720 x 1600 reference layout scaled to the screen; origin bottom left
};

/// `Mask` items draw nothing: their sprite's opaque pixels join the frame's mask, which clips the
/// items whose `mask` asks for it (inside or outside). Masks are listed before what they clip.
enum class DrawKind { Sprite, Text, Mask };

enum class TextAlign { Left, Center, Right };

enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

/// An oriented quad: `size` in its space's units, placed with its pivot at `position`.
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    DrawSpace space = DrawSpace::World;
    std::string sprite;  ///< sprite name (Sprite, Mask)
    Vec2 position;  ///< where the pivot lands
    Vec2 size;  ///< full width and height before scale
    Vec2 pivot{0.5f, 0.5f};
    float rotationDeg = 0;
    bool flipX = false, flipY = false;
    Color color;  ///< tint; alpha already multiplied by group alphas
    int sortingLayer = 0;  ///< order value of the sorting layer, not its index
    int sortingOrder = 0;
    /// Nine-slice borders in source pixels (left, bottom, right, top); zero for a plain stretch.
    float sliceLeft = 0, sliceBottom = 0, sliceRight = 0, sliceTop = 0;
    /// Horizontal fill from the left, 0..1 (progress bars); 1 draws all.
    float fillAmount = 1;
    MaskInteraction mask = MaskInteraction::None;

    std::string text;  ///< Text
    std::string font;  ///< font name; empty for the default
    float fontSize = 0;
    TextAlign align = TextAlign::Center;
};

struct CameraView {
    Vec2 position;  ///< world point at the centre of the screen
    float orthographicSize = 5;  ///< half the visible height in world units
    Color clearColor{0.3f, 0.6f, 0.9f, 1};
    bool clear = true;
};

struct DrawList {
    CameraView camera;
    std::vector<DrawItem> items;  ///< back to front
    void Clear() { items.clear(); }
};

}  // namespace engine
