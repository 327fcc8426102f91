#include "game/puzzle/SnakeController.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics2D.h"
#include <cmath>
#include "engine/render/GridLayout.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AndroidHaptic.h"
#include "game/audio/SoundManager.h"
#include "game/puzzle/AnimSprite.h"
#include "game/puzzle/DirectionActions.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/PlayerMaskTrigger.h"
#include "game/puzzle/Stone.h"
#include "game/world/CellAnchor.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kVibrateMs = 30;
constexpr float kLockRelease = 0.1f;       // seconds from a step's end to the lock's release
// Height of the refused-climb bob: under the 0.15 gap between a segment's box and the trigger of a
// trap, spikes or saw in the cell above, so that the bob never touches a hazard it does not enter.
constexpr float kClimbBob = 0.12f;
constexpr float kClimbBobHalf = 0.1f;      // seconds up, and again down
constexpr float kTailPullBack = 0.15f;     // the tail stops this short of a corner cell
constexpr double kGameOverDelay = 0.5;     // after moving onto a hazard
constexpr double kReCheckFallDelay = 0.15;
constexpr double kFallTimeoutFirst = 0.5;
constexpr double kFallTimeoutSecond = 0.75;
constexpr double kEatingTime = 0.5;
constexpr float kAutoMoveSpeedUp = 1.2f;
constexpr float kSupportRadius = 0.1f;     // times gridSize

void Vibrate() { AndroidHaptic::Vibrate(kVibrateMs); }
void PlaySound(const std::string& name) { SoundManager::Instance().PlaySound(name); }
void PlaySound(const std::string& name, float volume) { SoundManager::Instance().PlaySound(name, false, volume, 0); }
}  // namespace

// ---- Lifecycle ----

void SnakeController::Awake() {
    if (!GetComponent<engine::AudioSource>()) Object().AddComponent<engine::AudioSource>();
    if (!GetComponent<BodyPartInfo>()) Object().AddComponent<BodyPartInfo>();
    headSpriteRenderer = GetComponent<engine::SpriteRenderer>();
    InitializeGhostPool();
}

void SnakeController::OnEnable() {
    grid = GameManager::Instance().grid;
    Initialize(GetTransform().Position(), Vec2::Right(), 3);

    upConnection_.Disconnect();
    downConnection_.Disconnect();
    leftConnection_.Disconnect();
    rightConnection_.Disconnect();
    const engine::Handle<SnakeController> self(this);
    downConnection_ = DirectionActions::Of(MoveDirection::Down).Connect([self] {
        if (SnakeController* s = self.Get()) s->MoveDown();
    });
    upConnection_ = DirectionActions::Of(MoveDirection::Up).Connect([self] {
        if (SnakeController* s = self.Get()) s->MoveUp();
    });
    rightConnection_ = DirectionActions::Of(MoveDirection::Right).Connect([self] {
        if (SnakeController* s = self.Get()) s->MoveRight();
    });
    leftConnection_ = DirectionActions::Of(MoveDirection::Left).Connect([self] {
        if (SnakeController* s = self.Get()) s->MoveLeft();
    });
}

void SnakeController::FixedUpdate() {
    if (IsPendingDestroy() || Object().IsPendingDestroy()) return;
    if (!isEatingApple) OnCheckBodyStatus();
    if (supportTested && !isMoving && !IsDeath) CheckForSnakeFall();
}

void SnakeController::OnDestroy() {
    upConnection_.Disconnect();
    downConnection_.Disconnect();
    leftConnection_.Disconnect();
    rightConnection_.Disconnect();
    DestroyBody();
}

// ---- Helpers ----

bool SnakeController::BodyIntact() const {
    if (checkedParts_.size() >= 2 && checkedParts_ == bodyParts) {
        bool whole = true;
        for (size_t i = 0; whole && i < bodyParts.size(); ++i) whole = bodyParts[i] && records_[i];
        if (whole) return true;
    }
    checkedParts_.clear();
    records_.clear();
    const char* fault = nullptr;
    size_t at = 0;
    if (bodyParts.size() < 2) fault = "has fewer than two segments";
    for (size_t i = 0; !fault && i < bodyParts.size(); ++i) {
        at = i;
        const engine::SceneObject* part = bodyParts[i].Get();
        if (!part)
            fault = "lost a segment";
        else if (BodyPartInfo* record = FindRecord(*part))
            records_.emplace_back(record);
        else
            fault = "has a segment without its BodyPartInfo";
    }
    if (!fault) {
        checkedParts_ = bodyParts;
        return true;
    }
    records_.clear();
    if (!reportedBrokenBody_) {
        reportedBrokenBody_ = true;
        engine::Log::Error(std::string("SnakeController: the body ") + fault + " (segment " + std::to_string(at) +
                           " of " + std::to_string(bodyParts.size()) + "); the snake does nothing more");
    }
    return false;
}

