// Headless play of whole levels through the real game (pad presses, waits for rest, physics,
// tweens, routines, the exit run), as `play --headless` and `check-levels` do. Each reports how
// many times faster than real time it runs (`x_realtime`: simulated seconds per second).
//
//   BM_PlayWholeLevel   level 59's solution in a fresh session (the engine's and game's frame work)
//   BM_PlayCommand      level 70's solution through the `play` command's own work after its
//                       arguments: data directory, resources, level file, session, play
//   BM_PlayProcess      the whole `burrowfig play --headless --level 70 --moves ...` process,
//                       process start included (wall time)
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
        if (!played.error.empty() || played.report.outcome != game::PlayOutcome::Won) state.SkipWithError("the solution did not win");
        simulated += played.report.simTime;
    }
    Rates(state, simulated, level->solution.size());
}
BENCHMARK(BM_PlayCommand)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// The `burrowfig` binary beside the benchmarks' folder.
std::filesystem::path GameBinary() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path().parent_path() / "burrowfig";
}

void BM_PlayProcess(benchmark::State& state) {
    const auto level = ReadLevel(kCommandLevel, state);
    if (!level) return;
    const auto binary = GameBinary();
    std::error_code ec;
    if (binary.empty() || !std::filesystem::exists(binary, ec)) {
        state.SkipWithError("the burrowfig binary is not built beside bench/");
        return;
    }
    ScratchDir data;
    const std::string number = std::to_string(kCommandLevel), dataDir = data.path.string();
    // The game time the process simulates: the same as a play in this process (runs are exact).
    double gameTime = 0;
    {
        engine::LogCapture quiet;
        gameTime = game::PlayHeadless({kCommandLevel, std::nullopt, level->solution, dataDir}).report.simTime;
    }
    double simulated = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), STDOUT_FILENO);
            execl(binary.c_str(), binary.c_str(), "play", "--headless", "--level", number.c_str(), "--moves",
                  level->solution.c_str(), "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the play command failed");
            break;
        }
        simulated += gameTime;
    }
    Rates(state, simulated, level->solution.size());
}
BENCHMARK(BM_PlayProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
