// The game in a browser page: the whole app on the web host through the same flow as the desktop
// (loading, home, gameplay, its popups and settings), from the app's first scene; the page's
// address "?level=N" starts straight in the gameplay scene on campaign level N, as the desktop's
// --level N does, and a link made by `burrowfig share` ("#level=...") on the level it carries.
//
// What the page's tests read is published in `window.burrowfig`: "scene" (the active scene),
// "state" ("playing", "won" or "lost" in the gameplay scene, null elsewhere), "level" (the level
// in play), "wins" (levels won since the page loaded), "savedLevel" (the saved level counter as the
// store holds it), "levelText" (the level label the screen shows), "atRest" (the level has been
// still for as long as a scripted move waits for; a move sent then is taken), "moves" (moves the
// snake has started in this level), "pads" (the pad buttons' centres by direction) and "buttons"
// (the centre of every button a tap reaches now, by its object path from its screen, such as
// "Home/PlayButton" or "WinPopup/Panel/NextButton") and "banner" (whether the game wants the
// banner strip shown: from the remote value "level_show_banner" on). Places are layout pixels,
// origin bottom left.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/host/web/OggClips.h"
#include "engine/host/web/WebDevice.h"
#include "engine/host/web/WebHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCoordinates.h"
#include "engine/ui/UiSystem.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/HomeController.h"
#include "game/progress/UserInfo.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/SnakeController.h"
#include "game/screens/IKeyBack.h"
#include "game/services/Banner.h"

namespace {

/// Frames between two looks at the buttons on screen (a tenth of a second at 60 frames a second).
constexpr int kButtonsEvery = 6;

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string Place(engine::Vec2 at) { return "[" + std::to_string(at.x) + "," + std::to_string(at.y) + "]"; }

/// The object that a button's path starts from: the nearest one holding a screen's controller
/// (the screens' and scenes' controllers all answer the back key), else the root.
const engine::SceneObject& PathStart(const engine::SceneObject& button) {
    const engine::SceneObject* top = &button;
    for (const engine::SceneObject* o = &button; o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i)
            if (dynamic_cast<const game::IKeyBack*>(&o->ComponentAt(i))) return *o;
        top = o;
    }
    return *top;
}

std::string PathOf(const engine::SceneObject& button) {
    const engine::SceneObject& start = PathStart(button);
    std::string path = button.Name();
    for (const engine::SceneObject* o = &button; o != &start && o->Parent(); o = o->Parent())
        path = o->Parent()->Name() + "/" + path;
    return path;
}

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
        engine::InstallWebDeviceServices();
        host_.emplace(engine_);
        host_->beforeFrame = [this] { BeforeFrame(); };
        game::RegisterGameResources();
        engine::OggClips::RegisterFolder(game::GeneratedAssetsDirectory() / "sounds");
        sceneLoaded_ = engine_.Scenes().sceneLoaded.Connect([this](engine::Scene& scene, engine::LoadSceneMode) {
            if (scene.Name() == game::GamePlayController::NAME) OnGameplayLoaded();
        });
    }

    [[noreturn]] void Run() {
        if (ChooseSharedLevel()) {
            // the shared level plays first
        } else if (std::optional<int> level = LevelFromAddress()) {
            if (std::string error = game::FlowScreens::ChooseCampaignLevel(*level); !error.empty())
                engine::Log::Error(error + "; the game starts from its home screen");
        }
        game::FlowScreens::StartApp(engine_);
        host_->Run();
    }

