// Start-up to an interactive home screen, with the real services answering (remote values without
// a server, consent already given, the house ad network starting, the app-open decision releasing
// the loading scene) and with services that stay silent (consent that allows no ads: the loading
// bar's 10 s time-out).
// Each run boots a fresh engine from the app's first scene on the headless host and stops on the
// first frame at which Home takes a tap: its scene is in, its cover gone and no screen opening.
//   sim_s   simulated seconds from boot to that frame (the player's wait: the bar's 0.5 s finish
//           plus the scene changes behind their covers)
//   time    the computer's work for the whole boot (resources, framework, scenes, frames)
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/headless/HeadlessHost.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/LoadataSceneController.h"
#include "game/screens/Core.h"
#include "game/screens/SceneManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnscaledAnimation.h"
#include "game/services/BaseService.h"
#include "game/services/ConsentPlatform.h"
#include "game/services/HouseConsent.h"
#include "game/services/UMPManager.h"

namespace {

/// Consent that never allows ad requests: the ads layer stays idle for the launch.
class NoAdsConsent : public game::ConsentPlatform {
public:
    void RequestInfoUpdate(bool, std::function<void(const std::string&)> done) override { done(""); }
    void LoadAndShowFormIfRequired(std::function<void(const std::string&)> done) override { done(""); }
    bool CanRequestAds() const override { return false; }
    bool Personalised() const override { return false; }
};

bool HomeTakesTaps(engine::Engine& engine) {
    const engine::Scene* scene = engine.Scenes().ActiveScene();
    if (!scene || scene->Name() != "Home") return false;
    game::SceneManager* scenes = game::Core::GetSceneManager();
    const game::UnscaledAnimation* cover = scenes ? scenes->SceneShield() : nullptr;
    const game::ScreenManager* screens = game::Core::GetScreenManager();
    return (!cover || !cover->Object().ActiveInHierarchy()) && (!screens || !screens->IsAnyScreenAnimating());
}

void BM_StartupToHome(benchmark::State& state) {
    const bool servicesAnswer = state.range(0) != 0;
    engine::Log::SetEcho(false);
    double simSeconds = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine::HeadlessHost host(engine);
        game::AddGameSubsystems(engine);
        game::RegisterGameResources();
        game::FlowScreens::RegisterScenes(engine);
        if (servicesAnswer) game::HouseConsent::OverrideRegion("US");  // no form to answer
        else game::UMPManager::UsePlatform(std::make_unique<NoAdsConsent>());
        engine.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
        for (int frame = 0; frame < 60 * 30 && !HomeTakesTaps(engine); ++frame) host.RunFrame();
        simSeconds = engine.GetTime().unscaledTime;
    }
    state.counters["sim_s"] = simSeconds;
}
BENCHMARK(BM_StartupToHome)->Arg(1)->Arg(0)->ArgName("services_answer")->Unit(benchmark::kMillisecond);

}  // namespace
