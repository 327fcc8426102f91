/*
 * Reads typed values out of a parsed JSON document and throws a JsonFault carrying the field's
 * path at the first mismatch. Keyed reads look their member up through Find: an absent one gives
 * the fallback or a "missing" fault, while one of the wrong type, an explicit null included,
 * fails. Readers for members and elements point into the same document and extend the path, so
 * they copy no JSON and depend on the document staying alive and unchanged.
 */
#include "engine/core/JsonReader.h"

#include <algorithm>

#include "engine/core/NumberText.h"

namespace engine {

namespace {

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

}  // namespace

// The root's path is empty, so its keys stand alone without a leading dot; key "b" under "a[0]"
// gives "a[0].b".
std::string JsonReader::FieldOf(std::string_view key) const {
    return field_.empty() ? std::string(key) : field_ + "." + std::string(key);
}

void JsonReader::RequireObject() const {
    if (!value_->is_object()) Fail("expected an object");
}

void JsonReader::RequireObject(const std::vector<std::string>& allowed) const {
    // Checked first because items() also walks a list, with the indices as keys, and would then
    // report "0" as an unknown key.
    RequireObject();
    for (auto& [key, v] : value_->items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            FailAt(key, "unknown key (known: " + Joined(allowed) + ")");
}

const nlohmann::json* JsonReader::Find(std::string_view key) const {
    // On a list or a plain value each member counts as absent, so optional reads quietly return
    // their fallbacks; call RequireObject first where that should be a fault.
    if (!value_->is_object()) return nullptr;
    auto it = value_->find(key);
    return it == value_->end() ? nullptr : &*it;
}

bool JsonReader::Has(std::string_view key) const { return Find(key) != nullptr; }

JsonReader JsonReader::Member(std::string_view key) const {
    const nlohmann::json* v = Find(key);
    if (!v) FailAt(key, "missing");
    // The member's type is not checked here; the reads on the returned reader do that.
    return {*v, FieldOf(key)};
}

std::optional<JsonReader> JsonReader::Object(std::string_view key) const {
    const nlohmann::json* v = Find(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) FailAt(key, "expected an object");
    return JsonReader(*v, FieldOf(key));
}

std::vector<std::pair<std::string, JsonReader>> JsonReader::Members() const {
    RequireObject();
    std::vector<std::pair<std::string, JsonReader>> members;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        members.emplace_back(it.key(), JsonReader(*it, FieldOf(it.key())));
    return members;
}

std::vector<JsonReader> JsonReader::Elements() const {
    if (!value_->is_array()) Fail("expected a list");
    std::vector<JsonReader> elements;
    // The index overload of FieldOf applies here, so the third element of "rows" is named
    // "rows[2]".
    for (std::size_t i = 0; i < value_->size(); ++i) elements.emplace_back((*value_)[i], FieldOf(i));
    return elements;
}

std::string JsonReader::String(std::string_view key, const std::string& fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_string()) FailAt(key, "expected a text");
    return v->get<std::string>();
}

std::string JsonReader::RequiredString(std::string_view key) const {
    // Tested before String, whose empty fallback would make an absent member report "must not be
    // empty" instead of "missing".
    if (!Has(key)) FailAt(key, "missing");
    std::string s = String(key, "");
    if (s.empty()) FailAt(key, "must not be empty");
    return s;
}

float JsonReader::Number(std::string_view key, float fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) FailAt(key, "expected a number");
    return v->get<float>();
}

double JsonReader::Number(std::string_view key, double fallback, double min, double max) const {
    const nlohmann::json* v = Find(key);
    // The fallback is returned without a range check, so it may lie outside min and max as a mark
    // for "not given".
    if (!v) return fallback;
    if (!v->is_number()) FailAt(key, "expected a number");
    const double d = v->get<double>();
    if (d < min || d > max) FailAt(key, "must be from " + NumberText(min) + " to " + NumberText(max));
    return d;
}

std::int64_t JsonReader::Integer(std::string_view key, std::int64_t fallback, std::int64_t min,
                                 std::int64_t max) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    // Judged by how the number is stored: 3 passes, but 3.0 is a floating-point value and fails.
    if (!v->is_number_integer()) FailAt(key, "expected a whole number");
    // A member past the signed range is past `max`, never wrapped into range.
    const bool tooLarge = v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
    const std::int64_t n = tooLarge ? INT64_MAX : v->get<std::int64_t>();
    // tooLarge is tested by itself because the clamped n can equal max: with the default max,
    // 9223372036854775808 gives n == INT64_MAX, which passes the range test.
    if (tooLarge || n < min || n > max)
        FailAt(key, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return n;
}

bool JsonReader::Bool(std::string_view key, bool fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) FailAt(key, "expected true or false");
    return v->get<bool>();
}

engine::Vec2 JsonReader::Vec2(std::string_view key, engine::Vec2 fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    // The order matters: the list and size tests come first, so the indexing never reaches past
    // the end.
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        FailAt(key, "expected two numbers [x, y]");
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

engine::Color JsonReader::Color(std::string_view key, engine::Color fallback) const {
    const nlohmann::json* v = Find(key);
    if (!v) return fallback;
    // The type test precedes the comparisons, so only numbers are compared with 0 and 1. A list of
    // three gets alpha 1.
    if (!v->is_array() || (v->size() != 3 && v->size() != 4) ||
        std::any_of(v->begin(), v->end(), [](const auto& c) { return !c.is_number() || c < 0 || c > 1; }))
        FailAt(key, "expected [r, g, b] or [r, g, b, a] with values from 0 to 1");
    const nlohmann::json& c = *v;
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() == 4 ? c[3].get<float>() : 1.f};
}

std::vector<float> JsonReader::Numbers(std::string_view key, std::size_t count, const char* shape) const {
    const nlohmann::json* v = Find(key);
    // An empty result means the member is absent, unless count is 0; otherwise the caller can
    // index all count values.
    if (!v) return {};
    if (!v->is_array() || v->size() != count ||
        std::any_of(v->begin(), v->end(), [](const auto& n) { return !n.is_number(); }))
        FailAt(key, std::string("expected ") + shape);
    return v->get<std::vector<float>>();
}

std::vector<std::string> JsonReader::Strings(std::string_view key) const {
    const nlohmann::json* v = Find(key);
    // An absent member and an empty list give the same result; use Has to tell them apart.
    if (!v) return {};
    if (!v->is_array() || std::any_of(v->begin(), v->end(), [](const auto& s) { return !s.is_string(); }))
        FailAt(key, "expected a list of texts");
    return v->get<std::vector<std::string>>();
}

std::size_t JsonReader::Choice(std::string_view key, const std::vector<std::string>& choices,
                               std::size_t fallback) const {
    // The fallback index is returned as it is, not checked against choices. Otherwise the match is
    // exact, case included: "right" in {"left", "right"} gives 1.
    if (!Has(key)) return fallback;
    const std::string s = String(key, "");
    auto it = std::find(choices.begin(), choices.end(), s);
    if (it == choices.end()) FailAt(key, "'" + s + "' is not one of " + Joined(choices));
    return static_cast<std::size_t>(it - choices.begin());
}

}  // namespace engine
