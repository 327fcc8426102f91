#pragma once
// How many screen pixels a canvas unit covers. With `ScaleWithScreenSize` the canvas keeps the
// reference layout (720 x 1600) by scaling with the screen: `MatchWidthOrHeight` blends between
// matching the width (0) and the height (1) in log space, so that halfway means the geometric mean
// of the two scales; `Expand` takes the smaller scale (the whole reference layout fits on
// screen), `Shrink` the larger (the layout fills the screen).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    /// Screens with a width-to-height ratio above this match the height, others the width.
    static constexpr float kMatchHeightAboveRatio = 0.44f;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{720, 1600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, values between blend.
    float matchWidthOrHeight = 0;
    /// The factor used with `ConstantPixelSize`.
    float scaleFactor = 1;

    /// The scale factor for the current screen (Screen::Width/Height).
    float ScaleFactor() const;
    /// Sets `matchWidthOrHeight` for the current screen with `MatchForScreenRatio`.
    void MatchScreen();

    /// Screen pixels per canvas unit for a screen and reference size.
    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match);
    /// 1 (match height) when width / height is above kMatchHeightAboveRatio, else 0 (match width).
    static float MatchForScreenRatio(float widthOverHeight);
};

}  // namespace engine
