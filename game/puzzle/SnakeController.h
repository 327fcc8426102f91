#pragma once
// The snake: the component on the head, with the fields its template fills and the operations the
// game and the pad call. It hands each concern to a plain class of its own (SnakeBody, SnakeMovement,
// SnakeLookAhead, SnakeGrowth, SnakeFalls, SnakeDeaths, SnakeExitRun, SnakeLooks, SnakeExpression,
// SnakeGhosts, SnakePadInput) and wires them: the look-ahead's branches (HandleMovement) and the
// follow-up checks after a step, a growth and a fall step, in their fixed order.
//
// Collider geometry the rules rely on (cell size 1, cell anchor = cell corner + (1/3, 2/3)):
// every object sits at its cell anchor and its box is centred there (offset 0), so the boxes form
// the cell raster shifted by (-1/6, 1/6). The snake turns its head and tail by rotating their
// transforms about the anchor, which a centred box survives. A box stays inside its cell's square
// of that lattice, so neighbours never overlap, a ray of length 1 from an anchor enters the next
// cell's box, the support circle one cell below an anchor lies inside that cell's box, and a trap
// senses only what stands in its own cell.
// - Snake: box 0.9 x 0.9 and a kinematic Rigidbody2D on every segment (trap triggers see them);
//   the head is tagged "Player", body segments "Wall"; all on the layer "SnakeBody".
// - Ground blocks: tag "Wall", layer "Ground", box about 0.98.
// - Apples: tag "Apple", layer "Ground" (they hold up the snake and stones and block a push).
// - Spikes "Kill": layer "Ground" (they hold up stones; the snake's support test skips "Kill").
//   Saws "Saw" are seen by the look-ahead like "Kill".
// - Stones: tag "Stone", layer "Stone", dynamic Rigidbody2D with rotation frozen, box 0.8 x 0.9.
//   The stone's ground probe starts from its position less half its box size (it ignores the
//   offset), which is why the box must be centred; resting on a floor a stone sits a little below
//   its anchor, still inside its cell.
// - The exit entrance: tag "Mask", with a PlayerMaskTrigger; the goal flag: tag "Goal".
// - Traps: trigger boxes smaller than a cell on the layer "Ignore Raycast" (left out of the
//   look-ahead).
// The snake's `groundLayer` is "Ground" | "Stone".
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/puzzle/SnakeBody.h"
#include "game/puzzle/SnakeDeaths.h"
#include "game/puzzle/SnakeExitRun.h"
#include "game/puzzle/SnakeExpression.h"
#include "game/puzzle/SnakeFalls.h"
#include "game/puzzle/SnakeGhosts.h"
#include "game/puzzle/SnakeGrowth.h"
#include "game/puzzle/SnakeLookAhead.h"
#include "game/puzzle/SnakeLooks.h"
#include "game/puzzle/SnakeMovement.h"
#include "game/puzzle/SnakePadInput.h"
#include "game/puzzle/SnakeSpriteSet.h"
#include "game/world/BodyPartInfo.h"
#include "game/world/MoveDirection.h"

namespace engine {
class SpriteRenderer;
class GridLayout;
class Collider;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

/// The head's expression.
enum class HEAD_STATUS : int32_t {
    EATING = 0,
    STUCK = 1,
    MOUTH_OPEN = 2,
    DIE = 3,
    IDLE1 = 4,
    LOOK = 5,
};

/// What the head's look-ahead meets first, by the tag of the collider's object.
enum class AheadKind {
    Nothing,  ///< no collider within one cell
    Apple,    ///< "Apple": eaten
    Stone,    ///< "Stone": pushed when it can move
    Wall,     ///< "Wall": ground or the snake's own body
    Goal,     ///< "Goal": walked into
    Mask,     ///< "Mask": the exit entrance, starts the automatic run
    Hazard,   ///< "Kill" or "Saw": walked into, then the game is over
    Other,    ///< any other tag: blocks
};

/// What the last move command did, as reports of play name it.
enum class CommandResult : std::uint8_t {
    None,
    IgnoredReverse,
    RefusedClimb,
    Moved,
    Ate,
    Pushed,
    PushedTwo,
    BlockedByGround,
    BlockedByBody,
    BlockedByStone,
    EnteredExit,
    Died,
};

/// What killed the snake: spikes or a saw, a trap, or a fall too long; none while it lives.
enum class DeathKind : std::uint8_t { None, Hazard, Trap, Fall };

/// How the snake died, kept for reports: what killed it and the cell it happened in.
struct DeathRecord {
    DeathKind cause = DeathKind::None;
    engine::CellPos cell{};
};

struct Ahead {
    AheadKind kind = AheadKind::Nothing;
    engine::Collider* collider = nullptr;  ///< what was met; none for Nothing
};

class SnakeController : public engine::Component {
public:
    // ---- Fields (template values take precedence over these defaults) ----

