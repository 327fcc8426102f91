#pragma once
// The coordinator of a level in play: holds the level's cell raster, ends the level with a win or
// a game over, and offers a gravity turn over registered GridGravity objects. One per gameplay
// scene; a fresh one comes with every load of the scene.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"

namespace engine {
class GridLayout;
}

namespace game {

class GridGravity;

class GameManager : public KV_Singleton<GameManager> {
public:
    static constexpr const char* kClassName = "GameManager";

    /// Objects taking part in the gravity turn.
    std::vector<engine::Handle<GridGravity>> gravityObjects;
    /// The level's cell raster; looked up in the loaded scenes on creation when not set.
    engine::Handle<engine::GridLayout> grid;
    /// The level being played, which the achieved-level event reports when it is won; set by the
    /// gameplay screen as it loads the level.
    int level = 1;
    /// Whether a win moves the player's campaign on. Clear for a level played from a file or
    /// chosen by number on the command line: those never touch the stored progress.
    bool winAdvancesProgress = true;

private:
    engine::Signal<> gameOverSignal_, levelCompleteSignal_, restartSignal_;

public:
    /// Where the game-over popup is requested; the screen side opens "Lose" from it.
    const engine::SignalSink<> gameOverRequested{gameOverSignal_};
    /// Where the win popup is requested; the screen side opens "WinPopup" from it.
    const engine::SignalSink<> levelCompleteRequested{levelCompleteSignal_};
    /// Where the gameplay scene reload is requested.
    const engine::SignalSink<> restartRequested{restartSignal_};

    /// Logs and asks for the game-over popup; the level keeps running underneath.
    void GameOver();
    /// Freezes the level (time scale 0), advances the saved level (when `winAdvancesProgress`) and
    /// asks for the win popup.
    void LevelComplete();
    /// Asks for a reload of the gameplay scene.
    void RestartLevel();

    /// Adds the object unless it is registered already.
    void RegisterGravityObject(GridGravity* obj);
    /// One fall check on every registered object that still exists and is active; drops the rest.
    void TriggerPhysicsTurn();
    /// Drops registered objects that no longer exist.
    void ResetTriggerPhysic();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
