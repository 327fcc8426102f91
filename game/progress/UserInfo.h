#pragma once
// The game's access point to the player's progress and settings (ProgressStore over the device's
// preferences store). Every scene finds or makes its own instance, which re-reads the store when
// it is created; only the level counter, the last won level and the vibration flag are kept here.
#include "game/common/KV_Singleton.h"
#include "game/progress/ProgressStore.h"

namespace game {

struct GameSettingsData {
    bool vibration = true;  ///< mirror of "Vibrate_Burrowfig" == 1, read before every vibration
};

class UserInfo : public KV_Singleton<UserInfo> {
public:
    static constexpr const char* kClassName = "UserInfo";

    int CurrentLevel() const { return currentLevel_; }
    GameSettingsData& GameSettings() { return gameSettings_; }
    int win_lvl() const { return winLevel_; }

    /// CurrentLevel from the store, keeping the current value when none is stored.
    void LoadLevel();
    /// Stores the level counter and flushes.
    void SaveLevel(int level);
    /// Stores the last won level and flushes.
    void SaveWinLevel(int level);
    /// A won or skipped level: records levels up to 100 as won and moves the counter on by one,
    /// both in one flush.
    void AdvanceToNextLevel();

    int GetCurrentPlay() const;
    void SetCurrentLevelPlay(int level);
    int GetLastLevelPlay() const;
    void SetLastLevelPlay(int level);

    int GetMusicStatus() const;
    void SetMusicStatus(int status);
    int GetSoundStatus() const;
    void SetSoundStatus(int status);
    /// Also refreshes GameSettings().vibration.
    int GetVibrateStatus();
    void SetVibrateStatus(int status);

protected:
    void Awake() override;

private:
    /// The store as installed now (tests and hosts may install another between calls).
    static ProgressStore Store();

    int currentLevel_ = 1;
    int winLevel_ = 1;
    GameSettingsData gameSettings_;
};

}  // namespace game
