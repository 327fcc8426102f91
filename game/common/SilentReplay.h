#pragma once
// While a SilentReplay lives, the game is re-running moves the player has already seen (an undo
// replays every move but the last): sounds, vibrations and analytics events are dropped, so the
// replay is neither heard, felt nor reported.

namespace game {

class SilentReplay {
public:
    SilentReplay() { ++depth_; }
    ~SilentReplay() { --depth_; }
    SilentReplay(const SilentReplay&) = delete;
    SilentReplay& operator=(const SilentReplay&) = delete;

    static bool Active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

}  // namespace game
