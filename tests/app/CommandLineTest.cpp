// The commands' answers, run through the built binary on small level files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include <iterator>
#include <string_view>

#include "engine/core/SqlitePrefsStore.h"
#include "game/flow/GameRuntime.h"
#include "game/progress/ProgressStore.h"
#include "tests/support/BinaryRun.h"
#include "tests/support/TempDir.h"

#if BURROWFIG_HAS_DESKTOP
#include <SDL_image.h>
#include <gif_lib.h>
#endif

namespace {

// An empty name gives the fixture folder itself, which the check test uses to run over all its
// levels at once.
std::string Level(const char* name) {
    return (std::filesystem::path(BURROWFIG_TESTS_DIR) / "fixtures" / "levels" / "tools" / name).string();
}

using Ran = testing_support::BinaryRun;

/// Runs the binary with `args` (quoted for the shell), `env` assignments before it.
Ran RunBurrowfig(const std::string& args, const std::string& env = "") {
    return testing_support::RunBurrowfig(args, 60, env);
}

TEST(CommandLineTest, EveryCommandAnswersHelp) {
    for (const char* command : {"", "play", "solve", "check", "check-levels", "share"}) {
        SCOPED_TRACE(command);
        const Ran r = RunBurrowfig(std::string(command) + " --help");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Usage: burrowfig"), std::string::npos) << r.out;
    }
    EXPECT_NE(RunBurrowfig("play --help").out.find("scratch store"), std::string::npos);
}

TEST(CommandLineTest, BadArgumentsHaveOneFormAndStatusTwo) {
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"solve", "burrowfig solve: error: give one of --level and --level-file"},
        {"solve --level-file '" + Level("good.txt") + "' --from RXR", "burrowfig solve: error: bad move letter 'X'"},
        {"solve --level 3 --max-states 0", "burrowfig solve: error: --max-states: '0' is not a whole number above 0"},
        {"check", "burrowfig check: error: paths is required"},
        {"check /no/such/level.txt", "burrowfig check: error: no such file or folder: /no/such/level.txt"},
        {"check-levels extra", "burrowfig check-levels: error:"},
        {"play --headless --level 1 --level-file x.txt", "burrowfig play: error: --level excludes --level-file"},
        {"frobnicate", "burrowfig: error:"},
        {"app --headless --clock '2027-02-30 10:00'",
         "burrowfig app: error: --clock takes a local date and time \"YYYY-MM-DD hh:mm\", not '2027-02-30 10:00'"},
        {"app --headless --clock 10:00", "burrowfig app: error: --clock takes a local date and time"},
        {"app --headless --set CurrentLevel", "burrowfig app: error: --set takes KEY=VALUE, not 'CurrentLevel'"},
        {"app --headless --fill rewarded=2", "burrowfig app: error: --fill takes FORMAT=FILL"},
        {"app --headless --fill popup=0.5", "burrowfig app: error: --fill takes FORMAT=FILL"},
        {"app --headless --fill rewarded=0x1", "burrowfig app: error: --fill takes FORMAT=FILL"},
        {"app --headless --consent maybe",
         "burrowfig app: error: --consent takes settings, form, none, accepted, declined, failed or no-ads, not "
         "'maybe'"},
        {"app --headless --review never",
         "burrowfig app: error: --review takes prompt, shown, error or delay, not 'never'"},
        {"app --headless --seed x", "burrowfig app: error:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Ran r = RunBurrowfig(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
}

TEST(CommandLineTest, SolveChecksTheSolutionLineCountsShortestAndSaysWhyItStopped) {
    const struct {
        const char* level;
        const char* extra;
        int status;
        const char* shortest;
        int count;
        bool exhausted;
        const char* solutionOutcome;  // "" when the file has none
    } cases[] = {
        {"good.txt", "", 0, "RR", 1, false, "won"},
        {"wrong_solution.txt", "", 1, "RR", 1, false, "playing"},
        {"fork.txt", "", 0, "URRRD", 2, false, "won"},
        {"fork.txt", "--from UR", 0, "RRD", 1, false, "won"},
        {"fork.txt", "--count-cap 1", 0, "URRRD", 1, false, "won"},
        {"walled.txt", "", 1, "", 0, true, ""},
        {"fork.txt", "--max-states 5", 1, "", 0, false, "won"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.extra);
        const Ran r = RunBurrowfig("solve --json --level-file '" + Level(c.level) + "' " + c.extra);
        EXPECT_EQ(r.status, c.status) << r.err;
        const auto out = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(out.is_discarded()) << r.out;
        EXPECT_EQ(out["shortest"], c.shortest);
        EXPECT_EQ(out["shortest_count"], c.count);
        EXPECT_EQ(out["exhausted"], c.exhausted);
        EXPECT_EQ(out.value("solution_outcome", ""), c.solutionOutcome);
    }
    // In words: why a search without a solution stopped.
    EXPECT_NE(
        RunBurrowfig("solve --level-file '" + Level("walled.txt") + "'").out.find("all 1 reachable states explored"),
        std::string::npos);
    EXPECT_NE(
        RunBurrowfig("solve --level-file '" + Level("fork.txt") + "' --max-states 5").out.find("limit of 5 states"),
        std::string::npos);
    EXPECT_NE(
        RunBurrowfig("solve --level-file '" + Level("wrong_solution.txt") + "'").err.find("solution does not win"),
        std::string::npos);
}

// Each move's result and the death are the game's own; moves after the death are never pressed.
TEST(CommandLineTest, PlaySaysWhatEachMoveDidWhatKilledTheSnakeAndWhetherItCanStillWin) {
    const struct {
        const char* level;
        const char* moves;
        std::vector<std::string> results;
        const char* cause;
        std::vector<int> cell;
        std::vector<int> cutShortAt = {};  // for a fall: where the game stopped the head
    } cases[] = {
        {"trap_gap.txt",
         "LDRURRR",
         {"ignored reverse", "blocked by ground", "moved", "moved", "died (trap)", "not played", "not played"},
         "trap",
         {4, 0}},
        // The whole snake drops onto the spikes: a segment landing there dies of the spikes.
        {"spike_bed.txt", "RRRU", {"moved", "died (hazard)", "not played", "not played"}, "hazard", {5, 1}},
        // Too deep: the death is where the head lands, not where the fall was cut short.
        // The snake stays where the fall was cut short, two cells above.
        {"deep_shaft.txt", "RDDR", {"moved", "moved", "died (fall)", "not played"}, "fall", {4, 1}, {4, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const Ran r = RunBurrowfig("play --headless --level-file '" + Level(c.level) + "' --moves " + c.moves);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto out = nlohmann::json::parse(r.out);
        EXPECT_EQ(out["outcome"], "lost");
        std::vector<std::string> results;
        for (const auto& m : out["moves"]) results.push_back(m["result"]);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(out["death"]["cause"], c.cause);
        EXPECT_EQ(out["death"]["cell"], nlohmann::json(c.cell));
        if (c.cutShortAt.empty()) {
            EXPECT_FALSE(out["death"].contains("cut_short_at"));
        } else {
            EXPECT_EQ(out["death"]["cut_short_at"], nlohmann::json(c.cutShortAt));
            EXPECT_EQ(out["snake"][0], nlohmann::json(c.cutShortAt));
        }
        // Every move given; those the game pressed, up to the one that ended the level.
        EXPECT_EQ(out["moves_given"], std::string(c.moves).size());
        EXPECT_EQ(out["moves_sent"], std::count_if(results.begin(), results.end(),
                                                   [](const std::string& m) { return m != "not played"; }));
        EXPECT_EQ(out["winnable"], false);
    }

    const auto playing = nlohmann::json::parse(
        RunBurrowfig("play --headless --level-file '" + Level("trap_gap.txt") + "' --moves R").out);
    EXPECT_EQ(playing["outcome"], "playing");
    EXPECT_EQ(playing["winnable"], true);
    EXPECT_TRUE(playing["death"].is_null());
}

TEST(CommandLineTest, CheckTablesEachFileAndFailsOnAProblem) {
    const struct {
        const char* level;
        int status;
        const char* result;
    } cases[] = {
        {"good.txt", 0, "| ok |"},
        {"wrong_solution.txt", 1,
         "the rule model ends 'playing' with the solution: all 2 moves played, the exit not reached"},
        // The move that ends it, where its letter is in the file, the cause and the cell; the game says the same.
        {"dying_solution.txt", 1,
         "error: the rule model ends 'lost' with the solution: move 3 of 5 ('R' at 2:13) dies (trap) at (4, 0); "
         "error: the game ends 'lost' with the solution: move 3 of 5 ('R' at 2:13) dies (trap) at (4, 0)"},
        {"walled.txt", 1, "exit (3, 0): needs ground at (3, -1) (outside the grid)"},
        {"short_row.txt", 0, "advice: the snake can reach 5 cell(s) past the end of a short row: (3, 2)"},
        // The reader's errors: each once, at line:col in the file's order, and the title that was read.
        {"slips.txt", 1,
         "| Two slips | - | - | - | - |  | - | - | - | FAIL; error: 2:1: unknown key 'author'; error: 6:2: second "
         "snake head 'H' (the first is at 4:4); error: 6:4: unknown cell 'Q' |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const Ran r = RunBurrowfig("check '" + Level(c.level) + "'");
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.out.find(c.result), std::string::npos) << r.out;
    }
    const Ran folder = RunBurrowfig("check '" + Level("") + "'");
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.out.find("of 10 levels pass"), std::string::npos) << folder.out;

    // Advice fails a level only under --strict; --json says the same as the table.
    const Ran strict = RunBurrowfig("check --strict '" + Level("short_row.txt") + "'");
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.out.find("| FAIL; advice: the snake can reach"), std::string::npos) << strict.out;
    const Ran json = RunBurrowfig("check --json '" + Level("short_row.txt") + "' '" + Level("walled.txt") + "'");
    EXPECT_EQ(json.status, 1);
    const auto out = nlohmann::json::parse(json.out);
    ASSERT_EQ(out["levels"].size(), 2u);
    EXPECT_EQ(out["levels"][0]["result"], "ok");
    EXPECT_EQ(out["levels"][0]["advice"].size(), 1u);
    EXPECT_EQ(out["levels"][1]["result"], "fail");
    EXPECT_EQ(out["levels"][1]["shortest"], nullptr);
    EXPECT_EQ(out["passed"], 1);
    // One count of states in check and solve.
    const auto solved =
        nlohmann::json::parse(RunBurrowfig("solve --json --level-file '" + Level("short_row.txt") + "'").out);
    EXPECT_EQ(out["levels"][0]["states"], solved["states"]);
}

// Under --strict a level goes through the campaign's checks of one level alone; a file named
// Level_N.txt is level N for the rules that start at a level (decisions from level 6 on).
TEST(CommandLineTest, CheckStrictRunsTheCampaignChecksOfOneLevel) {
    const std::string dir = (std::filesystem::path(BURROWFIG_TESTS_DIR) / "fixtures" / "levels" / "campaign").string();
    const Ran good = RunBurrowfig("check --strict '" + dir + "/stairs.txt'");
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_NE(good.out.find("| ok |"), std::string::npos) << good.out;

    const Ran plain = RunBurrowfig("check '" + dir + "/Level_3.txt'");
    EXPECT_EQ(plain.status, 0) << plain.out;
    EXPECT_EQ(plain.out.find("campaign:"), std::string::npos) << plain.out;

    const Ran strict = RunBurrowfig("check --strict --json '" + dir + "/Level_3.txt'");
    EXPECT_EQ(strict.status, 1);
    const auto out = nlohmann::json::parse(strict.out);
    EXPECT_EQ(out["campaign_checks"], true);
    EXPECT_EQ(out["levels"][0]["result"], "fail");
    EXPECT_EQ(out["levels"][0]["campaign"],
              nlohmann::json({"no 'hint:' (the level's idea for the hint button, not its moves)",
                              "4 of the 5 moves of the shortest solution RRRRR only continue a straight walk (moves 2, "
                              "3, 4, 5): 80%, at most 30%"}));
}

// The link carries the file's text, raw deflate in base64url after "#level="; a file with a check
// error gets no link.
TEST(CommandLineTest, ShareMakesALinkThatCarriesTheLevel) {
    const Ran r = RunBurrowfig("share --page 'http://127.0.0.1:9/play?x=1' '" + Level("good.txt") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string prefix = "http://127.0.0.1:9/play?x=1#level=";
    ASSERT_EQ(r.out.rfind(prefix, 0), 0u) << r.out;
    std::string code = r.out.substr(prefix.size());
    code.erase(code.find_last_not_of('\n') + 1);
    ASSERT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    std::string packed;
    unsigned bits = 0;
    int count = 0;
    for (char c : code) {
        bits = (bits << 6) |
               static_cast<unsigned>(
                   std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_").find(c));
        if ((count += 6) >= 8) packed += static_cast<char>((bits >> (count -= 8)) & 0xFF);
    }
    std::string text(70000, '\0');
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(text.data());
    z.avail_out = static_cast<uInt>(text.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    text.resize(z.total_out);
    inflateEnd(&z);
    std::ifstream file(Level("good.txt"), std::ios::binary);
    EXPECT_EQ(text, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));

    // What check calls an error, with check's words, and no link.
    const struct {
        std::string file;
        const char* message;
    } broken[] = {
        {Level(""), ": error: cannot read the level file: not a regular file"},
        {Level("dying_solution.txt"), "dying_solution.txt: error: the rule model ends 'lost' with the solution"},
        {Level("walled.txt"), "walled.txt: error: the solver finds no solution (all states explored)"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.file);
        const Ran refused = RunBurrowfig("share '" + b.file + "'");
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find(b.message), std::string::npos) << refused.err;
    }
    // Advice alone does not stop a link.
    EXPECT_EQ(RunBurrowfig("share '" + Level("short_row.txt") + "'").status, 0);
}

// A level from a file or chosen by number never moves the campaign on; without --data-dir nothing
// of the player's is touched at all.
TEST(CommandLineTest, PlayingAChosenLevelLeavesTheCampaignProgressAlone) {
    const testing_support::TempDir home("burrowfig-home");
    const std::string data = (home.path / "data").string();
    const std::string levelOne =
        "play --headless --level 1 --moves " +
        nlohmann::json::parse(RunBurrowfig("solve --json --level 1").out)["solution"].get<std::string>();
    // Without --data-dir: the store the environment names is never created.
    const Ran scratch = RunBurrowfig(levelOne, "BURROWFIG_DATA_DIR='" + data + "'");
    ASSERT_EQ(scratch.status, 0) << scratch.err;
    EXPECT_EQ(nlohmann::json::parse(scratch.out)["outcome"], "won");
    EXPECT_FALSE(std::filesystem::exists(data));

    // With it: the store is used, and a win there does not advance the saved level.
    const Ran won = RunBurrowfig(levelOne + " --data-dir '" + data + "'");
    ASSERT_EQ(won.status, 0) << won.err;
    std::stringstream log;
    log << std::ifstream(std::filesystem::path(data) / "burrowfig.log").rdbuf();
    EXPECT_NE(log.str().find("Level Complete!"), std::string::npos);
    EXPECT_EQ(log.str().find("level ++"), std::string::npos) << log.str();
}

#if BURROWFIG_HAS_DESKTOP
// The window: a level chosen by number or from a file leaves the saved level alone; the player's
// own next level moves it on.
TEST(CommandLineTest, TheWindowAdvancesTheCampaignOnlyOnItsOwnNextLevel) {
    const std::string solution =
        nlohmann::json::parse(RunBurrowfig("solve --json --level 1").out)["solution"].get<std::string>();
    const testing_support::TempDir temp("burrowfig-window");
    std::filesystem::copy_file(game::LevelsDirectory() / "Level_1.txt", temp.path / "one.txt");
    const struct {
        std::string choice;
        int savedLevel;  // CurrentLevel in the store afterwards (0: never written)
    } cases[] = {{"--level 1", 0}, {"--level-file '" + (temp.path / "one.txt").string() + "'", 0}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const auto data = temp.path / ("data" + std::to_string(&c - cases));
        const Ran r =
            RunBurrowfig(c.choice + " --moves " + solution + " --screenshot '" + (temp.path / "shot.png").string() +
                             "' --after 0.5 --data-dir '" + data.string() + "'",
                         "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(engine::SqlitePrefsStore(data / "prefs.sqlite").GetInt(game::ProgressStore::kCurrentLevel),
                  c.savedLevel);
    }
}

// The game's own info lines go to the log file; the terminal gets them only with --verbose, and
// never ALSA's complaints about a missing sound card.
TEST(CommandLineTest, TheWindowKeepsTheTerminalForWhatMatters) {
    const testing_support::TempDir temp("burrowfig-quiet");
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        const auto data = temp.path / (verbose ? "loud" : "quiet");
        const Ran r =
            RunBurrowfig(std::string(verbose ? "--verbose " : "") + "--level 1 --moves RR --screenshot '" +
                             (temp.path / "shot.png").string() + "' --after 0.2 --data-dir '" + data.string() + "'",
                         "SDL_VIDEODRIVER=offscreen");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("[info]") != std::string::npos, verbose) << r.err;
        std::stringstream log;
        log << std::ifstream(data / "burrowfig.log").rdbuf();
        EXPECT_NE(log.str().find("[info]"), std::string::npos);
    }
}
#endif

