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
    /// The level's grid layout, given by the level template when the level is built.
    engine::Handle<engine::GridLayout> grid;
};

}  // namespace game
