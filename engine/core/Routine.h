#pragma once
// Routines: step-wise work written as C++20 coroutines and run by the frame loop.
//
//   Routine Blink(float seconds) {          // a member function of a component
//       co_await WaitSeconds{seconds};       // scaled time
//       co_await NextFrame{};
//       co_await WaitUntil{[this] { return ready; }};
//   }
//   blinkRoutine = StartRoutine(Blink(0.2f));
//
// Every wait resumes on a later frame than the one it began in (WaitSeconds{0} included), except
// WaitEndOfFrame (the same frame, after drawing) and WaitPhysicsStep (after the next physics step).
// A lambda coroutine must take what it uses as parameters, not captures: the lambda object is gone
// once StartRoutine returns, its parameters live in the coroutine frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"

namespace engine {

class Component;

struct RoutineHandle {
    uint64_t id = 0;  ///< 0: none
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, While, EndOfFrame, PhysicsStep, Routine };

struct WaitCondition {
    WaitKind kind = WaitKind::None;
    double until = 0;       ///< time to reach, for the seconds waits
    uint64_t frame = 0;     ///< frame in which the wait began
    std::function<bool()> predicate;
    uint64_t routineId = 0;  ///< routine to wait for
};

class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        Handle<Component> owner;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using CoroutineHandle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    /// Gives the coroutine frame to the scheduler.
    CoroutineHandle Release() { return std::exchange(handle_, {}); }

    /// `co_await OtherRoutine()` inside a routine starts it on the same owner and waits for its end.
    bool await_ready() const noexcept { return false; }
    void await_suspend(CoroutineHandle awaiting);
    void await_resume() const noexcept {}

private:
    explicit Routine(CoroutineHandle h) : handle_(h) {}
    CoroutineHandle handle_;
};

namespace detail {
/// Base of the waits: records the condition in the suspended routine's promise.
struct WaitAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    void Record(Routine::CoroutineHandle h, WaitCondition c) const;
};
}  // namespace detail

struct NextFrame : detail::WaitAwaitable {
    void await_suspend(Routine::CoroutineHandle h) const;
};
/// Seconds of scaled time (stands still at time scale 0).
struct WaitSeconds : detail::WaitAwaitable {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::CoroutineHandle h) const;
};
/// Seconds of real time, whatever the time scale.
struct WaitRealSeconds : detail::WaitAwaitable {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::CoroutineHandle h) const;
};
/// Resumes on the first later frame on which the condition holds (checked after Update).
struct WaitUntil : detail::WaitAwaitable {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::CoroutineHandle h) const;
};
/// Resumes on the first later frame on which the condition no longer holds.
struct WaitWhile : detail::WaitAwaitable {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::CoroutineHandle h) const;
};
/// Resumes at the end of this frame, after drawing.
struct WaitEndOfFrame : detail::WaitAwaitable {
    void await_suspend(Routine::CoroutineHandle h) const;
};
/// Resumes after the next physics step (and its trigger hooks).
struct WaitPhysicsStep : detail::WaitAwaitable {
    void await_suspend(Routine::CoroutineHandle h) const;
};

/// Runs the routines of one engine. Components start and stop them; the frame loop resumes them.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    /// Frame-loop stages.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    void ResumePhysicsStep();
    /// Ends every routine at once (engine shutdown).
    void Clear();

private:
    struct Entry {
        uint64_t id;
        Routine::CoroutineHandle coroutine;
        Handle<Component> owner;
        bool running = false;   // inside resume
        bool finished = false;  // returned or stopped; the frame is destroyed when not running
    };
    void Resume(Entry& e);
    void Finish(Entry& e);
    bool Ready(const Entry& e) const;
    void Sweep();
    Entry* Find(uint64_t id) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;  // nested stage passes; entries are compacted only at depth 0
};

}  // namespace engine
