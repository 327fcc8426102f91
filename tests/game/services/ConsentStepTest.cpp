// The consent step's order of work for each answer of the consent platform, and our own form's
// rules: required only in the consent regions, the answer kept, ads allowed either way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/services/HouseConsent.h"
#include "game/services/ServiceOverlay.h"
#include "game/services/UMPManager.h"
#include "tests/game/services/AdsTestFixture.h"
#include "tests/game/services/ScriptedConsent.h"

namespace {

// Runs the consent step twice over: first UMPManager against a scripted platform, to see which
// callbacks it calls and in what order, then HouseConsent itself with a set region and a stored
// answer. Both tests are tables whose rows start from a fresh object. The region override and the
// form on the overlay outlive such an object, so the second test clears them itself.
class ConsentStepTest : public testing_support::AdsTest {};

TEST_F(ConsentStepTest, TheStepPausesResumesAndStartsAdsAsThePlatformAnswers) {
    struct Case {
        const char* name;
        std::string updateError, formError;
        bool canRequestAds;
        std::vector<std::string> steps;
    };
    // An update error ends the step before any form, so there is no pause, yet ads still start. A
    // form error comes after the pause, so the game must be resumed first. When ads are not
    // allowed, the game resumes and the ads callback stays out.
    for (const Case& c : {Case{"no form needed", "", "", true, {"pause", "resume", "ads"}},
                          Case{"update error", "offline", "", true, {"ads"}},
                          Case{"form error", "", "form failed", true, {"pause", "resume", "ads"}},
                          Case{"ads not allowed", "", "", false, {"pause", "resume"}}}) {
        SCOPED_TRACE(c.name);
        auto consent = std::make_unique<testing_support::ScriptedConsent>();
        // The answers are set before the platform is handed over, because the pointer is empty
        // after the move.
        consent->updateError = c.updateError;
        consent->formError = c.formError;
        consent->canRequestAds = c.canRequestAds;
        game::UMPManager::UsePlatform(std::move(consent));
        game::UMPManager& ump = engine::SceneObject::Create("UMP").AddComponent<game::UMPManager>();
        std::vector<std::string> steps;
        log.Clear();
        // The callbacks are passed as ads, pause, resume, which is not the order they run in; each
        // notes its name so that the order can be compared.
        ump.InitUMP([&] { steps.push_back("ads"); }, [&] { steps.push_back("pause"); },
                    [&] { steps.push_back("resume"); });
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "==> init ump"));
        // A row sets at most one of the two errors, so this picks the one the log must name.
        const std::string error = !c.updateError.empty() ? c.updateError : c.formError;
        if (!error.empty()) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ump error:" + error));
        }
        engine::SceneObject::Destroy(&ump.Object());
    }
}

TEST_F(ConsentStepTest, OurFormIsAskedOnlyInTheConsentRegionsAndItsAnswerIsKept) {
    struct Case {
        const char* region;
        int stored;
        bool formShown, canRequestAds, personalised;
    };
    // Only the unanswered EEA row shows the form and holds ads back. A stored refusal still allows
    // ads, but not personalised ones.
    for (const Case& c : {Case{"US", game::HouseConsent::Unknown, false, true, true},
                          Case{"EEA", game::HouseConsent::Unknown, true, false, false},
                          Case{"EEA", game::HouseConsent::Accepted, false, true, true},
                          Case{"EEA", game::HouseConsent::Declined, false, true, false}}) {
        SCOPED_TRACE(std::string(c.region) + " " + std::to_string(c.stored));
        game::HouseConsent::OverrideRegion(c.region);
        engine::Prefs::SetInt(game::HouseConsent::kStatusKey, c.stored);
        game::HouseConsent consent;
        bool answered = false;
        consent.LoadAndShowFormIfRequired([&](const std::string&) { answered = true; });
        EXPECT_EQ(game::ServiceOverlay::Canvas().FindChild(game::HouseConsent::kFormName) != nullptr, c.formShown);
        EXPECT_EQ(answered, !c.formShown) << "the answer waits for the player";
        EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds);
        EXPECT_EQ(consent.Personalised(), c.personalised);
        if (c.formShown) {
            // Answers in place of the player; the same `consent` object must see the new state at
            // once, without being made again.
            game::HouseConsent::Answer(false);
            EXPECT_TRUE(consent.CanRequestAds()) << "declined: ads, not personalised";
            EXPECT_FALSE(consent.Personalised());
            // A form left standing would be found by the next row, which expects none; the frame
            // after it lets the removal finish.
            engine::SceneObject::Destroy(game::ServiceOverlay::Canvas().FindChild(game::HouseConsent::kFormName));
            RunFrames(1);
        }
    }
    // The override is static, so without this a later test in the same process would still run
    // with the last region.
    game::HouseConsent::OverrideRegion(std::nullopt);
}

}  // namespace
