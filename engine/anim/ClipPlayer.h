#pragma once
// Plays named clips on its object's tree. Each clip added is a named state with its own time,
// speed, weight and enabled flag; enabled states are playing. The AnimSystem advances every
// active, enabled player once per frame at the engine's animate stage (after routines, before
// LateUpdate): each enabled state's time moves by the frame time (real time with
// `useUnscaledTime`, so clips run while the time scale is 0) times its speed, then the enabled
// states are applied to the objects.
//
//   Loop   time wraps into [0, length)
//   Once   time stops at the length (or at 0 going backwards): the end pose is applied and the
//          state is disabled in the same frame, its time left at the end
//
// Several enabled states blend by weight per property: with weights summing to 1 or more the
// result is their weighted mean, with less it is mixed with the property's current value. The
// active flag goes with the heaviest state.
//
// Code that drives a state's time itself (a real-time player of its own) sets that state's
// `speed` to 0 and lets the player apply it, or calls `Sample()`.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class AnimationState : public Tracked {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }
    /// The clip's length in seconds at speed 1.
    float Length() const { return clip_->length; }
    /// `time` as a fraction of the length (0 for an empty clip).
    float NormalizedTime() const;
    void SetNormalizedTime(float t) { time = t * Length(); }

    bool enabled = false;
    float weight = 1;
    /// Seconds into the clip.
    float time = 0;
    float speed = 1;
    /// The clip's wrap mode, copied when the state was made.
    WrapMode wrapMode;

private:
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
};

class ClipPlayer : public Component {
public:
    /// The default clip, added under its own name and played on enable with `playAutomatically`.
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;
    /// Advance by real time instead of scaled time.
    bool useUnscaledTime = false;

    /// Adds a clip as a state named `name` (replacing a state of that name). A null clip is logged.
    void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name);

    /// The state named `name`, or null. Keep a `Handle<AnimationState>` across frames.
    AnimationState* operator[](const std::string& name) const { return GetState(name); }
    AnimationState* GetState(const std::string& name) const;

    /// Stops every other state and plays `name` from its start (weight 1). Logs a warning and
    /// returns false when there is no such state.
    bool Play(const std::string& name);
    /// Plays the default clip.
    bool Play();
    /// Stops every state and rewinds it; the objects keep their current pose.
    void Stop();
    bool IsPlaying(const std::string& name) const;
    /// Any state playing.
    bool IsPlaying() const;

    /// Applies the enabled states at their current times now, without advancing them.
    void Sample();
    /// Advances the enabled states by `deltaTime` seconds (before speed) and applies them.
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
