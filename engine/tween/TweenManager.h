#pragma once
// The subsystem that owns and advances every tween of an engine. Add it once:
//
//   engine.AddSubsystem<TweenManager>();
//
// and make tweens through the `Tweens` facade. In the frame loop's animation stage (after the
// routines, before LateUpdate) one pass advances every standalone tween and sequence in the order
// they were made, so of two tweens writing the same value in one frame the later-made one wins.
// Tweens made before the pass in the same frame (Update, routines, input) advance in it by this
// frame's time; tweens made during the pass (from a tween's callback) advance from the next pass.
// Finished tweens are freed at the end of the pass.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager final : public Subsystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Takes ownership of a new tween; it first advances in the next pass that begins after this.
    template <class T>
    T& Add(std::unique_ptr<T> tween) {
        T& ref = *tween;
        tweens_.push_back(std::move(tween));
        return ref;
    }

    /// Kills every active tween whose target is `target`, those inside sequences included; with
    /// `complete` each is first sent to its end. Returns how many were killed.
    int Kill(const Tracked& target, bool complete = false);
    /// Kills every active tween; returns how many were active.
    int KillAll(bool complete = false);

    /// Active tweens, those inside sequences included.
    size_t ActiveCount() const;

    /// The pass over all tweens (the frame loop's animation stage).
    void OnAnimate() override;

private:
    void FreeFinished();

    std::vector<std::unique_ptr<Tween>> tweens_;  // creation order
};

}  // namespace engine
