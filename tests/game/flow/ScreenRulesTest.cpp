// The rules of the game's screens, played through the whole app on the headless host: the
// loading bar, the rating prompt's three levels, the banner and interstitial levels, the win
// popup's text and report, replay bookkeeping, the settings switches and the lose popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/services/UMPManager.h"
#include "tests/game/services/ScriptedConsent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/audio/SoundManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/LoadataSceneController.h"
#include "game/flow/SimpleNotify.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using testing_support::FlowApp;

// Compares whole strings, so an event name that only begins with the wanted one does not count,
// and an empty list gives false.
bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// With no report the bar takes ten seconds to fill, a tenth each second, and Home follows half a
// second after that. A report sends it from wherever it stands to full in half a second: at 4 s it
// reads 0.4, a quarter second later 0.4 + 0.6 / 2 = 0.7, and Home is due at 4.5 s.
TEST(ScreenRulesTest, TheLoadingBarFinishesInHalfASecondOnceTheServicesAreDoneOrAfterTenSeconds) {
    struct Case {
        double reportAt;  ///< seconds into the loading scene; negative: never
        double homeAt;  ///< when the bar is full and Home is asked for
    };
    for (const Case c : {Case{4, 4.5}, Case{-1, 10.5}}) {
        SCOPED_TRACE(c.reportAt);
        FlowApp app;
        // Consent that allows no ads: the services stay silent in this launch.
        auto consent = std::make_unique<testing_support::ScriptedConsent>();
        consent->canRequestAds = false;
        // A report from the services themselves would end the wait early, so the case that never
        // reports could not reach its 10.5 seconds. The consent is in place before Boot for that
        // reason.
        game::UMPManager::UsePlatform(std::move(consent));
        app.Boot();
        ASSERT_TRUE(app.RunUntil([&] { return app.engine.FindFirst<game::LoadataSceneController>() != nullptr; }, 2));
        // Times count from the frame in which the loading controller is first found, not from
        // Boot, and in unscaled time, which a changed time scale does not stretch.
        const double start = app.engine.GetTime().unscaledTime;
        engine::Slider* bar = app.engine.FindFirst<game::LoadataSceneController>()->slider.Get();
        ASSERT_NE(bar, nullptr);
        // The case with -1 skips this block, so nothing but the bar's own ten seconds brings it to
        // Home.
        if (c.reportAt > 0) {
            app.Run(c.reportAt);
            EXPECT_NEAR(bar->Value(), c.reportAt / 10, 0.02);
            game::BaseService::Instance().OnLoadingDone();
            app.Run(0.25);
            EXPECT_NEAR(bar->Value(), 0.7f, 0.04) << "halfway from 0.4 to full in a quarter second";
        }
        ASSERT_TRUE(app.RunUntil([&] { return app.SceneName() == "Home"; }, 12));
        const double home = app.engine.GetTime().unscaledTime - start;
        EXPECT_GE(home, c.homeAt);
        EXPECT_LT(home, c.homeAt + 0.25) << "the scene follows within a few frames of the bar's end";
        EXPECT_TRUE(game::BaseService::Instance().isLoadingDone);
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene("Home"); }, 2));
        // A report after the end loads nothing again.
        game::BaseService::Instance().OnLoadingDone();
        app.Run(1);
        EXPECT_EQ(app.SceneName(), "Home");
    }
}

/// A campaign level as its file reads.
game::LevelFile CampaignLevel(int level) {
    const game::LevelParseResult parsed =
        game::LoadLevelFile(game::LevelsDirectory() / ("Level_" + std::to_string(level) + ".txt"));
    EXPECT_TRUE(parsed) << parsed.error;
    if (parsed) return *parsed.level;
    game::LevelFile none;
    none.solution = "R";
    return none;
}

/// One move on the arrow keys (U, D, L, R), and the time for it to be made.
void MoveOnce(FlowApp& app, char move) {
    // U, D and L are matched by name and everything else falls through to the right arrow, so a
    // wrong letter moves right instead of failing.
    const engine::KeyCode key = move == 'U'   ? engine::KeyCode::UpArrow
                                : move == 'D' ? engine::KeyCode::DownArrow
                                : move == 'L' ? engine::KeyCode::LeftArrow
                                              : engine::KeyCode::RightArrow;
    app.host.PressKey(key);
    // One frame runs while the key is down. Pressed and released with no frame between, the key
    // would never be held during a frame.
    app.host.RunFrame();
    app.host.ReleaseKey(key);
    app.Run(0.2);
}

