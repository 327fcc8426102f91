#pragma once

#include "tools/artgen/SpriteCatalog.h"

namespace tools::artgen {

/// The house ads' creatives: four cross-promotion cards ("ads.card0" to "ads.card3"), each a small
/// scene of one of the studio's other games in Burrowfig's candy style, framed as a card. The
/// game's name and tagline are drawn by the engine's text over them.
class AdArt {
public:
    static void AddTo(SpriteCatalog& catalog);
};

}  // namespace tools::artgen
