// A level file rewritten under a running level: a good edit restarts the level on the new layout,
// a broken one names its error and leaves the level as it was, and fixing it reloads again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/LevelFileWatch.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/HostilePaths.h"
#include "tests/support/TempDir.h"

namespace {

using Change = game::LevelFileWatch::Change;

// The head H stands in column 2 and the exit E in column 6, so one move right puts the head in
// column 3.
constexpr const char* kShortLevel = "title: Edit me\n---\n.......\nbbH...E\n#######\n";
// The snake starts two cells further right.
constexpr const char* kMovedStart = "title: Edit me\n---\n.......\n..bbH.E\n#######\n";
// The unknown Q stands on the file's fourth line, counting the title and the dashes, which is
// where the error has to point.
constexpr const char* kBroken = "title: Edit me\n---\n.......\nbbH..QE\n#######\n";

// The temporary stream closes at the end of the statement, so the whole text is on disk before the
// next look. Binary mode keeps the line ends as written.
void Write(const std::filesystem::path& file, const char* text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Each test gets its own session and its own temporary directory, with the short level already
// written but not yet registered.
class LevelFileWatchTest : public ::testing::Test {
protected:
    LevelFileWatchTest() {
        game::RegisterGameResources();
        Write(file, kShortLevel);
    }

    /// Runs frames until the watch reports a change (at most a second).
    Change RunUntilChange(game::LevelFileWatch& watch) {
        // Looks before each frame, so a change that is already due is returned without running
        // one; 60 looks without a change give None.
        for (int i = 0; i < 60; ++i) {
            const Change c = watch.Poll(session.GetEngine().GetTime().unscaledTime);
            if (c != Change::None) return c;
            session.Host().RunFrame();
        }
        return Change::None;
    }
    // Column of the snake's front cell, or -100 when the level reports no snake, so front() is not
    // called on an empty list.
    int HeadX() {
        const game::PlayReport r = game::DescribeLevel(session.GetEngine());
        return r.snake.empty() ? -100 : r.snake.front().x;
    }

    // Declared before the session, so it is made first and outlives it. In the same way dir comes
    // before file, whose path is built from it.
    engine::LogCapture log;
    // The session's engine holds the level templates the watch registers.
    game::PlaySession session;
    testing_support::TempDir dir{"burrowfig-watch"};
    std::filesystem::path file = dir.path / "edit_me.txt";
};

TEST_F(LevelFileWatchTest, GoodEditsRestartTheLevelAndABrokenOneKeepsTheLastGoodLevel) {
    const std::optional<std::string> path = game::LevelResources::RegisterLevelFile(file);
    ASSERT_TRUE(path);
    ASSERT_TRUE(session.Start(*path));
    game::LevelFileWatch watch(file, *path);
    session.Play("R");
    const int movedHead = HeadX();
    // The file as it stood when the watch was made is the baseline, so it is not reported as a
    // change.
    EXPECT_EQ(RunUntilChange(watch), Change::None) << "nothing changed yet";

    Write(file, kBroken);
    ASSERT_EQ(RunUntilChange(watch), Change::Broken);
    EXPECT_NE(watch.Error().find(file.string() + ":4:"), std::string::npos) << watch.Error();
    EXPECT_EQ(HeadX(), movedHead) << "the level in play is left alone";
    EXPECT_EQ(RunUntilChange(watch), Change::None) << "the same broken file is reported once";

    Write(file, kMovedStart);
    ASSERT_EQ(RunUntilChange(watch), Change::Reloaded);
    EXPECT_EQ(watch.Error(), "");
    // The test restarts the level itself once the watch has reported the reload, then lets it come
    // to rest before reading the head.
    session.RestartLevel();
    session.WaitForRest();
    // The old head went from column 2 to 3 with the one move; the edited start has it in column 4,
    // thus one more.
    EXPECT_EQ(HeadX(), movedHead + 1) << "the restarted level has the edited start";
    // From column 4, two moves right reach the exit in column 6.
    EXPECT_EQ(session.Play("RR").outcome, game::PlayOutcome::Won);
}

TEST_F(LevelFileWatchTest, AFileThatGoesAwayIsReportedAndComingBackReloads) {
    const std::optional<std::string> path = game::LevelResources::RegisterLevelFile(file);
    ASSERT_TRUE(path);
    game::LevelFileWatch watch(file, *path);
    std::filesystem::remove(file);
    // Time is passed in by hand here, so no frames run; the first look happens even at time 0.
    EXPECT_EQ(watch.Poll(0), Change::Broken);
    EXPECT_NE(watch.Error().find("cannot read"), std::string::npos);
    Write(file, kMovedStart);
    // The file is already back, but half an interval after the look at 0 is too early to notice
    // it. Exactly one interval after is enough.
    EXPECT_EQ(watch.Poll(game::LevelFileWatch::kPollInterval / 2), Change::None)
        << "looks no more often than its interval";
    EXPECT_EQ(watch.Poll(game::LevelFileWatch::kPollInterval), Change::Reloaded);
}

TEST_F(LevelFileWatchTest, APathThatGivesNoLevelFileKeepsTheLastGoodLevelSaysWhyOnceAndARestoredFileClearsIt) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& at);  // none: the file is only deleted
        const char* why;
    };
    std::vector<Case> cases = {{"Missing", nullptr, "cannot read the level file: No such file or directory"}};
    // Each kind puts something other than a readable level at the path; the expected reason
    // depends only on whether it is too large.
    for (const testing_support::HostileKind& kind : testing_support::HostileKinds())
        cases.push_back(
            {kind.what, kind.make,
             kind.tooLarge ? "the file is larger than 65536 bytes" : "cannot read the level file: not a regular file"});

    const std::optional<std::string> path = game::LevelResources::RegisterLevelFile(file);
    ASSERT_TRUE(path);
    ASSERT_TRUE(session.Start(*path));
    game::LevelFileWatch watch(file, *path);
    session.Play("R");
    const int movedHead = HeadX();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the path first, so that make finds nothing there; with no make the file simply
        // stays missing.
        std::filesystem::remove(file);
        if (c.make) c.make(file);
        ASSERT_EQ(RunUntilChange(watch), Change::Broken);
        // No line number here, unlike the error for a bad layout, since no text was read.
        const std::string error = file.string() + ": error: " + c.why;
        EXPECT_EQ(watch.Error(), error);
        EXPECT_EQ(RunUntilChange(watch), Change::None) << "a second of looks says nothing new";
        EXPECT_EQ(log.Count(error + " (keeping the last good level)"), 1) << "reported once, not at every look";
        EXPECT_EQ(watch.ResourcePath(), *path);
        EXPECT_EQ(HeadX(), movedHead) << "the level in play is left alone";

        // The file as it was: its error clears and the level restarts on it.
        std::filesystem::remove(file);
        // The text equals the last good one, yet a reload is still expected, because the error in
        // between has to be cleared.
        Write(file, kShortLevel);
        ASSERT_EQ(RunUntilChange(watch), Change::Reloaded);
        EXPECT_EQ(watch.Error(), "");
        session.RestartLevel();
        session.WaitForRest();
        session.Play("R");
        EXPECT_EQ(HeadX(), movedHead);
        // Kinds that are not too large share one message at the same path, so lines left from an
        // earlier case would spoil the count of one.
        log.Clear();
    }
}

}  // namespace

