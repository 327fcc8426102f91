// The connectivity watch in the running app: the freeze and the one popup on loss, the earlier
// time scale back on return (whatever it was), no freeze over the loading bar, and the popup's
// settings button.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "game/device/NativeUtils.h"
#include "game/device/SystemCheck.h"
#include "game/flow/NoInternetPopUpController.h"
#include "game/services/MediationManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using engine::NetworkReachability;
using game::SystemCheck;

// Runs the whole app with a network that can be cut and restored while it plays.
class SystemCheckTest : public ::testing::Test {
protected:
    // The default initializer of run is evaluated before this body, so an app with its engine
    // already exists when the device parts are installed.
    SystemCheckTest() { InstallDevice(); }
    /// The scripted network and a recording URL opener, in the run's engine.
    void InstallDevice() {
        auto scripted = std::make_unique<engine::ScriptedReachability>();
        network = scripted.get();
        engine::Reachability::Install(std::move(scripted));
        auto recording = std::make_unique<engine::RecordingUrlOpener>();
        opener = recording.get();
        engine::UrlOpener::Install(std::move(recording));
    }
    void Offline() { network->Set(NetworkReachability::NotReachable); }
    void Online() { network->Set(NetworkReachability::ReachableViaCarrierDataNetwork); }
    /// A fresh run of the app (one per case of a table).
    testing_support::FlowApp& NewApp() {
        // The old app is destroyed before the next one is built; assigning directly would have
        // both alive for a moment.
        run.reset();
        run = std::make_unique<testing_support::FlowApp>();
        // The new run gets its own network and opener, and the two pointers are moved on to them.
        InstallDevice();
        return *run;
    }
    int OpenPopups() {
        int n = 0;
        // A popup already marked for destruction can still be found, so it is left out of the
        // count.
        for (auto* popup : run->engine.FindAll<game::NoInternetPopUpController>(true)) n += popup->Object().IsPendingDestroy() ? 0 : 1;
        return n;
    }

    std::unique_ptr<testing_support::FlowApp> run = std::make_unique<testing_support::FlowApp>();
    // Must be declared after run, which it refers to. It names the first app only, so a test that
    // calls NewApp has to use the reference returned, as the first test does with a local of the
    // same name.
    testing_support::FlowApp& app = *run;
    engine::ScriptedReachability* network = nullptr;
    engine::RecordingUrlOpener* opener = nullptr;
};

TEST_F(SystemCheckTest, LossFreezesBehindOnePopupAndReturnRestoresTheEarlierScale) {
    struct Case {
        const char* name;
        float scaleBefore;
    };
    // The scale of 0 matters most: a return that simply set 1 would pass the first case but set a
    // won level moving again.
    for (const Case c : {Case{"playing", 1}, Case{"slowed", 0.5f}, Case{"a won level", 0}}) {
        SCOPED_TRACE(c.name);
        testing_support::FlowApp& app = NewApp();
        app.BootToGameplay();
        ASSERT_TRUE(app.RunUntil([&] { return app.Settled(); }, 3));
        // Set before the connection goes, because the scale in force at the moment of loss is the
        // one to bring back.
        engine::Time::SetTimeScale(c.scaleBefore);
        Offline();
        app.log.Clear();
        app.Run(1);
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        EXPECT_TRUE(app.ScreenOpen("NoInternetPopup"));
        SystemCheck& watch = SystemCheck::Instance();
        EXPECT_TRUE(watch.isShow);
        EXPECT_FALSE(watch.IsConnectInternet());
        // One second is 60 frames at 1/60 s; 59 leaves room for one frame at the edge.
        EXPECT_GE(app.log.Count("No internet"), 59) << "logged every frame while offline";
        EXPECT_EQ(OpenPopups(), 1) << "one popup per loss";
        // What the ads layer below sees before a resume ad.
        ASSERT_TRUE(game::MediationManager::State().isInternetReachable && game::MediationManager::State().isNoInternetPopupOpen);
        EXPECT_FALSE(game::MediationManager::State().isInternetReachable());
        EXPECT_TRUE(game::MediationManager::State().isNoInternetPopupOpen());
        Online();
        app.Run(0.5);
        EXPECT_EQ(engine::Time::TimeScale(), c.scaleBefore);
        EXPECT_EQ(app.Find("NoInternetPopup"), nullptr);
        EXPECT_FALSE(watch.isShow);
        EXPECT_TRUE(game::MediationManager::State().isInternetReachable());
        EXPECT_FALSE(game::MediationManager::State().isNoInternetPopupOpen());
    }
}

