#pragma once
// Reading designer-edited JSON with faults that name the field: each accessor throws a JsonFault
// carrying the field's path ("children[2].image.color") and what is wrong with it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace game {

struct JsonFault {
    std::string field;
    std::string message;
};

class JsonReader {
public:
    JsonReader(const nlohmann::json& value, std::string field) : value_(value), field_(std::move(field)) {}

    const nlohmann::json& Value() const { return value_; }
    const std::string& Field() const { return field_; }
    /// The path of a member or an element below this one.
    std::string FieldOf(const std::string& key) const { return field_.empty() ? key : field_ + "." + key; }
    std::string FieldOf(size_t index) const { return field_ + "[" + std::to_string(index) + "]"; }

    [[noreturn]] void Fail(const std::string& message) const { throw JsonFault{field_, message}; }

    /// Fails unless this is an object whose keys are all in `allowed`.
    void RequireObject(const std::vector<std::string>& allowed) const;
    bool Has(const std::string& key) const { return value_.is_object() && value_.contains(key); }
    JsonReader Member(const std::string& key) const { return {value_.at(key), FieldOf(key)}; }

    std::string String(const std::string& key, const std::string& fallback) const;
    std::string RequiredString(const std::string& key) const;
    float Number(const std::string& key, float fallback) const;
    bool Bool(const std::string& key, bool fallback) const;
    engine::Vec2 Vec2(const std::string& key, engine::Vec2 fallback) const;
    engine::Color Color(const std::string& key, engine::Color fallback) const;
    std::vector<std::string> Strings(const std::string& key) const;
    /// `value` must be one of `choices`; returns its index.
    size_t Choice(const std::string& key, const std::vector<std::string>& choices, size_t fallback) const;

private:
    const nlohmann::json& value_;
    std::string field_;
};

}  // namespace game
