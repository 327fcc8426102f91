/*
 * Looks up a preset's pattern, single pulse and intensity category in a fixed table indexed by the
 * enum value.
 */
#include "game/audio/HapticPreset.h"

#include <array>

namespace game {

const HapticPresetInfo& PresetInfo(HapticPreset preset) {
    using C = HapticCategory;
    // Row order must follow the enum values, since the index is the cast preset: UICancel is 2 and
    // picks the third row, 10 ms on, 50 off, 10 on. The table is static, so the returned reference
    // stays valid after the call.
    static const std::array<HapticPresetInfo, kHapticPresetCount> table{{
        {"ButtonTap", {}, 20, C::Ui},
        {"UIConfirm", {}, 25, C::Ui},
        {"UICancel", {10, 50, 10}, 30, C::Ui},
        {"KnitStitch", {8, 20, 8}, 20, C::Gameplay},
        {"ItemCollect", {15, 10, 25}, 40, C::Gameplay},
        {"ItemDrop", {}, 12, C::Gameplay},
        {"LevelComplete", {50, 30, 50, 30, 100}, 100, C::Success},
        {"Achievement", {30, 20, 50, 20, 30, 20, 80}, 120, C::Success},
        {"PerfectMove", {25, 15, 40}, 50, C::Success},
        {"Mistake", {20, 10, 20, 10, 20}, 60, C::Error},
        {"GameOver", {100, 50, 100, 50, 150}, 200, C::Error},
        {"Heartbeat", {}, 40, C::Gameplay},
        {"Notification", {30, 100, 30}, 60, C::Ui},
        {"ItemDisabled", {70, 10, 10, 50, 10, 10, 30, 10}, 50, C::None},
        {"Custom", {}, 20, C::None},
    }};
    const int index = static_cast<int>(preset);
    return index >= 0 && index < kHapticPresetCount ? table[index] : table[0];
}

}  // namespace game
