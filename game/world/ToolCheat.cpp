/*
 * Reads a level number from the input field, saves it as the player's level and emits the restart
 * signal; a missing field or unreadable text changes nothing.
 */
#include "game/world/ToolCheat.h"

#include <cctype>
#include <charconv>

#include "game/progress/UserInfo.h"

namespace game {

std::optional<int> ToolCheat::ParseLevelNumber(std::string_view text) {
    // isspace is undefined for negative char values, hence the cast.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a '-' but no '+'; one sign at most.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-7" would be read as -7 once the plus is gone.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: "12a" stops at the 'a' and is refused, as is a number too large
    // for int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void ToolCheat::OnLoadLevelSelected() {
    const engine::Text* field = inputField.Get();
    if (!field) return;
    const std::optional<int> level = ParseLevelNumber(field->text);
    if (!level) return;
    // Saved before the signal so that its listeners find the new level.
    UserInfo::Instance().SaveLevel(*level);
    restartSignal_.Emit();
}

}  // namespace game
