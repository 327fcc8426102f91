#pragma once
// The run through the exit passage: entering its mask, the automatic steps straight on (a little
// faster, without looking ahead) until the whole body and two cells more have gone in, and the
// level's completion.
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

class SnakeController;

class SnakeExitRun {
public:
    explicit SnakeExitRun(SnakeController& snake) : snake_(snake) {}

    /// The mask branch of the look-ahead: the passage's mask shows and the run starts.
    void Enter(engine::SceneObject& entrance);
    /// SnakeController::StartAutoMove.
    void Start();
    /// SnakeController::AutoMove.
    engine::Routine Run();
    /// SnakeController::StopAutoMove.
    void Stop();
    /// An automatic step has ended; the last one ends the run.
    void CountStep();

private:
    SnakeController& snake_;
};

}  // namespace game
