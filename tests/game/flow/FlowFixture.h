#pragma once
// The whole app from its first scene on a headless engine: the framework, the game's scenes and
// screens, a fresh preferences store and the sound manager with a mixer that counts what starts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Vibrator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/screens/Core.h"
#include "game/screens/EntryScene.h"
#include "game/screens/SceneManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnscaledAnimation.h"
#include "game/screens/LayoutComponents.h"
#include "game/screens/LayoutLibrary.h"
#include "game/services/AdsConfig.h"
#include "game/services/BaseService.h"
#include "engine/services/AnalyticsService.h"
#include "game/services/FirebaseManager.h"
#include "game/services/Interstitials.h"
#include "game/services/SDKManager.h"
#include "game/world/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/headless/HeadlessHost.h"

namespace testing_support {

/// Counts the voices started, by clip name.
class CountingMixer : public engine::HeadlessMixer {
public:
    engine::VoiceId Start(std::shared_ptr<const engine::AudioClip> clip, const engine::VoiceSettings& settings) override {
        started.push_back(clip ? clip->name : "");
        return HeadlessMixer::Start(std::move(clip), settings);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : started) n += s == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> started;
};

/// One run of the app: its own engine, headless host, store and framework.
class FlowApp {
public:
    FlowApp() : host(engine) {
        game::AddGameSubsystems(engine);
        // No ad units: the ads layer starts but serves nothing (the ads tests set their own).
        game::AdsConfig::Set({});
        game::RegisterGameResources();
        game::FlowScreens::RegisterScenes(engine);
        auto counting = std::make_unique<CountingMixer>();
        mixer = counting.get();
        engine.GetSubsystem<engine::AudioSystem>()->SetMixer(std::move(counting));
        auto recording = std::make_unique<engine::RecordingVibrator>();
        vibrator = recording.get();
        engine::Vibrator::Install(std::move(recording));
    }
    /// Boots from the first scene as the app does, with `level` as the saved level.
    void Boot(int level = 1) {
        if (level != 1) engine::Prefs::SetInt(game::ProgressStore::kCurrentLevel, level);
        engine.Scenes().LoadSceneAsync(game::FlowScreens::kEntryScene);
        host.RunFrame();
    }
    /// Boots, lets the services report done so the loading ends at once, and plays from Home.
    void BootToGameplay(int level = 1) {
        Boot(level);
        RunUntil([&] { return SceneName() == "LoadataScene"; }, 2);
        game::BaseService::Instance().OnLoadingDone();
        ASSERT_TRUE(RunUntil([&] { return InScene("Home"); }, 5));
        ASSERT_TRUE(Tap("Home/PlayButton"));
        ASSERT_TRUE(RunUntil([&] { return InScene("GamePlay"); }, 5));
    }
    /// The level won as the game does it (the exit run's end), then the win popup fully shown.
    void WinLevel() {
        game::GameManager::Instance().LevelComplete();
        ASSERT_TRUE(RunUntil([&] { return ScreenOpen("WinPopup"); }, 5));
    }
    /// No screen is waiting, loading or playing a clip.
    bool Settled() {
        const game::ScreenManager* screens = game::Core::GetScreenManager();
        return !screens || (!screens->IsAnyScreenPending() && !screens->IsAnyScreenLoading() && !screens->IsAnyScreenAnimating());
    }
    /// A screen of that name is open and done opening.
    bool ScreenOpen(const std::string& name) { return Find(name) && Settled(); }
    /// The analytics events the game asked for, in order: sent ones from the outbox once the
    /// service is ready (the queue went out first), else the queue.
    std::vector<std::string> ReportedEvents() {
        if (!game::FirebaseManager::IsReady()) return game::FirebaseManager::Instance()._listTempEventFirebase;
        std::vector<std::string> names;
        for (const auto& e : engine::AnalyticsService::Get().Outbox().Read(false, 100000)) if (e.service == "analytics") names.push_back(e.name);
        for (const auto& e : engine::AnalyticsService::Get().Outbox().Read(true, 100000)) if (e.service == "analytics") names.push_back(e.name);
        return names;
    }
    bool RunUntil(const std::function<bool()>& condition, double seconds = 15) { return host.RunUntil(condition, seconds); }
    std::string SceneName() {
        const engine::Scene* s = engine.Scenes().ActiveScene();
        return s ? s->Name() : "";
    }
    /// `name` is the active scene, no screen is opening or closing and the scene shield is gone:
    /// the player can touch the scene.
    bool InScene(const std::string& name) {
        if (SceneName() != name || !Settled()) return false;
        game::SceneManager* scenes = game::Core::GetSceneManager();
        game::UnscaledAnimation* shield = scenes ? scenes->SceneShield() : nullptr;
        return !shield || !shield->Object().ActiveInHierarchy();
    }

    /// The first active object named by the last part of `path` whose ancestors end with the
    /// rest ("WinPopup/Panel/NextButton"), in the loaded scenes and the persistent one.
    engine::SceneObject* Find(const std::string& path) {
        std::vector<std::string> parts;
        for (size_t at = 0;;) {
            const size_t slash = path.find('/', at);
            parts.push_back(path.substr(at, slash - at));
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        auto matches = [&](const engine::SceneObject& o) {
            const engine::SceneObject* at = &o;
            for (size_t i = parts.size(); i-- > 0;) {
                if (!at || at->Name() != parts[i]) return false;
                at = at->Parent();
            }
            return true;
        };
        std::function<engine::SceneObject*(engine::SceneObject&)> walk = [&](engine::SceneObject& o) -> engine::SceneObject* {
            if (!o.ActiveInHierarchy()) return nullptr;
            if (matches(o)) return &o;
            for (size_t i = 0; i < o.ChildCount(); ++i)
                if (engine::SceneObject* f = walk(o.Child(i))) return f;
            return nullptr;
        };
        std::vector<engine::Scene*> scenes;
        for (const auto& s : engine.Scenes().LoadedScenes()) scenes.push_back(s.get());
        scenes.push_back(&engine.Scenes().PersistentScene());
        for (engine::Scene* s : scenes)
            for (engine::SceneObject* root : s->RootObjects())
                if (engine::SceneObject* f = walk(*root)) return f;
        return nullptr;
    }
    std::string TextOf(const std::string& path) {
        engine::SceneObject* o = Find(path);
        const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    /// A pointer press and release on the object's centre; false when it is not there.
    bool Tap(const std::string& path) {
        engine::SceneObject* o = Find(path);
        auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
        if (!canvas) return false;
        rect->UpdatePose();
        const engine::Vec2 at = canvas->CanvasToScreen(rect->CanvasRect().Center());
        host.PointerDown(at);
        host.RunFrame();
        host.PointerUp(at);
        host.RunFrame();
        return true;
    }

    void Run(double seconds) { host.RunFor(seconds); }

    engine::LogCapture log;
    engine::Engine engine;
    engine::HeadlessHost host;
    CountingMixer* mixer = nullptr;
    engine::RecordingVibrator* vibrator = nullptr;
};

}  // namespace testing_support
