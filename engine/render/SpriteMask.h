#pragma once
// A sprite mask: the opaque pixels of its sprite, placed at its object's transform, form the
// frame's mask. It draws nothing itself; sprite renderers whose `maskInteraction` asks for it are
// shown only inside (or only outside) the mask.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask : public Component {
public:
    SpriteMask();
    explicit SpriteMask(std::shared_ptr<const Sprite> shape);
    ~SpriteMask() override;

    /// No mask while it is null.
    std::shared_ptr<const Sprite> sprite;

    /// Every mask alive in the current engine, in creation order.
    static const std::vector<SpriteMask*>& Instances();
};

}  // namespace engine
