#if BURROWFIG_HAS_DESKTOP
#include "app/DesktopGame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/KeyboardPad.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/world/GameLayers.h"
#include "game/world/LevelManager.h"

namespace app {

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

/// Levels the campaign has before the random replays begin.
constexpr int kTotalLevels = game::GamePlayController::TOTAL_LEVEL;

std::optional<engine::KeyCode> KeyOf(char move) {
    switch (move) {
        case 'U': return engine::KeyCode::UpArrow;
        case 'D': return engine::KeyCode::DownArrow;
        case 'L': return engine::KeyCode::LeftArrow;
        case 'R': return engine::KeyCode::RightArrow;
        default: return std::nullopt;
    }
}

}  // namespace

DesktopGame::DesktopGame(engine::DesktopOptions options) {
    game::AddGameSubsystems(engine_);
    host_ = std::make_unique<engine::DesktopHost>(engine_, std::move(options));
    host_->beforeFrame = [this] { BeforeFrame(); };
    engine_.Scenes().RegisterScene(kSceneName, [](engine::Scene&) {});
    // The gameplay is put together once its (empty) scene is the active one, so that the level's
    // snake is awake and subscribed before the pad copies the direction actions.
    sceneLoaded_ = engine_.Scenes().sceneLoaded.Connect([this](engine::Scene& scene, engine::LoadSceneMode) {
        if (scene.Name() == kSceneName) BuildScene();
    });
}

DesktopGame::~DesktopGame() {
    won_ = {};
    lost_ = {};
    host_.reset();  // flushes the preferences store
}

std::string DesktopGame::Error() const { return host_->Ok() ? std::string() : host_->Error(); }

std::string DesktopGame::Start(const LevelChoice& choice) {
    choice_ = choice;
    if (auto head = engine::Resources::Load<engine::Sprite>(std::string(engine::SpriteCatalog::kSpritePrefix) + "head.head_idle"))
        host_->SetIcon(head->texturePath);
    if (choice.file) {
        game::LevelParseResult parsed = game::LoadLevelFile(*choice.file);
        if (!parsed) return parsed.error;
        std::optional<std::string> registered = game::LevelResources::RegisterLevelFile(*choice.file);
        if (!registered) return "cannot load " + choice.file->string();
        levelPath_ = *registered;
        level_ = 0;
    } else if (choice.level) {
        const auto file = game::LevelsDirectory() / ("Level_" + std::to_string(*choice.level) + ".txt");
        game::LevelParseOptions campaign;
        campaign.requireSolution = true;
        game::LevelParseResult parsed = game::LoadLevelFile(file, campaign);
        if (!parsed) return parsed.error;
        levelPath_ = ResolveLevelPath(*choice.level);
    } else {
        levelPath_ = ResolveLevelPath(game::LevelManager::ChooseLevelToPlay(game::UserInfo::Instance(), kTotalLevels));
    }
    if (!engine::Resources::LoadTemplate(levelPath_)) return "no level template at " + levelPath_;
    // The sound manager with its pool of players lives across scenes and starts the background
    // music when it starts.
    if (!game::SoundManager::Exists()) engine::Resources::Instantiate("Prefabs/SoundManager");
    engine_.Scenes().LoadSceneAsync(kSceneName);
    return {};
}

std::string DesktopGame::ResolveLevelPath(int level) {
    const std::string path = game::LevelResources::kLevelPrefix + std::to_string(level);
    if (engine::Resources::LoadTemplate(path)) {
        level_ = level;
        return path;
    }
    // A replay may draw a number without a level file; the first level is always there.
    engine::Log::Error("No level template for level " + std::to_string(level) + "; playing level 1");
    level_ = 1;
    return game::LevelResources::kLevelPrefix + std::string("1");
}

void DesktopGame::BuildScene() {
    // Made before the pad buttons, so that a key press reaches a button before its frame work.
    engine::SceneObject& keys = engine::SceneObject::Create("KeyboardPad");
    game::KeyboardPad& keyboard = keys.AddComponent<game::KeyboardPad>();
    scene_ = game::GamePlayScene::Build(levelPath_);
    for (size_t i = 0; i < keyboard.pads.size(); ++i) keyboard.pads[i] = scene_.pads[i];
    // A notice of a failed save stays up across the level's reload until its time is over.
    if (saveNoticeUntil_ && engine_.GetTime().unscaledTime < *saveNoticeUntil_) ShowSaveNotice();
    host_->SetTitle(level_ > 0 ? "Burrowfig - Level " + std::to_string(level_) : "Burrowfig - " + levelPath_);

    // Until the screen framework opens the win and lose popups, the end of a level reloads the
    // gameplay scene a moment later: the next level after a win (the win has already advanced the
    // saved level), the same one after a loss.
    game::GameManager& manager = game::GameManager::Instance();
    // Only the campaign's own next level moves the stored progress on.
    manager.winAdvancesProgress = !choice_.file && !choice_.level;
    won_ = manager.levelCompleteRequested.Connect([this] { OnLevelEnded(true); });
    lost_ = manager.gameOverRequested.Connect([this] { OnLevelEnded(false); });
}