// Levels 5 and 25 show the prompt and store their flag, and level 6 does neither. At level 50 the
// rate button was pressed earlier: no prompt comes, yet the level's flag is stored all the same,
// which is why shown and flagged are separate columns.
TEST(ScreenRulesTest, TheRatingPromptComesOnceAtLevels5_25And50AndNeverAfterTheRateButton) {
    struct Case {
        int level;
        bool clickedRate;
        bool shown;
        bool flagged;
    };
    for (const Case c : {Case{5, false, true, true}, Case{6, false, false, false}, Case{25, false, true, true},
                         Case{50, true, false, true}}) {
        SCOPED_TRACE(c.level);
        FlowApp app;
        // Stored before the level starts, since the prompt is decided during that start or after
        // the first move.
        if (c.clickedRate) engine::Prefs::SetInt(game::ProgressStore::kUserClickRate, 1);
        app.BootToGameplay(c.level);
        const game::LevelFile level = CampaignLevel(c.level);
        if (level.notes.empty()) {
            // No note: the prompt comes at the start.
            app.RunUntil([&] { return app.ScreenOpen("RatingPopUp"); }, 2);
            EXPECT_FALSE(app.Find("GamePlayScreen/Caption"));
        } else {
            // The note stays until the player's first move, and the prompt waits for it to go, so
            // the player reads it first.
            app.Run(5);
            EXPECT_TRUE(app.Find("GamePlayScreen/Caption")) << "the note is up: no move yet";
            EXPECT_FALSE(app.Find("RatingPopUp")) << "the prompt does not cover it";
            MoveOnce(app, level.solution[0]);
            const double moved = app.engine.GetTime().unscaledTime;
            // The result is not checked here or in the branch above: where no prompt is due, the
            // two seconds simply run out. The comparison with c.shown after both branches gives
            // the verdict.
            app.RunUntil([&] { return app.ScreenOpen("RatingPopUp"); }, 2);
            if (c.shown) {
                // The clock was read after MoveOnce had already run its 0.2 s, so the whole fade
                // has to fit between that moment and the prompt.
                EXPECT_GE(app.engine.GetTime().unscaledTime - moved, game::GamePlayController::kCaptionFadeTime);
                EXPECT_FALSE(app.Find("GamePlayScreen/Caption")) << "the note has gone";
            }
        }
        EXPECT_EQ(app.Find("RatingPopUp") != nullptr, c.shown);
        EXPECT_EQ(engine::Prefs::GetInt(game::ProgressStore::CheckLevelShowRateKey(c.level), 0), c.flagged ? 1 : 0);
        if (!c.shown) continue;
        // Closed with Later and not with the rate button, so what keeps the prompt away after the
        // restart is the flag stored for this level, not the stored click that level 50 starts
        // with.
        ASSERT_TRUE(app.Tap("RatingPopUp/Panel/LaterButton"));
        ASSERT_TRUE(app.RunUntil([&] { return !app.Find("RatingPopUp"); }, 1));
        // Restarting the level asks no more.
        game::GamePlayController::Reload();
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay"); }, 5));
        app.Run(4);
        EXPECT_EQ(app.Find("RatingPopUp"), nullptr);
    }
}

/// Plays the level file `name` of the hint fixtures (tests/fixtures/levels/hints) in place of the
/// campaign.
void ChooseHintFixture(const std::string& name) {
    const auto path =
        game::LevelResources::RegisterLevelFile(std::string(BURROWFIG_TESTS_DIR) + "/fixtures/levels/hints/" + name);
    // ASSERT_TRUE returns from this helper alone. The calling test records the failure but runs
    // on, with no level chosen.
    ASSERT_TRUE(path);
    // Chosen() hands out a reference to state shared by the whole game, so this has to be assigned
    // before BootToGameplay for the fixture to be the level that starts.
    game::GamePlayController::Chosen() = game::GamePlayController::ChosenLevel{*path, 0};
}

