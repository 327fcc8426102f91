#pragma once
// Frame time: the engine's clock as the game reads it. Frame time is the real frame time (capped at
// `MaximumDeltaTime`) times the time scale; real time ignores the scale. During FixedUpdate and the
// physics step, DeltaTime is the fixed step.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;          ///< scaled seconds since start, at the start of this frame
    double unscaledTime = 0;  ///< real seconds since start (capped frames), at the start of this frame
    double fixedTime = 0;     ///< scaled time of the physics steps run so far
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;  ///< hosts honour it when vSyncCount is 0
    int vSyncCount = 1;
    double fixedAccumulator = 0;
};

/// Static access to the current engine's clock.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double Now();          ///< scaled time at the start of the frame (or of the physics step)
    static double UnscaledNow();  ///< real time at the start of the frame
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int VSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
