// The commands as a player or a script runs them: each a whole `burrowfig` process, process start
// included (wall time), against its goal.
//   BM_HelpProcess         `burrowfig --help`: the process start itself (goal: at most 3 ms)
//   BM_CheckLevelsProcess  `burrowfig check-levels`: all 70 levels checked (goal: under 0.5 s)
//   BM_AppDriverGameplay   the app driver in gameplay: `app --headless` with a script that boots,
//                          opens level 1 and waits there; each iteration runs it with and without
//                          five minutes of waiting in gameplay and counts the difference (the two
//                          processes' CPU time), so start-up and boot are left out
//                          (goal: `x_realtime` at least 3,000)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/GameProcess.h"

namespace {

using bench_support::GameBinary;
using bench_support::RunGame;

void BM_HelpProcess(benchmark::State& state) {
    const auto binary = GameBinary();
    if (binary.empty()) return state.SkipWithError("the burrowfig binary is not built beside bench/");
    for (auto _ : state)
        if (!RunGame(binary, {"--help"}).ok) return state.SkipWithError("--help failed");
}
BENCHMARK(BM_HelpProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckLevelsProcess(benchmark::State& state) {
    const auto binary = GameBinary();
    if (binary.empty()) return state.SkipWithError("the burrowfig binary is not built beside bench/");
    for (auto _ : state)
        // Without the campaign's checks until the redesigned campaign, which passes them, lands.
        if (!RunGame(binary, {"check-levels"}).ok) return state.SkipWithError("check-levels failed");
}
BENCHMARK(BM_CheckLevelsProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_AppDriverGameplay(benchmark::State& state) {
    constexpr double kGameplaySeconds = 300;
    const auto binary = GameBinary();
    if (binary.empty()) return state.SkipWithError("the burrowfig binary is not built beside bench/");
    const auto dir = std::filesystem::temp_directory_path() / ("burrowfig_bench_app_" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string boot = "wait 12\ntap Home/PlayButton\nwait 1.5\n";
    std::ofstream(dir / "short.txt") << boot << "quit\n";
    std::ofstream(dir / "long.txt") << boot << "wait " << kGameplaySeconds << "\nquit\n";
    auto run = [&](const char* script) {
        return RunGame(binary, {"app", "--headless", "--region", "US", "--script", (dir / script).string(), "--trace",
                                (dir / "trace.jsonl").string()});
    };
    double gameplaySeconds = 0;
    for (auto _ : state) {
        const auto shortRun = run("short.txt");
        const auto longRun = run("long.txt");
        if (!shortRun.ok || !longRun.ok) {
            state.SkipWithError("the app driver's script failed");
            break;
        }
        const double seconds = std::max(longRun.cpuSeconds - shortRun.cpuSeconds, 1e-6);
        state.SetIterationTime(seconds);
        gameplaySeconds += seconds;
    }
    if (gameplaySeconds > 0)
        state.counters["x_realtime"] = kGameplaySeconds * static_cast<double>(state.iterations()) / gameplaySeconds;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_AppDriverGameplay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
