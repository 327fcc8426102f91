// The screen framework's frame work. A popup opening over the gameplay scene with its shield and
// show clip: each measured iteration is one frame while the clips play (goal: under 0.5 ms). A
// restart: the gameplay scene with its level loaded again behind the scene shield; each iteration
// is the work of every frame from the request to the uncovered new level (goal: under 20 ms), the
// real-time waits of the cover clips not counted. An idle frame: the gameplay scene at rest with
// N delivered events in the outbox in memory that a run without a data directory uses (goal: under
// 20 µs whatever N).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsService.h"
#include "engine/host/headless/HeadlessHost.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/progress/UserInfo.h"
#include "game/screens/Core.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/ScreenTemplateController.h"
#include "game/screens/UnscaledAnimation.h"

namespace {

/// The app booted into the gameplay scene of level 1.
struct GameApp {
    engine::Engine engine;
    engine::HeadlessHost host{engine};

    explicit GameApp(int level = 1) {
        game::AddGameSubsystems(engine);
        game::RegisterGameResources();
        game::UserInfo::Instance().SaveLevel(level);
        game::FlowScreens::RegisterScenes(engine);
        engine.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
        host.RunFor(0.5);
        game::Core::Load<game::GamePlayController>("GamePlay");
        host.RunFor(1);
    }
    bool Loading() const { return game::Core::GetGeneralManager()->SceneShield()->Object().ActiveSelf(); }
};

void BM_PopupOpeningWithShieldAndClip(benchmark::State& state) {
    GameApp app;
    game::ScreenManager& screens = *game::Core::GetScreenManager();
    int frames = 0;
    for (auto _ : state) {
        if (screens.AnimatingScreens() == 0) {
            state.PauseTiming();
            game::Core::DestroyAll();
            app.host.RunFrame();
            game::Core::Add<game::ScreenTemplateController>(game::ScreenTemplateController::NAME);
            state.ResumeTiming();
        }
        app.host.RunFrame();
        ++frames;
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_PopupOpeningWithShieldAndClip)->Unit(benchmark::kMillisecond);

void BM_GameplayRestart(benchmark::State& state) {
    GameApp app(static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        game::Core::Load<game::GamePlayController>("GamePlay");
        app.host.RunFrame();
        while (app.Loading()) {
            app.host.RunFrame();
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
// The first level and one of the largest (stones, apples, a long snake).
BENCHMARK(BM_GameplayRestart)->Arg(1)->Arg(62)->Unit(benchmark::kMillisecond);

void BM_IdleGameplayFrame(benchmark::State& state) {
    GameApp app;  // its engine starts with a fresh outbox in memory
    for (int i = 0; i < state.range(0); ++i)
        engine::AnalyticsService::Get().Record("analytics", "history", {{"n", i}, {"level", "level_001"}});
    app.host.RunFor(1);  // delivered: exported, with no file to go to
    for (auto _ : state) app.host.RunFrame();
}
BENCHMARK(BM_IdleGameplayFrame)->Arg(0)->Arg(10000)->ArgName("delivered")->Unit(benchmark::kMicrosecond);

}  // namespace
