#pragma once
// The ads layer on a fresh engine with a scripted ad network: four interstitial and four rewarded
// units, a banner, a medium rectangle and an app-open unit; loading already done unless a test
// says otherwise.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/flow/GameRuntime.h"
#include "game/progress/ProgressStore.h"
#include "game/services/AdsConfig.h"
#include "game/services/BaseService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/HouseConsent.h"
#include "game/services/MediationManager.h"
#include "game/services/ScriptedAdNetwork.h"
#include "game/services/UMPManager.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

inline game::AdsConfig TestAdsConfig() {
    game::AdsConfig c;
    c.sdkKey = "test-sdk-key-000000";
    c.region = "US";
    c.consentRegions = {"EEA", "UK"};
    c.units["interstitial"] = {"inter-unit-1", "inter-unit-2", "inter-unit-3", "inter-unit-4"};
    c.units["rewarded"] = {"reward-unit-1", "reward-unit-2", "reward-unit-3", "reward-unit-4"};
    c.units["banner"] = {"banner-unit-1"};
    c.units["mrec"] = {"mrec-unit-1"};
    c.units["appOpen"] = {"open-unit-1"};
    // Each format gets the same house values, so tests need not allow for differences between
    // formats.
    for (const char* f : {"interstitial", "rewarded", "banner", "mrec", "appOpen"}) c.house[f] = {1, 0.5, 0, 10, 3};
    return c;
}

class AdsTest : public EngineTest {
protected:
    AdsTest() {
        game::RegisterGameResources();
        game::AdsConfig::Set(TestAdsConfig());
        auto scripted = std::make_unique<game::ScriptedAdNetwork>();
        network = scripted.get();
        game::MediationManager::Instance().UseNetwork(std::move(scripted));
        engine::Prefs::SetInt(game::ProgressStore::kStartGame, 1);
    }

    /// Mediation started (consent settled), the loading scene done, the first loads answered.
    void StartAds(bool loadingDone = true) {
        // Set before Init, so mediation sees the loading state the test asked for from its first
        // step.
        game::BaseService::Instance().isLoadingDone = loadingDone;
        game::MediationManager::Instance().Init();
        RunFrames(3);
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame();
    }
    game::MediationManager& Mediation() { return game::MediationManager::Instance(); }
    game::AdsState& State() { return game::MediationManager::State(); }
    int Count(const std::string& kind, const std::string& format) const {
        int n = 0;
        // A record with no format reads as an empty string and is not counted, instead of
        // throwing.
        for (const auto& r : trace.OfKind(kind)) n += r.value("format", "") == format;
        return n;
    }

    engine::TraceCapture trace;
    game::ScriptedAdNetwork* network = nullptr;
};

}  // namespace testing_support
