/*
 * Puts a playable level on screen: the level itself, a camera with a sky, four pad buttons and the
 * handlers for what the level asks for. Build runs the steps in a fixed order. The level comes
 * first, because the camera is framed on its colliders and the pad copies direction actions that
 * the level's snake has already filled in. The requests are connected next, and move recording
 * starts last, when the scene's handles are set. The steps keep no state here; they reach
 * LevelManager and GameManager as singletons.
 */
#include "game/flow/GamePlayScene.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/assets/LevelResources.h"
#include "game/common/SceneNames.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MoveHistory.h"
#include "game/flow/WinPopupController.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/ListenGamePad.h"
#include "game/puzzle/SnakeController.h"
#include "game/screens/Core.h"
#include "game/services/MediationManager.h"
#include "game/services/SDKManager.h"
#include "game/world/GameLayers.h"
#include "game/world/LevelManager.h"
#include "game/world/ToolCheat.h"

namespace game {

namespace {

/// Share of the screen height, from the bottom, that the pad covers.
constexpr float kPadShare = 0.25f;
// In canvas units. Build derives the spacing of the buttons from it, so a change here moves the
// whole pad.
constexpr float kPadButtonSize = 150;
// World units added on each side of the level's bounds before framing, so that colliders at the
// edge keep clear of the screen border and the pad.
constexpr float kMargin = 1;

/// World bounds of the level's colliders (the snake's included), or none for an empty level.
bool LevelBounds(const engine::SceneObject& level, engine::Vec2& min, engine::Vec2& max) {
    // The box starts inside out, so the first collider replaces both corners. With no collider it
    // stays inside out, which is why callers must check the result before using it.
    min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    max = {-min.x, -min.y};
    bool any = false;
    for (const engine::Collider* c : level.GetComponentsInChildren<engine::Collider>()) {
        engine::Bounds2D b = c->Bounds();
        min = {std::min(min.x, b.min.x), std::min(min.y, b.min.y)};
        max = {std::max(max.x, b.max.x), std::max(max.y, b.max.y)};
        any = true;
    }
    return any;
}

// Fits the level by setting the orthographic size, which is half the view's height. On a 1080 by
// 1920 screen without a strip, a level of 7 by 10 units grows to 9 by 12 with the margins; 12 /
// 0.75 and 9 / 0.5625 both give 16, so half is 8.
void FrameLevel(engine::Camera& camera, const engine::SceneObject* level, float stripPixels) {
    // LevelBounds writes to lo and hi, so a missing or empty level keeps the default box from 0 to
    // 1 and still gets a usable view.
    engine::Vec2 min{0, 0}, max{1, 1}, lo, hi;
    if (level && LevelBounds(*level, lo, hi)) {
        min = lo;
        max = hi;
    }
    min -= engine::Vec2{kMargin, kMargin};
    max += engine::Vec2{kMargin, kMargin};
    const float screenHeight = static_cast<float>(std::max(1, engine::Engine::Current().ScreenHeight()));
    const float aspect = static_cast<float>(engine::Engine::Current().ScreenWidth()) / screenHeight;
    // The level fills the screen above the pad (and the strip below it): height / (1 - that
    // share), width / aspect.
    const float padShare = kPadShare + std::clamp(stripPixels / screenHeight, 0.0f, 0.3f);
    const engine::Vec2 size = max - min;
    // Taking the larger need leaves spare room in the other direction instead of cutting the level
    // off. The clamp above caps padShare at 0.55, so the divisor never falls below 0.45.
    const float half = std::max(size.y / (1 - padShare), size.x / aspect) / 2;
    camera.orthographicSize = half;
    // Lowers the camera so that the level sits above the pad. With half 8 and a share of 0.25 it
    // drops 2 units: the view reaches 10 below the level's middle and 6 above it, and the lowest 4
    // units are left to the pad.
    const float centreY = (min.y + max.y) / 2 - half * padShare;
    camera.GetTransform().SetPosition({(min.x + max.x) / 2, centreY, -10});
}

ListenGamePad& MakePad(engine::SceneObject& canvas, const char* name, const char* sprite, engine::Vec2 offset) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &canvas);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.sizeDelta = {kPadButtonSize, kPadButtonSize};
    rect.SetAnchoredPosition(offset);
    o.AddComponent<engine::Image>().sprite = sprite;
    o.AddComponent<engine::PointerEvents>();
    return o.AddComponent<ListenGamePad>();
}

/// The sky behind the level, attached to the camera and filling its view (the screen is portrait
/// like the picture).
void AddBackdrop(engine::Camera& camera) {
    auto sky =
        engine::Resources::Load<engine::Sprite>(std::string(engine::SpriteCatalog::kSpritePrefix) + "background.sky");
    if (!sky) return;
    const engine::Engine& engine = engine::Engine::Current();
    // Needs the size that FrameLevel has set. The scale is worked out once, so a later change of
    // orthographicSize does not resize the sky.
    const float viewHeight = 2 * camera.orthographicSize;
    const float viewWidth = viewHeight * float(engine.ScreenWidth()) / float(std::max(1, engine.ScreenHeight()));
    const engine::Vec2 units = sky->SizeInUnits();
    // The larger ratio covers the view in both directions. A view of 9 by 16 units with a picture
    // of 4.5 by 10 gives ratios 2 and 1.6; scaling by 2 makes the picture 9 by 20.
    const float scale = std::max(viewWidth / units.x, viewHeight / units.y);
    engine::SceneObject& backdrop = engine::SceneObject::Create("Backdrop", &camera.Object());
    backdrop.GetTransform().SetLocalPosition({0, 0, 20});
    backdrop.GetTransform().SetLocalScale({scale, scale, 1});
    auto& renderer = backdrop.AddComponent<engine::SpriteRenderer>(std::move(sky));
    renderer.sortingLayerName = GameLayers::kSortBackground;
    renderer.sortingOrder = -1000;
}

