/*
 * Plays clips on a ClipPlayer by setting the state's time from unscaled time, so they keep running
 * when game time is slowed or paused. Play selects a state and stores the end callback, Update
 * advances it, and the callback runs from Update one step after the last pose is set. One clip is
 * tracked at a time.
 */
#include "game/screens/UnscaledAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace game {

engine::ClipPlayer* UnscaledAnimation::Animation() {
    if (!_animation) _animation = GetComponent<engine::ClipPlayer>();
    return _animation.Get();
}

// Replaces the clip in progress, whose end callback is dropped without being run. If the new clip
// is missing, its callback is dropped too, so callers that depend on it must check for the clip
// first.
void UnscaledAnimation::Play(const std::string& clip, OnAnimationEndDelegate onAnimationEnd, float speed) {
    if (engine::AnimationState* current = _curState.Get()) current->enabled = false;
    _accumTime = 0;
    _curClipName = clip;
    engine::ClipPlayer* player = Animation();
    engine::AnimationState* state = player ? player->GetState(clip) : nullptr;
    _curState = state;
    if (!state) {
        engine::Log::Warning("Animation Clip not found: " + clip);
        _isPlaying = false;
        _onAnimationEnd = {};
        return;
    }
    state->weight = 1;
    state->speed = 0;  // this component moves the time; the player only applies it
    state->time = 0;
    state->enabled = true;
    _onAnimationEnd = std::move(onAnimationEnd);
    _isPlaying = true;
    _isEndAnim = false;
    _speed = speed;
    if (engine::Trace::Enabled())
        engine::Trace::Record(
            "clip.played",
            {{"object", Object().Name()}, {"clip", clip}, {"length", state->Length()}, {"speed", speed}});
}

void UnscaledAnimation::PauseAtBeginning(const std::string& animationName) {
    engine::ClipPlayer* player = Animation();
    if (!player || !player->Play(animationName)) return;
    if (engine::AnimationState* state = player->GetState(animationName)) state->time = 0;
    // Applies the first pose now, before Stop ends playback.
    player->Sample();
    player->Stop();
}

float UnscaledAnimation::GetLength(const std::string& animationName) {
    engine::ClipPlayer* player = Animation();
    const engine::AnimationState* state = player ? player->GetState(animationName) : nullptr;
    return state ? state->Length() : 0.f;
}

void UnscaledAnimation::Start() {
    engine::ClipPlayer* player = Animation();
    if (player && player->playAutomatically && player->clip) {
        // Stops the player's own automatic playback so that the same clip runs on this component's
        // clock.
        player->Stop();
        Play(player->clip->name);
    }
}

void UnscaledAnimation::Update() {
    if (!_isPlaying) return;
    engine::AnimationState* state = _curState.Get();
    // A state that has vanished also counts as the end, so the callback still runs.
    if (_isEndAnim || !state) {
        if (state) state->enabled = false;
        _isPlaying = false;
        // The end action may start another play, which installs its own.
        auto onEnd = std::move(_onAnimationEnd);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly, and
        // before the call, which may install a new one.
        _onAnimationEnd = {};
        if (onEnd) onEnd(_curClipName);
        return;
    }
    const float length = state->Length();
    _accumTime += engine::Time::UnscaledDeltaTime() * _speed;
    // With length 0.5, speed 1 and steps of 0.2, the time goes 0.2, 0.4, 0.5; the following Update
    // ends the clip, which leaves the last pose a frame to be applied. A looping clip restarts at
    // 0, discards the overshoot and does not reach the callback.
    if (_accumTime >= length) {
        if (state->wrapMode == engine::WrapMode::Loop) {
            _accumTime = 0;
        } else {
            _accumTime = length;
            _isEndAnim = true;
        }
    }
    state->time = _accumTime;
}

}  // namespace game
