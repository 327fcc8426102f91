/*
 * Turns elapsed time into a cycle number and eased progress for the derived tween to write.
 * Advance adds frame time to the clock and calls DriveTo, which checks the target, waits out the
 * delay and starts the tween; Goto then applies the value and runs the callbacks. A sequence
 * enters at DriveTo with its own time, bypassing the clock. Callbacks can end the tween, so
 * finished_ is tested again before more is written.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/tween/Sequence.h"

namespace engine {

namespace {
/// A cycle ends when its time is this close to its duration, so that the sum of float frame
/// times (0.1 s as six frames of 1/60 s) never costs an extra frame.
constexpr double kEndTolerance = 1e-6;
}  // namespace

Tween::Tween(double duration, Ease ease) : ease_(ease), duration_(std::max(0.0, duration)) {
    assert(duration >= 0 && "a tween's duration cannot be negative");
}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    assert(!started_ && !parent_ && "set the delay before the tween starts or joins a sequence");
    assert(seconds >= 0);
    delay_ = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    assert(!started_ && !parent_ && "set the loops before the tween starts or joins a sequence");
    loops_ = count < 0 ? -1 : std::max(count, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Tracked& target) {
    target_ = Handle<Tracked>(&target);
    hasTarget_ = true;
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool Tween::IsPlaying() const { return !finished_ && !paused_ && (!parent_ || parent_->IsPlaying()); }

void Tween::Pause() {
    assert(!parent_ && "a tween inside a sequence is paused through its sequence");
    paused_ = true;
}

void Tween::Play() {
    assert(!parent_ && "a tween inside a sequence is played through its sequence");
    paused_ = false;
}

void Tween::Kill(bool complete) {
    if (finished_) return;
    if (complete && loops_ >= 0) {
        // Starting here skips what is left of the delay but still reads the start value and calls
        // OnStart.
        if (!started_) StartNow();
        if (!finished_) Goto(duration_ * loops_);
    }
    // Goto has already ended a standalone tween; this ends a plain kill, an endless tween, or a
    // child, which Goto leaves active for its sequence.
    MarkFinished();
}

void Tween::Complete() {
    assert(!parent_ && "a tween inside a sequence completes with its sequence (or use Kill(true))");
    if (finished_ || loops_ < 0) return;
    if (!started_) StartNow();
    if (!finished_) Goto(duration_ * loops_);
}

void Tween::SetDefaultTarget(Tracked* target) {
    if (!target) return;
    target_ = Handle<Tracked>(target);
    hasTarget_ = true;
}

double Tween::Span() const {
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return delay_ + duration_ * loops_;
}

// hasTarget_ tells a tween that never had a target from one whose target is gone.
bool Tween::TargetAlive() const { return (!hasTarget_ || target_.Get() != nullptr) && SubjectAlive(); }

void Tween::Advance(double dt) {
    // An unstarted tween goes on even when dt is 0, so one without a delay still starts and writes
    // its first value.
    if (started_ && !(dt > 0)) {  // a clock that stands still writes nothing
        if (!TargetAlive()) MarkFinished();
        return;
    }
    clock_ += std::max(0.0, dt);
    DriveTo(clock_);
}

void Tween::DriveTo(double time) {
    if (!TargetAlive()) {
        MarkFinished();
        return;
    }
    if (!started_) {
        if (time < delay_ - kEndTolerance) return;
        StartNow();
        if (finished_) return;
    }
    // Time beyond the delay is kept: delay 0.5 and time 0.52 give position 0.02. The lower limit
    // covers a sequence running back into the delay.
    Goto(std::max(0.0, time - delay_));
}

void Tween::StartNow() {
    // Set first, so that Kill(true) called from OnStart does not start the tween again.
    started_ = true;
    Begin();
    if (onStart_) onStart_();
}

void Tween::Goto(double position) {
    const bool endless = loops_ < 0;
    const double total = endless ? std::numeric_limits<double>::infinity() : duration_ * loops_;
    const bool ends = !endless && position >= total - kEndTolerance;
    const bool instant = duration_ <= kEndTolerance;  // every pass ends a cycle
    if (ends) position = total;
    position_ = position;

    int64_t cycle;
    double local;
    if (ends) {
        // A finite tween of duration 0 lands here on its first pass: with 3 loops the cycle is 2,
        // so the loop below ends two cycles and the step after the last Apply ends the third.
        cycle = loops_ - 1;
        local = duration_;
    } else if (instant) {
        cycle = cycle_;
        local = duration_;
    } else {
        cycle = static_cast<int64_t>((position + kEndTolerance) / duration_);  // position >= 0: truncation floors
        // With duration 0.5, position 1.2 is cycle 2 at 0.2. Position 0.4999995 already counts as
        // cycle 1, and the clamp lifts its slightly negative remainder to 0.
        local = std::clamp(position - static_cast<double>(cycle) * duration_, 0.0, duration_);
    }
    auto backward = [this](int64_t c) { return loopType_ == LoopType::Yoyo && c % 2 == 1; };

    // Cycles passed over since the last pass end on their end values.
    while (cycle_ < cycle) {
        Apply(cycle_, backward(cycle_) ? 0.0 : 1.0);
        if (finished_) return;
        ++cycle_;
        if (onStepComplete_) onStepComplete_();
        if (finished_) return;
    }

    double progress = duration_ > 0 ? local / duration_ : 1.0;
    // Reversed before easing, so the way back retraces the same curve: a quarter into a backward
    // cycle takes the eased value at 0.75.
    if (backward(cycle)) progress = 1.0 - progress;
    if (ease_ != Ease::Linear) progress = Evaluate(ease_, static_cast<float>(progress));
    Apply(cycle, progress);
    if (finished_) return;
    if (onUpdate_) onUpdate_();
    if (finished_) return;

    // A sequence turning back can drive a child to its end once more; the cycle_ test keeps the
    // last cycle from being counted twice.
    if ((ends || instant) && (endless || cycle_ < loops_)) {
        ++cycle_;
        if (onStepComplete_) onStepComplete_();
        if (finished_) return;
    }
    if (ends && !completeCalled_) {
        completeCalled_ = true;
        if (!parent_) MarkFinished();  // a sequence ends the tweens it holds itself
        if (onComplete_) onComplete_();
    }
}

// started_ stays set, so the start value read the first time is kept and OnStart is not repeated,
// while the cycle and completion callbacks can run again.
void Tween::ResetCycles() {
    cycle_ = 0;
    position_ = 0;
    completeCalled_ = false;
    if (started_) Rewind();
}

void Tween::MarkFinished() {
    if (finished_) return;
    // Set before Finish, so a nested call returns at once.
    finished_ = true;
    Finish();
}

}  // namespace engine
