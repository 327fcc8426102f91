#pragma once
// What a parser answers: the value it read, or the error text that says where and why it could
// not ("<field>: <why>", a file's name in front where the parser knows it). Parsers report every
// fault this way; an exception a parser uses inside itself never leaves it.
#include <optional>
#include <string>
#include <utility>

namespace engine {

/// The error side of a Parsed<T>: `return ParseError{"size: expected two numbers"};`.
struct ParseError {
    std::string text;
};

template <class T>
class Parsed {
public:
    Parsed(T value) : value_(std::move(value)) {}
    Parsed(ParseError error) : error_(std::move(error.text)) {}

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    /// The error text; empty when the value was read.
    const std::string& Error() const { return error_; }

    /// The value; only when Ok().
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    /// The value, or `fallback` after a failure.
    T ValueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
