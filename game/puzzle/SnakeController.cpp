/*
 * Turns engine callbacks and move commands into calls on the snake's parts, and fixes the order in
 * which results are followed up. HandleMovement looks one cell ahead and picks the branch that
 * carries the command out. When a step, a growth or a fall step ends, its completion method
 * schedules the lock release and runs the fall, trap and open-move checks. The parts work on this
 * object's fields, so the order of these calls matters.
 */
#include "game/puzzle/SnakeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/GridLayout.h"
#include "engine/render/SpriteRenderer.h"
#include "game/puzzle/GameManager.h"
#include "game/world/CellAnchor.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

// ---- Lifecycle ----

void SnakeController::Awake() {
    if (!GetComponent<engine::AudioSource>()) Object().AddComponent<engine::AudioSource>();
    // The head is segment 0, and the body check wants a record on every segment, so a head without
    // one would fail it.
    if (!GetComponent<BodyPartInfo>()) Object().AddComponent<BodyPartInfo>();
    headSpriteRenderer = GetComponent<engine::SpriteRenderer>();
    InitializeGhostPool();
}

void SnakeController::OnEnable() {
    // The grid has to be known before Initialize, which snaps positions to it. The pad is
    // connected last, when there is a body to move. Each activation lays out a new body of three
    // segments at the head's current position.
    grid = GameManager::Instance().grid;
    Initialize(GetTransform().Position(), Vec2::Right(), 3);
    padInput_.Connect();
}

void SnakeController::FixedUpdate() {
    if (IsPendingDestroy() || Object().IsPendingDestroy()) return;
    // The flag stays set after the growth ends, until the next command clears it in
    // HandleMovement. OnGrowComplete makes the check directly, so the new body is still tested
    // once.
    if (!isEatingApple) OnCheckBodyStatus();
    falls_.OnPhysicsStep();
}

void SnakeController::Update() { expression_.Blink(); }

void SnakeController::OnDestroy() {
    // Input goes first, so no pad command can reach a snake whose segments are being destroyed.
    padInput_.Disconnect();
    body_.Destroy();
}

// ---- Layout ----

Vec3 SnakeController::SnapToGrid(Vec3 position) const {
    const engine::GridLayout* layout = grid.Get();
    // Without a grid the point keeps its x and y and only its depth is set to 0.
    if (!layout) return {position.x, position.y, 0};
    return CellAnchor(*layout, position);
}

MoveDirection SnakeController::ConvertVectorToDirection(Vec2 dir) {
    // A vector such as (0, 2) matches none of the four and yields Right, so callers have to pass
    // unit directions.
    if (dir == Vec2::Right()) return MoveDirection::Right;
    if (dir == Vec2::Left()) return MoveDirection::Left;
    if (dir == Vec2::Up()) return MoveDirection::Up;
    if (dir == Vec2::Down()) return MoveDirection::Down;
    return MoveDirection::Right;
}

void SnakeController::Initialize(Vec3 startPosition, Vec2 initialDirection, int initialLength) {
    // The segments must stand in place first, because their pictures are chosen from their
    // positions.
    body_.LayOut(startPosition, initialDirection, initialLength);
    UpdateVisuals();
    StartRoutine(DelayCheckEmoji());
}

// ---- Commands and the look-ahead's branches ----

void SnakeController::MoveUp() { TryMove(Vec2::Up()); }
void SnakeController::MoveDown() { TryMove(Vec2::Down()); }
void SnakeController::MoveLeft() { TryMove(Vec2::Left()); }
void SnakeController::MoveRight() { TryMove(Vec2::Right()); }

void SnakeController::TryMove(Vec2 newDirection) { movement_.TryMove(newDirection); }

void SnakeController::HandleMovement() {
    // After the exit is entered a command ends here, and lastCommand keeps its earlier value.
    if (autoMove) return;
    isEatingApple = false;

    // From a head at (4, 2) facing left with gridSize 1, the target is (3, 2).
    const Vec3 next = GetTransform().Position() + Vec3(direction * gridSize);
    const Ahead ahead = LookAhead(direction);
    switch (ahead.kind) {
        case AheadKind::Nothing:
            // The result is stored before the step starts, so whatever the step triggers already
            // reads this command's outcome.
            lastCommand = CommandResult::Moved;
            Move(next, false);
            break;
        case AheadKind::Apple:
            lastCommand = CommandResult::Ate;
            growth_.EatApple(ahead.collider->Object());
            break;
        case AheadKind::Stone:
            // No result is set here, because whether the stone gives way is known only once the
            // push is tried.
            movement_.PushStone(*ahead.collider, next);
            break;
        case AheadKind::Wall:
            movement_.BumpWall(*ahead.collider);
            break;
        case AheadKind::Goal:
            engine::Log::Info("Hit Goal");
            lastCommand = CommandResult::Moved;
            Move(next, false);
            break;
        case AheadKind::Mask:
            lastCommand = CommandResult::EnteredExit;
            exitRun_.Enter(ahead.collider->Object());
            break;
        case AheadKind::Hazard:
            lastCommand = CommandResult::Died;
            deaths_.WalkIntoHazard(next);
            break;
        case AheadKind::Other:
            movement_.BumpOther();
            break;
    }
}