// Two rules meet on one card. The level's note has no time limit and goes with the first move; the
// hint also waits for a move, but stays at least kCaptionTime even when the move comes at once.
TEST(ScreenRulesTest, TheHintButtonShowsTheHintItsTimeAndUntilAMove) {
    FlowApp app;
    ChooseHintFixture("notes_and_hint.txt");
    app.BootToGameplay();
    // The level's note at the start.
    ASSERT_TRUE(app.Find("GamePlayScreen/Caption"));
    EXPECT_EQ(app.TextOf("GamePlayScreen/Caption/CaptionTitle"), "Low Ceiling");
    EXPECT_EQ(app.TextOf("GamePlayScreen/Caption/CaptionNotes"), "Spikes kill a head that moves into them.");
    // Up until the first move, however long the player reads.
    app.Run(6);
    EXPECT_TRUE(app.Find("GamePlayScreen/Caption"));
    MoveOnce(app, 'R');
    app.Run(game::GamePlayController::kCaptionFadeTime + 0.2);
    EXPECT_FALSE(app.Find("GamePlayScreen/Caption"));
    // The hint on the same card, at least its time even after a move at once.
    ASSERT_TRUE(app.Tap("GamePlayScreen/HintButton"));
    app.Run(0.5);
    ASSERT_TRUE(app.Find("GamePlayScreen/Caption"));
    EXPECT_EQ(app.TextOf("GamePlayScreen/Caption/CaptionTitle"), game::GamePlayController::kHintTitle);
    EXPECT_EQ(app.TextOf("GamePlayScreen/Caption/CaptionNotes"), "Keep your head down.");
    MoveOnce(app, 'R');
    // Half a second and a move of 0.2 s have passed since the tap, so this ends about 0.3 s short
    // of kCaptionTime: the move has been made, and the card must still be up.
    app.Run(game::GamePlayController::kCaptionTime - 1);
    EXPECT_TRUE(app.Find("GamePlayScreen/Caption"));
    // Pressed again while fading out, it comes back.
    app.Run(0.8);
    // The 0.8 s before this tap lead to about half a second past kCaptionTime, in the middle of
    // the fade. The tap starts the hint's time again, so the card is looked for once more before
    // the next move.
    ASSERT_TRUE(app.Tap("GamePlayScreen/HintButton"));
    app.Run(0.5);
    ASSERT_TRUE(app.Find("GamePlayScreen/Caption"));
    MoveOnce(app, 'R');
    app.Run(game::GamePlayController::kCaptionTime + game::GamePlayController::kCaptionFadeTime);
    EXPECT_FALSE(app.Find("GamePlayScreen/Caption"));
}

// The start card is the note, and only where there is one; the hint button is there only where
// there is a hint.
TEST(ScreenRulesTest, TheStartShowsTheNoteOnlyWhereThereIsOneAndTheHintButtonOnlyWhereThereIsAHint) {
    struct Case {
        std::string file;
        bool card, button;
    };
    const std::string fixtures = std::string(BURROWFIG_TESTS_DIR) + "/fixtures/levels/";
    // The three files hold a note and a hint, a hint alone, and a note alone, so neither the card
    // nor the button can be passing on the strength of the other.
    for (const Case& c : {Case{"hints/notes_and_hint.txt", true, true}, Case{"hints/hint_only.txt", false, true},
                          Case{"two_apples.txt", true, false}}) {
        SCOPED_TRACE(c.file);
        FlowApp app;
        const auto path = game::LevelResources::RegisterLevelFile(fixtures + c.file);
        ASSERT_TRUE(path);
        game::GamePlayController::Chosen() = game::GamePlayController::ChosenLevel{*path, 0};
        app.BootToGameplay();
        EXPECT_EQ(app.Find("GamePlayScreen/Caption") != nullptr, c.card);
        EXPECT_EQ(app.Find("GamePlayScreen/HintButton") != nullptr, c.button);
    }
}

