/*
 * Checks which pulses reach the device vibrator when haptics are asked for, with and without a
 * HapticManager in the scene. The fixture installs a recording vibrator before it initializes
 * AndroidHaptic, and the tests read back the time and length of the pulses. With a manager,
 * patterns play out over frames, so those tests call Run() first; without one, a preset gives a
 * single pulse at once.
 */
#include <gtest/gtest.h>

#include "engine/platform/Vibrator.h"
#include "game/audio/HapticManager.h"
#include "game/progress/UserInfo.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using game::AndroidHaptic;
using game::HapticManager;
using game::HapticPreset;

namespace {

class HapticsTest : public testing_support::EngineTest {
protected:
    HapticsTest() {
        auto owned = std::make_unique<RecordingVibrator>();
        // The raw pointer is taken before the move hands ownership to Vibrator.
        vibrator = owned.get();
        Vibrator::Install(std::move(owned));
        AndroidHaptic::Initialize(nullptr);
    }

    std::vector<std::pair<int, int64_t>> PulsesInMs() const {
        std::vector<std::pair<int, int64_t>> out;
        for (auto& p : vibrator->Pulses()) out.emplace_back(static_cast<int>(std::lround(p.time * 1000)), p.milliseconds);
        return out;
    }
    HapticManager& Runner() { return SceneObject::Create("haptics").AddComponent<HapticManager>(); }

    RecordingVibrator* vibrator;
};

TEST_F(HapticsTest, VibrationOffSilencesPulsesPresetsAndPatterns) {
    game::UserInfo::Instance().SetVibrateStatus(0);
    // The runner is present, so silence comes from the setting and not from a missing runner.
    Runner();
    AndroidHaptic::Vibrate(30);
    AndroidHaptic::TriggerHaptic(HapticPreset::LevelComplete);
    AndroidHaptic::CustomPattern({10, 10, 10});
    Run(1);
    EXPECT_TRUE(vibrator->Pulses().empty());
}

TEST_F(HapticsTest, LevelCompletePatternRunsOnTheRunnerInScaledTime) {
    Runner();
    AndroidHaptic::TriggerHaptic(HapticPreset::LevelComplete);
    Run(1);
    // 50 ms pulses at 0 and 80 ms and 100 ms at 160 ms, rounded up to whole 1/60 s frames.
    ASSERT_EQ(vibrator->Pulses().size(), 3u);
    const auto p = PulsesInMs();
    EXPECT_EQ(p[0].second, 50);
    EXPECT_EQ(p[1].second, 50);
    EXPECT_EQ(p[2].second, 100);
    // 80 ms is 4.8 frames, so the pulse waits for frame 5 at 83.3 ms; 160 ms is 9.6 frames, so
    // frame 10 at 166.7 ms.
    EXPECT_NEAR(p[1].first - p[0].first, 83, 1);
    EXPECT_NEAR(p[2].first - p[0].first, 167, 1);
}

TEST_F(HapticsTest, WithoutRunnerPresetsPlayTheirSinglePulse) {
    struct Case {
        HapticPreset preset;
        int64_t ms;
    };
    for (const Case c : {Case{HapticPreset::UIConfirm, 25}, Case{HapticPreset::LevelComplete, 100},
                         Case{HapticPreset::Heartbeat, 40}, Case{static_cast<HapticPreset>(99), 20}}) {
        vibrator->Clear();
        AndroidHaptic::TriggerHaptic(c.preset);
        ASSERT_EQ(vibrator->Pulses().size(), 1u);
        EXPECT_EQ(vibrator->Pulses()[0].milliseconds, c.ms);
    }
    // The count stays at the 1 left by the last case, so an empty pattern adds no pulse.
    AndroidHaptic::CustomPattern({});
    EXPECT_EQ(vibrator->Pulses().size(), 1u);
}

TEST_F(HapticsTest, CategoryIntensityZeroSkipsHalfStillPlaysFully) {
    HapticManager& manager = Runner();
    manager.GetSettings()->errorIntensity = 0;
    manager.OnMistake();
    Run(1);
    EXPECT_TRUE(vibrator->Pulses().empty());
    manager.GetSettings()->errorIntensity = 0.5f;
    manager.OnMistake();
    Run(1);
    // The first mistake recorded nothing, so these three pulses all belong to the second:
    // intensity 0.5 drops none of them.
    EXPECT_EQ(vibrator->Pulses().size(), 3u);
}

TEST_F(HapticsTest, DeviceFailureIsLoggedAsWarning) {
    AndroidHaptic::ExecuteVibration(0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Haptic vibration failed: the duration must be positive"));
}

}  // namespace
