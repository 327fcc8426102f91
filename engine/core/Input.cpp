/*
 * Turns the host's queued events into one frame's key edges and pointer list, and forwards the
 * static facades to the current engine, which must exist.
 */
#include "engine/core/Input.h"

#include "engine/core/Engine.h"

namespace engine {

void InputState::BeginFrame(InputQueue& queue) {
    downThisFrame_.clear();
    upThisFrame_.clear();
    pointers_.clear();
    for (const auto& k : queue.keys_) {
        // A repeated down of a held key is no new press. Down and up queued together, as Back()
        // does, put the key in both sets.
        if (k.down) {
            if (held_.insert(k.key).second) downThisFrame_.insert(k.key);
        } else if (held_.erase(k.key)) {
            upThisFrame_.insert(k.key);
        }
    }
    pointers_ = std::move(queue.pointers_);
    queue.keys_.clear();
    queue.pointers_.clear();
}

bool Input::GetKeyDown(KeyCode k) { return Engine::Current().GetInput().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Engine::Current().GetInput().GetKeyUp(k); }
const std::vector<PointerEvent>& Input::PointerEvents() { return Engine::Current().GetInput().PointerEvents(); }

int Screen::Width() { return Engine::Current().ScreenWidth(); }
int Screen::Height() { return Engine::Current().ScreenHeight(); }

}  // namespace engine
