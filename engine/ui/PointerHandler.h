#pragma once
// The pointer events that the UI system delivers, and the interface of the components that take
// them. A press goes to the topmost raycast target under the pointer and bubbles up to the nearest
// object (the target or an ancestor) with an active, enabled component taking that kind of event;
// every such component on that object receives it.
//
//   down   at the press
//   drag   at each pointer move while pressed, to the drag taker found at the press
//   up     at the release, to the up taker found from the object pressed (wherever the pointer is)
//   click  at the release, when the click taker under the pointer is the one found at the press
//
// Handlers run inside the UI system's input stage; they may create, destroy and re-parent UI.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 screenPosition;  ///< pixels, origin lower left
    Vec2 pressScreenPosition;
    /// The raycast target's object under the pointer (null when the pointer is over nothing).
    Handle<SceneObject> hit;
};

enum PointerEventKind : uint8_t {
    kPointerDown = 1 << 0,
    kPointerUp = 1 << 1,
    kPointerClick = 1 << 2,
    kPointerDrag = 1 << 3,
};

/// Mix into a Component.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The PointerEventKind bits this handler takes now.
    virtual uint8_t HandledPointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}

protected:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = default;
    PointerHandler& operator=(const PointerHandler&) = default;
};

}  // namespace engine
