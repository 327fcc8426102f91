#pragma once
// Rescales the anchored position that a directional clip writes (authored for a 720 x 1600
// layout) to the width a 1600-high layout has on the actual screen, so a slide always travels from
// or to the real edge.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RectTransform;
}

namespace game {

class UnscaledAnimation;

class AnimationPosition : public engine::Component {
public:
    float _baseWidth = 720;
    float _baseHeight = 1600;

    /// Applies the correction to the current anchored position once.
    virtual void Reposition();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float _width = 720;
    float _height = 1600;
    engine::Handle<engine::RectTransform> _rect;
    engine::Handle<UnscaledAnimation> _animation;
};

}  // namespace game