// Two deaths offer the hint: the button pulses until the player taps it; a win starts the count
// afresh, even on a level file that plays again after its win.
TEST(ScreenRulesTest, TheOfferedHintPulsesTheButtonUntilTappedAndAWinStartsAfresh) {
    FlowApp app;
    ChooseHintFixture("notes_and_hint.txt");
    app.BootToGameplay();
    auto hintScale = [&] {
        engine::SceneObject* button = app.Find("GamePlayScreen/HintButton");
        // A missing button reads as scale 0. That looks like a button that does not pulse, so the
        // later check for a scale of exactly 1 also proves that the button is there.
        return button ? button->GetTransform().LocalScale().x : 0.0f;
    };
    auto pulses = [&] {
        // The start values lie outside the expected scales, so the first frame replaces both. Over
        // 40 frames a button swinging between 1 and 1.1 spreads by 0.1 and counts as pulsing; one
        // resting at 1 spreads by 0 and does not.
        float lowest = 10, highest = 0;
        for (int i = 0; i < 40; ++i) {
            app.host.RunFrame();
            lowest = std::min(lowest, hintScale());
            highest = std::max(highest, hintScale());
        }
        return highest - lowest > 0.05f;
    };
    auto dieAndRetry = [&] {
        // Up is the fatal first move in this fixture, so each call costs exactly one death.
        MoveOnce(app, 'U');
        ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Lose"); }, 3));
        ASSERT_TRUE(app.Tap("Lose/Panel/RetryButton"));
        // Both conditions are needed: the death happened in a scene of the same name, so InScene
        // alone could hold before the retry has taken effect. The popup's absence shows that it
        // has.
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && !app.Find("Lose"); }, 5));
    };
    dieAndRetry();
    EXPECT_FALSE(pulses()) << "one death";
    dieAndRetry();
    EXPECT_TRUE(pulses()) << "two deaths";
    EXPECT_EQ(app.TextOf("GamePlayScreen/Caption/CaptionNotes"), "Keep your head down.") << "opened by itself";
    ASSERT_TRUE(app.Tap("GamePlayScreen/HintButton"));
    EXPECT_FALSE(pulses());
    EXPECT_FLOAT_EQ(hintScale(), 1) << "back at its own size";
    dieAndRetry();
    EXPECT_FALSE(pulses()) << "seen: it draws the eye no more";
    // Won, the level file plays again, with a fresh count.
    app.WinLevel();
    ASSERT_TRUE(app.Tap("WinPopup/Panel/NextButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && !app.Find("WinPopup"); }, 5));
    EXPECT_EQ(app.TextOf("GamePlayScreen/Caption/CaptionNotes"), "Spikes kill a head that moves into them.");
    dieAndRetry();
    EXPECT_FALSE(pulses()) << "one death since the win";
    // The card's text is a second witness to the count. After two deaths it had turned to the hint
    // by itself; after this single one it still has to be the level's note.
    EXPECT_EQ(app.TextOf("GamePlayScreen/Caption/CaptionNotes"), "Spikes kill a head that moves into them.");
}

/// The facade's requests for `format` in the trace.
int AdRequests(const engine::TraceCapture& trace, const std::string& format) {
    int n = 0;
    // Each comparison adds 1 or 0. The count covers the whole life of the capture, so where a test
    // creates it decides which requests are seen.
    for (const auto& r : trace.OfKind("ad.request")) n += r["format"] == format;
    return n;
}

TEST(ScreenRulesTest, TheBannerIsAskedForFromTheConfiguredLevelOn) {
    // "level_show_banner" reads 3 from the defaults.
    for (const auto& [level, asked] : {std::pair{2, false}, std::pair{3, true}, std::pair{9, true}}) {
        SCOPED_TRACE(level);
        // Created before the app, so a banner requested as early as the boot is counted too.
        engine::TraceCapture trace;
        FlowApp app;
        app.BootToGameplay(level);
        EXPECT_EQ(AdRequests(trace, "banner") > 0, asked);
        EXPECT_TRUE(Contains(app.ReportedEvents(), game::SDKManager::LevelEventName("start_level_", level)));
    }
}

TEST(ScreenRulesTest, TheWinPopupShowsTheWonLevelAndReportsItUpTo100) {
    // 100 and 101 are the two sides of the reporting limit. The popup names the won level in both
    // cases; only the event is left out above 100.
    for (const auto& [level, text, reported] :
         {std::tuple{7, "7完成!", true}, std::tuple{100, "100完成!", true}, std::tuple{101, "101完成!", false}}) {
        SCOPED_TRACE(level);
        FlowApp app;
        app.BootToGameplay(level);
        app.WinLevel();
        EXPECT_EQ(app.TextOf("WinPopup/Panel/LevelWinText"), text);
        EXPECT_EQ(Contains(app.ReportedEvents(), game::SDKManager::LevelEventName("win_level_", level)), reported);
        EXPECT_EQ(app.mixer->Count("win"), 1);
        EXPECT_EQ(engine::Time::TimeScale(), 0) << "the level stands still under the popup";
    }
}

TEST(ScreenRulesTest, NextAsksForAnInterstitialFromTheConfiguredLevelAndGoesOnAtOnce) {
    for (const auto& [level, asked] : {std::pair{4, false}, std::pair{5, true}}) {
        SCOPED_TRACE(level);
        FlowApp app;
        // Stored before the boot, and makes level 4 the last without an interstitial and level 5
        // the first with one.
        engine::Prefs::SetInt("level_show_inter", 5);
        app.BootToGameplay(level);
        app.WinLevel();
        // Created only after the win, so requests made while booting or playing are left out and
        // the count belongs to the tap on Next.
        engine::TraceCapture trace;
        ASSERT_TRUE(app.Tap("WinPopup/Panel/NextButton"));
        EXPECT_EQ(AdRequests(trace, "interstitial") > 0, asked);
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && !app.Find("WinPopup"); }, 5));
        EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), std::to_string(level + 1));
        EXPECT_EQ(engine::Time::TimeScale(), 1);
    }
}

