/*
 * Keeps the one installed vibrator, and a recording one that logs accepted pulses.
 */
#include "engine/platform/Vibrator.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::unique_ptr<Vibrator>& Installed() {
    static std::unique_ptr<Vibrator> vibrator;
    return vibrator;
}
}  // namespace

Vibrator* Vibrator::Device() { return Installed().get(); }

std::unique_ptr<Vibrator> Vibrator::Install(std::unique_ptr<Vibrator> vibrator) {
    auto previous = std::move(Installed());
    Installed() = std::move(vibrator);
    return previous;
}

bool RecordingVibrator::Vibrate(int64_t milliseconds, std::string& error) {
    // Zero and negative durations are refused without being recorded.
    if (milliseconds <= 0) {
        error = "the duration must be positive";
        return false;
    }
    // Without a current engine there is no clock to read, so the pulse is stamped 0.
    pulses_.push_back({Engine::HasCurrent() ? Time::UnscaledNow() : 0.0, milliseconds});
    return true;
}

}  // namespace engine
