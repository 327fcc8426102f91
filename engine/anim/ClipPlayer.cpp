/*
 * Keeps a list of named clip states, moves the enabled ones through time and writes their values
 * into the object's tree. Advance first settles the times, then has Sample apply them, directly or
 * blended by weight, and only then switches off the states that reached an end. Play and Stop
 * change the same enabled flags and times that Advance reads, so their effect shows at the next
 * Advance or Sample.
 */
#include "engine/anim/ClipPlayer.h"

#include <cmath>

#include "engine/anim/AnimSystem.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Needs a non-null clip. Members are initialised in declaration order, so wrapMode is read before
// the pointer is moved into clip_.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : wrapMode(clip->wrapMode), name_(std::move(name)), clip_(std::move(clip)) {}

float AnimationState::NormalizedTime() const {
    const float length = Length();
    return length > 0 ? time / length : 0.f;
}

void ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> added, const std::string& name) {
    BF_FAIL_IF(!added, "ClipPlayer.AddClip: no clip given for \"" + name + "\" on " + Object().ToString());
    auto state = std::make_unique<AnimationState>(name, std::move(added));
    for (auto& s : states_) {
        if (s->Name() == name) {
            // The new state starts disabled at time 0, so replacing a playing state stops it, and
            // plain pointers to the old one become invalid.
            s = std::move(state);
            return;
        }
    }
    states_.push_back(std::move(state));
}

AnimationState* ClipPlayer::GetState(const std::string& name) const {
    for (const auto& s : states_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

bool ClipPlayer::Play(const std::string& name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Warning("ClipPlayer.Play: no clip \"" + name + "\" on " + Object().ToString());
        return false;
    }
    // Rewinds the chosen state too, so playing a running clip restarts it. Its speed is left as
    // set.
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
    }
    state->enabled = true;
    state->weight = 1;
    return true;
}

bool ClipPlayer::Play() {
    if (!clip) {
        Log::Warning("ClipPlayer.Play: no default clip on " + Object().ToString());
        return false;
    }
    // The default clip becomes a state on first use; a state already added under that name is
    // played as it stands.
    if (!GetState(clip->name)) AddClip(clip, clip->name);
    return Play(clip->name);
}

void ClipPlayer::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->time = 0;
    }
}

bool ClipPlayer::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

// An enabled state of weight 0 counts as playing here, although Sample skips it.
bool ClipPlayer::IsPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

void ClipPlayer::Sample() {
    std::vector<const AnimationState*> playing;
    for (const auto& s : states_)
        if (s->enabled && s->weight > 0) playing.push_back(s.get());
    if (playing.empty()) return;
    SceneObject& root = Object();
    // A single state at full weight replaces the current values outright, so its clip can write
    // straight to the tree.
    if (playing.size() == 1 && playing[0]->weight >= 1) {
        playing[0]->Clip()->SampleAnimation(root, playing[0]->time);
        return;
    }
    struct Blend {
        SceneObject* object;
        ClipProperty property;
        float sum = 0, total = 0, heaviest = -1, heaviestValue = 0;
    };
    std::vector<Blend> blends;
    for (const AnimationState* s : playing) {
        for (const ClipCurve& c : s->Clip()->curves) {
            SceneObject* target = AnimationClip::Resolve(root, c.path);
            if (!target) continue;
            Blend* b = nullptr;
            for (Blend& existing : blends)
                if (existing.object == target && existing.property == c.property) b = &existing;
            if (!b) b = &blends.emplace_back(Blend{target, c.property});
            const float v = c.curve.Evaluate(s->time);
            b->sum += s->weight * v;
            b->total += s->weight;
            // The strict comparison lets the state earlier in the list decide the active flag when
            // weights are equal.
            if (s->weight > b->heaviest) {
                b->heaviest = s->weight;
                b->heaviestValue = v;
            }
        }
    }
    // A total weight below 1 leaves the remainder to the current value: weight 0.25 with clip
    // value 10 over a current 2 gives 2 * 0.75 + 2.5 = 4. Weights 1 and 1 with values 10 and 20
    // give 30 / 2 = 15.
    for (const Blend& b : blends) {
        float v;
        if (b.property == ClipProperty::Active)
            v = b.heaviestValue;
        else if (b.total >= 1)
            v = b.sum / b.total;
        else
            v = AnimationClip::ReadProperty(*b.object, b.property) * (1 - b.total) + b.sum;
        AnimationClip::WriteProperty(*b.object, b.property, v);
    }
}

void ClipPlayer::Advance(float deltaTime) {
    // Ended states are only collected in the loop: Sample ignores disabled states, so disabling
    // them earlier would lose the end pose.
    std::vector<AnimationState*> ended;
    for (auto& s : states_) {
        if (!s->enabled) continue;
        s->time += deltaTime * s->speed;
        const float length = s->Length();
        if (s->wrapMode == WrapMode::Loop) {
            // A loop without length stays at 0, as fmod by zero would turn the time into NaN.
            if (length <= 0) {
                s->time = 0;
                continue;
            }
            // fmod keeps the sign of the time, hence the correction for backward play: with length
            // 2, 4.5 becomes 0.5 and -0.5 becomes 1.5.
            s->time = std::fmod(s->time, length);
            if (s->time < 0) s->time += length;
        } else if (s->time >= length) {
            s->time = length;
            ended.push_back(s.get());
        } else if (s->time < 0) {
            s->time = 0;
            ended.push_back(s.get());
        }
    }
    Sample();
    for (AnimationState* s : ended) s->enabled = false;
}

void ClipPlayer::OnEnable() {
    if (AnimSystem* system = AnimSystem::Current()) system->Register(*this);
    if (playAutomatically && clip) Play();
}

void ClipPlayer::OnDisable() {
    if (AnimSystem* system = AnimSystem::Current()) system->Unregister(*this);
}

}  // namespace engine
