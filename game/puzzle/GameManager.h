#pragma once
// The coordinator of a level in play: holds the level's cell raster, ends the level with a win or
// a game over, and offers a gravity turn over registered GridGravity objects. One per gameplay
// scene; a fresh one comes with every load of the scene.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "game/common/KV_Singleton.h"

namespace engine {
class GridLayout;
}

namespace game {

class GridGravity;

/// The level a win ends, as the end-of-level signal carries it.
struct PlayedLevel {
    /// The level's number; 0 for a level file outside the numbered set.
    int number = 1;
    /// The level file played instead of a numbered level, or empty.
    std::string file;
    /// The campaign's own level: its win moved the stored progress on.
    bool campaign = true;
};

/// The rules stand free of the services: the manager asks for the popups, the clock and the
/// reload through its signals, and the flow layer answers them (GamePlayScene::ConnectRequests).
class GameManager : public KV_Singleton<GameManager> {
public:
    static constexpr const char* kClassName = "GameManager";

    /// Objects taking part in the gravity turn.
    std::vector<engine::Handle<GridGravity>> gravityObjects;
    /// The level's cell raster; looked up in the loaded scenes on creation when not set.
    engine::Handle<engine::GridLayout> grid;
    /// The level being played, which a win reports; set by the gameplay screen as it loads the
    /// level.
    int level = 1;
    /// The level file played instead of a numbered level, or empty.
    std::string levelFile;
    /// Whether a win moves the player's campaign on. Clear for a level played from a file or
    /// chosen outside the campaign order: those never touch the stored progress.
    bool campaignLevel = true;

private:
    engine::Signal<> gameOverSignal_, restartSignal_;
    engine::Signal<const PlayedLevel&> levelCompleteSignal_;
    engine::Signal<float> timeScaleSignal_;

public:
    /// Where the game-over popup is requested; the flow layer opens "Lose" from it.
    const engine::SignalSink<> gameOverRequested{gameOverSignal_};
    /// Where a win is reported with the level won; the flow layer sends the achieved-level event
    /// and opens "WinPopup" from it.
    const engine::SignalSink<const PlayedLevel&> levelCompleteRequested{levelCompleteSignal_};
    /// Where the gameplay scene reload is requested.
    const engine::SignalSink<> restartRequested{restartSignal_};
    /// Where the level asks for the game's time scale (1 as it starts, 0 once won); the flow layer
    /// passes it to the ads layer, which holds it while a full-screen ad shows. Unanswered (the
    /// rules alone), the engine's clock takes it at once.
    const engine::SignalSink<float> timeScaleRequested{timeScaleSignal_};

    /// The level in play, as a win reports it.
    PlayedLevel Played() const { return {level, levelFile, campaignLevel}; }

    /// Logs and asks for the game-over popup; the level keeps running underneath.
    void GameOver();
    /// Freezes the level (time scale 0), advances the saved level (a campaign level only) and
    /// reports the win.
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

private:
    void AskTimeScale(float scale);
};

}  // namespace game