/// Behind the scene shield, clearing every screen. Runs that build the scene in place without the
/// screen framework (play --headless, the level window) answer a level's end themselves.
void ReloadGamePlay() { Core::Load<GamePlayController>(SceneNames::kGamePlay); }

}  // namespace

// The snake is looked up once, here, so the level must already be loaded. A null level or one
// without a snake skips only the noMoveLeft handler, which fetches the controller when the signal
// fires, not now.
void GamePlayScene::ConnectRequests(const engine::SceneObject* level) {
    if (SnakeController* snake = level ? level->GetComponentInChildren<SnakeController>() : nullptr)
        snake->noMoveLeft.Connect([] { GamePlayController::Instance().OnActiveScaleButton(); });
    if (GameManager::Exists()) {
        GameManager& manager = GameManager::Instance();
        manager.restartRequested.Connect(ReloadGamePlay);
        // The standard popup: scale clips, a shield, an open one reused.
        manager.gameOverRequested.Connect(
            [] { Core::Add<LoseController>(LoseController::NAME, "ScaleShow", "ScaleHide", "", true); });
        manager.levelCompleteRequested.Connect([](const PlayedLevel& won) {
            SDKManager::Instance().PushAFEventAchieved(won.number);
            WinPopupController::Open(won);
        });
        // A full-screen ad up holds the clock until its close (a level started under it stays frozen).
        manager.timeScaleRequested.Connect(MediationManager::SetGameTimeScale);
    }
    for (ToolCheat* chooser : engine::Engine::Current().FindAll<ToolCheat>())
        chooser->restartRequested.Connect(ReloadGamePlay);
}

engine::Handle<engine::SceneObject> GamePlayScene::LoadLevel(const std::string& levelPath) {
    LevelManager& levels = LevelManager::Instance();
    // A path without a campaign number is loaded as a template under number 0. Either way the
    // result is read back from loadedLevelInstance.
    if (std::optional<int> number = LevelResources::LevelNumber(levelPath)) levels.LoadLevel(*number);
    else levels.LoadLevelTemplate(levelPath, 0);
    return levels.loadedLevelInstance;
}

engine::Camera& GamePlayScene::MakeCamera(const engine::SceneObject* level, float stripPixels) {
    engine::SceneObject& cameraObject = engine::SceneObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    FrameLevel(camera, level, stripPixels);
    AddBackdrop(camera);
    return camera;
}

void GamePlayScene::RecordMoves(const GamePlayScene& scene) {
    MoveHistory& history = engine::SceneObject::Create("MoveHistory").AddComponent<MoveHistory>();
    // Assigns the scene's handles as they are now, so the scene must be complete before this call.
    // Follow receives null when there is no level or no snake.
    history.scene = scene;
    history.Follow(scene.level ? scene.level->GetComponentInChildren<SnakeController>() : nullptr);
}

GamePlayScene GamePlayScene::Build(const std::string& levelPath) {
    GamePlayScene scene;
    scene.level = LoadLevel(levelPath);
    scene.camera = &MakeCamera(scene.level.Get());

    engine::SceneObject& canvas = engine::SceneObject::Create("GamePad");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>().MatchScreen();
    // step is 157.5 and base is 285, so up sits at 442.5, down at 127.5, and left and right at
    // 285. Being 5% longer than a button, the step leaves 7.5 units in height between up or down
    // and the side buttons.
    const float step = kPadButtonSize * 1.05f, base = 60 + kPadButtonSize * 1.5f;
    scene.pads[kUp] = &MakePad(canvas, "ButtonUp", "ui.padUp", {0, base + step});
    scene.pads[kDown] = &MakePad(canvas, "ButtonDown", "ui.padDown", {0, base - step});
    scene.pads[kLeft] = &MakePad(canvas, "ButtonLeft", "ui.padLeft", {-step, base});
    scene.pads[kRight] = &MakePad(canvas, "ButtonRight", "ui.padRight", {step, base});

    ConnectRequests(scene.level.Get());
    // The level's snake has subscribed to the direction actions while it was instantiated.
    GamePlayController::RegisterEventGamePad(scene.pads[kUp].Get(), scene.pads[kDown].Get(), scene.pads[kLeft].Get(),
                                             scene.pads[kRight].Get());
    RecordMoves(scene);
    return scene;
}

engine::Vec2 GamePlayScene::PadScreenPosition(Pad pad) const {
    const ListenGamePad* button = pads[pad].Get();
    // A button that is gone, or that has no canvas above it, yields a default point, which the
    // caller cannot tell from a real position.
    if (!button) return {};
    auto* rect = button->Object().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
    if (!canvas) return {};
    return canvas->CanvasToScreen(rect->CanvasRect().Center());
}

}  // namespace game
