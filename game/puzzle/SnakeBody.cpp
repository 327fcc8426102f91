/*
 * Builds, checks and tears down the segment list that the controller owns. LayOut clears the old
 * body, puts the head at index 0 and appends segments from MakeSegment cell by cell. Intact then
 * validates the list and caches it with its records, and Segment and Record rely on that check
 * having succeeded.
 */
#include "game/puzzle/SnakeBody.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/puzzle/SnakeController.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

bool SnakeBody::Intact() const {
    const auto& bodyParts = snake_.bodyParts;
    // Equal lists do not prove that the objects still exist, so each segment handle and its record
    // are tested as well before the cached answer is used.
    if (checkedParts_.size() >= 2 && checkedParts_ == bodyParts) {
        bool whole = true;
        for (size_t i = 0; whole && i < bodyParts.size(); ++i) whole = bodyParts[i] && records_[i];
        if (whole) return true;
    }
    // The cache is rebuilt from nothing. After a fault both lists stay empty, so the next call
    // walks the body again instead of trusting old records.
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

BodyPartInfo* SnakeBody::FindRecord(const engine::SceneObject& part) {
    if (BodyPartInfo* record = part.GetComponent<BodyPartInfo>()) return record;
    // An object marked for destruction hides its components from GetComponent until the sweep.
    for (size_t k = 0; k < part.ComponentCount(); ++k)
        if (auto* record = dynamic_cast<BodyPartInfo*>(&part.ComponentAt(k))) return record;
    return nullptr;
}

engine::Transform* SnakeBody::Segment(size_t i) const {
    assert(i < snake_.bodyParts.size() && snake_.bodyParts[i] && "callers check Intact first");
    return &snake_.bodyParts[i]->GetTransform();
}

BodyPartInfo* SnakeBody::Record(size_t i) const {
    // Growth appends a segment in the middle of an operation; the check then takes it in.
    if (i >= records_.size() || checkedParts_[i] != snake_.bodyParts[i]) Intact();
    assert(i < records_.size() && records_[i] && "callers check Intact first");
    return records_[i].Get();
}

bool SnakeBody::StandsUpright() const {
    if (snake_.bodyParts.size() < 2) return false;
    for (size_t i = 0; i + 1 < snake_.bodyParts.size(); ++i)
        if (Record(i)->currentDirection != MoveDirection::Up) return false;
    return true;
}

BodyPartInfo& SnakeBody::MakeSegment(const std::shared_ptr<const engine::ObjectTemplate>& bodyTemplate, Vec3 position,
                                     bool freshRecord) {
    engine::SceneObject* part = bodyTemplate ? engine::Resources::Instantiate(*bodyTemplate) : nullptr;
    if (!part) {
        engine::Log::Error(std::string("SnakeController: body template ") +
                           (bodyTemplate == snake_.bodyTemplate1 ? "1" : "2") +
                           " is missing; the segment has no looks or collider");
        part = &engine::SceneObject::Create("body");
    }
    const float gridSize = snake_.gridSize;
    part->GetTransform().SetLocalScale({gridSize, gridSize, gridSize});
    part->GetTransform().SetPosition(snake_.SnapToGrid(position));
    BodyPartInfo* record = part->GetComponent<BodyPartInfo>();
    // Dropping the pointer makes the next step add a record with default fields, so nothing the
    // template stored in its own record carries over.
    if (record && freshRecord) {
        engine::SceneObject::Destroy(record);
        record = nullptr;
    }
    if (!record) record = &part->AddComponent<BodyPartInfo>();
    record->colorSetIndex = bodyTemplate == snake_.bodyTemplate1 ? 1 : 2;
    return *record;
}

void SnakeBody::Destroy() {
    auto& bodyParts = snake_.bodyParts;
    // The test comes before the decrement: with 3 entries the loop visits 2 and 1, and an empty
    // list gives no visit. Index 0 is the controller's own object, which must outlive its body.
    for (size_t i = bodyParts.size(); i-- > 1;)
        if (engine::SceneObject* part = bodyParts[i].Get()) engine::SceneObject::Destroy(part);
    bodyParts.clear();
}

void SnakeBody::LayOut(Vec3 startPosition, Vec2 initialDirection, int initialLength) {
    Destroy();

    SnakeController& s = snake_;
    s.GetTransform().SetPosition(s.SnapToGrid(startPosition));
    s.direction = initialDirection;
    s.lastInputDirection = initialDirection;
    s.bodyParts.emplace_back(&s.Object());

    const float gridSize = s.gridSize;
    Vec3 p = startPosition;
    int k = 1;
    bool hanging = false;
    bool lookOne = true;
    // Head and tail are the least that Intact accepts. The count includes the head, so a length of
    // 3 makes two segments here.
    const int length = std::max(initialLength, 2);
    for (;;) {
        const auto& bodyTemplate = lookOne ? s.bodyTemplate1 : s.bodyTemplate2;
        // Looks alternate through this flag; after the last segment it names the opposite look,
        // which later growth continues with.
        s.useColor1Next = !lookOne;

        // With start (5, 2), direction right and gridSize 1, the first segment goes to (4, 2).
        // With ground at (4, 1) the next goes to (3, 2); without it the body hangs and the next
        // goes to (4, 1). Once hanging, it never turns back.
        p = hanging ? p + Vec3(0, -gridSize, 0) : p - Vec3(initialDirection * gridSize);
        const Vec2 below = p.XY() + Vec2(0, -gridSize);
        if (!engine::Physics2D::OverlapCircle(below, gridSize * SnakeController::kSupportRadius, s.groundLayer) &&
            s.isFallWhenCreate)
            hanging = true;

        BodyPartInfo& record = MakeSegment(bodyTemplate, p, false);
        record.Object().SetName("body_" + std::to_string(k));
        // This includes the segment where the hang starts, because whatever follows it lies
        // straight below.
        if (hanging) record.currentDirection = MoveDirection::Up;

        s.bodyParts.emplace_back(&record.Object());
        ++k;
        if (k >= length) break;
        lookOne = s.useColor1Next;
    }
}

}  // namespace game
