/*
 * Places a tooltip inside its nearest parent canvas and turns its clip into a rise from that
 * place. ShowTooltip fixes the start position and starts the clip; while it plays, LateUpdate
 * converts the clip's anchored position into the final one. The end callback hands over to
 * OnAnimationEnd.
 */
#include "game/screens/TooltipBaseController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "game/screens/UnscaledAnimation.h"

namespace game {

namespace {
engine::Canvas* NearestCanvas(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = object.Parent(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<engine::Canvas>()) return canvas;
    return nullptr;
}
}  // namespace

void TooltipBaseController::Awake() {
    _tooltipRect = GetComponent<engine::RectTransform>();
    _animation = GetComponent<UnscaledAnimation>();
}

void TooltipBaseController::ShowTooltip(const std::string& text, engine::Vec3 worldPosition, float targetY) {
    engine::Canvas* canvas = NearestCanvas(Object());
    if (!canvas) return;
    // World positions of UI objects are canvas-space points (origin lower left); anchored
    // positions here are relative to the canvas centre.
    canvas->UpdatePose();
    const engine::Vec2 size = canvas->Size();
    // On an 800 by 600 canvas, the point (600, 400) becomes (200, 100).
    ShowTooltip(text, engine::Vec2{worldPosition.x - size.x / 2, worldPosition.y - size.y / 2}, targetY);
}

// Needs Awake to have run, since it does nothing without the cached rect or a parent canvas.
void TooltipBaseController::ShowTooltip(const std::string& text, engine::Vec2 anchoredPosition, float targetY) {
    engine::Canvas* canvas = NearestCanvas(Object());
    engine::RectTransform* rect = _tooltipRect.Get();
    if (!canvas || !rect) return;
    _targetY = targetY;
    SetText(text);
    // The new text can change the width, which the clamp below reads.
    engine::LayoutRebuilder::ForceRebuildLayout(*rect);
    const float h = rect->GetRect().width / 2;
    const float c = canvas->Size().x / 2;
    float x = anchoredPosition.x;
    // With a canvas 800 wide, a tooltip 200 wide and padding 10, c is 400 and h is 100, so x is
    // held between -290 and 290.
    if (x - h < _padding - c) x = _padding + h - c;
    else if (x + h > c - _padding) x = c - h - _padding;
    _startPosition = {x, anchoredPosition.y};
    rect->SetAnchoredPosition(_startPosition);
    Object().SetActive(true);
    if (engine::Trace::Enabled())
        engine::Trace::Record("tooltip.shown", {{"text", text}, {"x", _startPosition.x}, {"y", _startPosition.y}});
    engine::Handle<TooltipBaseController> self(this);
    if (UnscaledAnimation* animation = _animation.Get())
        animation->Play(
            kClipName,
            [self](const std::string& clip) {
                if (TooltipBaseController* t = self.Get()) t->OnAnimationEnd(clip);
            },
            1);
}

void TooltipBaseController::HideToolTip() { Object().SetActive(false); }

void TooltipBaseController::LateUpdate() {
    if (UnscaledAnimation* a = _animation.Get(); a && a->IsPlaying()) Reposition();
}

// Expects the clip to have written a fresh anchored position this frame; run twice on the same
// value, it would add the start position again. With a start of (290, 50), a rise of 100 and a
// clip value of (0, 0.5), the result is (290, 100).
void TooltipBaseController::Reposition() {
    engine::RectTransform* rect = _tooltipRect.Get();
    if (!rect) return;
    const engine::Vec2 clip = rect->AnchoredPosition();
    rect->SetAnchoredPosition({clip.x + _startPosition.x, clip.y * _targetY + _startPosition.y});
}

}  // namespace game
