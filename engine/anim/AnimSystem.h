#pragma once
// Advances clip players at the engine's animate stage, in the order they were enabled. Add it to
// the engine once; players enabled before it was added are found when it is made.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

class ClipPlayer;

class AnimSystem : public Subsystem {
public:
    AnimSystem();
    /// The current engine's, or null.
    static AnimSystem* Current();

    void OnAnimate() override;

    /// Called by players as they are enabled and disabled.
    void Register(ClipPlayer& player);
    void Unregister(ClipPlayer& player);

private:
    std::vector<Handle<ClipPlayer>> players_;
};

}  // namespace engine
