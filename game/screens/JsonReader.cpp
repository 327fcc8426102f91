/*
 * Checks the type and shape of each JSON value before converting it, so a bad field surfaces as a
 * JsonFault with its path rather than as a library exception. The optional accessors share one
 * pattern: an absent key gives the fallback, and a present key must be valid. An explicit null
 * counts as present and therefore faults.
 */
#include "game/screens/JsonReader.h"

#include <algorithm>

namespace game {

namespace {
std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}
}  // namespace

void JsonReader::RequireObject(const std::vector<std::string>& allowed) const {
    if (!value_.is_object()) Fail("expected an object");
    // Stops at the first key that is not allowed, so one fault is reported at a time.
    for (auto& [key, v] : value_.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            throw JsonFault{FieldOf(key), "unknown key (known: " + Joined(allowed) + ")"};
}

std::string JsonReader::String(const std::string& key, const std::string& fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = value_.at(key);
    if (!v.is_string()) throw JsonFault{FieldOf(key), "expected a string"};
    return v.get<std::string>();
}

std::string JsonReader::RequiredString(const std::string& key) const {
    if (!Has(key)) throw JsonFault{FieldOf(key), "missing"};
    // The fallback is never used here because the key is known to exist; a value of the wrong type
    // faults inside String.
    std::string s = String(key, "");
    if (s.empty()) throw JsonFault{FieldOf(key), "must not be empty"};
    return s;
}

float JsonReader::Number(const std::string& key, float fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = value_.at(key);
    if (!v.is_number()) throw JsonFault{FieldOf(key), "expected a number"};
    return v.get<float>();
}

bool JsonReader::Bool(const std::string& key, bool fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = value_.at(key);
    if (!v.is_boolean()) throw JsonFault{FieldOf(key), "expected true or false"};
    return v.get<bool>();
}

engine::Vec2 JsonReader::Vec2(const std::string& key, engine::Vec2 fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = value_.at(key);
    // The order matters: indexing is valid only once the value is known to be an array of exactly
    // two elements.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw JsonFault{FieldOf(key), "expected two numbers [x, y]"};
    return {v[0].get<float>(), v[1].get<float>()};
}

engine::Color JsonReader::Color(const std::string& key, engine::Color fallback) const {
    if (!Has(key)) return fallback;
    const auto& v = value_.at(key);
    // The number test comes first in the lambda, so the range comparisons only see numbers. One
    // element outside 0 to 1 rejects the whole colour.
    if (!v.is_array() || (v.size() != 3 && v.size() != 4) ||
        std::any_of(v.begin(), v.end(), [](const auto& c) { return !c.is_number() || c < 0 || c > 1; }))
        throw JsonFault{FieldOf(key), "expected [r, g, b] or [r, g, b, a] with values from 0 to 1"};
    // Alpha defaults to opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
}

std::vector<std::string> JsonReader::Strings(const std::string& key) const {
    if (!Has(key)) return {};
    const auto& v = value_.at(key);
    if (!v.is_array() || std::any_of(v.begin(), v.end(), [](const auto& s) { return !s.is_string(); }))
        throw JsonFault{FieldOf(key), "expected a list of strings"};
    return v.get<std::vector<std::string>>();
}

// With choices {"left", "right"}, the value "right" returns 1. The match is exact and
// case-sensitive, and the fallback is returned without being checked against the list.
size_t JsonReader::Choice(const std::string& key, const std::vector<std::string>& choices, size_t fallback) const {
    if (!Has(key)) return fallback;
    const std::string s = String(key, "");
    auto it = std::find(choices.begin(), choices.end(), s);
    if (it == choices.end()) throw JsonFault{FieldOf(key), "'" + s + "' is not one of " + Joined(choices)};
    return static_cast<size_t>(it - choices.begin());
}

}  // namespace game
