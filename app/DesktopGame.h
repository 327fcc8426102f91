#pragma once
// The game in a desktop window: the engine with the game's subsystems, the gameplay scene on one
// level with the arrow keys on its pad, and the level's end answered by loading the next scene.
// It also plays a scripted string of moves at the fixed frame time and writes the last frame as a
// PNG (the screenshots of the docs and the desktop tests' runs).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/host/desktop/DesktopHost.h"
#include "game/common/SceneNames.h"
#include "game/flow/GamePlayScene.h"

namespace app {

/// What to play first.
struct LevelChoice {
    std::optional<int> level;                     ///< a campaign level
    std::optional<std::filesystem::path> file;    ///< a level file; neither: the player's saved level
};

class DesktopGame {
public:
    /// Seconds of real time between the end of a level and the load of the next scene.
    static constexpr double kReloadDelay = 1.5;
    /// Seconds of real time the notice of a failed save stays on screen.
    static constexpr double kSaveNoticeTime = 6;
    static constexpr const char* kSaveNoticeText = "Progress cannot be saved on this device";
    static constexpr const char* kSceneName = game::SceneNames::kGamePlay;

    /// Adds the game's subsystems and opens the window. Check `Error()` before going on.
    explicit DesktopGame(engine::DesktopOptions options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    /// Empty when the window is up; else what went wrong.
    std::string Error() const;

    /// Loads the first gameplay scene (the game's resources are registered). Returns an error
    /// message (naming the file or level) or empty.
    std::string Start(const LevelChoice& choice);

    /// Plays on the real clock until the window closes. Returns the exit status.
    int Run();
    /// At the fixed frame time: sends each move once the world is at rest, as the headless play
    /// session does (stopping when the level ends), runs `seconds` more, writes the last frame to
    /// `path`. Returns the exit status.
    int RunScripted(const std::string& moves, double seconds, const std::string& path);
    /// At the fixed frame time, as RunScripted: calls `atRest` with the frame once the world is at
    /// rest before the first move and after each move (the last one once the level has ended, if
    /// it ends). Returns the exit status.
    int CaptureMoves(const std::string& moves,
                     const std::function<void(int movesPlayed, const engine::FramePixels& frame)>& atRest);

    engine::Engine& GetEngine() { return engine_; }
    engine::DesktopHost& Host() { return *host_; }
    const game::GamePlayScene& Scene() const { return scene_; }
    /// The level the current scene plays (0 for a level file).
    int Level() const { return level_; }
    /// Whether the notice of a failed save is on screen.
    bool SaveNoticeShown() const { return saveNotice_.Get() != nullptr; }

private:
    void BuildScene();
    void OnLevelEnded(bool won);
    void BeforeFrame();
    /// Runs frames until the world has been still for a while or the level ended; false when the
    /// window closed.
    bool RunToRest();
    /// Presses and releases the key of `move`; false when the window closed.
    bool PressMove(char move);
    /// Tells the player, once, that a save failed; the game goes on.
    void UpdateSaveNotice();
    void ShowSaveNotice();
    std::string ResolveLevelPath(int level);

    engine::Engine engine_;
    std::unique_ptr<engine::DesktopHost> host_;
    game::GamePlayScene scene_;
    LevelChoice choice_;
    int level_ = 0;
    std::string levelPath_;
    std::optional<double> reloadAt_;  // unscaled engine time of the pending reload
    int levelsEnded_ = 0;
    engine::ScopedConnection sceneLoaded_, won_, lost_;
    std::optional<double> saveNoticeUntil_;  // unscaled engine time; set once, at the first failed save
    engine::Handle<engine::SceneObject> saveNotice_;
};

}  // namespace app
