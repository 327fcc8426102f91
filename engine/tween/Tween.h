#pragma once
// Tweens: values driven from a start to an end over time, eased, delayed and looped. `Tween` is
// the part every tween shares (timing, loops, callbacks, play state); `PropertyTween` drives one
// value (a position, an angle, a scale, an alpha, a callback's float) and `Sequence` drives other
// tweens on one timeline. The `TweenManager` owns them all; make them through `Tweens`.
//
// Timing. A standalone tween advances once per frame, in the manager's pass, by the frame's
// scaled time (or real time after `SetUpdate(true)`). Its delay runs first; the pass in which the
// delay is over starts it: the start value is read then, OnStart is called, and the time left
// over from the delay counts towards the first cycle. A cycle of duration d ends in the first pass
// whose time into the cycle is at least d - 1e-6 (so float frame times do not cost a frame), and
// the last cycle ends on exactly the end value. Duration 0 ends on the first pass. While its
// clock stands still (time scale 0), a started tween writes nothing. A pass that lands exactly on
// the boundary between two cycles shows the start of the next one (for Restart: the start value).
// A tween keeps running while its object is inactive.
//
// Callbacks run inside the manager's pass, in this order within one pass: OnStart, OnUpdate,
// OnStepComplete (once per cycle ended), OnComplete. A callback may create, kill or complete
// tweens; tweens created during the pass first advance in the next pass.
//
// Lifetime. A tween is active from its creation until it completes or is killed, and is freed at
// the end of the manager's pass in which it ended (or the next pass, when it was killed outside
// one): keep a `Handle<Tween>` across frames, never the reference the factory returns. A tween that has a target (its object, its alpha target's owner,
// or what `SetTarget` names) is killed silently, with no callback, once that target is destroyed.
#include <cstdint>
#include <functional>

#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

class Sequence;
class TweenManager;

enum class LoopType : uint8_t {
    Restart,      ///< each cycle starts again from the start value
    Yoyo,         ///< every second cycle runs backwards, from the end value to the start value
    Incremental,  ///< each cycle continues from where the last one ended (start + n × change)
};

class Tween : public Tracked {
public:
    using Callback = std::function<void()>;

    ~Tween() override;

    /// Default OutQuad for property tweens, Linear for sequences.
    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting; set before the tween starts or joins a sequence.
    Tween& SetDelay(float seconds);
    /// `count` cycles in all (1: play once; -1: endless). Set before the tween starts or joins a
    /// sequence; a tween inside a sequence cannot loop endlessly.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// True: advance by real time, whatever the time scale. Inside a sequence the sequence's
    /// setting counts.
    Tween& SetUpdate(bool unscaled);
    /// Ties the tween to `target`: `Tweens::Kill(target)` finds it, and it dies with the target.
    /// Replaces the default target (the tweened object, or the alpha target's owner).
    Tween& SetTarget(Tracked& target);
    /// Called once, when the tween starts (after its delay).
    Tween& OnStart(Callback callback);
    /// Called after every pass that wrote a value.
    Tween& OnUpdate(Callback callback);
    /// Called at the end of every cycle, the last one included.
    Tween& OnStepComplete(Callback callback);
    /// Called once, when the last cycle ends (never for a killed or endless tween).
    Tween& OnComplete(Callback callback);

    /// Neither completed nor killed (true from creation; a tween inside a sequence stays active
    /// until the sequence ends, unless killed itself). A standalone tween is no longer active when
    /// its OnComplete runs.
    bool IsActive() const { return !finished_; }
    /// Active and not paused (paused also when its sequence is).
    bool IsPlaying() const;
    /// Started: its delay is over (or its sequence has reached it).
    bool IsStarted() const { return started_; }
    /// Seconds played since the start, all cycles counted, the delay not included.
    float Elapsed() const { return static_cast<float>(position_); }
    /// Seconds of one cycle (a sequence: its timeline).
    float Duration() const { return static_cast<float>(duration_); }
    LoopType GetLoopType() const { return loopType_; }
    Ease GetEase() const { return ease_; }
    /// The target, or null when it has none or it is gone.
    Tracked* Target() const { return target_.Get(); }
    /// The sequence that drives this tween, or null for a standalone one.
    Sequence* Parent() const { return parent_; }

    /// Stops and resumes the clock of a standalone tween or sequence.
    void Pause();
    void Play();
    /// Ends the tween at once; with `complete` it is first sent to its end (see Complete). A
    /// killed tween stays where it is and calls nothing. Killing a sequence kills what it holds.
    void Kill(bool complete = false);
    /// Sends a standalone tween or sequence to the end of its last cycle, with the callbacks
    /// that has on the way, and completes it. No effect on endless tweens.
    void Complete();

protected:
    explicit Tween(double duration, Ease ease);

    /// Reads the start values; called once, when the tween starts.
    virtual void Begin() {}
    /// Writes the value of cycle `cycle` (0-based) at eased progress `progress` (0 at the cycle's
    /// start value, 1 at its end value; Yoyo's backward cycles go from 1 to 0).
    virtual void Apply(int64_t cycle, double progress) = 0;
    /// Puts the value back at the start (a sequence's loop restarting); only after Begin.
    virtual void Rewind() {}
    /// Whatever the tween writes to still exists.
    virtual bool SubjectAlive() const { return true; }
    /// The tween is ending (completed or killed); a sequence ends what it holds.
    virtual void Finish() {}

    void SetDefaultTarget(Tracked* target);
    /// Seconds from the start of the delay to the end of the last cycle (endless: infinite).
    double Span() const;

private:
    friend class Sequence;
    friend class TweenManager;

    /// One pass of a standalone tween: `dt` seconds of its clock.
    void Advance(double dt);
    /// Drives the tween to `time` seconds after the start of its delay (sequences drive their
    /// tweens with it).
    void DriveTo(double time);
    /// Puts the tween at `position` seconds after its start, with the callbacks due.
    void Goto(double position);
    void StartNow();
    void ResetCycles();
    void MarkFinished();
    bool TargetAlive() const;

    Ease ease_;
    LoopType loopType_ = LoopType::Restart;
    int loops_ = 1;
    bool unscaled_ = false;
    bool paused_ = false;
    bool started_ = false;
    bool completeCalled_ = false;
    bool finished_ = false;
    bool hasTarget_ = false;
    double duration_;
    double delay_ = 0;
    double clock_ = 0;     // seconds since the start of the delay
    double position_ = 0;  // seconds since the start
    int64_t cycle_ = 0;    // cycles ended so far
    Handle<Tracked> target_;
    Sequence* parent_ = nullptr;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_;
};

}  // namespace engine
