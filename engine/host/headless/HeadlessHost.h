#pragma once
// The headless host: no window, scripted input and a fixed real frame time, so that every timed
// behaviour is exact and repeatable. Tests and the command-line tools run the game through it.
#include <functional>

#include "engine/core/Engine.h"

namespace engine {

class HeadlessHost {
public:
    static constexpr double kDefaultFrameTime = 1.0 / 60.0;

    explicit HeadlessHost(Engine& engine, double frameTime = kDefaultFrameTime)
        : engine_(engine), frameTime_(frameTime) {}

    Engine& GetEngine() { return engine_; }
    double FrameTime() const { return frameTime_; }

    void RunFrame() { engine_.Tick(frameTime_); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) RunFrame();
    }
    /// Runs whole frames until at least `seconds` of real time have passed.
    void RunFor(double seconds);
    /// Runs frames until the condition holds (checked after each frame) or `maxSeconds` of real
    /// time pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

    void PressKey(KeyCode key) { engine_.GetInputQueue().Key(key, true); }
    void ReleaseKey(KeyCode key) { engine_.GetInputQueue().Key(key, false); }
    void Back() { engine_.GetInputQueue().Back(); }
    /// Pointer positions in screen pixels, origin bottom left.
    void PointerDown(Vec2 position, int id = 0) { engine_.GetInputQueue().Pointer({PointerPhase::Down, position, id}); }
    void PointerMove(Vec2 position, int id = 0) { engine_.GetInputQueue().Pointer({PointerPhase::Move, position, id}); }
    void PointerUp(Vec2 position, int id = 0) { engine_.GetInputQueue().Pointer({PointerPhase::Up, position, id}); }
    void SetAppPaused(bool paused) { engine_.SetAppPaused(paused); }
    void SetAppFocused(bool focused) { engine_.SetAppFocused(focused); }
    /// The resume a phone reports right after start, sent once the first scene is in (the app
    /// driver runs the app as a device does; plain tests leave it out).
    void SendStartupResume() { engine_.SendResumeOnceStarted(); }

private:
    Engine& engine_;
    double frameTime_;
};

}  // namespace engine
