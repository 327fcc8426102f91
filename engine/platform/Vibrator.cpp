/*
 * Finds the current engine's vibrator and provides one that records pulses.
 */
#include "engine/platform/Vibrator.h"

#include "engine/core/Engine.h"

namespace engine {

Vibrator* Vibrator::Device() { return CurrentService<Vibrator>(); }

std::unique_ptr<Vibrator> Vibrator::Install(std::unique_ptr<Vibrator> vibrator) {
    return InstallService(std::move(vibrator));
}

bool RecordingVibrator::Vibrate(int64_t milliseconds, std::string& error) {
    if (milliseconds <= 0) {
        error = "the duration must be positive";
        return false;
    }
    // Without a current engine the pulse is stamped 0. Refused durations never get this far.
    pulses_.push_back({Engine::HasCurrent() ? Time::UnscaledNow() : 0.0, milliseconds});
    return true;
}

}  // namespace engine
