// Undo against `play --headless`: after undoing the last of n moves the level is exactly where
// playing the first n - 1 moves puts it, for every campaign level's solution; the replay is
// neither heard nor felt, and an undo with no move made does nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Vibrator.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/MoveHistory.h"
#include "tests/support/TempDir.h"

namespace {

/// The cells `play --headless` reports for `moves` on `level` ("--level N" or "--level-file P").
nlohmann::json PlayedCells(const std::string& level, const std::string& moves) {
    const testing_support::TempDir temp("burrowfig-undo");
    const std::string command = std::string("'") + BURROWFIG_BINARY + "' play --headless " + level + " --moves '" + moves +
                                "' --data-dir '" + (temp.path / "data").string() + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        pclose(pipe);
    }
    const nlohmann::json report = nlohmann::json::parse(out, nullptr, false);
    if (report.is_discarded()) return {{"error", command + " printed: " + out}};
    return {{"outcome", report["outcome"]}, {"snake", report["snake"]}, {"stones", report["stones"]},
            {"apples_left", report["apples_left"]}};
}

nlohmann::json Cells(const game::PlayReport& r, const std::string& outcome) {
    auto list = [](const std::vector<game::CellXY>& cells) {
        nlohmann::json j = nlohmann::json::array();
        for (const auto& c : cells) j.push_back({c.x, c.y});
        return j;
    };
    return {{"outcome", outcome}, {"snake", list(r.snake)}, {"stones", list(r.stones)}, {"apples_left", r.applesLeft}};
}

/// Counts every voice started, to hear whether anything played.
class CountingMixer : public engine::HeadlessMixer {
public:
    engine::VoiceId Start(std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& settings) override {
        ++started;
        return HeadlessMixer::Start(std::move(clip), settings);
    }
    int started = 0;
};

class UndoMoveTest : public ::testing::Test {
protected:
    UndoMoveTest() { engine::Log::SetEcho(false); }

    /// Plays `moves` in a fresh session, undoes `undos` times and describes the level.
    static nlohmann::json AfterUndo(const std::string& levelPath, const std::string& moves, int undos) {
        game::PlaySession session;
        game::RegisterGameResources();
        EXPECT_TRUE(session.Start(levelPath)) << levelPath;
        session.Play(moves);
        for (int i = 0; i < undos; ++i) EXPECT_TRUE(session.Undo()) << levelPath << " undo " << i + 1;
        return Cells(game::DescribeLevel(session.GetEngine()), session.Ended() ? "ended" : "playing");
    }
};

TEST_F(UndoMoveTest, UndoingTheLastMoveOfEveryCampaignSolutionEqualsPlayingOneMoveLess) {
    for (int level = 1; level <= 70; ++level) {
        const auto file = game::LevelsDirectory() / ("Level_" + std::to_string(level) + ".txt");
        const game::LevelParseResult parsed = game::LoadLevelFile(file);
        ASSERT_TRUE(parsed) << parsed.error;
        const std::string& solution = parsed.level->solution;
        ASSERT_GE(solution.size(), 3u) << level;
        // The last move wins, so play up to the one before; undo it, and once more on every
        // seventh level (an undo right after an undo).
        const std::string played = solution.substr(0, solution.size() - 1);
        const int undos = level % 7 == 0 ? 2 : 1;
        const std::string expected = played.substr(0, played.size() - static_cast<size_t>(undos));
        const std::string path = game::LevelResources::kLevelPrefix + std::to_string(level);
        EXPECT_EQ(AfterUndo(path, played, undos), PlayedCells("--level " + std::to_string(level), expected))
            << "level " << level << ": " << played << " with " << undos << " undo(s)";
    }
}

TEST_F(UndoMoveTest, UndoAfterAFatalMoveBringsBackTheLevelBeforeIt) {
    const std::string fixture =
        (std::filesystem::path(BURROWFIG_TESTS_DIR) / "fixtures" / "levels" / "presentation" / "trap_ahead.txt").string();
    game::PlaySession session;
    game::RegisterGameResources();
    const std::optional<std::string> path = game::LevelResources::RegisterLevelFile(fixture);
    ASSERT_TRUE(path);
    ASSERT_TRUE(session.Start(*path));
    ASSERT_EQ(session.Play("RRR").outcome, game::PlayOutcome::Lost);
    ASSERT_TRUE(session.Undo());
    nlohmann::json expected = PlayedCells("--level-file '" + fixture + "'", "");
    EXPECT_EQ(Cells(game::DescribeLevel(session.GetEngine()), "playing"), expected);
    // The restarted level plays on.
    EXPECT_FALSE(session.Ended());
}

TEST_F(UndoMoveTest, TheReplayIsNeitherHeardNorFeltAndNoMoveMeansNoUndo) {
    // Level 3's solution eats, falls and pushes: sounds and a vibration on the way.
    const game::LevelParseResult parsed = game::LoadLevelFile(game::LevelsDirectory() / "Level_3.txt");
    ASSERT_TRUE(parsed);
    const std::string played = parsed.level->solution.substr(0, parsed.level->solution.size() - 1);
    game::PlaySession session;
    auto recording = std::make_unique<engine::RecordingVibrator>();
    engine::RecordingVibrator& vibrator = *recording;
    engine::Vibrator::Install(std::move(recording));
    game::RegisterGameResources();
    auto mixer = std::make_unique<CountingMixer>();
    CountingMixer& counting = *mixer;
    session.GetEngine().GetSubsystem<engine::AudioSystem>()->SetMixer(std::move(mixer));
    engine::Resources::Instantiate("Prefabs/SoundManager");
    ASSERT_TRUE(session.Start("Level/Level_3"));
    EXPECT_FALSE(session.Undo()) << "nothing to undo before the first move";
    session.Play(played);
    EXPECT_GT(counting.started, 0) << "the moves themselves are heard";
    const int heard = counting.started;
    vibrator.Clear();
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(counting.started, heard);
    EXPECT_TRUE(vibrator.Pulses().empty());
    // The history is the replayed list: one more undo takes the next move back.
    const game::MoveHistory* history = session.GetEngine().FindFirst<game::MoveHistory>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->Moves().size(), played.size() - 1);
}

}  // namespace
