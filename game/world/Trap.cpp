/*
 * Turns trigger events into the death flag of a body-part record: entry sets it for objects tagged
 * Wall or Player, exit clears it for Wall alone. Both handlers leave the record they found in
 * bodyPart, and an object without a record changes no flag.
 */
#include "game/world/Trap.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/world/BodyPartInfo.h"

namespace game {

void Trap::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.Object();
    if (o.CompareTag("Wall")) {
        bodyPart = o.GetComponent<BodyPartInfo>();
        if (!bodyPart) {
            engine::Log::Info("Bodypart null bodypartInfo");
            return;
        }
        bodyPart->isDeath = true;
    } else if (o.CompareTag("Player")) {
        engine::Log::Info("IsPlayer");
        bodyPart = o.GetComponent<BodyPartInfo>();
        // The head always carries a record; a "Player" without one is only logged above.
        if (bodyPart) bodyPart->isDeath = true;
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
