#pragma once
// A gameplay scene put together in code: a camera framing the level, the level template
// instantiated, the four pad buttons wired to the snake's direction actions, and the requests of
// the level's pieces (the snake's "no move left", restarts) answered.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

class ListenGamePad;

class GamePlayScene {
public:
    /// Pad buttons in the order up, down, left, right.
    enum Pad { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kPadCount = 4 };

    engine::Handle<engine::SceneObject> level;
    engine::Handle<engine::Camera> camera;
    engine::Handle<ListenGamePad> pads[kPadCount];

    /// Builds the scene into the active scene from the level template at `levelPath`. Without
    /// such a template the camera and the pad are still made and `level` is empty (the template
    /// loader has logged why).
    static GamePlayScene Build(const std::string& levelPath);

    /// Centre of a pad button in screen pixels (origin bottom left), for scripted presses.
    engine::Vec2 PadScreenPosition(Pad pad) const;

    /// Loads the level template at `levelPath` through LevelManager (a campaign path by its
    /// number), or nothing when there is none (the loader has logged why).
    static engine::Handle<engine::SceneObject> LoadLevel(const std::string& levelPath);
    /// The "Main Camera" framing `level` above the pad, with the sky behind it. `stripPixels` of
    /// the screen's bottom are kept free below the pad (a banner's strip).
    static engine::Camera& MakeCamera(const engine::SceneObject* level, float stripPixels = 0);
    /// Answers the requests of the level's pieces: the snake's "no move left" pulses the gameplay
    /// controller's buttons, a restart reloads the gameplay scene, a win sends the achieved-level
    /// event and opens "WinPopup", a loss opens "Lose", the clock goes through the ads layer.
    static void ConnectRequests(const engine::SceneObject* level);
    /// Starts recording the moves made on `scene` (for undo).
    static void RecordMoves(const GamePlayScene& scene);
};

}  // namespace game
