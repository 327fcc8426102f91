/*
 * Wraps an engine and its desktop host, and drives them either on the real clock or frame by frame
 * at a fixed step. `Start` records the chosen level and launches the app; from then on a hook run
 * before a frame polls the watched level file and turns a change into a reload or an error panel.
 * The scripted runs share one path: wait for the gameplay scene, wait for the world to rest, press
 * a key, repeat. They stop early through `levelsEnded_`, which signal handlers raise on a win or a
 * loss. In the frame-stepping helpers, false means only that the window closed.
 */
#if BURROWFIG_HAS_DESKTOP
#include "app/DesktopGame.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextEscape.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assets/LevelFile.h"
#include "game/assets/LevelResources.h"
#include "game/flow/FlowScreens.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/GameRuntime.h"
#include "game/flow/HeadlessPlay.h"
#include "game/flow/MoveHistory.h"
#include "game/puzzle/GameManager.h"
#include "game/screens/Core.h"
#include "game/screens/SceneManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnscaledAnimation.h"
#include "tools/solver/LevelVerdict.h"

namespace app {

namespace {

// Scripted runs pass this step to each frame, so game time advances by the same amount however
// long a frame takes to draw.
constexpr double kFrameTime = 1.0 / 60.0;

// A letter other than these four gives nullopt, which `PressMove` treats as a move to skip.
std::optional<engine::KeyCode> KeyOf(char move) {
    switch (move) {
        case 'U': return engine::KeyCode::UpArrow;
        case 'D': return engine::KeyCode::DownArrow;
        case 'L': return engine::KeyCode::LeftArrow;
        case 'R': return engine::KeyCode::RightArrow;
        default: return std::nullopt;
    }
}

/// The scene `name` is up, its transition gone and no screen opening: a key press lands.
bool SceneTakesInput(engine::Engine& engine, const char* name) {
    // A missing shield or screen manager counts as nothing in the way, but a missing or
    // differently named scene means no input.
    const engine::Scene* scene = engine.Scenes().ActiveScene();
    if (!scene || scene->Name() != std::string(name)) return false;
    game::SceneManager* scenes = game::Core::GetSceneManager();
    const game::UnscaledAnimation* shield = scenes ? scenes->SceneShield() : nullptr;
    const game::ScreenManager* screens = game::Core::GetScreenManager();
    return (!shield || !shield->Object().ActiveInHierarchy()) &&
           (!screens || (!screens->IsAnyScreenAnimating() && !screens->IsAnyScreenLoading()));
}

bool GameplayTakesInput(engine::Engine& engine) {
    return engine.FindFirst<game::GamePlayController>() && SceneTakesInput(engine, game::GamePlayController::NAME);
}

}  // namespace

DesktopGame::DesktopGame(engine::DesktopOptions options) {
    game::AddGameSubsystems(engine_);
    host_ = std::make_unique<engine::DesktopHost>(engine_, std::move(options));
    host_->beforeFrame = [this] { BeforeFrame(); };
    // Scripted runs stop sending moves once a level has ended.
    sceneLoaded_ = engine_.Scenes().sceneLoaded.Connect([this](engine::Scene& scene, engine::LoadSceneMode) {
        // The handler hears of other scenes too; the win and loss signals matter only in gameplay,
        // and only once a manager exists.
        if (scene.Name() != game::GamePlayController::NAME || !game::GameManager::Exists()) return;
        game::GameManager& manager = game::GameManager::Instance();
        // Assigning over the old connection drops it, so after a reload of the scene one ending
        // still adds one to the count, not two.
        won_ = manager.levelCompleteRequested.Connect([this](const game::PlayedLevel&) { ++levelsEnded_; });
        lost_ = manager.gameOverRequested.Connect([this] { ++levelsEnded_; });
    });
}

DesktopGame::~DesktopGame() {
    // The handlers capture `this`, so they are disconnected before the host is torn down and can't
    // run during its shutdown.
    sceneLoaded_ = {};
    won_ = {};
    lost_ = {};
    host_.reset();  // flushes the preferences store
}

std::string DesktopGame::Error() const { return host_->Ok() ? std::string() : host_->Error(); }

std::string DesktopGame::Start(const LevelChoice& choice) {
    // The icon is optional: if the sprite doesn't load, the start goes on without one.
    if (auto head = engine::Resources::Load<engine::Sprite>(std::string(engine::SpriteCatalog::kSpritePrefix) +
                                                            "head.head_idle"))
        host_->SetIcon(head->texturePath);
    // Clears a choice left by an earlier start, so that an empty `LevelChoice` opens the app at
    // its first scene.
    game::GamePlayController::Chosen().reset();
    if (choice.file) {
        // A file takes precedence over a level number. It is parsed first because the parse result
        // carries a detailed error, while a failed registration yields only the general message
        // below.
        game::LevelParseResult parsed = game::LoadLevelFile(*choice.file);
        if (!parsed) return parsed.error;
        std::optional<std::string> registered = game::LevelResources::RegisterLevelFile(*choice.file);
        if (!registered) return "cannot load " + engine::EscapeText(choice.file->string());
        game::GamePlayController::Chosen() = {*registered, 0};
        levelFileWatch_.emplace(*choice.file, *registered);
        levelFile_ = *choice.file;
        ShowVerdict(*parsed.level);
        host_->SetTitle("Burrowfig - " + choice.file->filename().string());
    } else if (choice.level) {
        if (std::string error = game::FlowScreens::ChooseCampaignLevel(*choice.level); !error.empty()) return error;
    }
    // Comes last because the choice above has to be in place when the app picks its first scene;
    // each failure above returns before anything is launched.
    game::FlowScreens::StartApp(engine_);
    return {};
}

// Does nothing outside the gameplay scene, since the panel hangs under its controller. A later
// error reuses the panel while its handle still resolves, and only the text changes.
void DesktopGame::ShowLevelFileError(const std::string& error) {
    const game::GamePlayController* controller = engine_.FindFirst<game::GamePlayController>();
    if (!controller) return;
    engine::Text* shownText = levelFileError_.Get();
    if (!shownText) {
        engine::SceneObject& shown = engine::SceneObject::Create("LevelFileError", &controller->Object());
        auto& rect = shown.AddComponent<engine::RectTransform>();
        // Stretched along the parent's top edge: 40 units narrower than the parent, 220 high,
        // starting 180 below the top.
        rect.SetAnchors({0, 1}, {1, 1});
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {-40, 220};
        rect.SetAnchoredPosition({0, -180});
        shown.AddComponent<engine::Image>().color = {0.12f, 0.05f, 0.05f, 0.85f};
        engine::SceneObject& line = engine::SceneObject::Create("Text", &shown);
        auto& lineRect = line.AddComponent<engine::RectTransform>();
        lineRect.SetAnchors({0, 0}, {1, 1});
        lineRect.sizeDelta = {-30, -20};
        auto& text = line.AddComponent<engine::Text>();
        text.fontSize = 24;
        text.color = {1, 0.78f, 0.72f, 1};
        shownText = &text;
        levelFileError_ = shownText;
    }
    // The error line names the file first; the rest goes on a second line.
    const size_t split = error.find(": error: ");
    // Skipping two characters drops the colon and space but keeps the word: "a.txt:3:5: error: bad
    // row" becomes "a.txt:3:5" above "error: bad row". Text without the marker is shown whole.
    shownText->text = split == std::string::npos ? error : error.substr(0, split) + "\n" + error.substr(split + 2);
}

// Needs both `levelFile_` and `levelFileWatch_`, which `Start` sets together. If the second read
// fails or there is no move history, `kept` stays empty and the level restarts with no moves
// replayed.
void DesktopGame::ReloadEditedLevel() {
    std::string kept;
    // The watch has read the edit as good; read again here for the verdict (should the file
    // change once more in between, the next look reloads it again).
    if (const game::LevelParseResult parsed = game::LoadLevelFile(*levelFile_)) {
        ShowVerdict(*parsed.level);
        if (const game::MoveHistory* history = engine_.FindFirst<game::MoveHistory>())
            kept = tools::MovesThatStillFit(*parsed.level, history->Moves());
    }
    // Set before the reload, which starts the level from this choice.
    game::GamePlayController::Chosen() = {levelFileWatch_->ResourcePath(), 0};
    game::GamePlayController::ReloadAndReplay(kept);
}

void DesktopGame::ShowVerdict(const game::LevelFile& level) {
    engine::Text* shownText = verdict_.Get();
    if (!shownText) {
        // Its own canvas, kept across the reloads of the gameplay scene: top left, below the
        // level's caption and clear of the buttons.
        engine::SceneObject& canvas = engine::SceneObject::Create("LevelVerdict");
        engine::SceneObject::DontDestroyOnLoad(canvas);
        canvas.AddComponent<engine::Canvas>().sortingOrder = 1900;
        canvas.AddComponent<engine::CanvasScaler>().MatchScreen();
        engine::SceneObject& plate = engine::SceneObject::Create("Plate", &canvas);
        auto& rect = plate.AddComponent<engine::RectTransform>();
        // Anchor and pivot are both the top left corner, so the plate keeps its 12 units from the
        // left and 372 from the top whatever the window's size.
        rect.SetAnchors({0, 1}, {0, 1});
        rect.pivot = {0, 1};
        rect.sizeDelta = {620, 64};
        rect.SetAnchoredPosition({12, -372});
        plate.AddComponent<engine::Image>().color = {0.05f, 0.08f, 0.12f, 0.75f};
        engine::SceneObject& line = engine::SceneObject::Create("Text", &plate);
        auto& lineRect = line.AddComponent<engine::RectTransform>();
        lineRect.SetAnchors({0, 0}, {1, 1});
        lineRect.sizeDelta = {-20, -10};
        auto& text = line.AddComponent<engine::Text>();
        text.fontSize = 22;
        text.color = {0.85f, 0.95f, 1, 1};
        shownText = &text;
        verdict_ = shownText;
    }
    shownText->text = tools::LevelVerdict(level);
}

void DesktopGame::BeforeFrame() {
    // Without a level file there is no watch, and the hook costs nothing more than this test.
    if (!levelFileWatch_) return;
    switch (levelFileWatch_->Poll(engine_.GetTime().unscaledTime)) {
        case game::LevelFileWatch::Change::Reloaded: ReloadEditedLevel(); break;
        case game::LevelFileWatch::Change::Broken: ShowLevelFileError(levelFileWatch_->Error()); break;
        case game::LevelFileWatch::Change::None: break;
    }
}

int DesktopGame::Run() { return host_->Run(); }

game::GamePlayScene DesktopGame::Scene() {
    const game::GamePlayController* controller = engine_.FindFirst<game::GamePlayController>();
    return controller ? controller->Scene() : game::GamePlayScene{};
}

bool DesktopGame::WaitForGameplay() {
    // The deadline is 20 seconds of the engine's unscaled time, which these fixed steps advance,
    // not of wall time. Passing it still returns true, because false is kept for a closed window.
    for (double until = engine_.GetTime().unscaledTime + 20; !GameplayTakesInput(engine_);) {
        if (engine_.GetTime().unscaledTime >= until) return true;  // none came: play on what there is
        // From the first scene: once home takes input, Enter presses its play button.
        if (SceneTakesInput(engine_, game::SceneNames::kHome)) {
            // The press and the release fall in different frames: this one is seen by the frame
            // just below, the release by the one after it. If home still takes input afterwards,
            // the loop presses again.
            engine_.GetInputQueue().Key(engine::KeyCode::Return, true);
            if (!host_->RunFrame(kFrameTime)) return false;
            engine_.GetInputQueue().Key(engine::KeyCode::Return, false);
        }
        if (!host_->RunFrame(kFrameTime)) return false;
    }
    return true;
}

bool DesktopGame::RunToRest() {
    auto now = [this] { return engine_.GetTime().unscaledTime; };
    int still = 0;
    const double until = now() + game::PlaySession::kRestLimit;
    // Ends on the first of three: enough still frames in a row, the time limit, or the level's
    // end. The limit keeps a level that never stops moving from holding up the run.
    while (still < game::PlaySession::kRestFrames && now() < until && levelsEnded_ == 0) {
        if (!host_->RunFrame(kFrameTime)) return false;
        // One moving frame sets the count back to zero, so a brief pause in the middle of a fall
        // doesn't pass for rest.
        still = game::WorldAtRest(engine_) ? still + 1 : 0;
    }
    return true;
}

bool DesktopGame::PressMove(char move) {
    const std::optional<engine::KeyCode> key = KeyOf(move);
    if (!key) return true;
    // Held for one full frame and released in the next, so two equal moves in a row arrive as two
    // separate presses.
    engine_.GetInputQueue().Key(*key, true);
    if (!host_->RunFrame(kFrameTime)) return false;
    engine_.GetInputQueue().Key(*key, false);
    return host_->RunFrame(kFrameTime);
}

int DesktopGame::RunScripted(const std::string& moves, double seconds, const std::string& path) {
    if (!moves.empty()) {
        if (!WaitForGameplay()) return 0;
        for (char move : moves) {
            // Rest is awaited before a move, not after it, so the motion of the last move plays
            // out within the `seconds` run below.
            if (!RunToRest()) return 0;
            if (levelsEnded_ > 0) break;
            if (!PressMove(move)) return 0;
        }
    }
    // Rounds up to whole frames: 0.51 s is 30.6 frames and runs 31. The small subtraction keeps a
    // product that should be whole, such as 0.5 s at 30 frames, from gaining a frame through
    // floating-point error.
    const int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-6));
    for (int i = 0; i < frames; ++i)
        if (!host_->RunFrame(kFrameTime)) return 0;
    // Only a failed write of the picture gives status 1; a window closed earlier has already
    // returned 0.
    return host_->SaveScreenshot(path) ? 0 : 1;
}

