/*
 * Lays tweens, callbacks and pauses out as items with a start and a span, then plays them by
 * turning its own progress into a time on that timeline. The adding methods only record items and
 * stretch duration_; all of them must run before the sequence starts. Apply resets the items when
 * the cycle changes and passes each one to Drive, which hands the tween its local time. The done
 * flag keeps an item from being driven again in the same cycle.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr double kTimeTolerance = 1e-6;  // as the end of a tween's cycle
}  // namespace

Sequence::Sequence() : Tween(0, Ease::Linear) {}

Sequence::~Sequence() = default;

Sequence& Sequence::Append(Tween& tween) { return Add(duration_, tween); }

// With a 1 s tween appended first, a joined 2 s tween also starts at 0 and the timeline grows to 2
// s, where the next Append goes.
Sequence& Sequence::Join(Tween& tween) { return Add(lastStart_, tween); }

Sequence& Sequence::Insert(float time, Tween& tween) { return Add(std::max(0.f, time), tween); }

// The pause is an item too, so a Join after it starts with the pause, while an Append starts after
// it. A negative length counts as 0.
Sequence& Sequence::AppendInterval(float seconds) {
    assert(!IsStarted() && "add to a sequence before it starts");
    Item item;
    item.start = duration_;
    item.span = std::max(0.f, seconds);
    items_.push_back(std::move(item));
    lastStart_ = duration_;
    duration_ += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    assert(!IsStarted() && "add to a sequence before it starts");
    Item item;
    // The span stays 0, so the callback takes no time and an item added next starts at the same
    // moment.
    item.start = duration_;
    item.callback = std::move(callback);
    items_.push_back(std::move(item));
    lastStart_ = duration_;
    return *this;
}

Sequence& Sequence::Add(double start, Tween& tween) {
    assert(!IsStarted() && "add to a sequence before it starts");
    assert(&tween != this && !tween.parent_ && "a tween can be in one sequence only");
    assert(!tween.started_ && "a tween that has started cannot join a sequence");
    // Must come before Span() is read below, so that the item's length is that of one cycle.
    if (tween.loops_ < 0) {
        assert(false && "a tween inside a sequence cannot loop endlessly");
        Log::Error("Sequence: an endless tween was added; it plays one cycle");
        tween.loops_ = 1;
    }
    tween.parent_ = this;
    Item item;
    item.start = start;
    // The span is taken once, here: set the tween's delay and loops before adding it, as later
    // changes do not move the timeline.
    item.span = tween.Span();
    item.tween = Handle<Tween>(&tween);
    items_.push_back(std::move(item));
    lastStart_ = start;
    duration_ = std::max(duration_, start + item.span);
    return *this;
}

void Sequence::Apply(int64_t cycle, double progress) {
    // Progress is not turned round here: on a backward cycle it must arrive already falling from 1
    // to 0.
    const bool forward = !(GetLoopType() == LoopType::Yoyo && cycle % 2 == 1);
    if (cycle != appliedCycle_) {
        if (appliedCycle_ >= 0 && forward) Rewind();
        for (auto& item : items_) item.done = false;
        appliedCycle_ = cycle;
    }
    const double time = std::clamp(progress, 0.0, 1.0) * duration_;
    // Forward, later items write last; backward, earlier ones do, so each value ends up as the
    // timeline has it at this time. Items added by a callback during this pass wait for the next.
    const size_t count = items_.size();
    // IsActive is asked before each item because a callback or a driven tween may end this
    // sequence halfway through the pass.
    for (size_t k = 0; k < count && IsActive(); ++k) Drive(items_[forward ? k : count - 1 - k], time, forward);
}

void Sequence::Drive(Item& item, double time, bool forward) {
    if (item.done) return;
    const double local = time - item.start;
    Tween* tween = item.tween.Get();
    if (forward) {
        if (local < -kTimeTolerance) return;  // not reached yet
        const bool end = local >= item.span - kTimeTolerance;
        if (item.callback) {
            // Marked before the call, as the item reference may dangle once the callback has added
            // items.
            item.done = true;
            Callback call = item.callback;  // the callback may add items and move the vector
            call();
            return;
        }
        item.done = end || !tween || !tween->IsActive();
        // A long frame cannot skip the end: with start 1 and span 0.5, time 1.6 gives local 0.6,
        // and the tween is driven to exactly 0.5.
        if (tween && tween->IsActive()) tween->DriveTo(end ? item.span : local);
    } else {
        if (local > item.span + kTimeTolerance) return;  // not reached yet, going backwards
        const bool atStart = local <= kTimeTolerance;
        item.done = atStart || item.callback || !tween || !tween->IsActive();
        // A tween that never started on the way forward has nothing to undo, so it is left alone.
        if (tween && tween->IsActive() && tween->IsStarted()) tween->DriveTo(atStart ? 0.0 : local);
    }
}

void Sequence::Rewind() {
    // Last to first, so that where several tweens share a value, the earliest one is reset last
    // and its start value stands.
    for (size_t k = items_.size(); k-- > 0;) {
        Item& item = items_[k];
        item.done = false;
        if (Tween* tween = item.tween.Get(); tween && tween->IsActive()) tween->ResetCycles();
    }
    // Marks that no cycle has been applied, so the next Apply does not rewind a second time.
    appliedCycle_ = -1;
}

void Sequence::Finish() {
    for (auto& item : items_)
        if (Tween* tween = item.tween.Get()) tween->MarkFinished();
}

}  // namespace engine
