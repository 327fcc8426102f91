/*
 * Turns a preset request into a play-or-drop decision based on its category's intensity and hands
 * the accepted ones to AndroidHaptic. Awake registers this component there as the runner, so
 * patterns have something to run on before Start or a later trigger asks for them. Custom patterns
 * skip the intensity test. The self-test walks through the presets in a routine of its own.
 */
#include "game/audio/HapticManager.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace game {

void HapticManager::Awake() {
    if (!ClaimInstance()) return;
    AndroidHaptic::Initialize(this);
    if (settings_->enableDebugLogs) engine::Log::Info("HapticManager initialized successfully");
}

void HapticManager::Start() {
    if (testOnStart) TestHapticPresets();
}

float HapticManager::GetIntensityForPreset(HapticPreset preset) const {
    const int index = static_cast<int>(preset);
    // The range test comes before the lookup because PresetInfo answers an unknown value as
    // ButtonTap, whose UI intensity would then apply instead of 1.
    if (index < 0 || index >= kHapticPresetCount) return 1;
    switch (PresetInfo(preset).category) {
        case HapticCategory::Ui: return settings_->uiIntensity;
        case HapticCategory::Gameplay: return settings_->gameplayIntensity;
        case HapticCategory::Success: return settings_->successIntensity;
        case HapticCategory::Error: return settings_->errorIntensity;
        case HapticCategory::None: return 1;
    }
    return 1;
}

void HapticManager::TriggerHaptic(HapticPreset preset, float intensityMultiplier) {
    const float intensity = GetIntensityForPreset(preset) * intensityMultiplier;
    // The product only gates: at 0.5 times 1 the preset is passed on unchanged, and with 0 in
    // either factor nothing plays.
    if (intensity <= 0) return;
    if (settings_->enableDebugLogs) {
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", intensity);
        engine::Log::Info("Triggering haptic: " + std::string(PresetInfo(preset).name) + " with intensity: " + value);
    }
    AndroidHaptic::TriggerHaptic(preset);
}

void HapticManager::CustomHaptic(std::vector<int64_t> pattern) {
    if (settings_->enableDebugLogs)
        engine::Log::Info("Triggering custom haptic pattern with " + std::to_string(pattern.size()) + " elements");
    AndroidHaptic::CustomPattern(std::move(pattern));
}

void HapticManager::TestHapticPresets() { StartRoutine(SelfTest()); }

engine::Routine HapticManager::SelfTest() {
    for (int i = 0; i < kHapticPresetCount; ++i) {
        const auto preset = static_cast<HapticPreset>(i);
        if (preset == HapticPreset::Custom) continue;
        engine::Log::Info("Testing haptic preset: " + std::string(PresetInfo(preset).name));
        TriggerHaptic(preset, 1);
        // The longest pattern in the preset table, GameOver, adds up to 450 ms, so one second
        // leaves a gap before the next preset.
        co_await engine::WaitSeconds{1};
    }
}

}  // namespace game
