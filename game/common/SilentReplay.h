#pragma once
// While a SilentReplay lives, the game is re-running moves the player has already seen (an undo
// replays every move but the last): sounds, vibrations and analytics events are dropped, so the
// replay is neither heard, felt nor reported. The state belongs to the current engine.
#include "engine/core/Engine.h"

namespace game {

class SilentReplay {
public:
    SilentReplay() { ++Depth(); }
    ~SilentReplay() { --Depth(); }
    SilentReplay(const SilentReplay&) = delete;
    SilentReplay& operator=(const SilentReplay&) = delete;

    static bool Active() {
        if (!engine::Engine::HasCurrent()) return false;
        const State* state = engine::Engine::Current().GetSubsystem<State>();
        return state && state->depth > 0;
    }

private:
    struct State : engine::Subsystem {
        int depth = 0;
    };
    static int& Depth() { return engine::Engine::Current().GetOrAddSubsystem<State>().depth; }
};

}  // namespace game
