#pragma once
// The keys the game answers, one table for every host: each key as the browser's KeyboardEvent.key
// names it and as SDL names it (SDL_GetKeyName), letters in either case. The desktop and the web
// host both look keys up here, so they take the same keys.
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Input.h"

namespace engine {

struct KeyBinding {
    KeyCode key;
    std::string_view browserName;
    std::string_view desktopName;
};

class KeyMap {
public:
    /// Every binding, in a fixed order (the web page numbers them so).
    static std::span<const KeyBinding> Bindings();
    static std::optional<KeyCode> FromBrowserName(std::string_view name);
    static std::optional<KeyCode> FromDesktopName(std::string_view name);

    KeyMap() = delete;
};

}  // namespace engine
