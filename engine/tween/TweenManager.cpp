#include "engine/tween/TweenManager.h"

namespace engine {

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

int TweenManager::Kill(const Tracked& target, bool complete) {
    int killed = 0;
    // Completion callbacks may make tweens; those are not this call's to kill.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        if (!tween.IsActive() || tween.Target() != &target) continue;
        tween.Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    const size_t count = tweens_.size();
    int killed = 0;
    for (size_t i = 0; i < count; ++i) killed += tweens_[i]->IsActive() ? 1 : 0;
    for (size_t i = 0; i < count; ++i) tweens_[i]->Kill(complete);
    return killed;
}

size_t TweenManager::ActiveCount() const {
    size_t active = 0;
    for (auto& tween : tweens_) active += tween->IsActive() ? 1 : 0;
    return active;
}

void TweenManager::OnAnimate() {
    const TimeState& time = Engine::Current().GetTime();
    const double scaled = time.deltaTime;
    const double unscaled = time.unscaledDeltaTime;
    // Tweens made by callbacks during this pass are appended behind `count` and wait a pass;
    // the vector may grow meanwhile, so index it afresh each time.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (tween->finished_ || tween->parent_ || tween->paused_) continue;
        tween->Advance(tween->unscaled_ ? unscaled : scaled);
    }
    FreeFinished();
}

void TweenManager::FreeFinished() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& tween) { return tween->finished_; });
}

}  // namespace engine
