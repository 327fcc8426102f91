// The game in a browser page: the engine with the game's subsystems on the web host, the gameplay
// scene on the player's saved level (or on the campaign level the page's address names with
// "?level=N", as the desktop's --level N), the arrow keys and swipes on its pad, and the level's
// end answered by loading the gameplay scene again a moment later: the next level after a win,
// the same one after a loss.
//
// What the page's tests read is published in `window.burrowfig`: "level" (the level in play),
// "state" ("playing", "won" or "lost"), "wins" (levels won since the page loaded) and
// "savedLevel" (the saved level counter as the store holds it), "atRest" (the level has been
// still for as long as a scripted move waits for; a move sent then is taken) and "pads" (the pad
// buttons' centres in layout pixels, origin bottom left, by direction) and "moves" (moves the snake
// has started in this level).
#include <emscripten/emscripten.h>

#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/host/web/OggClips.h"
#include "engine/host/web/WebHost.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GamePlayScene.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/KeyboardPad.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/SnakeController.h"
#include "game/world/LevelManager.h"

namespace {

constexpr const char* kSceneName = "GamePlay";
/// Seconds of real time between the end of a level and the load of the next scene.
constexpr double kReloadDelay = 1.5;
constexpr int kTotalLevels = game::GamePlayController::TOTAL_LEVEL;

class WebGame {
public:
    WebGame() {
        game::AddGameSubsystems(engine_);
        if (game::DataDirectoryResult data = game::OpenDataDirectory(std::string(engine::WebHost::kDataFolder));
            !data.error.empty())
            engine::Log::Error("No saved game in this browser: " + data.error);
        // The page's log lines go to the browser's console; a log file would only grow in the
        // browser's storage, copied there again after every line.
        engine::Log::CloseFile();
        host_.emplace(engine_);
        host_->beforeFrame = [this] { BeforeFrame(); };
        game::RegisterGameResources();
        engine::OggClips::RegisterFolder(game::GeneratedAssetsDirectory() / "sounds");
        engine_.Scenes().RegisterScene(kSceneName, [](engine::Scene&) {});
        // The gameplay is put together once its (empty) scene is the active one, so that the
        // level's snake is awake and subscribed before the pad copies the direction actions.
        sceneLoaded_ = engine_.Scenes().sceneLoaded.Connect([this](engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.Name() == kSceneName) BuildScene();
        });
    }

    [[noreturn]] void Run() {
        chosenLevel_ = LevelFromAddress();
        ChooseLevel();
        // The sound manager with its pool of players lives across scenes and starts the music.
        if (!game::SoundManager::Exists()) engine::Resources::Instantiate("Prefabs/SoundManager");
        engine_.Scenes().LoadSceneAsync(kSceneName);
        host_->Run();
    }

private:
    /// The campaign level named by the page's "?level=N", if it names one with a good level file.
    static std::optional<int> LevelFromAddress() {
        const std::string text = emscripten_run_script_string(
            "new URLSearchParams(window.location.search).get('level') || ''");
        if (text.empty()) return std::nullopt;
        int level = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
        if (ec != std::errc() || end != text.data() + text.size() || level < 1) {
            engine::Log::Error("Bad level number '" + text + "' in the page's address; playing the saved level");
            return std::nullopt;
        }
        game::LevelParseOptions campaign;
        campaign.requireSolution = true;
        const auto file = game::LevelsDirectory() / ("Level_" + std::to_string(level) + ".txt");
        if (game::LevelParseResult parsed = game::LoadLevelFile(file, campaign); !parsed) {
            engine::Log::Error(parsed.error + "; playing the saved level");
            return std::nullopt;
        }
        return level;
    }

    void ChooseLevel() {
        const int chosen = chosenLevel_ ? *chosenLevel_
                                        : game::LevelManager::ChooseLevelToPlay(game::UserInfo::Instance(), kTotalLevels);
        levelPath_ = game::LevelResources::kLevelPrefix + std::to_string(chosen);
        level_ = chosen;
        if (!engine::Resources::LoadTemplate(levelPath_)) {
            // A replay may draw a number without a level file; the first level is always there.
            engine::Log::Error("No level template for level " + std::to_string(chosen) + "; playing level 1");
            levelPath_ = game::LevelResources::kLevelPrefix + std::string("1");
            level_ = 1;
        }
    }

