#include "engine/render/CanvasPlacement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

CanvasQuad CanvasPlacement::Place(const DrawItem& item, const CameraView& camera) {
    Vec2 position = item.position;
    Vec2 size = item.size;
    if (item.space == DrawSpace::World) {
        const float pixelsPerUnit = PixelsPerUnit(camera);
        position = (position - camera.position) * pixelsPerUnit + Vec2{kWidth / 2.f, kHeight / 2.f};
        size = size * pixelsPerUnit;
    }
    // The pivot lands on `position`; the canvas measures from the top left with y down.
    float w = std::fabs(size.x), h = std::fabs(size.y);
    float left = position.x - item.pivot.x * w;
    float top = (kHeight - position.y) - (1 - item.pivot.y) * h;
    const double angle = -item.rotationDeg;  // the world turns anticlockwise, the canvas clockwise
    const double quarterTurns = item.rotationDeg / 90.0;
    const long turns = std::lround(quarterTurns);
    if (std::fabs(quarterTurns - double(turns)) > 1e-4)
        return {left, top, w, h, item.pivot.x * w, (1 - item.pivot.y) * h, angle};
    if (turns % 2 == 0) {
        const float right = std::round(left + w), bottom = std::round(top + h);
        left = std::round(left);
        top = std::round(top);
        w = right - left;
        h = bottom - top;
        return {left, top, w, h, item.pivot.x * w, (1 - item.pivot.y) * h, angle};
    }
    // A quarter turn lays the quad across: the footprint it covers on screen is rounded outwards to
    // whole pixels with even sides, so that it turns about a whole pixel and overlaps what it
    // meets by under a pixel rather than leaving a gap, and the quad turns about its centre.
    const float px = left + item.pivot.x * w, py = top + (1 - item.pivot.y) * h;
    const float sign = (turns % 4 == 1 || turns % 4 == -3) ? 1.f : -1.f;  // +90 in world is -90 on the canvas
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const auto& [cx, cy] :
         {std::pair{left, top}, std::pair{left + w, top}, std::pair{left, top + h}, std::pair{left + w, top + h}}) {
        const float dx = cx - px, dy = cy - py;
        const float rx = px + sign * dy, ry = py - sign * dx;
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    float fl = std::floor(minX + 1e-3f), fr = std::ceil(maxX - 1e-3f), ft = std::floor(minY + 1e-3f),
          fb = std::ceil(maxY - 1e-3f);
    if (int(fr - fl) % 2) fr += 1;
    if (int(fb - ft) % 2) fb += 1;
    const float fw = fb - ft, fh = fr - fl;  // the quad's own width lies along the screen's height
    const float centreX = (fl + fr) / 2, centreY = (ft + fb) / 2;
    return {centreX - fw / 2, centreY - fh / 2, fw, fh, fw / 2, fh / 2, angle};
}

}  // namespace engine
