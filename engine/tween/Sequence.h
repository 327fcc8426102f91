#pragma once
// A sequence drives other tweens (and callbacks) on one timeline:
//
//   Sequence& s = Tweens::NewSequence();
//   for (SceneObject* segment : segments)
//       s.Join(Tweens::Move(*segment, target, 0.04f).SetEase(Ease::Linear));
//   s.OnComplete([this] { StepDone(); });
//
// Each item has a start time: Append puts it at the current end of the timeline, Join at the start
// of the item added last, Insert at a given time. A tween's span in the sequence is its delay plus
// all its cycles. A tween in a sequence is driven by the sequence only (its own clock, pause and
// time setting are unused); it starts, with its own start value and OnStart, when the sequence
// reaches it, and its OnComplete is called when the sequence passes its end.
//
// The sequence completes exactly once, in the pass in which its timeline reaches its end; by then
// every item has ended. A tween that is killed or loses its target meanwhile simply stops: it
// counts as ended and the timeline keeps its length. An empty sequence (duration 0) completes in
// its first pass; like every tween it is active from its creation until then, so "nothing was
// added" reads as IsEmpty(), not as !IsActive().
//
// Loops: Restart puts the tweens back at their start values and runs them again; Yoyo runs the
// timeline backwards on every second cycle (item callbacks are not repeated on the way back);
// Incremental acts as Restart. The sequence's ease (default Linear) maps its time; curves that
// overshoot are clamped to the timeline.
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();
    ~Sequence() override;

    /// Adds `tween` at the end of the timeline. The tween must be fresh: not started, not in a
    /// sequence, not endless; and the sequence must not have started.
    Sequence& Append(Tween& tween);
    /// Adds `tween` to start with the item added last (at 0 when there is none).
    Sequence& Join(Tween& tween);
    /// Adds `tween` at `time` seconds into the timeline.
    Sequence& Insert(float time, Tween& tween);
    /// Lengthens the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    /// Calls `callback` when the timeline reaches its present end.
    Sequence& AppendCallback(Callback callback);

    /// Nothing has been added (no tween, interval or callback).
    bool IsEmpty() const { return items_.empty(); }

    // The shared settings, returning the sequence for chaining.
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { Tween::SetLoops(count, type); return *this; }
    Sequence& SetUpdate(bool unscaled) { Tween::SetUpdate(unscaled); return *this; }
    Sequence& SetTarget(Tracked& target) { Tween::SetTarget(target); return *this; }
    Sequence& OnStart(Callback callback) { Tween::OnStart(std::move(callback)); return *this; }
    Sequence& OnUpdate(Callback callback) { Tween::OnUpdate(std::move(callback)); return *this; }
    Sequence& OnStepComplete(Callback callback) { Tween::OnStepComplete(std::move(callback)); return *this; }
    Sequence& OnComplete(Callback callback) { Tween::OnComplete(std::move(callback)); return *this; }

protected:
    void Apply(int64_t cycle, double progress) override;
    void Rewind() override;
    void Finish() override;

private:
    struct Item {
        double start = 0;
        double span = 0;
        Handle<Tween> tween;  // empty for callbacks and intervals
        Callback callback;
        bool done = false;  // reached its end in this cycle (its start, going backwards)
    };
    Sequence& Add(double start, Tween& tween);
    void Drive(Item& item, double time, bool forward);

    std::vector<Item> items_;
    double lastStart_ = 0;
    int64_t appliedCycle_ = -1;
};

}  // namespace engine