    void BuildScene() {
        // Made before the pad buttons, so that a key press reaches a button before its frame work.
        engine::SceneObject& keys = engine::SceneObject::Create("KeyboardPad");
        game::KeyboardPad& keyboard = keys.AddComponent<game::KeyboardPad>();
        scene_ = game::GamePlayScene::Build(levelPath_);
        for (size_t i = 0; i < keyboard.pads.size(); ++i) keyboard.pads[i] = scene_.pads[i];
        game::GameManager& manager = game::GameManager::Instance();
        won_ = manager.levelCompleteRequested.Connect([this] { OnLevelEnded(true); });
        lost_ = manager.gameOverRequested.Connect([this] { OnLevelEnded(false); });
        moves_ = 0;
        engine::WebHost::Publish("moves", "0");
        if (game::SnakeController* snake = engine_.FindFirst<game::SnakeController>())
            moved_ = snake->moveStarted.Connect([this] { engine::WebHost::Publish("moves", std::to_string(++moves_)); });
        PublishStatus("playing");
        std::string pads = "{";
        for (auto [pad, name] : {std::pair{game::GamePlayScene::kUp, "up"}, {game::GamePlayScene::kDown, "down"},
                                 {game::GamePlayScene::kLeft, "left"}, {game::GamePlayScene::kRight, "right"}}) {
            const engine::Vec2 at = scene_.PadScreenPosition(pad);
            pads += std::string(pads.size() > 1 ? "," : "") + "\"" + name + "\":[" + std::to_string(at.x) + "," +
                    std::to_string(at.y) + "]";
        }
        engine::WebHost::Publish("pads", pads + "}");
    }

    void OnLevelEnded(bool won) {
        if (reloadAt_) return;
        if (won) ++wins_;
        // A chosen level goes on to the next campaign level after a win, as on the desktop.
        if (won && chosenLevel_)
            chosenLevel_ = *chosenLevel_ < kTotalLevels && std::filesystem::exists(game::LevelsDirectory() /
                                                           ("Level_" + std::to_string(*chosenLevel_ + 1) + ".txt"))
                               ? std::optional<int>(*chosenLevel_ + 1)
                               : std::nullopt;
        reloadAt_ = engine_.GetTime().unscaledTime + kReloadDelay;
        PublishStatus(won ? "won" : "lost");
    }

    void BeforeFrame() {
        PublishRest();
        if (!reloadAt_ || engine_.GetTime().unscaledTime < *reloadAt_) return;
        reloadAt_.reset();
        won_ = {};
        lost_ = {};
        moved_ = {};
        ChooseLevel();
        engine_.Scenes().LoadSceneAsync(kSceneName);
    }

    void PublishRest() {
        stillFrames_ = scene_.level && game::WorldAtRest(engine_) ? stillFrames_ + 1 : 0;
        const bool atRest = stillFrames_ >= game::PlaySession::kRestFrames;
        if (atRest == publishedRest_) return;
        publishedRest_ = atRest;
        engine::WebHost::Publish("atRest", atRest ? "true" : "false");
    }

    void PublishStatus(const std::string& state) {
        engine::WebHost::Publish("level", std::to_string(level_));
        engine::WebHost::Publish("state", "\"" + state + "\"");
        engine::WebHost::Publish("wins", std::to_string(wins_));
        engine::WebHost::Publish("savedLevel", std::to_string(game::UserInfo::Instance().CurrentLevel()));
    }

    engine::Engine engine_;
    std::optional<engine::WebHost> host_;
    game::GamePlayScene scene_;
    std::optional<int> chosenLevel_;  // from the page's address; none: the saved level
    std::string levelPath_;
    int level_ = 1;
    int wins_ = 0;
    int moves_ = 0;
    int stillFrames_ = 0;
    bool publishedRest_ = true;  // published false on the first frame
    std::optional<double> reloadAt_;  // unscaled engine time of the pending reload
    engine::ScopedConnection sceneLoaded_, won_, lost_, moved_;
};

}  // namespace

int main() {
    // Lives for the page's lifetime: the browser runs its frames after main has handed over.
    static WebGame game;
    game.Run();
}