    /// The initial layout hangs segments straight down where there is no ground.
    bool isFallWhenCreate = true;
    /// Seconds a pushed stone takes to slide; not the snake's own tween time.
    float moveDuration = 0.1f;
    /// World units of one step and of the look-ahead ray; scale of new segments.
    float gridSize = 1.f;
    std::shared_ptr<const engine::ObjectTemplate> bodyTemplate1;
    std::shared_ptr<const engine::ObjectTemplate> bodyTemplate2;
    SnakeSpriteSet spriteSet1_Normal;
    SnakeSpriteSet spriteSet2_Normal;
    engine::Handle<engine::SpriteRenderer> headSpriteRenderer;
    SpriteRef head_idle;
    SpriteRef head_idle2;
    SpriteRef head_idle4;
    SpriteRef head_die;
    SpriteList eatingImgs;
    SpriteList eyeBlinkImgs;
    SpriteList idleToEatImgs;
    SpriteList openToIdleImgs;
    SpriteList stuckToIdleImgs;
    SpriteList idleToStuckImgs;
    /// Layers that hold the snake up.
    engine::LayerMask groundLayer = 0;
    /// Seconds of one cell of falling.
    float fallDuration = 0.3f;
    /// Index 0 is the head (this object), the last entry the tail; at least 2 once laid out.
    std::vector<engine::Handle<engine::SceneObject>> bodyParts;
    /// Direction of the move being attempted or made.
    engine::Vec2 direction{1, 0};
    /// Direction of the last move that actually started; commands the opposite way are dropped.
    engine::Vec2 lastInputDirection{1, 0};
    /// The move lock: while set, move commands are dropped.
    bool isMoving = false;
    /// The current step eats an apple; cleared when the next command reaches HandleMovement.
    bool isEatingApple = false;
    /// Steps made by the automatic run.
    float countBodyPart = 0;
    /// The automatic run is active.
    bool autoMoving = false;
    /// The snake is dead; never cleared.
    bool IsDeath = false;
    /// What the last move command did.
    CommandResult lastCommand = CommandResult::None;
    /// Set once, when the snake dies.
    DeathRecord death;
    bool isOpenMouth = false;
    engine::RoutineHandle autoMoveRoutine;
    /// The snake has entered a mask: the look-ahead, fall and body-status checks stand still.
    bool autoMove = false;
    engine::RoutineHandle fallTimeoutRoutine;
    /// The next new segment uses look 1 (bodyTemplate1).
    bool useColor1Next = false;
    HEAD_STATUS currentHeadStatus = HEAD_STATUS::EATING;
    engine::Handle<engine::SceneObject> ghosTail;
    std::shared_ptr<const engine::ObjectTemplate> ghostTemplate;
    std::shared_ptr<const engine::ObjectTemplate> ghostTailTemplate;
    int initialPoolSize = 20;
    std::deque<engine::Handle<engine::SceneObject>> ghostPool;
    /// The level's cell raster, taken from GameManager on activation.
    engine::Handle<engine::GridLayout> grid;
    /// Seconds since the last eye blink.
    float countTimeEyBlink = 0;
    float headMoveDuration = 0.04f;
    float bodyMoveDuration = 0.04f;
    float tailMoveDuration = 0.04f;
    /// The pending release of the move lock.
    engine::RoutineHandle delaySetMove;
    /// Radius in which the head looks for apples to turn its eyes to.
    float appleDetectionRadius = 1.5f;

private:
    engine::Signal<> moveStartedSignal_;
    engine::Signal<> noMoveLeftSignal_;

public:
    /// A command started a step, a growth (pushes step too) or the exit run; the automatic
    /// steps of the run do not count again. For reports and statistics; the rules do not use it.
    const engine::SignalSink<> moveStarted{moveStartedSignal_};
    /// No direction is open any more (CheckCanMove); the gameplay screen pulses its buttons.
    const engine::SignalSink<> noMoveLeft{noMoveLeftSignal_};

    // ---- Body and move step ----

