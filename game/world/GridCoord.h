#pragma once
// Integer cell coordinates of the grid models: x to the right, y up.
#include <compare>
#include <ostream>

namespace game {

struct GridCoord {
    int x = 0;
    int y = 0;
    friend bool operator==(const GridCoord&, const GridCoord&) = default;
    friend auto operator<=>(const GridCoord&, const GridCoord&) = default;
};

inline std::ostream& operator<<(std::ostream& os, GridCoord c) { return os << "(" << c.x << ", " << c.y << ")"; }

}  // namespace game
