#include "game/progress/UserInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace game {

using engine::Prefs;

std::string UserInfo::CheckLevelShowRateKey(int level) { return "Check_level_show_rate_" + std::to_string(level); }

void UserInfo::Awake() {
    LoadLevel();
    GetVibrateStatus();
}

void UserInfo::LoadLevel() { currentLevel_ = Prefs::GetInt(kCurrentLevel, currentLevel_); }

void UserInfo::SaveLevel(int level) {
    currentLevel_ = level;
    Prefs::SetInt(kCurrentLevel, level);
    Prefs::Save();
}

void UserInfo::SaveWinLevel(int level) {
    winLevel_ = level;
    Prefs::SetInt(kWinLevel, level);
    Prefs::Save();
}

void UserInfo::AdvanceToNextLevel() {
    const int level = currentLevel_;
    if (level <= 100) SaveWinLevel(level);
    SaveLevel(level + 1);
    engine::Log::Info("level ++");
}

int UserInfo::GetCurrentPlay() const { return Prefs::GetInt(kCurrentPlay, 2); }
void UserInfo::SetCurrentLevelPlay(int level) { Prefs::SetInt(kCurrentPlay, level); }
int UserInfo::GetLastLevelPlay() const { return Prefs::GetInt(kLastPlay, 2); }
void UserInfo::SetLastLevelPlay(int level) { Prefs::SetInt(kLastPlay, level); }

int UserInfo::GetMusicStatus() const { return Prefs::GetInt(kMusic, 1); }
void UserInfo::SetMusicStatus(int status) {
    Prefs::SetInt(kMusic, status);
    Prefs::Save();
}

int UserInfo::GetSoundStatus() const { return Prefs::GetInt(kSound, 1); }
void UserInfo::SetSoundStatus(int status) {
    Prefs::SetInt(kSound, status);
    Prefs::Save();
}

int UserInfo::GetVibrateStatus() {
    const int status = Prefs::GetInt(kVibrate, 1);
    gameSettings_.vibration = status == 1;
    return status;
}

void UserInfo::SetVibrateStatus(int status) {
    Prefs::SetInt(kVibrate, status);
    gameSettings_.vibration = status == 1;
    Prefs::Save();
}

}  // namespace game
