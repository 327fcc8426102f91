#pragma once
// The tooltip component: placed at a point, kept `_padding` inside the canvas's left and right
// edges, it rises by `targetY` canvas units while its clip "Tooltip" plays (the clip's anchored y
// runs 0..1 as a fraction of the rise, its x is an offset) and hides itself at the clip's end.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class UnscaledAnimation;

class TooltipBaseController : public engine::Component {
public:
    static constexpr const char* kClipName = "Tooltip";

    float _padding = 10;

    /// At a world point (converted into the nearest canvas's space).
    virtual void ShowTooltip(const std::string& text, engine::Vec3 worldPosition, float targetY = 100);
    /// At an anchored position relative to the canvas centre.
    virtual void ShowTooltip(const std::string& text, engine::Vec2 anchoredPosition, float targetY = 100);
    virtual void SetText(const std::string& text) {}
    virtual void HideToolTip();
    virtual void OnAnimationEnd(const std::string& clipName) { HideToolTip(); }
    virtual void Reposition();

    engine::Vec2 StartPosition() const { return _startPosition; }

protected:
    void Awake() override;
    void LateUpdate() override;

    engine::Handle<engine::RectTransform> _tooltipRect;
    engine::Handle<UnscaledAnimation> _animation;
    engine::Vec2 _startPosition;
    float _targetY = 100;
};

}  // namespace game
