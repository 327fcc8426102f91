// The level's hint offered after two failed tries, driven by the app driver over the real binary.
// Level 1 is a fixture with a note and a hint (up into the ceiling's spikes dies, RRRR wins), level
// 2 one with a hint and no note: a campaign of two, in an assets folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::RunBurrowfig;
using testing_support::ShellQuoted;

struct HintRun {
    int status = -1;
    std::string err;
    std::vector<nlohmann::json> trace;
};

/// Runs `script` after the boot to level 1, on the two fixture levels.
HintRun RunOnFixtureLevels(const std::string& script) {
    namespace fs = std::filesystem;
    const testing_support::TempDir temp("burrowfig-hint");
    const fs::path assets = temp.path / "assets", source = fs::path(BURROWFIG_TESTS_DIR).parent_path() / "assets";
    fs::create_directories(assets / "levels");
    for (const char* folder : {"animations", "prefabs", "screens", "remoteconfig", "services"})
        fs::create_directory_symlink(source / folder, assets / folder);
    const fs::path fixtures = fs::path(BURROWFIG_TESTS_DIR) / "fixtures" / "levels" / "hints";
    fs::copy_file(fixtures / "notes_and_hint.txt", assets / "levels" / "Level_1.txt");
    fs::copy_file(fixtures / "hint_only.txt", assets / "levels" / "Level_2.txt");
    std::ofstream(temp.path / "s.txt") << "wait 12\ntap Home/PlayButton\nwait 1.5\n" << script;
    const auto trace = temp.path / "t.jsonl";
    const auto r =
        RunBurrowfig("app --headless --data-dir " + ShellQuoted((temp.path / "data").string()) + " --script " +
                         ShellQuoted((temp.path / "s.txt").string()) + " --trace " + ShellQuoted(trace.string()),
                     60, "BURROWFIG_ASSETS_DIR=" + ShellQuoted(assets.string()));
    HintRun run{r.status, r.err, {}};
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line));
    return run;
}

// What a try ends with, in script lines (the snake dies 0.5 s after moving up into the spikes).
const std::string kDie = "press U\nwait 2\ntap Lose/Panel/RetryButton\nwait 1.5\n";
const std::string kRestart = "press R\nwait 0.5\ntap GamePlayScreen/RestartButton\nwait 1.5\n";
const std::string kRestartUnmoved = "tap GamePlayScreen/RestartButton\nwait 1.5\n";
const std::string kWin =
    "press R\nwait 0.5\npress R\nwait 0.5\npress R\nwait 0.5\npress R\nwait 2\n"
    "tap WinPopup/Panel/NextButton\nwait 1.5\n";
const std::string kHomeAndBack =
    "tap GamePlayScreen/SettingsButton\nwait 1\ntap Settings/Panel/HomeButton\nwait 1.5\n"
    "tap Home/PlayButton\nwait 1.5\n";
// After a death, the undo takes the fatal move back (the same try goes on); then the hint button.
const std::string kUndoAndTapHint =
    "press U\nwait 2\ntap Lose/Panel/UndoButton\nwait 1.5\ntap GamePlayScreen/HintButton\n"
    "wait 3.5\ntap GamePlayScreen/RestartButton\nwait 1.5\n";

TEST(HintScriptTest, TwoFailedTriesOfferTheHintWhichOpensOnceAtTheNextStartWithoutTakingItsFirstMove) {
    struct Case {
        const char* name;
        std::string tries;
        int offers;  ///< `hint.offered` records
        const char* startCard;  ///< the card the last start opened by itself: "hint", "note" or none
    };
    const Case cases[] = {
        {"two deaths", kDie + kDie, 1, "hint"},
        {"two restarts", kRestart + kRestart, 1, "hint"},
        {"a death and a restart", kDie + kRestart, 1, "hint"},
        {"one death", kDie, 0, "note"},
        {"restarts before any move", kRestartUnmoved + kRestartUnmoved + kRestartUnmoved, 0, "note"},
        {"opened by itself only once", kDie + kDie + kDie, 1, "note"},
        {"a win, then one death on the next level", kDie + kWin + kDie, 0, nullptr},
        {"home and back, then one death", kDie + kHomeAndBack + kDie, 0, "note"},
        {"opened by the player first", kDie + kUndoAndTapHint, 1, "note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HintRun r = RunOnFixtureLevels(c.tries + "press R\nwait 0.5\n");
        ASSERT_EQ(r.status, 0) << r.err;
        int offers = 0, lastLoad = -1, lastPress = -1;
        for (int i = 0; i < int(r.trace.size()); ++i) {
            const nlohmann::json& x = r.trace[size_t(i)];
            offers += x["kind"] == "hint.offered";
            if (x["kind"] == "scene.load.start") lastLoad = i;
            if (x["kind"] == "press") lastPress = i;
        }
        EXPECT_EQ(offers, c.offers);
        ASSERT_LT(lastLoad, lastPress);
        // The last start's card, and the first move made while it is up.
        const nlohmann::json* card = nullptr;
        bool hiddenBeforePress = false;
        for (int i = lastLoad; i < lastPress; ++i) {
            const nlohmann::json& x = r.trace[size_t(i)];
            if (x["kind"] == "card.shown") card = &x;
            hiddenBeforePress |= x["kind"] == "card.hidden";
        }
        if (c.startCard) {
            ASSERT_NE(card, nullptr) << "the start opens a card";
            EXPECT_EQ((*card)["card"], c.startCard);
            EXPECT_EQ((*card)["why"], std::string(c.startCard) == "hint" ? "offer" : "start");
            EXPECT_EQ((*card)["text"], std::string(c.startCard) == "hint" ? "Keep your head down."
                                                                          : "Spikes kill a head that moves into them.");
            EXPECT_FALSE(hiddenBeforePress) << "the card is still up at the first move";
        } else {
            EXPECT_EQ(card, nullptr) << "a level without a note opens no card at its start";
        }
        EXPECT_EQ(r.trace[size_t(lastPress)]["taken"], true) << "the first move is taken, card or not";
    }
}

TEST(HintScriptTest, TheHintButtonShowsTheHintOnTheNoteCard) {
    const HintRun r = RunOnFixtureLevels("press R\nwait 3\ntap GamePlayScreen/HintButton\nwait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> cards;
    for (const nlohmann::json& x : r.trace)
        if (x["kind"] == "card.shown") cards.push_back(x);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]["card"], "note");
    EXPECT_EQ(cards[0]["title"], "Low Ceiling");
    EXPECT_EQ(cards[1]["card"], "hint");
    EXPECT_EQ(cards[1]["why"], "button");
    EXPECT_EQ(cards[1]["title"], "Hint");
    EXPECT_EQ(cards[1]["text"], "Keep your head down.");
}

}  // namespace
