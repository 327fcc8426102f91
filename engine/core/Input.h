#pragma once
// Input as the game sees it during a frame. A host queues raw events between frames; the frame's
// input stage turns them into this frame's key states and pointer events.
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { UpArrow, DownArrow, LeftArrow, RightArrow, Escape, Space, Return, Backspace, F1, F2, F3, F4, W, A, S, D, R, Z };

enum class PointerPhase { Down, Move, Up };

/// Pointer positions are in screen pixels with the origin at the bottom left.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vec2 position;
    int pointerId = 0;
};

/// What a host hands over between frames.
class InputQueue {
public:
    void Key(KeyCode key, bool down) { keys_.push_back({key, down}); }
    void Pointer(PointerEvent e) { pointers_.push_back(e); }
    /// The device's back button (Escape on the desktop).
    void Back() { Key(KeyCode::Escape, true); Key(KeyCode::Escape, false); }

private:
    friend class InputState;
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    std::vector<KeyEvent> keys_;
    std::vector<PointerEvent> pointers_;
};

class InputState {
public:
    /// Input stage: applies the queued events to this frame's state.
    void BeginFrame(InputQueue& queue);
    bool GetKeyDown(KeyCode k) const { return downThisFrame_.count(k) > 0; }
    bool GetKeyUp(KeyCode k) const { return upThisFrame_.count(k) > 0; }
    const std::vector<PointerEvent>& PointerEvents() const { return pointers_; }

private:
    std::set<KeyCode> held_, downThisFrame_, upThisFrame_;
    std::vector<PointerEvent> pointers_;
};

/// Static access to the current engine's input.
class Input {
public:
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    /// The back key went down this frame.
    static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape); }
    static const std::vector<PointerEvent>& PointerEvents();
};

/// The device screen in pixels, as the host reports it.
class Screen {
public:
    static int Width();
    static int Height();
};

}  // namespace engine
