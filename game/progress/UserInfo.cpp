/*
 * Gives the game its access to stored progress and settings. The level counter, the won level and
 * the vibration flag also have copies in memory, which are set before the store is written; the
 * other values are read from the store on each call. Awake loads the counter and the vibration
 * flag.
 */
#include "game/progress/UserInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace game {

namespace {
/// Above this level a won level is no longer recorded.
constexpr int kLastRecordedWin = 100;
}  // namespace

// Makes a new view for each call; it holds only a reference to the store, so nothing needs to be
// kept.
ProgressStore UserInfo::Store() { return ProgressStore(engine::Prefs::Store()); }

void UserInfo::Awake() {
    LoadLevel();
    // Called for its side effect: it fills the vibration flag from the store.
    GetVibrateStatus();
}

// The present value is its own fallback, so with nothing stored the counter stays as it is.
void UserInfo::LoadLevel() { currentLevel_ = Store().Level(currentLevel_); }

void UserInfo::SaveLevel(int level) {
    currentLevel_ = level;
    Store().SaveLevel(level);
}

void UserInfo::SaveWinLevel(int level) {
    winLevel_ = level;
    Store().SaveWinLevel(level);
}

// Winning level 100 records 100 and moves the counter to 101. Winning 101 moves it to 102 but
// records no win, so the won level stays at 100.
void UserInfo::AdvanceToNextLevel() {
    const int level = currentLevel_;
    const bool recordWin = level <= kLastRecordedWin;
    if (recordWin) winLevel_ = level;
    currentLevel_ = level + 1;
    Store().SaveWin(recordWin ? level : ProgressStore::kNoWin, level + 1);
    engine::Log::Info("level ++");
}

int UserInfo::GetCurrentPlay() const { return Store().CurrentPlay(); }
void UserInfo::SetCurrentLevelPlay(int level) { Store().SetCurrentPlay(level); }
int UserInfo::GetLastLevelPlay() const { return Store().LastPlay(); }
void UserInfo::SetLastLevelPlay(int level) { Store().SetLastPlay(level); }

int UserInfo::GetMusicStatus() const { return Store().Music(); }
void UserInfo::SetMusicStatus(int status) { Store().SetMusic(status); }
int UserInfo::GetSoundStatus() const { return Store().Sound(); }
void UserInfo::SetSoundStatus(int status) { Store().SetSound(status); }

// Not const, because reading the status also brings the session's flag in line with the store.
int UserInfo::GetVibrateStatus() {
    const int status = Store().Vibrate();
    gameSettings_.vibration = ProgressStore::IsOn(status);
    return status;
}

void UserInfo::SetVibrateStatus(int status) {
    // The flag first: the flush may fail and log, the setting still holds for this session.
    gameSettings_.vibration = ProgressStore::IsOn(status);
    Store().SetVibrate(status);
}

}  // namespace game
