#pragma once
#include <cstdint>

namespace game {

/// One of the four grid directions a segment moves in, or none yet.
enum class MoveDirection : int32_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    None = 4,
};

}  // namespace game