TEST(ScreenRulesTest, InReplayModeNextStoresTheReplayLevelAsFinishedAndHomeDoesNot) {
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "next" : "home");
        FlowApp app;
        app.BootToGameplay(74);
        const int replay = game::UserInfo::Instance().GetCurrentPlay();
        // The replay level must differ from the stored 2, or the check after the tap could not
        // tell a stored replay level from an untouched value.
        ASSERT_GE(replay, 3);
        ASSERT_EQ(game::UserInfo::Instance().GetLastLevelPlay(), 2);
        app.WinLevel();
        ASSERT_TRUE(app.Tap(next ? "WinPopup/Panel/NextButton" : "WinPopup/Panel/HomeButton"));
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene(next ? "GamePlay" : "Home"); }, 5));
        // Next stores the level that was really played, while the plate counts on from the stored
        // 74 to 75. Home leaves the 2 as it was.
        EXPECT_EQ(game::UserInfo::Instance().GetLastLevelPlay(), next ? replay : 2);
        if (next) {
            EXPECT_NE(game::UserInfo::Instance().GetCurrentPlay(), replay) << "a new replay level is drawn";
            EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), "75");
        }
    }
}

TEST(ScreenRulesTest, TheSettingsSwitchesAreStoredShownAndObeyed) {
    FlowApp app;
    app.BootToGameplay();
    ASSERT_TRUE(app.Tap("GamePlayScreen/SettingsButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Settings"); }, 2));
    EXPECT_EQ(app.mixer->Count("clickbutton"), 2) << "the settings button clicks twice";
    auto sprite = [&](const char* name) {
        // Find's result is used without a null check, so this may be called only while the
        // settings screen is open.
        return app.Find(std::string("Settings/Panel/") + name)->GetComponent<engine::Image>()->sprite;
    };
    game::SoundManager& sound = game::SoundManager::Instance();

    ASSERT_TRUE(app.Tap("Settings/Panel/SoundSwitch"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt(game::ProgressStore::kSound, -1), 0);
    EXPECT_EQ(sprite("SoundSwitch"), "ui.switchOff");
    EXPECT_EQ(sound.PlaySound("clickbutton", false, 1, 0), 0) << "no effect plays with sound off";
    ASSERT_TRUE(app.Tap("Settings/Panel/SoundSwitch"));
    EXPECT_EQ(engine::Prefs::GetInt(game::ProgressStore::kSound, -1), 1);
    EXPECT_EQ(sprite("SoundSwitch"), "ui.switchOn");

    ASSERT_TRUE(app.Tap("Settings/Panel/MusicSwitch"));
    EXPECT_EQ(engine::Prefs::GetInt(game::ProgressStore::kMusic, -1), 0);
    EXPECT_EQ(sprite("MusicSwitch"), "ui.switchOff");
    const engine::AudioSource* bgm = sound.GetAudioSourceById("BGM");
    EXPECT_FALSE(bgm && bgm->IsPlaying()) << "the music stops";
    ASSERT_TRUE(app.Tap("Settings/Panel/MusicSwitch"));
    // Looked up again because the first lookup may have given null while the music was off. A null
    // source counts as not playing in both checks.
    bgm = sound.GetAudioSourceById("BGM");
    EXPECT_TRUE(bgm && bgm->IsPlaying()) << "and comes back";

    // The taps before this one may have left pulses, which would spoil the check that switching
    // off is not felt.
    app.vibrator->Clear();
    ASSERT_TRUE(app.Tap("Settings/Panel/VibrationSwitch"));  // on -> off: nothing felt
    EXPECT_EQ(engine::Prefs::GetInt(game::ProgressStore::kVibrate, -1), 0);
    EXPECT_FALSE(game::UserInfo::Instance().GameSettings().vibration);
    app.Run(0.5);
    EXPECT_TRUE(app.vibrator->Pulses().empty());
    ASSERT_TRUE(app.Tap("Settings/Panel/VibrationSwitch"));  // off -> on: the button tap is felt
    app.Run(0.5);
    EXPECT_EQ(engine::Prefs::GetInt(game::ProgressStore::kVibrate, -1), 1);
    EXPECT_FALSE(app.vibrator->Pulses().empty());

    // The next gameplay scene reads the stored choices.
    ASSERT_TRUE(app.Tap("Settings/Panel/SoundSwitch"));
    game::GamePlayController::Reload();
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay"); }, 5));
    ASSERT_TRUE(app.Tap("GamePlayScreen/SettingsButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Settings"); }, 2));
    // Sound was left off and vibration on, so a scene that ignored the stored values and showed
    // both switches alike would fail one of these two checks.
    EXPECT_EQ(sprite("SoundSwitch"), "ui.switchOff");
    EXPECT_EQ(sprite("VibrationSwitch"), "ui.switchOn");
}

