#pragma once
// The player's progress and settings as they sit in the device's preferences store: every key of
// the game flow, its default, and which writes are flushed at once. A plain view over a store; it
// keeps nothing itself, so every read sees the store as it is now. UserInfo is the game's access
// point to it.
#include <string>

namespace engine {
class PrefsStore;
}

namespace game {

class ProgressStore {
public:
    static constexpr const char* kCurrentLevel = "CurrentLevel";
    static constexpr const char* kWinLevel = "Win_Level";
    static constexpr const char* kCurrentPlay = "CurrentPlay";
    static constexpr const char* kLastPlay = "LastPlay";
    static constexpr const char* kMusic = "Music_Burrowfig";
    static constexpr const char* kSound = "Sound_Burrowfig";
    static constexpr const char* kVibrate = "Vibrate_Burrowfig";
    /// Written by the rating popup's rate button and the gameplay screen, straight to the store.
    static constexpr const char* kUserClickRate = "User_click_rate";
    /// Written by the gameplay screen on creation; read by the ads facade.
    static constexpr const char* kStartGame = "start_game";
    /// "Check_level_show_rate_" + level (decimal), set once the rating check ran at that level.
    static std::string CheckLevelShowRateKey(int level);

    /// Replay levels read as this until one was stored.
    static constexpr int kDefaultPlay = 2;
    /// Settings read as on (1) until stored; any status other than 1 means off.
    static constexpr int kOn = 1;

    explicit ProgressStore(engine::PrefsStore& prefs) : prefs_(prefs) {}

    /// The stored level counter, or `fallback` when none is stored.
    int Level(int fallback) const;
    /// Stores the level counter and flushes.
    void SaveLevel(int level);
    /// Stores the last won level and flushes.
    void SaveWinLevel(int level);
    /// A win: the won level (unless kNoWin) and the level counter in one flush, so that a failure
    /// or a kill between them cannot record the win without the level it unlocks.
    void SaveWin(int wonLevel, int nextLevel);
    static constexpr int kNoWin = -1;

    /// The replay bookkeeping; writes are not flushed (the store is written on quit and pause).
    int CurrentPlay() const;
    void SetCurrentPlay(int level);
    int LastPlay() const;
    void SetLastPlay(int level);

    /// Setting statuses; writes are flushed.
    int Music() const;
    void SetMusic(int status);
    int Sound() const;
    void SetSound(int status);
    int Vibrate() const;
    void SetVibrate(int status);

    static bool IsOn(int status) { return status == kOn; }
    /// The settings toggle: on unless the status is exactly on, so a corrupt value toggles to on.
    static int Toggled(int status) { return IsOn(status) ? 0 : kOn; }

private:
    void SetFlushed(const char* key, int value);

    engine::PrefsStore& prefs_;
};

}  // namespace game