BodyPartInfo* SnakeController::FindRecord(const engine::SceneObject& part) {
    if (BodyPartInfo* record = part.GetComponent<BodyPartInfo>()) return record;
    // An object marked for destruction hides its components from GetComponent until the sweep.
    for (size_t k = 0; k < part.ComponentCount(); ++k)
        if (auto* record = dynamic_cast<BodyPartInfo*>(&part.ComponentAt(k))) return record;
    return nullptr;
}

engine::Transform* SnakeController::Segment(size_t i) const {
    assert(i < bodyParts.size() && bodyParts[i] && "callers check BodyIntact first");
    return &bodyParts[i]->GetTransform();
}

BodyPartInfo* SnakeController::Record(size_t i) const {
    // Growth appends a segment in the middle of an operation; the check then takes it in.
    if (i >= records_.size() || checkedParts_[i] != bodyParts[i]) BodyIntact();
    assert(i < records_.size() && records_[i] && "callers check BodyIntact first");
    return records_[i].Get();
}

void SnakeController::DestroyBody() {
    for (size_t i = bodyParts.size(); i-- > 1;)
        if (engine::SceneObject* part = bodyParts[i].Get()) engine::SceneObject::Destroy(part);
    bodyParts.clear();
}

bool SnakeController::StandsUpright() const {
    if (bodyParts.size() < 2) return false;
    for (size_t i = 0; i + 1 < bodyParts.size(); ++i)
        if (Record(i)->currentDirection != MoveDirection::Up) return false;
    return true;
}

Ahead SnakeController::LookAhead(Vec2 dir) const {
    const Vec3 head = GetTransform().Position();
    for (const auto& hit : engine::Physics2D::RaycastAll(head.XY(), dir, gridSize)) {
        if (!hit.collider || &hit.collider->Object() == &Object()) continue;
        const engine::SceneObject& other = hit.collider->Object();
        AheadKind kind = AheadKind::Other;
        if (other.CompareTag("Apple"))
            kind = AheadKind::Apple;
        else if (other.CompareTag("Stone"))
            kind = AheadKind::Stone;
        else if (other.CompareTag("Wall"))
            kind = AheadKind::Wall;
        else if (other.CompareTag("Goal"))
            kind = AheadKind::Goal;
        else if (other.CompareTag("Mask"))
            kind = AheadKind::Mask;
        else if (other.CompareTag("Kill") || other.CompareTag("Saw"))
            kind = AheadKind::Hazard;
        return {kind, hit.collider};
    }
    return {};
}

BodyPartInfo& SnakeController::MakeSegment(const std::shared_ptr<const engine::ObjectTemplate>& bodyTemplate,
                                           Vec3 position, bool freshRecord) {
    engine::SceneObject* part = bodyTemplate ? engine::Resources::Instantiate(*bodyTemplate) : nullptr;
    if (!part) {
        engine::Log::Error(std::string("SnakeController: body template ") + (bodyTemplate == bodyTemplate1 ? "1" : "2") +
                           " is missing; the segment has no looks or collider");
        part = &engine::SceneObject::Create("body");
    }
    part->GetTransform().SetLocalScale({gridSize, gridSize, gridSize});
    part->GetTransform().SetPosition(SnapToGrid(position));
    BodyPartInfo* record = part->GetComponent<BodyPartInfo>();
    if (record && freshRecord) {
        engine::SceneObject::Destroy(record);
        record = nullptr;
    }
    if (!record) record = &part->AddComponent<BodyPartInfo>();
    record->colorSetIndex = bodyTemplate == bodyTemplate1 ? 1 : 2;
    return *record;
}

