#pragma once
// How a level is going for the player since they entered it: the tries that ended in a death or
// a restart. After kFailedTries of them the level's hint is offered: the hint button pulses until
// the player taps it, and the hint opens by itself once, at the start of the next fresh try.
// A win, another level or leaving the gameplay scene (home) starts the count afresh. The state
// belongs to the current engine and outlives the gameplay scene's reloads.
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"

namespace game {

class HintOffer : public engine::Subsystem {
public:
    /// Failed tries on one level before its hint is offered.
    static constexpr int kFailedTries = 2;

    /// The current engine's state, watching its scene loads from the first call on.
    static HintOffer& Current();

    /// A gameplay scene starts the level at `levelPath`: another level than the last starts afresh.
    void Enter(const std::string& levelPath);
    /// A try ended in a death or a restart; true when this one makes the offer.
    bool CountFailedTry();
    /// Forgets the level and its tries (a win, the gameplay scene left).
    void Reset();

    int FailedTries() const { return failedTries_; }
    bool Offered() const { return failedTries_ >= kFailedTries; }
    /// The hint button should draw the eye: offered, and not yet opened by the player.
    bool Pulsing() const { return Offered() && !seenByPlayer_; }
    /// True once an offer: the start of a try that opens the hint by itself.
    bool TakeOpening();
    /// The player opened the hint: the pulse stops and it no longer opens by itself.
    void SeenByPlayer();

private:
    std::string levelPath_;
    int failedTries_ = 0;
    bool opened_ = false;
    bool seenByPlayer_ = false;
    std::optional<engine::ScopedConnection> sceneLoads_;
};

}  // namespace game
