// The headless `play` of a whole level: level 59's 30-move solution played through the real game
// (pad presses, waits for rest, physics, tweens, routines, the exit run), as `play --headless`
// and `check-levels` do. Reports how many times faster than real time it runs.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"

namespace {

constexpr int kLevel = 59;

void BM_PlayWholeLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    const auto file = game::LevelsDirectory() / ("Level_" + std::to_string(kLevel) + ".txt");
    const game::LevelParseResult parsed = game::LoadLevelFile(file);
    if (!parsed) {
        state.SkipWithError(parsed.error.c_str());
        return;
    }
    const std::string path = game::LevelResources::kLevelPrefix + std::to_string(kLevel);
    double simulated = 0;
    for (auto _ : state) {
        game::PlaySession session;
        game::RegisterGameResources();
        session.Start(path);
        const game::PlayReport report = session.Play(parsed.level->solution);
        if (report.outcome != "won") state.SkipWithError("the solution did not win");
        simulated += report.simTime;
    }
    state.counters["moves"] = static_cast<double>(parsed.level->solution.size());
    state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    // Simulated seconds per second of CPU time: how much faster than real time the game runs.
    state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayWholeLevel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