engine::Routine SnakeController::DelayCallBackByTime(std::function<void()> callback, double seconds) {
    co_await engine::WaitSeconds{seconds};
    if (callback) callback();
}

// ---- Layout ----

Vec3 SnakeController::SnapToGrid(Vec3 position) const {
    const engine::GridLayout* layout = grid.Get();
    if (!layout) return {position.x, position.y, 0};
    return CellAnchor(*layout, position);
}

MoveDirection SnakeController::ConvertVectorToDirection(Vec2 dir) {
    if (dir == Vec2::Right()) return MoveDirection::Right;
    if (dir == Vec2::Left()) return MoveDirection::Left;
    if (dir == Vec2::Up()) return MoveDirection::Up;
    if (dir == Vec2::Down()) return MoveDirection::Down;
    return MoveDirection::Right;
}

void SnakeController::Initialize(Vec3 startPosition, Vec2 initialDirection, int initialLength) {
    DestroyBody();

    GetTransform().SetPosition(SnapToGrid(startPosition));
    direction = initialDirection;
    lastInputDirection = initialDirection;
    bodyParts.emplace_back(&Object());

    Vec3 p = startPosition;
    int k = 1;
    bool hanging = false;
    bool lookOne = true;
    const int length = std::max(initialLength, 2);
    for (;;) {
        const auto& bodyTemplate = lookOne ? bodyTemplate1 : bodyTemplate2;
        useColor1Next = !lookOne;

        p = hanging ? p + Vec3(0, -gridSize, 0) : p - Vec3(initialDirection * gridSize);
        const Vec2 below = p.XY() + Vec2(0, -gridSize);
        if (!engine::Physics2D::OverlapCircle(below, gridSize * kSupportRadius, groundLayer) && isFallWhenCreate)
            hanging = true;

        BodyPartInfo& record = MakeSegment(bodyTemplate, p, false);
        record.Object().SetName("body_" + std::to_string(k));
        if (hanging) record.currentDirection = MoveDirection::Up;

        bodyParts.emplace_back(&record.Object());
        ++k;
        if (k >= length) break;
        lookOne = useColor1Next;
    }

    UpdateVisuals();
    StartRoutine(DelayCheckEmoji());
}

// ---- Commands ----

void SnakeController::MoveUp() { TryMove(Vec2::Up()); }
void SnakeController::MoveDown() { TryMove(Vec2::Down()); }
void SnakeController::MoveLeft() { TryMove(Vec2::Left()); }
void SnakeController::MoveRight() { TryMove(Vec2::Right()); }

void SnakeController::TryMove(Vec2 newDirection) {
    if (isMoving || IsDeath || !BodyIntact()) return;
    if (newDirection == -lastInputDirection) {
        lastCommand = CommandResult::IgnoredReverse;
        return;
    }
    direction = newDirection;
    if (newDirection == Vec2::Up() && StandsUpright()) {
        lastCommand = CommandResult::RefusedClimb;
        RefuseClimb();
        return;
    }
    HandleMovement();
}

void SnakeController::RefuseClimb() {
    auto recorded = std::make_shared<std::vector<std::pair<engine::Handle<engine::SceneObject>, Vec3>>>();
    for (const auto& part : bodyParts)
        if (engine::SceneObject* o = part.Get()) recorded->emplace_back(part, o->GetTransform().Position());

    StopRoutine(delaySetMove);
    isMoving = true;

    auto lift = [recorded](float value) {
        for (const auto& [part, position] : *recorded)
            if (engine::SceneObject* o = part.Get()) o->GetTransform().SetPosition(position + Vec3(0, value, 0));
    };
    const engine::Handle<SnakeController> self(this);
    engine::Tweens::Virtual(0, kClimbBob, kClimbBobHalf, lift)
        .SetEase(engine::Ease::Linear)
        .SetTarget(*this)
        .OnComplete([self, lift] {
            SnakeController* s = self.Get();
            if (!s) return;
            engine::Tweens::Virtual(kClimbBob, 0, kClimbBobHalf, lift)
                .SetEase(engine::Ease::Linear)
                .SetTarget(*s)
                .OnComplete([self] {
                    if (SnakeController* snake = self.Get()) snake->OnSetMove(false);
                });
        });
    PlaySound("worm", 0.5f);
}

