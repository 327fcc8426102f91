#pragma once
// Pointer events of an object as signals. It takes only the kinds that have a connection, so an
// unconnected signal lets that kind bubble on to an ancestor (a Button above, for instance).
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class PointerEvents : public Component, public PointerHandler {
public:
    Signal<const PointerEventData&> onPointerDown;
    Signal<const PointerEventData&> onPointerUp;
    Signal<const PointerEventData&> onPointerClick;

    /// Drops every connection of the three signals.
    void Clear();

    uint8_t HandledPointerEvents() const override;
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Emit(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Emit(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Emit(e); }
};

}  // namespace engine
