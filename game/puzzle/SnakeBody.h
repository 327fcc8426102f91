#pragma once
// The snake's segments as the rules walk them: whether the list is whole, segment i's transform
// and record, the one way a segment is made and the list destroyed, and the initial layout. The
// list itself is the controller's `bodyParts`.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "game/world/BodyPartInfo.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class SnakeController;

class SnakeBody {
public:
    explicit SnakeBody(SnakeController& snake) : snake_(snake) {}

    /// Whether the body can be walked: head and tail at least, every segment still there with its
    /// record. Logs an error the first time it is not. Every operation that walks the body asks it
    /// first, in every build, and otherwise does nothing; Segment and Record may then assume it.
    bool Intact() const;
    /// The segment's record, also while its object waits for destruction; none when it has none.
    static BodyPartInfo* FindRecord(const engine::SceneObject& part);
    engine::Transform* Segment(size_t i) const;
    BodyPartInfo* Record(size_t i) const;
    /// Every segment but the tail currently moves up: the snake stands on its tail.
    bool StandsUpright() const;

    /// The one way a body segment is made, for the initial layout and for growth: an object from
    /// `bodyTemplate` (a bare one, after an error, when the template is missing), scaled to gridSize
    /// at the cell anchor of `position`, with a record whose look follows the template. With
    /// `freshRecord` a record the template carries is replaced by a new one; otherwise it is kept.
    /// Not yet in bodyParts.
    BodyPartInfo& MakeSegment(const std::shared_ptr<const engine::ObjectTemplate>& bodyTemplate, engine::Vec3 position,
                              bool freshRecord);
    /// Destroys segments 1 .. n-1 and empties the list.
    void Destroy();
    /// The segments of SnakeController::Initialize: head at the start cell, body running back from
    /// it and hanging down from the first segment without ground below (when isFallWhenCreate).
    void LayOut(engine::Vec3 startPosition, engine::Vec2 initialDirection, int initialLength);

private:
    SnakeController& snake_;
    /// The segments Intact last found whole, and their records, so that the check and Record cost
    /// a handle test each while the body is unchanged.
    mutable std::vector<engine::Handle<engine::SceneObject>> checkedParts_;
    mutable std::vector<engine::Handle<BodyPartInfo>> records_;
    mutable bool reportedBrokenBody_ = false;
};

}  // namespace game