void SnakeController::HandleMovement() {
    if (autoMove) return;
    isEatingApple = false;

    const Vec3 next = GetTransform().Position() + Vec3(direction * gridSize);
    const Ahead ahead = LookAhead(direction);
    switch (ahead.kind) {
        case AheadKind::Nothing:
            lastCommand = CommandResult::Moved;
            Move(next, false);
            break;
        case AheadKind::Apple:
            lastCommand = CommandResult::Ate;
            EatApple(ahead.collider->Object());
            break;
        case AheadKind::Stone: {
            Stone* stone = ahead.collider->Object().GetComponent<Stone>();
            int pushed = 0;
            if (stone && stone->TryPush(direction, moveDuration, &pushed)) {
                lastCommand = pushed == 2 ? CommandResult::PushedTwo : CommandResult::Pushed;
                PlaySound("move_stone");
                Move(next, false);
                return;
            }
            if (stone)
                engine::Log::Info("Detect Stone blocked!");
            else
                engine::Log::Warning("Collider with tag 'Stone' found, but no Stone script attached!");
            lastCommand = CommandResult::BlockedByStone;
            OnSetMove(false);
            Vibrate();
            PlaySound("stop");
            break;
        }
        case AheadKind::Wall:
            // The snake's own segments carry the tag "Wall" too.
            lastCommand = ahead.collider->Object().GetComponent<BodyPartInfo>() ? CommandResult::BlockedByBody
                                                                                 : CommandResult::BlockedByGround;
            Vibrate();
            PlaySound("stop");
            break;
        case AheadKind::Goal:
            engine::Log::Info("Hit Goal");
            lastCommand = CommandResult::Moved;
            Move(next, false);
            break;
        case AheadKind::Mask:
            lastCommand = CommandResult::EnteredExit;
            autoMove = true;
            if (PlayerMaskTrigger* trigger = ahead.collider->Object().GetComponent<PlayerMaskTrigger>())
                trigger->OnEnableMask();
            else
                engine::Log::Warning("Collider with tag 'Mask' found, but no PlayerMaskTrigger attached!");
            StartAutoMove();
            break;
        case AheadKind::Hazard:
            lastCommand = CommandResult::Died;
            death = {DeathKind::Hazard, grid ? grid->WorldToCell(next) : engine::CellPos{}};
            IsDeath = true;
            Vibrate();
            PlaySound("thorn");
            Move(next, false);
            StartRoutine(DelayCallBackByTime([] { GameManager::Instance().GameOver(); }, kGameOverDelay));
            break;
        case AheadKind::Other:
            Vibrate();
            PlaySound("stop");
            engine::Log::Info("Hit Wall or Self");
            lastCommand = CommandResult::BlockedByBody;
            OnSetMove(false);
            CheckForSnakeFall();
            OnChangeEmoji();
            break;
    }
}

// ---- The step ----

void SnakeController::Move(Vec3 newHeadPosition, bool isFinish) {
    if (isMoving || !BodyIntact()) return;
    StopRoutine(delaySetMove);
    isMoving = true;
    if (!isFinish) moveStartedSignal_.Emit();
    PlaySound("worm", isFinish ? 0.3f : 0.5f);

    const size_t n = bodyParts.size();
    BodyPartInfo* head = Record(0);
    head->lastDirection = head->currentDirection;
    head->currentDirection = ConvertVectorToDirection(direction);
    lastInputDirection = direction;

    std::vector<Vec3> start(n);
    for (size_t i = 0; i < n; ++i) start[i] = SnapToGrid(Segment(i)->Position());

    BodyPartInfo* neck = Record(1);
    neck->lastDirection = neck->currentDirection;
    neck->currentDirection = head->currentDirection;

    for (size_t i = n - 1; i >= 1; --i) Segment(i)->SetPosition(Segment(i - 1)->Position());
    Segment(0)->SetPosition(SnapToGrid(newHeadPosition));
    for (size_t i = 0; i < n; ++i) Segment(i)->SetPosition(SnapToGrid(Segment(i)->Position()));

    // The segment ahead of the tail turns in this step: the tail enters a corner cell.
    const MoveDirection aheadOfTail = ConvertVectorToDirection((Segment(n - 2)->Position() - start[n - 2]).XY());
    const bool tailTurns = aheadOfTail != Record(n - 2)->lastDirection;

    const engine::Handle<SnakeController> self(this);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    for (size_t i = n; i-- > 0;) {
        engine::Transform* segment = Segment(i);
        const Vec3 end = segment->Position();
        segment->SetPosition(start[i]);

        const float duration = i == 0 ? headMoveDuration : i == n - 1 ? tailMoveDuration : bodyMoveDuration;
        Vec3 target = end;
        if (i == n - 1 && tailTurns) {
            const Vec3 delta = end - start[i];
            const float length = delta.Magnitude();
            const Vec3 unit = length > 1e-5f ? delta / length : Vec3{};
            target = end - unit * kTailPullBack;
        }
        Record(i)->currentDirection = ConvertVectorToDirection((target - start[i]).XY());

        CreateGhost(static_cast<int>(i), start[i]);
        GoStraight(false);

        const engine::Handle<engine::SceneObject> part(&segment->Object());
        sequence.Join(engine::Tweens::Move(segment->Object(), target, duration)
                          .SetEase(engine::Ease::Linear)
                          .OnComplete([part, end] {
                              if (engine::SceneObject* o = part.Get()) o->GetTransform().SetPosition(end);
                          }));
    }
    sequence.SetTarget(*this).OnComplete([self, isFinish] {
        if (SnakeController* s = self.Get()) s->OnMoveComplete(isFinish);
    });
}