void DesktopGame::OnLevelEnded(bool won) {
    if (reloadAt_) return;
    ++levelsEnded_;
    reloadAt_ = engine_.GetTime().unscaledTime + kReloadDelay;
    if (!won || choice_.file) return;  // the same level again
    if (choice_.level) {
        const int next = level_ + 1;
        const auto file = game::LevelsDirectory() / ("Level_" + std::to_string(next) + ".txt");
        std::error_code ec;
        if (next <= kTotalLevels && std::filesystem::exists(file, ec)) {
            levelPath_ = ResolveLevelPath(next);
            return;
        }
    }
    levelPath_ = ResolveLevelPath(game::LevelManager::ChooseLevelToPlay(game::UserInfo::Instance(), kTotalLevels));
}

void DesktopGame::UpdateSaveNotice() {
    const double now = engine_.GetTime().unscaledTime;
    if (!saveNoticeUntil_ && !engine::Prefs::Store().FlushError().empty()) {
        saveNoticeUntil_ = now + kSaveNoticeTime;
        ShowSaveNotice();
    }
    if (saveNoticeUntil_ && now >= *saveNoticeUntil_ && saveNotice_.Get()) engine::SceneObject::Destroy(saveNotice_.Get());
}

void DesktopGame::ShowSaveNotice() {
    engine::SceneObject& canvas = engine::SceneObject::Create("SaveNotice");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 100;  // over the pad
    canvas.AddComponent<engine::CanvasScaler>().MatchScreen();
    engine::SceneObject& plate = engine::SceneObject::Create("Plate", &canvas);
    auto& rect = plate.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {680, 100};
    rect.SetAnchoredPosition({0, -30});
    auto& image = plate.AddComponent<engine::Image>();
    image.sprite = "ui.levelPlate";
    image.type = engine::Image::Type::Sliced;
    engine::SceneObject& label = engine::SceneObject::Create("Text", &plate);
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.sizeDelta = {-60, 0};
    auto& text = label.AddComponent<engine::Text>();
    text.text = kSaveNoticeText;
    text.fontSize = 26;
    text.color = {0.36f, 0.2f, 0.07f, 1};
    saveNotice_ = &canvas;
}

void DesktopGame::BeforeFrame() {
    UpdateSaveNotice();
    if (!reloadAt_ || engine_.GetTime().unscaledTime < *reloadAt_) return;
    reloadAt_.reset();
    won_ = {};
    lost_ = {};
    engine_.Scenes().LoadSceneAsync(kSceneName);
}

int DesktopGame::Run() { return host_->Run(); }

bool DesktopGame::RunToRest() {
    auto now = [this] { return engine_.GetTime().unscaledTime; };
    int still = 0;
    const double until = now() + game::PlaySession::kRestLimit;
    while (still < game::PlaySession::kRestFrames && now() < until && levelsEnded_ == 0) {
        if (!host_->RunFrame(kFrameTime)) return false;
        still = game::WorldAtRest(engine_) ? still + 1 : 0;
    }
    return true;
}

bool DesktopGame::PressMove(char move) {
    const std::optional<engine::KeyCode> key = KeyOf(move);
    if (!key) return true;
    engine_.GetInputQueue().Key(*key, true);
    if (!host_->RunFrame(kFrameTime)) return false;
    engine_.GetInputQueue().Key(*key, false);
    return host_->RunFrame(kFrameTime);
}

int DesktopGame::RunScripted(const std::string& moves, double seconds, const std::string& path) {
    auto now = [this] { return engine_.GetTime().unscaledTime; };
    // The first scene loads over a few frames.
    for (double until = now() + game::PlaySession::kRestLimit; !scene_.level && now() < until;)
        if (!host_->RunFrame(kFrameTime)) return 0;
    for (char move : moves) {
        if (!RunToRest()) return 0;
        if (levelsEnded_ > 0) break;
        if (!PressMove(move)) return 0;
    }
    const int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-6));
    for (int i = 0; i < frames; ++i)
        if (!host_->RunFrame(kFrameTime)) return 0;
    return host_->SaveScreenshot(path) ? 0 : 1;
}

int DesktopGame::CaptureMoves(const std::string& moves,
                              const std::function<void(int, const engine::FramePixels&)>& atRest) {
    auto now = [this] { return engine_.GetTime().unscaledTime; };
    for (double until = now() + game::PlaySession::kRestLimit; !scene_.level && now() < until;)
        if (!host_->RunFrame(kFrameTime)) return 0;
    if (!RunToRest()) return 0;
    atRest(0, host_->ReadFrame());
    int played = 0;
    for (char move : moves) {
        if (levelsEnded_ > 0) break;
        if (!PressMove(move)) return 0;
        ++played;
        // The end of a level comes a little after the world stops: a death's delay, the exit run.
        if (!RunToRest()) return 0;
        for (double until = now() + 2; levelsEnded_ == 0 && played == static_cast<int>(moves.size()) && now() < until;)
            if (!host_->RunFrame(kFrameTime)) return 0;
        atRest(played, host_->ReadFrame());
    }
    return 0;
}

}  // namespace app

#endif  // BURROWFIG_HAS_DESKTOP