namespace {

TEST(LevelFileWatchInAppTest, AnEditedLevelFileRestartsTheGameplaySceneOnTheNewLayout) {
    // Made before the level file is registered, so that the app's engine and game resources are
    // there to take it.
    testing_support::FlowApp app;
    const testing_support::TempDir dir{"burrowfig-watch-app"};
    const auto file = dir.path / "edit_me.txt";
    Write(file, kShortLevel);
    const std::optional<std::string> path = game::LevelResources::RegisterLevelFile(file);
    ASSERT_TRUE(path);
    // Set before booting, so that Play on the Home screen opens this file and not the saved
    // campaign level.
    game::GamePlayController::Chosen() = game::GamePlayController::ChosenLevel{*path, 0};
    game::LevelFileWatch watch(file, *path);
    app.BootToGameplay();
    const int head = game::DescribeLevel(app.engine).snake.at(0).x;

    // As the desktop game does between frames: a good edit restarts the level on the new file.
    Write(file, kMovedStart);
    // A time one second ahead makes the look due without running frames.
    ASSERT_EQ(watch.Poll(app.engine.GetTime().unscaledTime + 1), Change::Reloaded);
    game::GamePlayController::Chosen() = game::GamePlayController::ChosenLevel{watch.ResourcePath(), 0};
    game::GamePlayController::Reload();
    ASSERT_TRUE(app.RunUntil(
        [&] {
            // The size is checked first, so the front cell is not read while the level is still
            // absent during the reload. The snake is bbH, three cells, and its head moves from
            // column 2 to 4.
            return app.InScene("GamePlay") && game::DescribeLevel(app.engine).snake.size() == 3 &&
                   game::DescribeLevel(app.engine).snake[0].x == head + 2;
        },
        5));
    EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), "Test");
}

}  // namespace
