/*
 * Runs coroutines in steps from the frame loop. A co_await stores a WaitCondition in the suspended
 * coroutine's promise, and the scheduler reads it to decide when to resume. Start takes over the
 * coroutine and runs it to its first wait at once; after that, ResumeFrameWaits, ResumeEndOfFrame
 * and ResumePhysicsStep each serve their own kinds of wait. Resumed code may start or stop
 * routines, so ended entries are only marked and Sweep removes them once depth_ is back to 0.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // keeps 6 frames of 1/60 s equal to 0.1 s
}

namespace {
WaitCondition Wait(WaitKind kind, double until = 0, std::function<bool()> predicate = {}, uint64_t routineId = 0) {
    WaitCondition c;
    c.kind = kind;
    c.until = until;
    c.predicate = std::move(predicate);
    c.routineId = routineId;
    return c;
}
}  // namespace

// The exception goes no further: the coroutine then reaches its final suspension, and Resume
// cleans it up like one that returned.
void Routine::promise_type::unhandled_exception() {
    Log::Error("Routine ended by an exception");
    wait = {};
}

void Routine::await_suspend(CoroutineHandle awaiting) {
    Component* owner = awaiting.promise().owner.Get();
    RoutineHandle nested;
    // The nested routine runs to its first wait inside this call. Without an owner nothing starts
    // and the id stays 0, which counts as not running, so the awaiting routine goes on in a later
    // frame.
    if (owner) nested = Engine::Current().Routines().Start(*owner, std::move(*this));
    WaitCondition c = Wait(WaitKind::Routine, 0, {}, nested.id);
    c.frame = Time::FrameCount();
    awaiting.promise().wait = std::move(c);
}


void detail::WaitAwaitable::Record(Routine::CoroutineHandle h, WaitCondition c) const {
    c.frame = Time::FrameCount();
    h.promise().wait = std::move(c);
}

void NextFrame::await_suspend(Routine::CoroutineHandle h) const { Record(h, Wait(WaitKind::NextFrame)); }
void WaitSeconds::await_suspend(Routine::CoroutineHandle h) const {
    // The deadline is fixed when the wait begins: 0.5 seconds awaited at time 2.0 ends on the
    // first later frame at or past 2.5, less kTimeEpsilon.
    Record(h, Wait(WaitKind::ScaledSeconds, Time::Now() + seconds));
}
void WaitRealSeconds::await_suspend(Routine::CoroutineHandle h) const {
    Record(h, Wait(WaitKind::RealSeconds, Time::UnscaledNow() + seconds));
}
void WaitUntil::await_suspend(Routine::CoroutineHandle h) const { Record(h, Wait(WaitKind::Until, 0, condition)); }
void WaitWhile::await_suspend(Routine::CoroutineHandle h) const { Record(h, Wait(WaitKind::While, 0, condition)); }
void WaitEndOfFrame::await_suspend(Routine::CoroutineHandle h) const { Record(h, Wait(WaitKind::EndOfFrame)); }
void WaitPhysicsStep::await_suspend(Routine::CoroutineHandle h) const { Record(h, Wait(WaitKind::PhysicsStep)); }

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto coroutine = routine.Release();
    if (!coroutine) return {};
    coroutine.promise().owner = &owner;
    // Entries are held by pointer so that `e` stays valid when the routine starts others and the
    // vector grows.
    entries_.push_back(std::make_unique<Entry>(Entry{nextId_++, coroutine, &owner}));
    Entry& e = *entries_.back();
    // Copied before the routine runs, because Sweep may delete the entry below. A routine that
    // ends at once still returns a non-zero handle, for which IsRunning is false.
    const RoutineHandle handle{e.id};
    ++depth_;
    Resume(e);
    --depth_;
    if (depth_ == 0) Sweep();
    return handle;
}

void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    e.coroutine.resume();
    e.running = false;
    // `finished` is also set when the routine stopped itself during resume; its coroutine can be
    // destroyed only now.
    if (e.coroutine.done() || e.finished) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    e.finished = true;
    // A coroutine must not be destroyed while it executes. In that case only the mark is set, and
    // Resume calls Finish again once control is back.
    if (!e.running && e.coroutine) {
        e.coroutine.destroy();
        e.coroutine = {};
    }
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    for (auto& e : entries_)
        if (e->id == id) return e->finished ? nullptr : e.get();
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) Finish(*e);
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    for (auto& e : entries_)
        if (!e->finished && e->owner.Get() == &owner) Finish(*e);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Find(handle.id) != nullptr; }

size_t RoutineScheduler::RunningCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->finished; });
}

bool RoutineScheduler::Ready(const Entry& e) const {
    const TimeState& t = Engine::Current().GetTime();
    const WaitCondition& w = e.coroutine.promise().wait;
    const bool laterFrame = t.frameCount > w.frame;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::ScaledSeconds: return laterFrame && t.time >= w.until - kTimeEpsilon;
        case WaitKind::RealSeconds: return laterFrame && t.unscaledTime >= w.until - kTimeEpsilon;
        // The predicate is not called in the frame the wait began. An empty one never ends this
        // wait, whereas it ends a While wait on the next frame.
        case WaitKind::Until: return laterFrame && w.predicate && w.predicate();
        case WaitKind::While: return laterFrame && !(w.predicate && w.predicate());
        // Stopping the nested routine releases its waiter too. The nested entry lies behind the
        // waiter's, so if it returns during this pass, the waiter resumes in the next frame.
        case WaitKind::Routine: return laterFrame && !IsRunning({w.routineId});
        // These two are resumed by their own passes, whatever the frame number.
        case WaitKind::EndOfFrame:
        case WaitKind::PhysicsStep: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrameWaits() {
    ++depth_;
    // The count is taken first, so routines started during the pass are not visited in it.
    // Indexing survives growth of the vector, and nothing is erased while depth_ is above 0.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.finished) continue;
        Component* owner = e.owner.Get();
        // An inactive object ends its routines rather than pausing them; activating it again does
        // not bring them back.
        if (!owner || !owner->Object().ActiveInHierarchy()) {
            Finish(e);
            continue;
        }
        if (Ready(e)) Resume(e);
    }
    --depth_;
    if (depth_ == 0) Sweep();
}

namespace {
template <class Entries, class F>
void ResumeKind(Entries& entries, WaitKind kind, F&& resume) {
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        auto& e = *entries[i];
        // `finished` must be tested first, since the promise is gone once the coroutine is
        // destroyed. A routine that awaits the same kind again waits for the next pass.
        if (!e.finished && e.coroutine.promise().wait.kind == kind) resume(e);
    }
}
}  // namespace

void RoutineScheduler::ResumeEndOfFrame() {
    ++depth_;
    ResumeKind(entries_, WaitKind::EndOfFrame, [this](Entry& e) { Resume(e); });
    --depth_;
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::ResumePhysicsStep() {
    ++depth_;
    ResumeKind(entries_, WaitKind::PhysicsStep, [this](Entry& e) { Resume(e); });
    --depth_;
    if (depth_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    // A routine stopped while executing still has its coroutine and must stay until Resume has
    // destroyed it.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished && !e->coroutine; });
}

void RoutineScheduler::Clear() {
    // Destroys coroutines without looking at `running`, so this must not be called from inside a
    // routine.
    for (auto& e : entries_)
        if (e->coroutine) e->coroutine.destroy();
    entries_.clear();
}

}  // namespace engine
