#pragma once
// The one way a field of a data file is read: typed reads of a JSON value's members, each fault a
// JsonFault naming the field's path ("children[2].image.color", "house.banner.fill") and what is
// wrong with it. A read that finds its member absent returns the fallback it was given.
//
// The reads throw; ReadJson is the boundary that turns a fault into a Parsed<T> error, so no
// exception leaves a parser:
//
//     engine::Parsed<Settings> parsed = engine::ReadJson<Settings>(doc, [](const engine::JsonReader& root) {
//         Settings s;
//         s.url = root.String("url", s.url);
//         return s;
//     });
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Parsed.h"

namespace engine {

struct JsonFault {
    std::string field;  ///< empty: the whole document
    std::string message;

    /// "<field>: <message>", or the message alone for the whole document.
    std::string Text() const { return field.empty() ? message : field + ": " + message; }
};

class JsonReader {
public:
    /// `value` must outlive the reader.
    JsonReader(const nlohmann::json& value, std::string field) : value_(&value), field_(std::move(field)) {}

    const nlohmann::json& Value() const { return *value_; }
    const std::string& Field() const { return field_; }
    /// The path of a member or an element below this one.
    std::string FieldOf(std::string_view key) const;
    std::string FieldOf(std::size_t index) const { return field_ + "[" + std::to_string(index) + "]"; }

    [[noreturn]] void Fail(const std::string& message) const { throw JsonFault{field_, message}; }
    [[noreturn]] void FailAt(std::string_view key, const std::string& message) const {
        throw JsonFault{FieldOf(key), message};
    }

    /// Fails unless this is an object.
    void RequireObject() const;
    /// Fails unless this is an object whose keys are all in `allowed`.
    void RequireObject(const std::vector<std::string>& allowed) const;
    bool Has(std::string_view key) const;
    /// The member `key`, which must be there.
    JsonReader Member(std::string_view key) const;
    /// The member object `key`, or none when it is absent; fails when it is not an object.
    std::optional<JsonReader> Object(std::string_view key) const;
    /// The members of this object, in the file's order; fails when this is not an object.
    std::vector<std::pair<std::string, JsonReader>> Members() const;
    /// The elements of this list; fails when this is not a list.
    std::vector<JsonReader> Elements() const;

    std::string String(std::string_view key, const std::string& fallback) const;
    /// A member that must be there and not be empty.
    std::string RequiredString(std::string_view key) const;
    float Number(std::string_view key, float fallback) const;
    /// A number from `min` to `max`.
    double Number(std::string_view key, double fallback, double min, double max) const;
    /// A whole number from `min` to `max`.
    std::int64_t Integer(std::string_view key, std::int64_t fallback, std::int64_t min = INT64_MIN,
                         std::int64_t max = INT64_MAX) const;
    bool Bool(std::string_view key, bool fallback) const;
    engine::Vec2 Vec2(std::string_view key, engine::Vec2 fallback) const;
    engine::Color Color(std::string_view key, engine::Color fallback) const;
    /// Exactly `count` numbers, described by `shape` in the fault ("[x, y, width, height]");
    /// absent: none.
    std::vector<float> Numbers(std::string_view key, std::size_t count, const char* shape) const;
    /// A list of texts; absent: none.
    std::vector<std::string> Strings(std::string_view key) const;
    /// `value` must be one of `choices`; returns its index.
    std::size_t Choice(std::string_view key, const std::vector<std::string>& choices, std::size_t fallback) const;

private:
    /// The member, or null when absent (or this is not an object).
    const nlohmann::json* Find(std::string_view key) const;

    const nlohmann::json* value_;
    std::string field_;
};

/// `read` on a parsed value, under the path `field`; a JsonFault becomes the error, its Text().
template <class T, class Read>
Parsed<T> ReadJson(const nlohmann::json& value, Read&& read, std::string field = "") {
    try {
        return Parsed<T>(read(JsonReader(value, std::move(field))));
    } catch (const JsonFault& fault) {
        return ParseError{fault.Text()};
    }
}

}  // namespace engine
