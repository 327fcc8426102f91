// What the window says and keeps after a level file is edited: the solver's verdict, and the moves
// played so far, replayed on the new version where they still fit.
#include "tools/solver/LevelVerdict.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/LevelFileWatch.h"
#include "game/flow/MoveHistory.h"
#include "game/flow/UndoMove.h"
#include "tests/support/TempDir.h"

namespace tools {
namespace {

game::LevelFile Parse(const std::string& text) {
    game::LevelParseResult parsed = game::ParseLevelText(text, "edited.txt");
    EXPECT_TRUE(parsed) << parsed.error;
    return parsed ? *parsed.level : game::LevelFile{};
}

TEST(LevelVerdictTest, SaysWhatTheSolverFinds) {
    const struct {
        const char* text;
        const char* verdict;
    } cases[] = {
        {"---\n#########\n#bbH...E~~~~\n############\n", "won in 4 at best"},
        {"solution: RRRR\n---\n#########\n#bbH...E~~~~\n############\n", "won in 4 at best"},
        {"solution: LRRR\n---\n.........\n#bbH.#.E~~~~\n############\n",
         "the solution line no longer wins; won in 6 at best"},
        {"---\n#########\n#bbH#..E~~~~\n############\n", "this level cannot be won"},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelVerdict(Parse(c.text)), c.verdict) << c.text;
    EXPECT_EQ(LevelVerdict(Parse("---\n..........\n.bbH.....E\n##########\n"), 3), "no win found within 3 states");
}

TEST(LevelVerdictTest, KeepsTheMovesThatStillFitUpToOneThatWouldEndTheLevel) {
    // Blocked and ignored moves change nothing and are dropped; a move into the spikes or the exit
    // would end the level, and the moves stop before it.
    EXPECT_EQ(MovesThatStillFit(Parse("---\n.........\n#bbH.#.E~~~~\n############\n"), "RRLUR"), "RUR");
    EXPECT_EQ(MovesThatStillFit(Parse("---\n#########\n#bbH.^.E~~~~\n############\n"), "RRR"), "R");
    EXPECT_EQ(MovesThatStillFit(Parse("---\n#########\n#bbH.E~~~~\n############\n"), "RRR"), "R");
}

constexpr const char* kLevel = "title: Edit me\n---\n..........\nbbH......E\n##########\n";
// An apple where the snake walks, and right after it a wall: the first two moves still fit.
constexpr const char* kEdited = "title: Edit me\n---\n..........\nbbH.A#...E\n##########\n";

TEST(LevelVerdictTest, AnEditedLevelIsPlayedOnWithTheMovesThatStillFit) {
    engine::LogCapture log;
    game::PlaySession session;
    game::RegisterGameResources();
    const testing_support::TempDir dir{"burrowfig-verdict"};
    const auto file = dir.path / "edit_me.txt";
    std::ofstream(file, std::ios::binary) << kLevel;
    const std::optional<std::string> path = game::LevelResources::RegisterLevelFile(file);
    ASSERT_TRUE(path);
    ASSERT_TRUE(session.Start(*path));
    game::LevelFileWatch watch(file, *path);
    session.Play("RRR");
    const game::MoveHistory* history = session.GetEngine().FindFirst<game::MoveHistory>();
    ASSERT_TRUE(history);
    ASSERT_EQ(history->Moves(), "RRR");

    std::ofstream(file, std::ios::binary | std::ios::trunc) << kEdited;
    ASSERT_EQ(watch.Poll(1), game::LevelFileWatch::Change::Reloaded);
    const std::string kept = MovesThatStillFit(*game::LoadLevelFile(file).level, history->Moves());
    EXPECT_EQ(kept, "RR");
    game::UndoMove::ReplayAfterRestart(session.GetEngine(), kept, [&] { session.RestartLevel(); });
    session.Host().RunFrame();
    session.WaitForRest();
    const game::PlayReport now = game::DescribeLevel(session.GetEngine());
    ASSERT_FALSE(now.snake.empty());
    EXPECT_EQ(now.snake.front(), (game::CellXY{4, 1})) << "two steps on, the apple eaten";
    EXPECT_EQ(now.length, 4);
    EXPECT_EQ(session.GetEngine().FindFirst<game::MoveHistory>()->Moves(), "RR");
}

}  // namespace
}  // namespace tools
