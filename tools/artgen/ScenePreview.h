#pragma once

#include "tools/artgen/SpriteCatalog.h"

namespace tools::artgen {

/// Mock-ups for reviewing the art together: a gameplay screen assembled from the catalog's
/// sprites with the game's own piece-choice rules for the snake.
class ScenePreview {
public:
  static Canvas Gameplay(const SpriteCatalog& catalog);
};

}  // namespace tools::artgen
