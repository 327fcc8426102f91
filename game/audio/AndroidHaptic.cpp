/*
 * Turns presets and custom patterns into calls on the device's vibrator. The public triggers check
 * the player's setting first, then start a routine on the registered runner or fall back to one
 * pulse. Both ways end in ExecuteVibration, the single place that talks to the device. The runner
 * is kept per engine, so Initialize needs a current engine.
 */
#include "game/audio/AndroidHaptic.h"

#include "engine/core/Trace.h"

#include "engine/core/Log.h"
#include "engine/platform/Vibrator.h"
#include "game/common/SilentReplay.h"
#include "game/progress/UserInfo.h"

namespace game {

namespace {
/// The current engine's runner of vibration patterns.
struct HapticRunner : engine::Subsystem {
    engine::Handle<engine::Component> runner;
};
}  // namespace

// Returns a reference so that Initialize can assign through it; the first use in an engine adds an
// empty entry.
engine::Handle<engine::Component>& AndroidHaptic::Runner() {
    return engine::Engine::Current().GetOrAddSubsystem<HapticRunner>().runner;
}

void AndroidHaptic::Initialize(engine::Component* runner) { Runner() = runner; }

// Testing for an engine first also protects Runner(), which callers reach only after this has
// returned true.
bool AndroidHaptic::IsVibrationEnabled() {
    if (!engine::Engine::HasCurrent() || SilentReplay::Active()) return false;
    return UserInfo::Instance().GameSettings().vibration;
}

void AndroidHaptic::Vibrate(int64_t milliseconds) {
    if (IsVibrationEnabled()) ExecuteVibration(milliseconds);
}

void AndroidHaptic::ExecuteVibration(int64_t milliseconds) {
    engine::Vibrator* vibrator = engine::Vibrator::Device();
    if (!vibrator) return;  // no vibrator service on this device
    std::string error;
    // Recorded before the device call, so a vibration that fails is traced too.
    if (engine::Trace::Enabled()) engine::Trace::Record("vibrate", {{"milliseconds", milliseconds}});
    if (!vibrator->Vibrate(milliseconds, error)) engine::Log::Warning("Haptic vibration failed: " + error);
}

void AndroidHaptic::TriggerHaptic(HapticPreset preset) {
    if (!IsVibrationEnabled()) return;
    const HapticPresetInfo& info = PresetInfo(preset);
    engine::Component* runner = Runner().Get();
    // Heartbeat has its own routine and is handled before the table's pattern is looked at.
    // Without a runner it plays one 40 ms pulse, the length of its longer beat.
    if (preset == HapticPreset::Heartbeat) {
        if (runner) runner->StartRoutine(HeartbeatPattern());
        else Vibrate(40);
        return;
    }
    if (!info.pattern.empty() && runner) {
        runner->StartRoutine(VibratePattern(info.pattern));
        return;
    }
    Vibrate(info.singlePulseMs);
}

void AndroidHaptic::CustomPattern(std::vector<int64_t> pattern) {
    if (!IsVibrationEnabled()) return;
    if (engine::Component* runner = Runner().Get()) runner->StartRoutine(VibratePattern(std::move(pattern)));
    else if (!pattern.empty()) Vibrate(pattern[0]);
}

// Even entries vibrate and odd ones are pauses, but both are waited for: {30, 50, 40} vibrates at
// 0, rests from 30 ms and vibrates again at 80 ms. The pattern is taken by value so that the
// routine owns it while suspended.
engine::Routine AndroidHaptic::VibratePattern(std::vector<int64_t> pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (i % 2 == 0) ExecuteVibration(pattern[i]);
        co_await engine::WaitSeconds{pattern[i] / 1000.0};
    }
}

// One round is 25 + 100 + 40 + 300 = 465 ms, so the three rounds take about 1.4 s.
engine::Routine AndroidHaptic::HeartbeatPattern() {
    for (int beat = 0; beat < 3; ++beat) {
        ExecuteVibration(25);
        co_await engine::WaitSeconds{0.025};
        co_await engine::WaitSeconds{0.1};
        ExecuteVibration(40);
        co_await engine::WaitSeconds{0.04};
        co_await engine::WaitSeconds{0.3};
    }
}

}  // namespace game
