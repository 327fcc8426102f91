/*
 * Works out the canvas scale from the screen size, either as a fixed factor or relative to a
 * reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    // Keeps zero sizes out of the divisions and logarithms below.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float sx = screen.x / reference.x, sy = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            const float m = std::clamp(match, 0.f, 1.f);
            // With scales 2 and 0.5 and a match of 0.5, the logs 1 and -1 blend to 0, giving a
            // factor of 1; a plain average would give 1.25.
            return std::exp2(Lerp(std::log2(sx), std::log2(sy), m));
        }
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
    }
    return 1;
}

float CanvasScaler::MatchForScreenRatio(float widthOverHeight) {
    // 720 x 1600 is 0.45 and matches the height; 1080 x 2520 is about 0.43 and matches the width.
    return widthOverHeight > kMatchHeightAboveRatio ? 1.f : 0.f;
}

float CanvasScaler::ScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return ComputeScaleFactor(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
}

void CanvasScaler::MatchScreen() {
    const int h = Screen::Height();
    if (h <= 0) return;
    matchWidthOrHeight = MatchForScreenRatio(static_cast<float>(Screen::Width()) / static_cast<float>(h));
}

}  // namespace engine
