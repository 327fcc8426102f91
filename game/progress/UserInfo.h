#pragma once
// The player's progress and settings, kept in the device's preferences store. Every scene finds or
// makes its own instance, which re-reads the store when it is created.
#include <string>

#include "game/common/KV_Singleton.h"

namespace game {

struct GameSettingsData {
    bool vibration = true;  ///< mirror of "Vibrate_Burrowfig" == 1, read before every vibration
};

class UserInfo : public KV_Singleton<UserInfo> {
public:
    static constexpr const char* kClassName = "UserInfo";
    static constexpr const char* kCurrentLevel = "CurrentLevel";
    static constexpr const char* kWinLevel = "Win_Level";
    static constexpr const char* kCurrentPlay = "CurrentPlay";
    static constexpr const char* kLastPlay = "LastPlay";
    static constexpr const char* kMusic = "Music_Burrowfig";
    static constexpr const char* kSound = "Sound_Burrowfig";
    static constexpr const char* kVibrate = "Vibrate_Burrowfig";
    static constexpr const char* kUserClickRate = "User_click_rate";
    static constexpr const char* kStartGame = "start_game";
    /// "Check_level_show_rate_" + level.
    static std::string CheckLevelShowRateKey(int level);

    int CurrentLevel() const { return currentLevel_; }
    GameSettingsData& GameSettings() { return gameSettings_; }
    int win_lvl() const { return winLevel_; }

    void LoadLevel();
    /// Stores the level counter and flushes.
    void SaveLevel(int level);
    /// Stores the last won level and flushes.
    void SaveWinLevel(int level);
    int GetCurrentLevel() const { return currentLevel_; }
    /// A won or skipped level: records levels up to 100 as won and moves the counter on by one.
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

    /// The toggle of the settings popup: on unless the stored status is exactly 1.
    static int Toggled(int status) { return status != 1 ? 1 : 0; }

protected:
    void Awake() override;

private:
    int currentLevel_ = 1;
    int winLevel_ = 1;
    GameSettingsData gameSettings_;
};

}  // namespace game