TEST(ScreenRulesTest, TheLosePopupRetriesAndItsSkipWaitsForARewardedAd) {
    FlowApp app;
    app.BootToGameplay();
    // Ends the level directly, so the test needs no fatal move and does not depend on the level's
    // layout.
    game::GameManager::Instance().GameOver();
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Lose"); }, 2));
    EXPECT_EQ(app.mixer->Count("lose"), 1);
    // Before the ads layer starts no rewarded ad comes, so the skip does nothing.
    ASSERT_TRUE(app.Tap("Lose/Panel/SkipButton"));
    app.Run(1);
    EXPECT_TRUE(app.Find("Lose"));
    EXPECT_EQ(game::UserInfo::Instance().CurrentLevel(), 1);
    ASSERT_TRUE(app.Tap("Lose/Panel/RetryButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay") && !app.Find("Lose"); }, 5));
    EXPECT_EQ(game::UserInfo::Instance().CurrentLevel(), 1);
}

}  // namespace

namespace {

TEST(ScreenRulesTest, ANewNoticeCutsTheShownOneOffAndShowsForItsFullTime) {
    FlowApp app;
    app.BootToGameplay();
    game::SimpleNotify& notify = game::SimpleNotify::Instance();
    engine::CanvasGroup* banner = notify.objNotify.Get();
    ASSERT_NE(banner, nullptr) << "the scene's banner is configured";
    game::BaseService::Instance().OnNotifyNoAds();
    app.Run(0.5);
    EXPECT_TRUE(banner->Object().ActiveInHierarchy());
    EXPECT_EQ(notify.lbNotify->text, "No Ads Available");
    notify.Notify("Second");
    // 0.25 s of pop and settle, 2 s shown, then a 0.5 s fade.
    app.Run(2.5);
    // Half a second had passed when the second notice came, so the first one's timing would have
    // hidden the banner 2.25 s later. Still active at 2.5 s, it must be running on the second
    // notice's own 2.75 s, now in its fade; at 3.1 s it is gone.
    EXPECT_TRUE(banner->Object().ActiveInHierarchy());
    EXPECT_EQ(notify.lbNotify->text, "Second");
    app.Run(0.6);
    EXPECT_FALSE(banner->Object().ActiveInHierarchy());
    EXPECT_EQ(notify.lbNotify->text, "");
}

}  // namespace

namespace {

// A stored 0 is treated in two ways: the event name uses level 1, padded to 001, while the plate
// and the level path keep the 0. The load then fails with a logged error, and the screen stays
// usable.
TEST(ScreenRulesTest, AStoredLevelOfZeroReportsLevelOneShowsZeroAndLoadsNoLevel) {
    FlowApp app;
    app.BootToGameplay(0);
    EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), "0");
    EXPECT_TRUE(Contains(app.ReportedEvents(), "start_level_001"));
    EXPECT_TRUE(app.log.Contains(engine::LogLevel::Error, "Failed to load level prefab at path: Level/Level_0."));
    // The screen's own buttons still work.
    ASSERT_TRUE(app.Tap("GamePlayScreen/SettingsButton"));
    EXPECT_TRUE(app.RunUntil([&] { return app.ScreenOpen("Settings"); }, 2));
}

}  // namespace

