#if BURROWFIG_HAS_DESKTOP
#include "app/DesktopGame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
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
#include "game/flow/UndoMove.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/ListenGamePad.h"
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
        levelFileWatch_.emplace(*choice.file, levelPath_);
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
    keyboard.onRestart = [this] { ReloadScene(); };
    keyboard.onUndo = [this] { game::UndoMove::Request(engine_, [this] { ReloadScene(); }); };
    host_->SetTitle(level_ > 0 ? "Burrowfig - Level " + std::to_string(level_) : "Burrowfig - " + levelPath_);

    // Until the screen framework opens the win and lose popups, the end of a level reloads the
    // gameplay scene a moment later: the next level after a win (the win has already advanced the
    // saved level), the same one after a loss.
    game::GameManager& manager = game::GameManager::Instance();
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
    // Going on after a won replay level: it counts as finished, so the next start draws another.
    game::LevelManager::FinishReplayLevel(game::UserInfo::Instance(), kTotalLevels);
    levelPath_ = ResolveLevelPath(game::LevelManager::ChooseLevelToPlay(game::UserInfo::Instance(), kTotalLevels));
}

void DesktopGame::ReloadScene() {
    reloadAt_.reset();
    won_ = {};
    lost_ = {};
    engine_.Scenes().LoadSceneAsync(kSceneName);
}

void DesktopGame::ShowLevelFileError(const std::string& error) {
    const game::ListenGamePad* pad = scene_.pads[0].Get();
    engine::SceneObject* canvas = pad ? pad->Object().Parent() : nullptr;
    if (!canvas) return;
    engine::Text* shownText = levelFileError_.Get();
    if (!shownText) {
        engine::SceneObject* shown = &engine::SceneObject::Create("LevelFileError", canvas);
        auto& rect = shown->AddComponent<engine::RectTransform>();
        rect.SetAnchors({0, 1}, {1, 1});
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {-40, 220};
        rect.SetAnchoredPosition({0, -40});
        shown->AddComponent<engine::Image>().color = {0.12f, 0.05f, 0.05f, 0.85f};
        engine::SceneObject& line = engine::SceneObject::Create("Text", shown);
        auto& lineRect = line.AddComponent<engine::RectTransform>();
        lineRect.SetAnchors({0, 0}, {1, 1});
        lineRect.sizeDelta = {-30, -20};
        auto& text = line.AddComponent<engine::Text>();
        text.fontSize = 26;
        text.color = {1, 0.78f, 0.72f, 1};
        shownText = &text;
        levelFileError_ = shownText;
    }
    shownText->text = error;
}

void DesktopGame::BeforeFrame() {
    if (levelFileWatch_) {
        switch (levelFileWatch_->Poll(engine_.GetTime().unscaledTime)) {
            case game::LevelFileWatch::Change::Reloaded:
                levelPath_ = levelFileWatch_->ResourcePath();
                ReloadScene();
                return;
            case game::LevelFileWatch::Change::Broken:
                ShowLevelFileError(levelFileWatch_->Error());
                break;
            case game::LevelFileWatch::Change::None: break;
        }
    }
    if (!reloadAt_ || engine_.GetTime().unscaledTime < *reloadAt_) return;
    ReloadScene();
}

int DesktopGame::Run() { return host_->Run(); }

int DesktopGame::RunScripted(const std::string& moves, double seconds, const std::string& path) {
    auto frame = [this] { return host_->RunFrame(kFrameTime); };
    auto now = [this] { return engine_.GetTime().unscaledTime; };
    // The first scene loads over a few frames.
    for (double until = now() + game::PlaySession::kRestLimit; !scene_.level && now() < until;)
        if (!frame()) return 0;
    for (char move : moves) {
        int still = 0;
        const double until = now() + game::PlaySession::kRestLimit;
        while (still < game::PlaySession::kRestFrames && now() < until && levelsEnded_ == 0) {
            if (!frame()) return 0;
            still = game::WorldAtRest(engine_) ? still + 1 : 0;
        }
        if (levelsEnded_ > 0) break;
        const std::optional<engine::KeyCode> key = KeyOf(move);
        if (!key) continue;
        engine_.GetInputQueue().Key(*key, true);
        if (!frame()) return 0;
        engine_.GetInputQueue().Key(*key, false);
        if (!frame()) return 0;
    }
    const int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-6));
    for (int i = 0; i < frames; ++i)
        if (!frame()) return 0;
    return host_->SaveScreenshot(path) ? 0 : 1;
}

}  // namespace app

#endif  // BURROWFIG_HAS_DESKTOP