void SnakeController::OnMoveComplete(bool isFinish) {
    OnChangeEmoji();
    OnSetMove(isFinish);
    CheckForSnakeFall();
    StartRoutine(ReCheckFall());
    if (isFinish) {
        countBodyPart += 1;
        if (countBodyPart == static_cast<float>(bodyParts.size() + 2)) {
            StopAutoMove();
            countBodyPart = 0;
        }
    }
    UpdateBodyMoveDirect();
    UpdateVisuals();
    OnCheckBodyStatus();
    CheckCanMove();
}

engine::Routine SnakeController::DelaySetMove(bool isFinish) {
    co_await engine::WaitSeconds{isFinish ? 0.0 : static_cast<double>(kLockRelease)};
    isMoving = false;
}

void SnakeController::OnSetMove(bool isFinish) {
    StopRoutine(delaySetMove);
    delaySetMove = StartRoutine(DelaySetMove(isFinish));
}

void SnakeController::OnMoving() {
    StopRoutine(delaySetMove);
    isMoving = true;
}

void SnakeController::UpdateBodyMoveDirect() {
    if (!BodyIntact()) return;
    for (size_t i = 0; i < bodyParts.size(); ++i) Segment(i)->SetPosition(SnapToGrid(Segment(i)->Position()));
    for (size_t i = 1; i < bodyParts.size(); ++i) {
        BodyPartInfo* record = Record(i);
        record->lastDirection = record->currentDirection;
    }
}

bool SnakeController::CanMove() {
    if (!BodyIntact()) return false;
    static constexpr Vec2 kCandidates[] = {Vec2::Up(), Vec2::Down(), Vec2::Left(), Vec2::Right()};
    for (const Vec2 candidate : kCandidates) {
        if (candidate == -lastInputDirection) continue;
        if (candidate == Vec2::Up() && StandsUpright()) continue;
        const Ahead ahead = LookAhead(candidate);
        switch (ahead.kind) {
            case AheadKind::Nothing:
            case AheadKind::Apple:
            case AheadKind::Goal:
            case AheadKind::Mask:
            case AheadKind::Hazard:
                return true;
            case AheadKind::Stone:
                if (const Stone* stone = ahead.collider->Object().GetComponent<Stone>(); stone && stone->CanPush(candidate))
                    return true;
                break;
            case AheadKind::Wall:
            case AheadKind::Other:
                break;
        }
    }
    return false;
}

void SnakeController::CheckCanMove() {
    if (!CanMove()) noMoveLeftSignal_.Emit();
}

void SnakeController::OnCheckBodyStatus() {
    if (autoMove) return;
    // Every physics step: a segment that is gone or has no record is skipped, not reported.
    for (const auto& part : bodyParts) {
        const engine::SceneObject* segment = part.Get();
        const BodyPartInfo* record = segment ? FindRecord(*segment) : nullptr;
        if (record && record->isDeath && !IsDeath) {
            if (death.cause == DeathKind::None)
                death = {record->deathByHazard ? DeathKind::Hazard : DeathKind::Trap, record->deathCell};
            isMoving = false;
            IsDeath = true;
            GameManager::Instance().GameOver();
        }
    }
}

