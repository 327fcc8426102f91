#pragma once
// Where a draw item lands on the 720 x 1600 layout canvas, measured as 2D drawing interfaces do
// (origin at the top left, y down, angles clockwise). Every host's renderer places items with it,
// so that a frame looks the same in a window and in a browser.
#include "engine/render/DrawList.h"

namespace engine {

struct CanvasQuad {
    float left = 0, top = 0, width = 0, height = 0;  ///< canvas pixels, before turning
    float pivotX = 0, pivotY = 0;  ///< what it turns about, from its top left
    double angleDeg = 0;  ///< clockwise on screen
};

class CanvasPlacement {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1600;

    /// World items go through the camera; canvas items are already in layout pixels. Quads square
    /// to the pixel grid get whole-pixel edges, so that neighbouring tiles share an edge exactly.
    static CanvasQuad Place(const DrawItem& item, const CameraView& camera);
    /// Layout pixels per world unit through `camera`.
    static float PixelsPerUnit(const CameraView& camera) { return kHeight / (2.f * camera.orthographicSize); }

    CanvasPlacement() = delete;
};

}  // namespace engine
