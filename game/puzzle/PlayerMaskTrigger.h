#pragma once
// The entrance of an exit passage: its mask object (which hides the snake inside the passage) is
// hidden from the level's start until the snake's head enters.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlayerMaskTrigger : public engine::Component {
public:
    /// The passage's mask object, set in the level template.
    engine::Handle<engine::SceneObject> mask;

    /// Shows the mask object.
    void OnEnableMask();

protected:
    void Start() override;
};

}  // namespace game