// ---- Growth ----

void SnakeController::EatApple(engine::SceneObject& apple) {
    isEatingApple = true;
    engine::Log::Info("Hit Apple");
    PlaySound("eatapple");
    if (AnimSprite* anim = GetComponent<AnimSprite>()) anim->InitData(eatingImgs, static_cast<float>(kEatingTime));
    currentHeadStatus = HEAD_STATUS::EATING;
    const engine::Handle<SnakeController> self(this);
    StartRoutine(DelayCallBackByTime(
        [self] {
            if (SnakeController* s = self.Get()) s->currentHeadStatus = HEAD_STATUS::IDLE1;
        },
        kEatingTime));
    PlaySound("eatapple");
    engine::SceneObject::Destroy(&apple);
    Grow();
}

std::shared_ptr<const engine::ObjectTemplate> SnakeController::GetNextBodyTemplate() {
    auto chosen = useColor1Next ? bodyTemplate1 : bodyTemplate2;
    useColor1Next = !useColor1Next;
    return chosen;
}

void SnakeController::Grow() {
    if (isMoving || !BodyIntact()) return;
    StopRoutine(delaySetMove);
    isMoving = true;
    moveStartedSignal_.Emit();

    const size_t n = bodyParts.size();
    const Vec3 h = GetTransform().Position();
    lastInputDirection = direction;

    std::vector<Vec3> recorded(n);
    for (size_t i = 0; i < n; ++i) recorded[i] = Segment(i)->Position();

    for (size_t i = n - 1; i >= 1; --i) Segment(i)->SetPosition(Segment(i - 1)->Position());
    Segment(0)->SetPosition(SnapToGrid(h + Vec3(direction * gridSize)));

    BodyPartInfo& fresh = MakeSegment(GetNextBodyTemplate(), recorded[n - 1], true);
    engine::SceneObject* part = &fresh.Object();
    engine::SpriteRenderer* newRenderer = part->GetComponent<engine::SpriteRenderer>();
    if (newRenderer) newRenderer->sortingOrder = 1;

    BodyPartInfo* oldTail = Record(n - 1);
    fresh.lastDirection = oldTail->lastDirection;
    fresh.currentDirection = oldTail->currentDirection;
    const float r = Segment(n - 1)->LocalRotationZ();
    BodyPartInfo* head = Record(0);
    head->lastDirection = head->currentDirection;
    Segment(n - 1)->SetLocalRotationZ(Segment(n - 2)->LocalRotationZ());
    oldTail->lastDirection = Record(n - 2)->lastDirection;
    oldTail->currentDirection = Record(n - 2)->currentDirection;

    bodyParts.emplace_back(part);
    UpdateVisuals();
    part->GetTransform().SetLocalRotationZ(r);

    const engine::Handle<SnakeController> self(this);
    const engine::Handle<engine::SpriteRenderer> tailRenderer(newRenderer);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    for (size_t i = n + 1; i-- > 0;) {
        engine::Transform* segment = Segment(i);
        const Vec3 from = i == n ? segment->Position() : recorded[i];
        const Vec3 end = segment->Position();
        const float duration = i == 0 ? headMoveDuration : i == n ? 0.f : bodyMoveDuration;
        Record(i)->currentDirection = ConvertVectorToDirection((end - from).XY());
        segment->SetPosition(from);
        sequence.Join(engine::Tweens::Move(segment->Object(), end, duration).SetEase(engine::Ease::Linear));
        CreateGhost(static_cast<int>(i), from);
        GoStraight(true);
    }
    sequence.SetTarget(*this).OnComplete([self, tailRenderer] {
        if (engine::SpriteRenderer* renderer = tailRenderer.Get()) renderer->sortingOrder = 2;
        if (SnakeController* s = self.Get()) s->OnGrowComplete();
    });
}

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