TEST_F(SystemCheckTest, NoFreezeOverTheLoadingBarWhichEndsByItsTimeOutThenThePopupOpens) {
    // Offline before the first scene, so the loading bar never has a connection. It runs on scaled
    // time, so a freeze here would stop it for good and Home would never come.
    Offline();
    app.Boot();
    // No services answer offline: the bar runs its 10 s of scaled time and 0.5 s more.
    ASSERT_TRUE(app.RunUntil([&] { return app.SceneName() == "Home"; }, 12)) << "the loading scene ends by its time-out";
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("NoInternetPopup"); }, 2));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    Online();
    app.Run(0.5);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(app.Find("NoInternetPopup"), nullptr);
}

TEST_F(SystemCheckTest, InvertedCheckOpensThePopupWithAConnection) {
    app.BootToGameplay();
    // The flag turns the check round. Offline() is not called, so the popup and the freeze come
    // from the flag alone.
    SystemCheck::Instance().switchChecking = true;
    app.Run(0.5);
    EXPECT_TRUE(app.ScreenOpen("NoInternetPopup"));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
}

TEST_F(SystemCheckTest, WithoutThePopupSetAnOpenPopupIsRemovedOnLossAndNothingFreezes) {
    app.BootToGameplay();
    // The popup is opened by hand while the connection is still there, so that the loss finds one
    // to remove.
    game::Core::Add<game::NoInternetPopUpController>(SystemCheck::kPopupName, "ScaleShow", "ScaleHide", "", true);
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("NoInternetPopup"); }, 2));
    // With this off the watch neither freezes nor logs on loss, so the time scale stays 1 and the
    // log count 0.
    SystemCheck::Instance()._internetDailog = false;
    Offline();
    app.Run(0.5);
    EXPECT_EQ(app.Find("NoInternetPopup"), nullptr);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(app.log.Count("No internet"), 0);
}

TEST_F(SystemCheckTest, TheSettingsButtonOpensTheNetworkSettingsOrSaysWhereToConnect) {
    app.BootToGameplay();
    Offline();
    ASSERT_TRUE(app.RunUntil([&] { return app.ScreenOpen("NoInternetPopup"); }, 2));
    ASSERT_TRUE(app.Tap("NoInternetPopup/Panel/SettingsButton"));
    EXPECT_EQ(opener->networkSettingsOpened, 1);
    EXPECT_TRUE(app.Find("NoInternetPopup")) << "the popup stays until the connection returns";

    // From here on the opener reports a failure. The back key then takes the same path as the
    // settings button, and the player gets a notice as well as the log line.
    opener->networkSettingsError = "no network settings program found";
    app.host.Back();
    app.Run(0.1);
    EXPECT_TRUE(app.log.Contains(engine::LogLevel::Error,
                                 "NativeUtils: cannot open the network settings: no network settings program found"));
    EXPECT_EQ(app.TextOf("SimpleNotify/Banner/Label"), game::NativeUtils::kNoSettingsNotice);
}

}  // namespace

namespace {

TEST_F(SystemCheckTest, TheFrameRateReadoutCountsFramesPerRealSecond) {
    app.BootToGameplay();
    SystemCheck& watch = SystemCheck::Instance();
    watch._showFPS = true;
    // The flag is set only after the app has booted, so the test starts the counting routine
    // itself.
    watch.StartRoutine(watch.FPS());
    // One full second of 60 frames, with a little over so that the count is complete when it is
    // read.
    app.Run(1.05);
    EXPECT_EQ(watch._fps, "FPS: 60");
    app.Run(0.1);
    engine::Text* label = nullptr;
    // The app has other texts too, so the readout is found by the name of its object.
    for (engine::Text* t : app.engine.FindAll<engine::Text>(true))
        if (t->Object().Name() == "FPS") label = t;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "FPS: 60");
    EXPECT_EQ(label->fontSize, 50);
}

}  // namespace
