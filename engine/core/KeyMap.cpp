/*
 * Turns a key's name, as the browser or the desktop gives it, into a KeyCode by walking one
 * constant table from the top. The two lookups differ only in the name column they compare and
 * share a comparison that ignores letter case.
 */
#include "engine/core/KeyMap.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// A KeyCode may have several rows: Return and Escape have two each, so either desktop name reaches
// them. Where a name repeats, as "Enter" does, the first row answers.
constexpr KeyBinding kBindings[] = {
    {KeyCode::UpArrow, "ArrowUp", "Up"},
    {KeyCode::DownArrow, "ArrowDown", "Down"},
    {KeyCode::LeftArrow, "ArrowLeft", "Left"},
    {KeyCode::RightArrow, "ArrowRight", "Right"},
    {KeyCode::W, "w", "W"},
    {KeyCode::S, "s", "S"},
    {KeyCode::A, "a", "A"},
    {KeyCode::D, "d", "D"},
    {KeyCode::Z, "z", "Z"},
    {KeyCode::Backspace, "Backspace", "Backspace"},
    {KeyCode::R, "r", "R"},
    {KeyCode::Return, "Enter", "Return"},
    {KeyCode::Return, "Enter", "Keypad Enter"},
    {KeyCode::Escape, "Escape", "Escape"},
    {KeyCode::Escape, "GoBack", "AC Back"},
    {KeyCode::Space, " ", "Space"},
};

// The sizes must match first, because std::equal reads b for as long as a runs. The casts keep
// tolower defined for bytes that are negative as char.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::span<const KeyBinding> KeyMap::Bindings() { return kBindings; }

std::optional<KeyCode> KeyMap::FromBrowserName(std::string_view name) {
    for (const KeyBinding& b : kBindings)
        if (SameName(b.browserName, name)) return b.key;
    return std::nullopt;
}

std::optional<KeyCode> KeyMap::FromDesktopName(std::string_view name) {
    for (const KeyBinding& b : kBindings)
        if (SameName(b.desktopName, name)) return b.key;
    return std::nullopt;
}

}  // namespace engine
