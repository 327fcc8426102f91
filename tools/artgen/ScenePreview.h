#pragma once

#include "tools/artgen/SpriteCatalog.h"

namespace tools::artgen {

/// Mock-ups for reviewing the art together: a gameplay screen assembled from the catalog's
/// sprites with the game's own piece-choice rules for the snake.
class ScenePreview {
public:
    static Canvas Gameplay(const SpriteCatalog& catalog);
    /// Home screen, win popup and settings popup side by side (three 720 × 1600 screens), with
    /// the nine-slice art stretched the way the interface stretches it.
    static Canvas Screens(const SpriteCatalog& catalog);
};

}  // namespace tools::artgen
