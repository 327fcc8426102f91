/*
 * Reads and changes the clock held by the current engine; nothing is stored here. DeltaTime and
 * Now switch to the fixed-step values while inFixedStep is set, so the same game code works in
 * both kinds of update, whereas the unscaled readings ignore that flag.
 */
#include "engine/core/Time.h"

#include "engine/core/Trace.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
TimeState& T() { return Engine::Current().GetTime(); }
}  // namespace

float Time::DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::Now() { return T().inFixedStep ? T().fixedTime : T().time; }
double Time::UnscaledNow() { return T().unscaledTime; }
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so -0.5 pauses scaled time.
    const float next = scale < 0 ? 0 : scale;
    // Compared before the store below, so setting the same scale again leaves no record.
    if (next != T().timeScale && Trace::Enabled()) Trace::Record("timescale", {{"scale", next}});
    T().timeScale = next;
}
uint64_t Time::FrameCount() { return T().frameCount; }
int Time::TargetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
int Time::VSyncCount() { return T().vSyncCount; }
void Time::SetVSyncCount(int count) { T().vSyncCount = count; }

}  // namespace engine
