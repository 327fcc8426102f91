// The desktop host at the layout's full size, 720 x 1600, through SDL's software renderer on the
// offscreen driver (no display needed):
//   BM_DesktopFrame/N   one frame of level N with the sky behind it: the engine's update
//                       (physics, tweens, spinning saws and portals, UI) and the drawing of its
//                       draw list, incl. present
//   BM_GamePeakMemory   the `burrowfig` binary playing a level with moves for a few seconds in
//                       its own process; reports its peak resident set (max RSS) in MB
#if BURROWFIG_HAS_DESKTOP  // built only with the SDL2 desktop host
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/GameProcess.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/host/desktop/DesktopHost.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/assets/LevelResources.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/GameRuntime.h"

namespace {

void UseOffscreenDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void BM_DesktopFrame(benchmark::State& state) {
    UseOffscreenDrivers();
    engine::Log::SetEcho(false);
    engine::Engine engine;
    game::AddGameSubsystems(engine);
    engine::DesktopOptions options;
    options.windowWidth = 720;
    options.windowHeight = 1600;
    options.softwareRenderer = true;
    auto host = std::make_unique<engine::DesktopHost>(engine, options);
    if (!host->Ok()) {
        state.SkipWithError(("no offscreen window: " + host->Error()).c_str());
        return;
    }
    game::RegisterGameResources();
    const game::GamePlayScene scene =
        game::GamePlayScene::Build(game::LevelResources::kLevelPrefix + std::to_string(state.range(0)));
    if (!scene.level) {
        state.SkipWithError("no such level");
        return;
    }
    // The sky the desktop game lays behind the level: one full-screen picture a frame.
    if (auto sky = engine::Resources::Load<engine::Sprite>("Sprites/background.sky"); sky && scene.camera) {
        engine::SceneObject& backdrop = engine::SceneObject::Create("Backdrop", &scene.camera.Get()->Object());
        const float scale = 2 * scene.camera.Get()->orthographicSize / sky->SizeInUnits().y;
        backdrop.GetTransform().SetLocalScale({scale, scale, 1});
        auto& renderer = backdrop.AddComponent<engine::SpriteRenderer>(std::move(sky));
        renderer.sortingLayerName = "Background";
    }
    for (int i = 0; i < 30; ++i) host->RunFrame();  // textures and text load on the first frames
    for (auto _ : state) host->RunFrame();
    state.counters["items"] = static_cast<double>(engine::RenderSystem::Current()->LastDrawList().items.size());
    host.reset();
}
BENCHMARK(BM_DesktopFrame)->Arg(1)->Arg(20)->Arg(44)->Arg(59)->Unit(benchmark::kMillisecond);

void BM_GamePeakMemory(benchmark::State& state) {
    UseOffscreenDrivers();
    const auto binary = bench_support::GameBinary();
    if (binary.empty()) {
        state.SkipWithError("the burrowfig binary is not built beside bench/");
        return;
    }
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path() / ("burrowfig_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir, ec);
    const std::string level = std::to_string(state.range(0));
    const std::string dataDir = (dir / "data").string(), shot = (dir / "last.png").string();
    double peakMb = 0;
    for (auto _ : state) {
        // Five seconds of play after a few moves, then the last frame is written.
        const bench_support::ProcessRun run = bench_support::RunGame(
            binary,
            {"--level", level, "--data-dir", dataDir, "--moves", "RDLLULL", "--screenshot", shot, "--after", "5"});
        if (!run.ok) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        peakMb = std::max(peakMb, run.peakMb);
    }
    state.counters["maxRSS_MB"] = peakMb;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_GamePeakMemory)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // BURROWFIG_HAS_DESKTOP