Ahead SnakeController::LookAhead(Vec2 dir) const { return lookAhead_.Look(dir); }
bool SnakeController::CanMove() { return lookAhead_.AnyMoveOpen(); }

void SnakeController::CheckCanMove() {
    if (!CanMove()) noMoveLeftSignal_.Emit();
}

// ---- The step and its follow-ups ----

void SnakeController::Move(Vec3 newHeadPosition, bool isFinish) { movement_.Move(newHeadPosition, isFinish); }

void SnakeController::OnMoveComplete(bool isFinish) {
    OnChangeEmoji();
    // The lock release is scheduled before the fall check, so a fall that takes the lock through
    // OnMoving cancels it. In the opposite order the release would come later and free the lock
    // during the fall.
    OnSetMove(isFinish);
    CheckForSnakeFall();
    StartRoutine(ReCheckFall());
    if (isFinish) exitRun_.CountStep();
    // Positions return to their anchors before UpdateVisuals reads them to choose pictures and
    // rotations.
    UpdateBodyMoveDirect();
    UpdateVisuals();
    OnCheckBodyStatus();
    CheckCanMove();
}

void SnakeController::OnSetMove(bool isFinish) { movement_.ReleaseLockLater(isFinish); }
void SnakeController::OnMoving() { movement_.TakeLock(); }
void SnakeController::UpdateBodyMoveDirect() { movement_.UpdateBodyMoveDirect(); }
void SnakeController::OnCheckBodyStatus() { deaths_.CheckBodyStatus(); }

// Both parameters are taken by value, so they live in the coroutine's frame and are still valid
// after the wait. An empty callback makes this a plain wait.
engine::Routine SnakeController::DelayCallBackByTime(std::function<void()> callback, double seconds) {
    co_await engine::WaitSeconds{seconds};
    if (callback) callback();
}

// ---- Growth ----

void SnakeController::Grow() { growth_.Grow(); }

std::shared_ptr<const engine::ObjectTemplate> SnakeController::GetNextBodyTemplate() {
    return growth_.NextBodyTemplate();
}

// Unlike a plain step, a growth starts no delayed second fall check and counts no step of the
// automatic run.
void SnakeController::OnGrowComplete() {
    OnSetMove(false);
    OnChangeEmoji();
    CheckForSnakeFall();
    UpdateBodyMoveDirect();
    UpdateVisuals();
    OnCheckBodyStatus();
    CheckCanMove();
}

// ---- Falling ----

void SnakeController::CheckForSnakeFall() { falls_.CheckForSnakeFall(); }

// A long drop is a chain of one-cell steps: each landing comes through here, and CheckForSnakeFall
// starts the next one while support is missing. The finished step is closed first, so that the new
// check does not meet it as still running.
void SnakeController::OnFallComplete() {
    falls_.StepLanded();
    OnSetMove(false);
    CheckForSnakeFall();
    OnChangeEmoji();
    OnCheckBodyStatus();
    CheckCanMove();
}

engine::CellPos SnakeController::FallLandingCell() const { return falls_.LandingCell(); }
// The routine forwarders are not coroutines themselves: they hand back the part's routine, and the
// caller has to start or await it.
engine::Routine SnakeController::FallTimeoutRoutine() { return falls_.TimeoutRoutine(); }
engine::Routine SnakeController::ReCheckFall() { return falls_.ReCheck(); }

// ---- Automatic run ----

void SnakeController::StartAutoMove() { exitRun_.Start(); }
engine::Routine SnakeController::AutoMove() { return exitRun_.Run(); }
void SnakeController::StopAutoMove() { exitRun_.Stop(); }

// ---- Presentation ----

void SnakeController::UpdateVisuals() { looks_.UpdateVisuals(); }
void SnakeController::GoStraight(bool exceptionTail) { looks_.GoStraight(exceptionTail); }
void SnakeController::OnChangeEmoji() { expression_.OnChangeEmoji(); }
void SnakeController::ChangeAnimHead() { expression_.ChangeAnimHead(); }
engine::Routine SnakeController::DelayCheckEmoji() { return expression_.DelayCheckEmoji(); }
void SnakeController::CreateGhost(int i, Vec3 position) { ghosts_.CreateGhost(i, position); }

engine::SceneObject* SnakeController::CreateGhostTrail(Vec3 position, const SpriteList& spriteList, float rotationZ) {
    return ghosts_.CreateGhostTrail(position, spriteList, rotationZ);
}

// The ghost comes as a handle because it may be destroyed while the delay runs.
engine::Routine SnakeController::DisableGhostAfterTime(engine::Handle<engine::SceneObject> ghost, float delay,
                                                       bool backPool) {
    return ghosts_.DisableGhostAfterTime(ghost, delay, backPool);
}

void SnakeController::InitializeGhostPool() { ghosts_.InitializeGhostPool(); }
void SnakeController::CreateGhostTail(engine::Transform& tail, bool flipX) { ghosts_.CreateGhostTail(tail, flipX); }

}  // namespace game
