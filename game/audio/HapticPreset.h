#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace game {

enum class HapticPreset {
    ButtonTap = 0,
    UIConfirm = 1,
    UICancel = 2,
    KnitStitch = 3,
    ItemCollect = 4,
    ItemDrop = 5,
    LevelComplete = 6,
    Achievement = 7,
    PerfectMove = 8,
    Mistake = 9,
    GameOver = 10,
    Heartbeat = 11,
    Notification = 12,
    ItemDisabled = 13,
    Custom = 14,
};

enum class HapticCategory { Ui, Gameplay, Success, Error, None };

/// What a preset plays: its pattern (vibrate, pause, vibrate, ... in ms; empty for a single pulse),
/// the single pulse used without a routine runner, and its intensity category. Values outside the
/// enumeration are answered as ButtonTap.
struct HapticPresetInfo {
    std::string_view name;
    std::vector<int64_t> pattern;
    int64_t singlePulseMs;
    HapticCategory category;
};
const HapticPresetInfo& PresetInfo(HapticPreset preset);
inline constexpr int kHapticPresetCount = 15;

}  // namespace game