namespace {

std::string SpriteOf(FlowApp& app, const std::string& path) {
    engine::SceneObject* o = app.Find(path);
    const engine::Image* image = o ? o->GetComponent<engine::Image>() : nullptr;
    // A missing object or image gives a text with the path in it, so a failed comparison says
    // which picture was not found instead of crashing.
    return image ? image->sprite : "<no picture at " + path + ">";
}

void OpenLevelList(FlowApp& app, int savedLevel) {
    app.Boot(savedLevel);
    app.RunUntil([&] { return app.SceneName() == "LoadataScene"; }, 2);
    // Reporting the services done cuts the loading bar's ten seconds to half a second, which lets
    // Home appear within the five seconds allowed below.
    game::BaseService::Instance().OnLoadingDone();
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("Home"); }, 5));
    ASSERT_TRUE(app.Tap("Home/LevelsButton"));
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("SelectLevel"); }, 3));
}

TEST(ScreenRulesTest, TheLevelListReplaysAWonLevelWithoutMovingTheProgressUpToThePlayersOwn) {
    FlowApp app;
    OpenLevelList(app, 4);
    for (int level = 1; level <= 4; ++level)
        EXPECT_TRUE(app.Find("SelectLevel/Grid/Page1/Level" + std::to_string(level))) << level;
    EXPECT_FALSE(app.Find("SelectLevel/Grid/Page1/Level5")) << "no level beyond the furthest reached";
    EXPECT_EQ(SpriteOf(app, "SelectLevel/Grid/Page1/Level4"), "ui.buttonOrange") << "the player's own level is marked";
    EXPECT_EQ(SpriteOf(app, "SelectLevel/Grid/Page1/Level2"), "ui.buttonGreen");
    EXPECT_FALSE(app.Find("SelectLevel/PreviousButton"));
    EXPECT_FALSE(app.Find("SelectLevel/NextButton"));

    ASSERT_TRUE(app.Tap("SelectLevel/Grid/Page1/Level2"));
    // Next after replayed level 2 leads to level 3, which is still a replay. Both wins must leave
    // the progress at 4.
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay"); }, 5));
        EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), std::to_string(level));
        app.WinLevel();
        EXPECT_EQ(game::UserInfo::Instance().CurrentLevel(), 4) << "a replayed level leaves the progress";
        ASSERT_TRUE(app.Tap("WinPopup/Panel/NextButton"));
    }
    // Next after level 3 is the player's own level: the campaign again, and its win counts.
    ASSERT_TRUE(app.RunUntil([&] { return app.InScene("GamePlay"); }, 5));
    EXPECT_EQ(app.TextOf("GamePlayScreen/LevelPlate/LevelText"), "4");
    // With no level chosen any more the campaign decides what is played, and so this win moves the
    // progress from 4 to 5.
    EXPECT_FALSE(game::GamePlayController::Chosen());
    app.WinLevel();
    EXPECT_EQ(game::UserInfo::Instance().CurrentLevel(), 5);
}

// A page holds 20 levels, so level 45 is on page (45 - 1) / 20 + 1 = 3, which starts at 41, and
// page 2 starts at 21. The list ends at the player's own level, so page 3 is the last and has no
// next button.
TEST(ScreenRulesTest, TheLevelListOpensOnThePageOfThePlayersLevelAndTurnsPages) {
    FlowApp app;
    OpenLevelList(app, 45);
    EXPECT_TRUE(app.Find("SelectLevel/Grid/Page3/Level41"));
    EXPECT_TRUE(app.Find("SelectLevel/Grid/Page3/Level45"));
    EXPECT_FALSE(app.Find("SelectLevel/NextButton"));
    ASSERT_TRUE(app.Tap("SelectLevel/PreviousButton"));
    app.Run(0.1);
    EXPECT_FALSE(app.Find("SelectLevel/Grid/Page3"));
    EXPECT_TRUE(app.Find("SelectLevel/Grid/Page2/Level21"));
    EXPECT_TRUE(app.Find("SelectLevel/NextButton"));
    // The home button goes back to home.
    ASSERT_TRUE(app.Tap("SelectLevel/HomeButton"));
    ASSERT_TRUE(app.RunUntil([&] { return !app.Find("SelectLevel") && app.InScene("Home"); }, 3));
}

}  // namespace
