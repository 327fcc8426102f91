#pragma once
// The game's own physics layers. `Define` is idempotent and cheap; every builder of templates or
// scenes calls it before it reads a layer index.
#include "engine/core/Layers.h"

namespace game {

class GameLayers {
public:
    GameLayers() = delete;

    static constexpr const char* kGround = "Ground";
    static constexpr const char* kSnakeBody = "SnakeBody";
    static constexpr const char* kStone = "Stone";

    /// Adds "Ground", "SnakeBody" and "Stone" (in this order) when they are not there yet.
    static void Define() {
        engine::Layers::Define(kGround);
        engine::Layers::Define(kSnakeBody);
        engine::Layers::Define(kStone);
    }
    static int Ground() { return engine::Layers::Define(kGround); }
    static int SnakeBody() { return engine::Layers::Define(kSnakeBody); }
    static int Stone() { return engine::Layers::Define(kStone); }
};

}  // namespace game
