#pragma once

#include "tools/artgen/SpriteCatalog.h"

namespace tools::artgen {

/// Everything that sits in a level: ground tiles (autotiled by neighbour mask), apple, stone,
/// hazards, the exit portal and passage, goal flag, grass and the two full-screen backgrounds.
class LevelArt {
public:
    /// Neighbour bits of the ground autotile mask (a set bit means ground in that neighbour cell).
    static constexpr int kUp = 1, kRight = 2, kDown = 4, kLeft = 8;

    static void AddTo(SpriteCatalog& catalog);
    /// One ground tile for a neighbour mask (0..15).
    static Canvas GroundTile(int mask);
};

}  // namespace tools::artgen
