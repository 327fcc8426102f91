/*
 * Maps game events to haptic presets and filters them by a shared settings record. The event
 * methods that play something go through Category to TriggerHaptic, and only a positive intensity
 * lets the preset reach AndroidHaptic. Awake claims the single instance and registers it as the
 * pattern runner, so it has to run before patterns can play on this component.
 */
#pragma once
// The runner of vibration patterns and the per-category intensities. Survives scene changes.
#include <memory>
#include <vector>

#include "game/audio/AndroidHaptic.h"
#include "game/common/KV_Singleton.h"

namespace game {

// The intensities work as switches per category: 0 or less mutes its presets, and a positive value
// does not change how long they vibrate.
struct HapticSettings {
    float uiIntensity = 1;
    float gameplayIntensity = 1;
    float successIntensity = 1;
    float errorIntensity = 1;
    bool enableDebugLogs = false;
};

class HapticManager : public PersistentSingleton<HapticManager> {
public:
    static constexpr const char* kClassName = "HapticManager";

    bool testOnStart = false;

    /// Plays the preset when its category intensity times `intensityMultiplier` is above 0.
    void TriggerHaptic(HapticPreset preset, float intensityMultiplier);
    float GetIntensityForPreset(HapticPreset preset) const;
    void CustomHaptic(std::vector<int64_t> pattern);
    /// The record is shared, not copied.
    void UpdateSettings(std::shared_ptr<HapticSettings> newSettings) { settings_ = std::move(newSettings); }
    // Hands out the live record, so a change made through the returned pointer counts from the
    // next trigger on.
    std::shared_ptr<HapticSettings> GetSettings() const { return settings_; }
    void TestHapticPresets();

    void OnButtonPress() { Category(HapticPreset::ButtonTap); }
    void OnUIConfirm() { Category(HapticPreset::UIConfirm); }
    void OnUICancel() { Category(HapticPreset::UICancel); }
    void OnKnitAction() { Category(HapticPreset::KnitStitch); }
    void OnItemCollected() { Category(HapticPreset::ItemCollect); }
    void OnItemDrop() { Category(HapticPreset::ItemDrop); }
    void OnLevelComplete() { Category(HapticPreset::LevelComplete); }
    void OnAchievement() { Category(HapticPreset::Achievement); }
    void OnPerfectMove() { Category(HapticPreset::PerfectMove); }
    void OnMistake() { Category(HapticPreset::Mistake); }
    void OnGameOver() { Category(HapticPreset::GameOver); }
    void OnNotification() { Category(HapticPreset::Notification); }
    void OnHeartbeat() { Category(HapticPreset::Heartbeat); }
    // Plays nothing, although the ItemDisabled preset has a pattern; TriggerHaptic can still play
    // it.
    void OnItemDisabled() {}

protected:
    void Awake() override;
    void Start() override;

private:
    void Category(HapticPreset preset) { TriggerHaptic(preset, GetIntensityForPreset(preset)); }
    engine::Routine SelfTest();

    // Starts as a default record, so it can be read before UpdateSettings is called. The methods
    // read through it directly, so a replacement must be non-null.
    std::shared_ptr<HapticSettings> settings_ = std::make_shared<HapticSettings>();
};

}  // namespace game
