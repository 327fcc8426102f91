#pragma once
// The game in a desktop window. Without a level it starts from the app's first scene (loading,
// home, play); a chosen level (--level N or --level-file PATH) starts straight in the gameplay
// scene. Keys: arrows and W, A, S, D steer, Escape is the back key, R restarts, Z and Backspace
// undo, Enter presses the open popup's main button. A level file reloads when it changes on disk,
// keeping the moves played so far where they still fit, with the solver's verdict in a corner.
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
#include "game/flow/GamePlayScene.h"
#include "game/assets/LevelFile.h"
#include "game/flow/LevelFileWatch.h"

namespace engine {
class Text;
}

namespace app {

/// What to play first.
struct LevelChoice {
    std::optional<int> level;  ///< a campaign level
    std::optional<std::filesystem::path> file;  ///< a level file; neither: the app from its first scene
};

class DesktopGame {
public:
    /// Adds the game's subsystems and opens the window. Check `Error()` before going on.
    explicit DesktopGame(engine::DesktopOptions options);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    /// Empty when the window is up; else what went wrong.
    std::string Error() const;

    /// Loads the first scene (the game's resources are registered). Returns an error message
    /// (naming the file or level) or empty.
    std::string Start(const LevelChoice& choice);

    /// Plays on the real clock until the window closes. Returns the exit status.
    int Run();
    /// At the fixed frame time: once the gameplay scene takes input, sends each move (as its arrow
    /// key) once the world is at rest, stopping when the level ends, runs `seconds` more, writes
    /// the last frame to `path`. Without moves, `seconds` count from the start. Returns the exit
    /// status.
    int RunScripted(const std::string& moves, double seconds, const std::string& path);
    /// At the fixed frame time, as RunScripted: calls `atRest` with the frame once the world is at
    /// rest before the first move and after each move (the last one once the level has ended, if
    /// it ends). Without `withCaption` the level's caption (its title and notes) and the solver's
    /// verdict are put away before the first frame. Returns the exit status.
    int CaptureMoves(const std::string& moves,
                     const std::function<void(int movesPlayed, const engine::FramePixels& frame)>& atRest,
                     bool withCaption = true);

    engine::Engine& GetEngine() { return engine_; }
    engine::DesktopHost& Host() { return *host_; }
    /// The gameplay scene in play (its level, camera and pad), or an empty one outside it.
    game::GamePlayScene Scene();

private:
    void BeforeFrame();
    /// Runs frames until the gameplay scene takes input (at most 15 s); false when the window closed.
    bool WaitForGameplay();
    /// Runs frames until the world has been still for a while or the level ended; false when the
    /// window closed.
    bool RunToRest();
    /// Presses and releases the key of `move`; false when the window closed.
    bool PressMove(char move);
    /// Shows a broken level file's error over the level until the next good edit.
    void ShowLevelFileError(const std::string& error);
    /// Shows the solver's verdict on the level file in a corner of the window ("won in 14 at
    /// best", "this level cannot be won", ...), kept across reloads until the next verdict.
    void ShowVerdict(const game::LevelFile& level);
    /// A good edit of the level file: the verdict, then the level again with the moves played so
    /// far that still fit it.
    void ReloadEditedLevel();

    engine::Engine engine_;
    std::unique_ptr<engine::DesktopHost> host_;
    std::optional<game::LevelFileWatch> levelFileWatch_;  // with --level-file
    engine::Handle<engine::Text> levelFileError_;
    std::optional<std::filesystem::path> levelFile_;  // with --level-file
    engine::Handle<engine::Text> verdict_;
    int levelsEnded_ = 0;
    engine::ScopedConnection sceneLoaded_, won_, lost_;
};

}  // namespace app
