#pragma once

#include "tools/artgen/SpriteCatalog.h"

namespace tools::artgen {

/// Interface art at its native size for the 720 × 1600 layout: panels and buttons (nine-slice),
/// pad arrows, icons, stars, the loading bar and the title and level plates. Text is left to the
/// engine's font renderer.
class UiArt {
public:
    static void AddTo(SpriteCatalog& catalog);
};

}  // namespace tools::artgen
