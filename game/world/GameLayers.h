#pragma once
// The game's own physics layers and sorting layers. `Define` is idempotent and cheap; every builder
// of templates or scenes calls it before it reads a layer.
#include "engine/core/Layers.h"
#include "engine/render/SortingLayers.h"

namespace game {

class GameLayers {
public:
    GameLayers() = delete;

    static constexpr const char* kGround = "Ground";
    static constexpr const char* kSnakeBody = "SnakeBody";
    static constexpr const char* kStone = "Stone";

    /// Sorting layers, back to front above "Default".
    static constexpr const char* kSortBackground = "Background";
    static constexpr const char* kSortGround = "Ground";
    static constexpr const char* kSortItems = "Items";
    static constexpr const char* kSortSnake = "Snake";
    static constexpr const char* kSortFront = "Front";

    /// Adds the physics layers "Ground", "SnakeBody" and "Stone" and the sorting layers above, in
    /// this order, when they are not there yet.
    static void Define() {
        engine::Layers::Define(kGround);
        engine::Layers::Define(kSnakeBody);
        engine::Layers::Define(kStone);
        for (const char* name : {kSortBackground, kSortGround, kSortItems, kSortSnake, kSortFront})
            engine::SortingLayers::Define(name);
    }
    static int Ground() { return engine::Layers::Define(kGround); }
    static int SnakeBody() { return engine::Layers::Define(kSnakeBody); }
    static int Stone() { return engine::Layers::Define(kStone); }
};

}  // namespace game
