/*
 * Stretches a UI element's animated horizontal position to the screen's aspect ratio while its
 * clip plays.
 */
#include "game/screens/AnimationPosition.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/UnscaledAnimation.h"

namespace game {

void AnimationPosition::Awake() {
    _animation = GetComponent<UnscaledAnimation>();
    _rect = GetComponent<engine::RectTransform>();
    _height = _baseHeight;
    // A 1200 x 1600 screen gives 1200, so a clip x of 720 becomes 1200.
    _width = _baseHeight * float(engine::Screen::Width()) / float(std::max(1, engine::Screen::Height()));
}

void AnimationPosition::LateUpdate() {
    if (UnscaledAnimation* a = _animation.Get(); a && a->IsPlaying()) Reposition();
}

// Scales whatever position is there, so it relies on the clip writing a fresh value before each
// call.
void AnimationPosition::Reposition() {
    engine::RectTransform* rect = _rect.Get();
    if (!rect) return;
    const engine::Vec2 p = rect->AnchoredPosition();
    rect->SetAnchoredPosition({p.x * _width / _baseWidth, p.y * _height / _baseHeight});
}

}  // namespace game