    /// Lays the snake out anew: head at the start cell, body running back from it and hanging
    /// down from the first segment without ground below (when isFallWhenCreate).
    void Initialize(engine::Vec3 startPosition, engine::Vec2 initialDirection, int initialLength);
    /// The cell anchor of the cell containing the point: corner + (w / 3, h / 1.5), depth 0.
    engine::Vec3 SnapToGrid(engine::Vec3 position) const;
    /// Where the head of a snake falling too far ends: the cell it lands in, or the grid's bottom
    /// row where it falls out.
    engine::CellPos FallLandingCell() const;
    /// Entry of one move command; dropped while locked, after death, or straight back.
    void TryMove(engine::Vec2 newDirection);
    /// Looks one cell ahead and branches on the tag of what is there.
    void HandleMovement();
    /// Moves every segment one place along the body; `isFinish` marks automatic-run steps.
    void Move(engine::Vec3 newHeadPosition, bool isFinish);
    /// Releases the move lock 0.1 s later (a frame later when `isFinish`), replacing a pending one.
    void OnSetMove(bool isFinish);
    /// Cancels a pending lock release and takes the lock.
    void OnMoving();
    /// Right for (1, 0) and for anything that is not a unit grid direction.
    static MoveDirection ConvertVectorToDirection(engine::Vec2 dir);
    /// End-of-step bookkeeping: positions back on the anchors, body directions rolled over.
    void UpdateBodyMoveDirect();
    /// The one look-ahead, asked by the move step and by CanMove: the first collider along `dir`
    /// from the head, within gridSize, that is not the head's own (triggers count; the layer
    /// "Ignore Raycast" is not seen).
    Ahead LookAhead(engine::Vec2 dir) const;
    /// Whether any direction is open for a next move.
    bool CanMove();
    /// When no direction is open, emits noMoveLeft.
    void CheckCanMove();
    /// Game over at once when a segment carries a trap mark.
    void OnCheckBodyStatus();

    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();

    // ---- Growth ----

    /// The growth step after eating: the body advances and a new tail appears where the old one was.
    void Grow();
    /// The template of the next new segment; flips useColor1Next.
    std::shared_ptr<const engine::ObjectTemplate> GetNextBodyTemplate();

    // ---- Falling ----

    /// Support test; starts one fall step (one cell down over fallDuration) without support.
    void CheckForSnakeFall();
    /// Plays "drop", and ends the game 1.25 s into a fall that has not landed.
    engine::Routine FallTimeoutRoutine();
    /// The second fall check, 0.15 s after a plain step.
    engine::Routine ReCheckFall();

    // ---- Automatic run through an exit passage ----

    /// Starts the automatic run once.
    void StartAutoMove();
    /// The automatic run: one step straight on whenever the lock is clear.
    engine::Routine AutoMove();
    /// Ends the run and completes the level.
    void StopAutoMove();

    // ---- Presentation ----

    /// Chooses every segment's picture, flips and rotation from the segment positions.
    void UpdateVisuals();
    /// Draws every middle segment straight during a step; leaves the tail alone when asked.
    void GoStraight(bool exceptionTail);
    /// Re-evaluates the head's expression.
    void OnChangeEmoji();
    /// Back to the idle expression.
    void ChangeAnimHead();
    /// Waits 0.1 s, then OnChangeEmoji.
    engine::Routine DelayCheckEmoji();
    /// A corner ghost where segment i turns in this step, at its start position.
    void CreateGhost(int i, engine::Vec3 position);
    engine::SceneObject* CreateGhostTrail(engine::Vec3 position, const SpriteList& spriteList, float rotationZ);
    engine::Routine DisableGhostAfterTime(engine::Handle<engine::SceneObject> ghost, float delay, bool backPool);
    void InitializeGhostPool();
    void CreateGhostTail(engine::Transform& tail, bool flipX);

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    /// The eye blink.
    void Update() override;
    void OnDestroy() override;

private:
    // The parts work on the fields above and reach one another through the operations of this
    // class; the follow-ups below are theirs to call when their tweens end.
    friend class SnakeBody;
    friend class SnakeMovement;
    friend class SnakeLookAhead;
    friend class SnakeGrowth;
    friend class SnakeFalls;
    friend class SnakeDeaths;
    friend class SnakeExitRun;
    friend class SnakeLooks;
    friend class SnakeExpression;
    friend class SnakeGhosts;

    /// Radius of the support probe one cell below a segment, times gridSize.
    static constexpr float kSupportRadius = 0.1f;

    /// Follow-up checks of a plain step, a growth and a fall step, each in its fixed order.
    void OnMoveComplete(bool isFinish);
    void OnGrowComplete();
    void OnFallComplete();
    /// Calls `callback` after `seconds` of scaled time.
    engine::Routine DelayCallBackByTime(std::function<void()> callback, double seconds);

    SnakeBody body_{*this};
    SnakeMovement movement_{*this, body_};
    SnakeLookAhead lookAhead_{*this, body_};
    SnakeGrowth growth_{*this, body_};
    SnakeFalls falls_{*this, body_};
    SnakeDeaths deaths_{*this};
    SnakeExitRun exitRun_{*this};
    SnakeLooks looks_{*this, body_};
    SnakeExpression expression_{*this};
    SnakeGhosts ghosts_{*this, body_};
    SnakePadInput padInput_{*this};
};

}  // namespace game
