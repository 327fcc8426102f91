/*
 * Turns pointer events into repeated button commands: the connections made on enabling lead to
 * OnPointerDown and OnPointerUp, which set and clear the held flag, and Update repeats the command
 * while it is set.
 */
#include "game/puzzle/ListenGamePad.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEvents.h"

namespace game {

void ListenGamePad::Awake() {
    engine::PointerEvents* events = GetComponent<engine::PointerEvents>();
    if (!events) events = &Object().AddComponent<engine::PointerEvents>();
    pointerEvents_ = events;
}

void ListenGamePad::OnEnable() {
    engine::PointerEvents* events = pointerEvents_.Get();
    if (!events) return;
    // Old connections go first, so that enabling again cannot deliver one press twice.
    downConnection_.Disconnect();
    upConnection_.Disconnect();
    engine::Handle<ListenGamePad> self(this);
    downConnection_ = events->onPointerDown.Connect([self](const engine::PointerEventData& e) {
        if (ListenGamePad* pad = self.Get()) pad->OnPointerDown(e);
    });
    upConnection_ = events->onPointerUp.Connect([self](const engine::PointerEventData& e) {
        if (ListenGamePad* pad = self.Get()) pad->OnPointerUp(e);
    });
}

void ListenGamePad::OnDisable() {
    downConnection_.Disconnect();
    upConnection_.Disconnect();
}

void ListenGamePad::OnPointerDown(const engine::PointerEventData&) {
    if (onPointerDown) onPointerDown();
    isPointer = true;
    countTime = 0;
}

void ListenGamePad::OnPointerUp(const engine::PointerEventData&) { isPointer = false; }

void ListenGamePad::Update() {
    if (!isPointer) return;
    countTime += engine::Time::DeltaTime();
    if (countTime >= kRepeatInterval) {
        if (onPointerDown) onPointerDown();
        // The count restarts from zero and drops any excess: a 0.13 s frame gives one command, and
        // the next needs a full 0.1 s.
        countTime = 0;
    }
}

}  // namespace game
