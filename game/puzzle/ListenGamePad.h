#pragma once
// A pad button: a press sends one command at once and, while the button stays held, one more
// every 0.1 s of scaled frame time. Pointer events come from a PointerEvents component on the same
// object (added when the button has none).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

namespace engine {
struct PointerEventData;
class PointerEvents;
}  // namespace engine

namespace game {

class ListenGamePad : public engine::Component {
public:
    /// Seconds between repeats while held.
    static constexpr float kRepeatInterval = 0.1f;

    /// What the button does on a press and on each repeat; may be empty.
    std::function<void()> onPointerDown;
    /// The button is held.
    bool isPointer = false;
    /// Seconds since the press or the last repeat.
    float countTime = 0;

    /// The event data is not read.
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Handle<engine::PointerEvents> pointerEvents_;
    engine::Connection downConnection_, upConnection_;
};

}  // namespace game
