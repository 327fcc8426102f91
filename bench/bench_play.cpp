// Headless play of whole levels through the real game (pad presses, waits for rest, physics,
// tweens, routines, the exit run), as `play --headless` and `check-levels` do. Each reports how
// many times faster than real time it runs (`x_realtime`: simulated seconds per second).
//
//   BM_PlayWholeLevel   level 59's solution in a fresh session (the engine's and game's frame work)
//   BM_PlayCommand      level 70's solution through the `play` command's own work after its
//                       arguments: data directory, resources, level file, session, play
//                       (goal: at least 1,500 times real time)
//   BM_PlayProcess      the whole `burrowfig play --headless --level 70 --moves ...` process,
//                       process start included (wall time), without and with --data-dir
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/GameProcess.h"
#include "engine/core/Log.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"

namespace {

/// A level's file, read the way the campaign reads it.
std::optional<game::LevelFile> ReadLevel(int level, benchmark::State& state) {
    const auto file = game::CampaignLevelFile(level);
    game::LevelParseResult parsed = game::LoadLevelFile(file);
    if (!parsed) {
        state.SkipWithError(parsed.error.c_str());
        return std::nullopt;
    }
    return *parsed.level;
}

/// A data directory of the benchmark's own, removed at the end.
struct ScratchDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("burrowfig_bench_play_" + std::to_string(getpid()));
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void Rates(benchmark::State& state, double simulated, size_t moves) {
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_PlayWholeLevel(benchmark::State& state) {
    constexpr int kLevel = 59;
    engine::LogCapture quiet;
    const auto level = ReadLevel(kLevel, state);
    if (!level) return;
    const std::string path = game::LevelResources::kLevelPrefix + std::to_string(kLevel);
    double simulated = 0;
    for (auto _ : state) {
        game::PlaySession session;
        game::RegisterGameResources();
        session.Start(path);
        const game::PlayReport report = session.Play(level->solution);
        if (report.outcome != game::PlayOutcome::Won) state.SkipWithError("the solution did not win");
        simulated += report.simTime;
    }
    Rates(state, simulated, level->solution.size());
}
BENCHMARK(BM_PlayWholeLevel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

constexpr int kCommandLevel = 70;

void BM_PlayCommand(benchmark::State& state) {
    engine::LogCapture quiet;
    const auto level = ReadLevel(kCommandLevel, state);
    if (!level) return;
    ScratchDir data;
    double simulated = 0;
    for (auto _ : state) {
        const game::HeadlessPlayResult played =
            game::PlayHeadless({kCommandLevel, std::nullopt, level->solution, data.path.string()});
        if (!played.error.empty() || played.report.outcome != game::PlayOutcome::Won)
            state.SkipWithError("the solution did not win");
        simulated += played.report.simTime;
    }
    Rates(state, simulated, level->solution.size());
}
BENCHMARK(BM_PlayCommand)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PlayProcess(benchmark::State& state) {
    const bool ownDataDir = state.range(0) != 0;
    const auto level = ReadLevel(kCommandLevel, state);
    if (!level) return;
    const auto binary = bench_support::GameBinary();
    if (binary.empty()) {
        state.SkipWithError("the burrowfig binary is not built beside bench/");
        return;
    }
    ScratchDir data;
    const std::string dataDir = data.path.string();
    // The game time the process simulates: the same as a play in this process (runs are exact).
    double gameTime = 0;
    {
        engine::LogCapture quiet;
        gameTime = game::PlayHeadless({kCommandLevel, std::nullopt, level->solution, dataDir}).report.simTime;
    }
    std::vector<std::string> args{"play",    "--headless",   "--level", std::to_string(kCommandLevel),
                                  "--moves", level->solution};
    if (ownDataDir) args.insert(args.end(), {"--data-dir", dataDir});
    double simulated = 0;
    for (auto _ : state) {
        if (!bench_support::RunGame(binary, args).ok) {
            state.SkipWithError("the play command failed");
            break;
        }
        simulated += gameTime;
    }
    Rates(state, simulated, level->solution.size());
}
// Without --data-dir (the run's own scratch store, as a player's `play` runs; goal: at least 1,000
// times real time) and with a data directory, whose stores are synced to disk.
BENCHMARK(BM_PlayProcess)->Arg(0)->Arg(1)->ArgName("data_dir")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
