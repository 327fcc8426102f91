#pragma once
// A trap: a trigger that marks every snake segment touching it as dead. A body segment ("Wall" with
// a body-part record) is cleared again when it leaves; the head ("Player") stays marked. The snake's
// own body-status check ends the game; the trap never does.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GridLayout;
class Collider;
}  // namespace engine

namespace game {

class BodyPartInfo;

class Trap : public engine::Component {
public:
    /// The level's grid layout, given by the level template when the level is built.
    engine::Handle<engine::GridLayout> grid;
    /// The last body-part record touched; scratch only.
    engine::Handle<BodyPartInfo> bodyPart;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
