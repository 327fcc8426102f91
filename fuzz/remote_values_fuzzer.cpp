// The remote values' answer on any bytes, as a server or a file:// URL may send it: the reader
// never crashes, keeps only values of the kinds it stores (number, bool, text), and a number sent
// as text is taken exactly when it is written as a JSON number with nothing around it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/RemoteValueService.h"
#include "fuzz/FuzzCheck.h"
#include "game/services/KV_Utils.h"

namespace {

/// KV_Utils' rule against the JSON reader itself: the same texts are numbers, with the same value.
void CheckNumberText(const std::string& text) {
    const std::optional<double> number = game::KV_Utils::TextToNumber(text);
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    // The JSON reader also takes white space around a value, a leading byte-order mark, and ends
    // its input at a NUL byte.
    const bool bare = !text.empty() && text.find_first_of(std::string(" \t\r\n\0", 5)) == std::string::npos &&
                      !text.starts_with("\xEF\xBB\xBF");
    const bool isNumber = bare && !parsed.is_discarded() && parsed.is_number();
    if (number && !std::isfinite(*number)) {
        // Past the range of a double: the JSON reader refuses it, the rule keeps it as infinite,
        // which no value takes.
        CHECK(bare && !game::KV_Utils::NumberToInt(*number));
        return;
    }
    CHECK(number.has_value() == isNumber);
    if (!number) return;
    CHECK(*number == parsed.get<double>());
    const std::optional<int> stored = game::KV_Utils::NumberToInt(*number);
    CHECK(stored && std::abs(static_cast<double>(*stored)) <= std::abs(*number));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const engine::Parsed<engine::RemoteValueService::Values> values = engine::RemoteValueService::Parse(body);
    if (!values) {
        CHECK(values.Error() == "not a JSON object of values");
    } else {
        for (const auto& [name, value] : *values) {
            CHECK(value.is_number() || value.is_boolean() || value.is_string());
            if (value.is_string()) CheckNumberText(value.get<std::string>());
        }
    }
    // The rule on the raw bytes too, so that texts the answer's grammar would not reach are tried.
    CheckNumberText(body.substr(0, 64));
    return 0;
}
