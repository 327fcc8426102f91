#pragma once

#include "tools/artgen/SpriteCatalog.h"

namespace tools::artgen {

/// The snake: both segment looks (straight, corner, tail and the corner sweep frames) and the head
/// with all of its expressions. Pieces are one cell (128 px) and join edge to edge.
class SnakeArt {
public:
    static void AddTo(SpriteCatalog& catalog);
};

}  // namespace tools::artgen
