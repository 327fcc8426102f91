/*
 * Prefixes and routes the ads layer's log lines by level, and reads booleans from text.
 */
#include "game/services/KV_Utils.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace game {

void KV_Utils::Log(const std::string& message, KV_LogType type) {
    const std::string line = kPrefix + message;
    switch (type) {
        case KV_LogType::Info: engine::Log::Info(line); break;
        case KV_LogType::Warning: engine::Log::Warning(line); break;
        default: engine::Log::Error(line); break;
    }
}

bool KV_Utils::StringToBool(const std::string& input) {
    std::string lower = input;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "true";
}

}  // namespace game
