#include "game/flow/FlowScreens.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/common/SceneNames.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GamePlayScene.h"
#include "game/progress/UserInfo.h"
#include "game/screens/Core.h"
#include "game/screens/EntryScene.h"
#include "game/screens/GeneralManager.h"
#include "game/screens/LayoutComponents.h"
#include "game/world/LevelManager.h"

namespace game {

namespace {

/// The start-up scene's bar: fills over its duration of real time, then loads "Home".
class StartupLoading : public engine::Component {
public:
    static constexpr float kDuration = 1.0f;
    engine::Handle<engine::Image> bar;

protected:
    void Update() override {
        if (done_) return;
        progress_ += engine::Time::UnscaledDeltaTime() / kDuration;
        if (engine::Image* b = bar.Get()) b->fillAmount = std::min(progress_, 1.f);
        if (progress_ >= 1) {
            done_ = true;
            Core::Load<engine::Component>(SceneNames::kHome);
        }
    }

private:
    float progress_ = 0;
    bool done_ = false;
};

/// The home screen: its play button loads the gameplay scene.
class StartHome : public engine::Component {
public:
    void OnPlayButtonPressed() { Core::Load<GamePlayController>(SceneNames::kGamePlay); }
};

/// A root canvas matching the reference layout, with the template `path` stretched inside it.
void BuildCanvasScene(const char* canvasName, const char* path) {
    engine::SceneObject& canvas = engine::SceneObject::Create(canvasName);
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>().MatchScreen();
    if (engine::SceneObject* screen = engine::Resources::Instantiate(path, &canvas)) {
        screen->SetName(engine::Resources::LoadTemplate(path)->name);
        ParentStretched(*screen, canvas);
    }
}

}  // namespace

void FlowScreens::RegisterLayoutClasses() {
    LayoutComponents::Register<StartupLoading>("LoadataSceneController", [](LayoutBindings<StartupLoading>& b) {
        b.Ref("Bar", &StartupLoading::bar);
    });
    LayoutComponents::Register<StartHome>("HomeController", [](LayoutBindings<StartHome>& b) {
        b.Action("OnPlayButtonPressed", &StartHome::OnPlayButtonPressed);
    });
}

void FlowScreens::RegisterScenes(engine::Engine& engine) {
    engine::SceneManager& scenes = engine.Scenes();
    scenes.RegisterScene(kEntryScene, [](engine::Scene&) {
        engine::SceneObject::Create("EntryScene").AddComponent<EntryScene>();
    });
    scenes.RegisterScene(SceneNames::kLoadataScene, [](engine::Scene&) { BuildCanvasScene("LoadataCanvas", "Screens/LoadataScene"); });
    scenes.RegisterScene(SceneNames::kHome, [](engine::Scene&) { BuildCanvasScene("HomeCanvas", "Screens/Home"); });
    scenes.RegisterScene(SceneNames::kGamePlay, [](engine::Scene&) {
        // Made while the scene is built, the progress store has not woken yet: read it now.
        UserInfo& info = UserInfo::Instance();
        info.LoadLevel();
        const int level = LevelManager::ChooseLevelToPlay(info, GamePlayController::TOTAL_LEVEL);
        GamePlayScene::Build(LevelManager::LevelPath(level));
    });
}

}  // namespace game
