#pragma once

#include "tools/soundgen/Dsp.h"

namespace tools::soundgen {

/// The game's short sound effects, each synthesised from oscillators, envelopes and filtered
/// noise, mono, normalised to about -1 dBFS.
class Effects {
public:
    static Buffer ClickButton();
    static Buffer Win();
    static Buffer Lose();
    static Buffer EatApple();
    static Buffer MoveStone();
    static Buffer Drop();
    static Buffer StoneDrop();
    static Buffer Thorn();
    static Buffer Stop();
    static Buffer Worm();
};

}  // namespace tools::soundgen