void SnakeController::CheckForSnakeFall() {
    if (autoMove || fallStepRunning || !BodyIntact()) return;
    supportTested = true;
    for (size_t i = 0; i < bodyParts.size(); ++i) {
        const Vec2 below = Segment(i)->Position().XY() + Vec2(0, -gridSize);
        engine::Collider* support = engine::Physics2D::OverlapCircle(below, gridSize * kSupportRadius, groundLayer);
        if (support && !support->Object().CompareTag("Kill")) {
            StopRoutine(fallTimeoutRoutine);
            return;
        }
    }
    if (IsDeath) {
        StopRoutine(fallTimeoutRoutine);
        return;
    }

    StopRoutine(delaySetMove);
    isMoving = true;
    if (!fallTimeoutRoutine) fallTimeoutRoutine = StartRoutine(FallTimeoutRoutine());

    const engine::Handle<SnakeController> self(this);
    engine::Sequence& sequence = engine::Tweens::NewSequence();
    for (size_t i = 0; i < bodyParts.size(); ++i) {
        engine::Transform* segment = Segment(i);
        sequence.Join(engine::Tweens::Move(segment->Object(), segment->Position() + Vec3(0, -gridSize, 0), fallDuration)
                          .SetEase(engine::Ease::Linear));
    }
    sequence.SetTarget(*this).OnComplete([self] {
        if (SnakeController* s = self.Get()) s->OnFallComplete();
    });
    if (sequence.IsEmpty())
        OnSetMove(false);
    else
        fallStepRunning = true;
}

void SnakeController::OnFallComplete() {
    fallStepRunning = false;
    OnSetMove(false);
    CheckForSnakeFall();
    OnChangeEmoji();
    OnCheckBodyStatus();
    CheckCanMove();
}

engine::CellPos SnakeController::FallLandingCell() const {
    // From where the segments are now, a cell further down at a time, until one has support below
    // (as CheckForSnakeFall tests it) or the head is in the grid's bottom row.
    std::vector<Vec3> at;
    for (size_t i = 0; BodyIntact() && i < bodyParts.size(); ++i) at.push_back(SnapToGrid(Segment(i)->Position()));
    const auto cellOf = [&](Vec3 p) {
        return grid ? grid->WorldToCell(p) : engine::CellPos{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
    };
    if (at.empty()) return cellOf(GetTransform().Position());
    for (int drop = 0; drop < 1000; ++drop) {
        for (const Vec3& p : at) {
            const Vec2 below = p.XY() + Vec2(0, -gridSize);
            const engine::Collider* support = engine::Physics2D::OverlapCircle(below, gridSize * kSupportRadius, groundLayer);
            if (support && !support->Object().CompareTag("Kill")) return cellOf(at[0]);
        }
        if (cellOf(at[0]).y <= 0) break;
        for (Vec3& p : at) p = p + Vec3(0, -gridSize, 0);
    }
    return cellOf(at[0]);
}

engine::Routine SnakeController::FallTimeoutRoutine() {
    PlaySound("drop");
    co_await engine::WaitSeconds{kFallTimeoutFirst};
    co_await engine::WaitSeconds{kFallTimeoutSecond};
    if (death.cause == DeathKind::None) death = {DeathKind::Fall, FallLandingCell()};
    Vibrate();
    GameManager::Instance().GameOver();
}

engine::Routine SnakeController::ReCheckFall() {
    co_await engine::WaitSeconds{kReCheckFallDelay};
    CheckForSnakeFall();
}

// ---- Automatic run ----

void SnakeController::StartAutoMove() {
    if (autoMoving) return;
    autoMoving = true;
    moveStartedSignal_.Emit();
    autoMoveRoutine = StartRoutine(AutoMove());
}

engine::Routine SnakeController::AutoMove() {
    headMoveDuration /= kAutoMoveSpeedUp;
    bodyMoveDuration /= kAutoMoveSpeedUp;
    moveDuration /= kAutoMoveSpeedUp;
    tailMoveDuration /= kAutoMoveSpeedUp;
    while (autoMoving) {
        co_await engine::WaitUntil{[this] { return !isMoving; }};
        Move(GetTransform().Position() + Vec3(direction), true);
    }
}

void SnakeController::StopAutoMove() {
    autoMoving = false;
    if (autoMoveRoutine) StopRoutine(autoMoveRoutine);
    GameManager::Instance().LevelComplete();
}

}  // namespace game
