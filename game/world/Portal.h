#pragma once
// The exit portal's decoration. It keeps the position its template gives it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GridLayout;
}

namespace game {

class Portal : public engine::Component {
public:
    /// The level's grid layout, taken from GameManager on creation.
    engine::Handle<engine::GridLayout> grid;

protected:
    void Awake() override;
};

}  // namespace game