#if BURROWFIG_HAS_DESKTOP
/// Pixels of exactly the colour a death is marked in.
int DeathMarkPixels(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    int count = 0;
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t* p = pixels + y * rgba->pitch + x * 4;
            count += p[0] == 255 && p[1] == 0 && p[2] == 96;
        }
    SDL_FreeSurface(rgba);
    return count;
}

TEST(CommandLineTest, ReplayDrawsAPictureAfterEachMoveAndMarksADeath) {
    const testing_support::TempDir temp("burrowfig-replay");
    const struct {
        const char* moves;
        int pictures;  // the start and each move played, none after the level ended
        bool death;
    } cases[] = {{"RU", 3, false}, {"RURRRR", 4, true}, {"", 1, false}};
    int marked[2] = {0, 0};  // death-coloured pixels without and with a death (the art has a few)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        const auto gif = temp.path / "replay.gif", png = temp.path / "replay.png";
        const std::string level =
            "replay --level-file '" + Level("trap_gap.txt") + "' --moves '" + c.moves + "' --out ";
        ASSERT_EQ(RunBurrowfig(level + "'" + gif.string() + "'").status, 0);
        ASSERT_EQ(RunBurrowfig(level + "'" + png.string() + "' --columns 2 --cell 30").status, 0);
        int error = 0;
        GifFileType* file = DGifOpenFileName(gif.c_str(), &error);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(DGifSlurp(file), GIF_OK);
        EXPECT_EQ(file->ImageCount, c.pictures);
        DGifCloseFile(file, &error);
        const int pixels = DeathMarkPixels(png);
        ASSERT_GE(pixels, 0);
        marked[c.death] = std::max(marked[c.death], pixels);
    }
    // The mark outlines and crosses one cell of 30 pixels.
    EXPECT_GT(marked[1], marked[0] + 100);
    const Ran bad = RunBurrowfig("replay --level 1 --moves R --out x.bmp");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--out must end in .gif or .png"), std::string::npos) << bad.err;
}

// A level file's replay shows neither the caption nor the solver's verdict (which a level chosen by
// number never has) unless --notes: over a tall level both would cover its top rows.
TEST(CommandLineTest, ReplayOfALevelFileDrawsNothingOverTheGrid) {
    const testing_support::TempDir temp("burrowfig-replay-banner");
    const std::string file = (game::LevelsDirectory() / "Level_12.txt").string();
    auto sheet = [&](const std::string& choice, const std::string& name, const std::string& extra) {
        const auto png = temp.path / name;
        EXPECT_EQ(RunBurrowfig("replay " + choice + " --moves RR --out '" + png.string() + "'" + extra).status, 0);
        std::ifstream in(png, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string byNumber = sheet("--level 12", "number.png", "");
    ASSERT_FALSE(byNumber.empty());
    EXPECT_EQ(sheet("--level-file '" + file + "'", "file.png", ""), byNumber);
    EXPECT_NE(sheet("--level-file '" + file + "'", "notes.png", " --notes"),
              sheet("--level 12", "number-notes.png", " --notes"));
}
#endif

}  // namespace
