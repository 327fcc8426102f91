#pragma once
// Vibration through the device's vibrator, obeying the player's vibration setting. Patterns play as
// routines on a runner component (the HapticManager); without one, presets play a single pulse.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/audio/HapticPreset.h"

namespace game {

class AndroidHaptic {
public:
    static void Initialize(engine::Component* runner);
    /// The player's vibration setting; false when it cannot be read.
    static bool IsVibrationEnabled();
    /// One pulse, when vibration is on.
    static void Vibrate(int64_t milliseconds);
    /// One pulse, whatever the setting. Device failures are logged as warnings.
    static void ExecuteVibration(int64_t milliseconds);
    static void TriggerHaptic(HapticPreset preset);
    static void CustomPattern(std::vector<int64_t> pattern);

    static engine::Routine VibratePattern(std::vector<int64_t> pattern);
    static engine::Routine HeartbeatPattern();

    static void OnButtonPress() { TriggerHaptic(HapticPreset::ButtonTap); }
    static void OnKnitAction() { TriggerHaptic(HapticPreset::KnitStitch); }
    static void OnItemCollected() { TriggerHaptic(HapticPreset::ItemCollect); }
    static void OnLevelCompleted() { TriggerHaptic(HapticPreset::LevelComplete); }
    static void OnMistake() { TriggerHaptic(HapticPreset::Mistake); }
    static void OnPerfectMove() { TriggerHaptic(HapticPreset::PerfectMove); }

private:
    static engine::Handle<engine::Component>& Runner();
};

}  // namespace game
