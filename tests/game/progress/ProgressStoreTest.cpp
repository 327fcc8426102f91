// The progress store over a preferences store: keys, defaults, and which writes reach storage at
// once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/progress/ProgressStore.h"

namespace {

using game::ProgressStore;

/// A store whose storage refuses every commit.
class RefusingStore final : public engine::PrefsStore {
protected:
    // Returning false makes every flush fail, and the text set here is the part of the log line
    // that RefusedFlushKeepsTheValueForTheNextFlush expects after "Preferences not saved:".
    bool Commit(const engine::PrefsChanges&, std::string& error) override {
        error = "refusing store: disk full";
        return false;
    }
};

TEST(ProgressStoreTest, FreshStoreReadsItsDefaults) {
    engine::MemoryPrefsStore prefs;
    const ProgressStore store(prefs);
    EXPECT_EQ(store.Level(1), 1);
    EXPECT_EQ(store.Level(9), 9);  // the caller's value when nothing is stored
    // The remaining getters take no fallback: on an empty store both play keys read 2, and the
    // three settings read 1, the one value IsOn accepts as on.
    EXPECT_EQ(store.CurrentPlay(), 2);
    EXPECT_EQ(store.LastPlay(), 2);
    EXPECT_EQ(store.Music(), 1);
    EXPECT_EQ(store.Sound(), 1);
    EXPECT_EQ(store.Vibrate(), 1);
}

TEST(ProgressStoreTest, ProgressAndSettingsAreFlushedReplayBookkeepingIsNot) {
    struct Case {
        const char* key;
        std::function<void(ProgressStore&, int)> write;
        std::function<int(const ProgressStore&)> read;
        bool flushed;
    };
    // Win_Level has no getter here, so its read stays an empty std::function and the loop skips
    // that check. Level needs a lambda because it takes a fallback argument.
    const Case cases[] = {
        {"CurrentLevel", &ProgressStore::SaveLevel, [](const ProgressStore& s) { return s.Level(1); }, true},
        {"Win_Level", &ProgressStore::SaveWinLevel, nullptr, true},
        {"CurrentPlay", &ProgressStore::SetCurrentPlay, &ProgressStore::CurrentPlay, false},
        {"LastPlay", &ProgressStore::SetLastPlay, &ProgressStore::LastPlay, false},
        {"Music_Burrowfig", &ProgressStore::SetMusic, &ProgressStore::Music, true},
        {"Sound_Burrowfig", &ProgressStore::SetSound, &ProgressStore::Sound, true},
        {"Vibrate_Burrowfig", &ProgressStore::SetVibrate, &ProgressStore::Vibrate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // HasPendingChanges speaks for the whole preferences store, so each row gets a new one; an
        // unflushed write from an earlier row could otherwise blur the result.
        engine::MemoryPrefsStore prefs;
        ProgressStore store(prefs);
        // 7 differs from the defaults 1 and 2, so a getter that missed its key would be noticed.
        c.write(store, 7);
        // The written value is readable from the preferences at once, even for the two keys that
        // are still waiting for a flush.
        EXPECT_EQ(prefs.GetInt(c.key), 7);
        if (c.read) {
            EXPECT_EQ(c.read(store), 7);
        }
        EXPECT_EQ(prefs.HasPendingChanges(), !c.flushed);
    }
}

TEST(ProgressStoreTest, RefusedFlushKeepsTheValueForTheNextFlush) {
    engine::LogCapture log;
    RefusingStore prefs;
    ProgressStore store(prefs);
    // SaveLevel flushes immediately, so the refusal happens inside this call; the value must stay
    // readable and pending afterwards.
    store.SaveLevel(12);
    EXPECT_EQ(store.Level(1), 12);
    EXPECT_TRUE(prefs.HasPendingChanges());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "Preferences not saved: refusing store: disk full; the changes are kept for the next save"));
}

TEST(ProgressStoreTest, ToggleTurnsAnythingButOnToOn) {
    struct Case {
        int status, toggled;
    };
    // Only 1 counts as on. A stray 2 or -1 is off and toggles to 1, so toggling 2 twice gives 0
    // and not 2 again.
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{2, 1}, Case{-1, 1}}) {
        EXPECT_EQ(ProgressStore::Toggled(c.status), c.toggled) << c.status;
        EXPECT_EQ(ProgressStore::IsOn(c.status), c.status == 1) << c.status;
    }
}

}  // namespace