private:
    /// The number in the page's "?level=N", if it has a good one.
    static std::optional<int> LevelFromAddress() {
        const std::string text =
            emscripten_run_script_string("new URLSearchParams(window.location.search).get('level') || ''");
        if (text.empty()) return std::nullopt;
        int level = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), level);
        if (ec != std::errc() || end != text.data() + text.size() || level < 1) {
            engine::Log::Error("Bad level number '" + text +
                               "' in the page's address; the game starts from its home screen");
            return std::nullopt;
        }
        return level;
    }

    /// A level carried by the page's link ("#level=..."), unpacked by SharedLevel.js before the
    /// game started, is read and checked as any level file and chosen to play. A link that cannot
    /// be read or a level with errors is shown on the page, and the game starts from home.
    static bool ChooseSharedLevel() {
        const std::filesystem::path folder = "/shared";
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) return false;
        if (std::ifstream failed(folder / "error.txt"); failed) {
            ShowLevelError(std::string(std::istreambuf_iterator<char>(failed), std::istreambuf_iterator<char>()));
            return false;
        }
        const std::filesystem::path file = folder / "level.txt";
        const game::LevelParseResult parsed = game::LoadLevelFile(file);
        if (!parsed) {
            ShowLevelError(parsed.error);
            return false;
        }
        const std::optional<std::string> registered = game::LevelResources::RegisterLevelFile(file);
        if (!registered) {
            ShowLevelError("the shared level cannot be loaded");
            return false;
        }
        game::GamePlayController::Chosen() = {*registered, 0};
        engine::WebHost::Publish("sharedLevel", Quoted(parsed.level->title));
        return true;
    }

    /// The errors of a shared level, over the page until it is tapped, and in `levelError` for the
    /// page's tests.
    static void ShowLevelError(const std::string& error) {
        engine::Log::Warning("Shared level: " + error);
        // One error a line: the lines are kept (Quoted drops control characters).
        std::string lines = "\"";
        for (std::size_t start = 0; start <= error.size();) {
            const std::size_t end = std::min(error.find('\n', start), error.size());
            const std::string line = Quoted(error.substr(start, end - start));
            lines += (start ? "\\n" : "") + line.substr(1, line.size() - 2);
            start = end + 1;
        }
        engine::WebHost::Publish("levelError", lines + "\"");
        emscripten_run_script("Module.showLevelError(window.burrowfig.levelError)");  // web/SharedLevel.js
    }

    /// Every level start, restart and next level loads the gameplay scene anew.
    void OnGameplayLoaded() {
        const auto& chosen = game::GamePlayController::Chosen();
        level_ = chosen ? chosen->number : game::UserInfo::Instance().CurrentLevel();
        ended_ = false;
        if (game::GameManager::Exists()) {
            game::GameManager& manager = game::GameManager::Instance();
            won_ = manager.levelCompleteRequested.Connect([this](const game::PlayedLevel&) { OnLevelEnded(true); });
            lost_ = manager.gameOverRequested.Connect([this] { OnLevelEnded(false); });
        }
        moves_ = 0;
        engine::WebHost::Publish("moves", "0");
        if (game::SnakeController* snake = engine_.FindFirst<game::SnakeController>())
            moved_ =
                snake->moveStarted.Connect([this] { engine::WebHost::Publish("moves", std::to_string(++moves_)); });
        if (const auto* controller = engine_.FindFirst<game::GamePlayController>()) {
            const game::GamePlayScene& scene = controller->Scene();
            std::string pads = "{";
            for (auto [pad, name] : {std::pair{game::GamePlayScene::kUp, "up"},
                                     {game::GamePlayScene::kDown, "down"},
                                     {game::GamePlayScene::kLeft, "left"},
                                     {game::GamePlayScene::kRight, "right"}})
                pads +=
                    std::string(pads.size() > 1 ? "," : "") + Quoted(name) + ":" + Place(scene.PadScreenPosition(pad));
            engine::WebHost::Publish("pads", pads + "}");
        }
        PublishStatus("playing");
    }

    void OnLevelEnded(bool won) {
        if (ended_) return;
        ended_ = true;
        if (won) ++wins_;
        PublishStatus(won ? "won" : "lost");
    }

    void PublishStatus(const std::string& state) {
        engine::WebHost::Publish("level", std::to_string(level_));
        engine::WebHost::Publish("state", Quoted(state));
        engine::WebHost::Publish("wins", std::to_string(wins_));
    }

    void BeforeFrame() {
        PublishScene();
        PublishRest();
        PublishChanged("savedLevel", std::to_string(game::UserInfo::Instance().CurrentLevel()), savedLevel_);
        PublishChanged("levelText", Quoted(ShownLevelText()), levelText_);
        if (++frame_ % kButtonsEvery == 0) {
            PublishChanged("buttons", ButtonsOnTop(), buttons_);
            const game::Banner* banner = engine_.FindFirst<game::Banner>(true);
            PublishChanged("banner", banner && banner->GetEnable() ? "true" : "false", banner_);
        }
    }

    static void PublishChanged(const char* key, const std::string& json, std::string& published) {
        if (json == published) return;
        published = json;
        engine::WebHost::Publish(key, json);
    }

    void PublishScene() {
        const engine::Scene* active = engine_.Scenes().ActiveScene();
        const std::string name = active ? active->Name() : std::string();
        if (name == scene_) return;
        scene_ = name;
        engine::WebHost::Publish("scene", Quoted(name));
        if (name != game::GamePlayController::NAME) {
            won_ = {};
            lost_ = {};
            moved_ = {};
            engine::WebHost::Publish("state", "null");
        }
    }

    void PublishRest() {
        const bool inPlay = scene_ == game::GamePlayController::NAME && !ended_;
        stillFrames_ = inPlay && game::WorldAtRest(engine_) ? stillFrames_ + 1 : 0;
        const bool atRest = stillFrames_ >= game::PlaySession::kRestFrames;
        if (atRest == publishedRest_) return;
        publishedRest_ = atRest;
        engine::WebHost::Publish("atRest", atRest ? "true" : "false");
    }

    std::string ShownLevelText() {
        if (const auto* home = engine_.FindFirst<game::HomeController>())
            if (const engine::Text* text = home->levelText.Get()) return text->text;
        if (const auto* play = engine_.FindFirst<game::GamePlayController>())
            if (const engine::Text* text = play->levelText.Get()) return text->text;
        return {};
    }

    /// The buttons a tap at their centre reaches now (live, interactable, nothing above them).
    std::string ButtonsOnTop() {
        engine::UiSystem* ui = engine::UiSystem::Current();
        if (!ui) return "{}";
        ui->UpdateLayout();
        std::string json = "{";
        for (engine::Button* button : engine_.FindAll<engine::Button>()) {
            const engine::SceneObject& object = button->Object();
            if (!object.ActiveInHierarchy() || object.IsPendingDestroy() || !button->IsInteractable()) continue;
            if (const std::optional<engine::Vec2> at = engine::UiCoordinates::TapPoint(object))
                json += std::string(json.size() > 1 ? "," : "") + Quoted(PathOf(object)) + ":" + Place(*at);
        }
        return json + "}";
    }

    engine::Engine engine_;
    std::optional<engine::WebHost> host_;
    std::string scene_;
    int level_ = 0;
    int wins_ = 0;
    int moves_ = 0;
    int stillFrames_ = 0;
    int frame_ = 0;
    bool ended_ = false;
    bool publishedRest_ = true;  // published false on the first frame
    std::string savedLevel_, levelText_, buttons_, banner_;  // as last published
    engine::ScopedConnection sceneLoaded_, won_, lost_, moved_;
};

}  // namespace

int main() {
    // Lives for the page's lifetime: the browser runs its frames after main has handed over.
    static WebGame game;
    game.Run();
}