// A closed window also returns 0, so a caller learns how far the run got from the calls to
// `atRest`, as the replay command does by checking for an empty picture list.
int DesktopGame::CaptureMoves(const std::string& moves,
                              const std::function<void(int, const engine::FramePixels&)>& atRest, bool withCaption) {
    auto now = [this] { return engine_.GetTime().unscaledTime; };
    if (!WaitForGameplay()) return 0;
    if (!withCaption) {
        // Both are hidden before the first capture. For the verdict it is the text's parent, the
        // plate, that is switched off, so its background goes too.
        if (const game::GamePlayController* controller = engine_.FindFirst<game::GamePlayController>())
            if (engine::CanvasGroup* caption = controller->caption.Get()) caption->Object().SetActive(false);
        // The verdict's plate sits over the top rows of a tall level, and past a narrow one's right edge.
        if (engine::Text* verdict = verdict_.Get()) verdict->Object().Parent()->SetActive(false);
    }
    if (!RunToRest()) return 0;
    // The opening position, reported as zero moves played; a run of n moves that all get played
    // therefore yields n + 1 frames.
    atRest(0, host_->ReadFrame());
    int played = 0;
    for (char move : moves) {
        if (levelsEnded_ > 0) break;
        if (!PressMove(move)) return 0;
        ++played;
        // The end of a level comes a little after the world stops: a death's delay, the exit run.
        if (!RunToRest()) return 0;
        // Only the last move gets this extra wait of up to 2 seconds, cut short when the level
        // ends. With "RRU" it applies at `played` 3; after 1 and 2 the frame is taken as soon as
        // the world rests.
        for (double until = now() + 2; levelsEnded_ == 0 && played == static_cast<int>(moves.size()) && now() < until;)
            if (!host_->RunFrame(kFrameTime)) return 0;
        atRest(played, host_->ReadFrame());
    }
    return 0;
}

}  // namespace app

#endif  // BURROWFIG_HAS_DESKTOP
