/*
 * Reads and writes the player's level counters and settings directly in a preferences store.
 * Level, win and setting writes go through SetFlushed, while the replay bookkeeping only sets its
 * value and waits for a later flush. Reads of a key that was never stored give a default, which
 * for the level counter comes from the caller.
 */
#include "game/progress/ProgressStore.h"

#include "engine/core/Prefs.h"

namespace game {

std::string ProgressStore::CheckLevelShowRateKey(int level) { return "Check_level_show_rate_" + std::to_string(level); }

int ProgressStore::Level(int fallback) const { return prefs_.GetInt(kCurrentLevel, fallback); }
void ProgressStore::SaveLevel(int level) { SetFlushed(kCurrentLevel, level); }
void ProgressStore::SaveWinLevel(int level) { SetFlushed(kWinLevel, level); }

// The won level is set without a flush, and the flush after the counter carries both. SaveWin(7,
// 8) stores 7 and 8; SaveWin(kNoWin, 102) stores only 102 and leaves the last recorded win as it
// was.
void ProgressStore::SaveWin(int wonLevel, int nextLevel) {
    if (wonLevel != kNoWin) prefs_.SetInt(kWinLevel, wonLevel);
    SetFlushed(kCurrentLevel, nextLevel);
}

int ProgressStore::CurrentPlay() const { return prefs_.GetInt(kCurrentPlay, kDefaultPlay); }
void ProgressStore::SetCurrentPlay(int level) { prefs_.SetInt(kCurrentPlay, level); }
int ProgressStore::LastPlay() const { return prefs_.GetInt(kLastPlay, kDefaultPlay); }
void ProgressStore::SetLastPlay(int level) { prefs_.SetInt(kLastPlay, level); }

int ProgressStore::Music() const { return prefs_.GetInt(kMusic, kOn); }
void ProgressStore::SetMusic(int status) { SetFlushed(kMusic, status); }
int ProgressStore::Sound() const { return prefs_.GetInt(kSound, kOn); }
void ProgressStore::SetSound(int status) { SetFlushed(kSound, status); }
int ProgressStore::Vibrate() const { return prefs_.GetInt(kVibrate, kOn); }
void ProgressStore::SetVibrate(int status) { SetFlushed(kVibrate, status); }

void ProgressStore::SetFlushed(const char* key, int value) {
    prefs_.SetInt(key, value);
    prefs_.Flush();  // a failed flush has logged and keeps the change pending for the next one
}

}  // namespace game
