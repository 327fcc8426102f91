#include "game/services/KV_Utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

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

std::optional<double> KV_Utils::TextToNumber(std::string_view text) {
    // The JSON number grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    size_t i = 0;
    auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    const size_t intStart = i;
    const size_t intDigits = digits();
    if (intDigits == 0 || (intDigits > 1 && text[intStart] == '0')) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0) return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // strtod, not from_chars: the web build's C++ library has no floating-point from_chars. The
    // text is a JSON number (checked above), which strtod reads whole in the program's "C" locale;
    // a huge exponent comes back as the infinity it stands for (refused by NumberToInt), a tiny
    // one as zero.
    const std::string whole(text);
    char* end = nullptr;
    const double value = std::strtod(whole.c_str(), &end);
    if (end != whole.c_str() + whole.size()) return std::nullopt;
    return value;
}

std::optional<int> KV_Utils::NumberToInt(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    value = std::trunc(value);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::optional<int> KV_Utils::TextToInt(std::string_view text) {
    const std::optional<double> value = TextToNumber(text);
    return value ? NumberToInt(*value) : std::nullopt;
}

}  // namespace game
