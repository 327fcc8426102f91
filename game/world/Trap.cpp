#include "game/world/Trap.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/world/BodyPartInfo.h"

namespace game {

namespace {

/// Marks the segment's record as killed here: the trigger's cell, and whether the trigger belongs
/// to spikes or a saw (its parent's tag) rather than a trap.
void MarkDeath(BodyPartInfo& record, const Trap& trap) {
    record.isDeath = true;
    const engine::SceneObject* owner = trap.Object().Parent();
    record.deathByHazard = owner && (owner->CompareTag("Kill") || owner->CompareTag("Saw"));
    const engine::Vec3 at = trap.Object().GetTransform().Position();
    record.deathCell =
        trap.grid ? trap.grid->WorldToCell(at) : engine::CellPos{static_cast<int>(at.x), static_cast<int>(at.y)};
}

}  // namespace

void Trap::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.Object();
    if (o.CompareTag("Wall")) {
        bodyPart = o.GetComponent<BodyPartInfo>();
        if (!bodyPart) {
            engine::Log::Info("Bodypart null bodypartInfo");
            return;
        }
        MarkDeath(*bodyPart, *this);
    } else if (o.CompareTag("Player")) {
        engine::Log::Info("IsPlayer");
        bodyPart = o.GetComponent<BodyPartInfo>();
        // The head always carries a record; a "Player" without one is only logged above.
        if (bodyPart) MarkDeath(*bodyPart, *this);
    }
}

void Trap::OnTriggerExit(engine::Collider& other) {
    engine::SceneObject& o = other.Object();
    if (!o.CompareTag("Wall")) return;
    BodyPartInfo* record = o.GetComponent<BodyPartInfo>();
    if (!record) return;
    bodyPart = record;
    record->isDeath = false;
}

}  // namespace game
