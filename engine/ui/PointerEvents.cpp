/*
 * Asks for a pointer event only while its signal has a connection; the mask is computed on each
 * call, so connecting or clearing takes effect at once.
 */
#include "engine/ui/PointerEvents.h"

namespace engine {

void PointerEvents::Clear() {
    onPointerDown.DisconnectAll();
    onPointerUp.DisconnectAll();
    onPointerClick.DisconnectAll();
}

uint8_t PointerEvents::HandledPointerEvents() const {
    uint8_t mask = 0;
    if (onPointerDown.ConnectionCount()) mask |= kPointerDown;
    if (onPointerUp.ConnectionCount()) mask |= kPointerUp;
    if (onPointerClick.ConnectionCount()) mask |= kPointerClick;
    return mask;
}

}  // namespace engine
