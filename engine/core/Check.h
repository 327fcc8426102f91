#pragma once
// The one check for what should not happen (a broken invariant, a call out of order, an index out
// of range): when the condition holds it logs an error naming the source place and returns, so the
// game goes on. Faults of outside input (files, settings, arguments) are not for these checks:
// parsers report them as a Parsed<T> error, and the caller logs it with the file's name.
//
//     BF_FAIL_IF(!object, "no object to attach to");
//     BF_FAIL_IF_V(index >= size, nullptr, "child " + std::to_string(index) + " of " + std::to_string(size));
#include <string_view>

namespace engine {

/// Logs "<text> (<file>:<line>)" as an error, the file from the source folder down
/// ("engine/core/Scene.cpp").
void LogFailure(std::string_view text, const char* file, int line);

}  // namespace engine

/// When `condition` holds: logs `message` with the file and line, and returns (from a void function).
#define BF_FAIL_IF(condition, message)                           \
    do {                                                         \
        if (condition) {                                         \
            ::engine::LogFailure((message), __FILE__, __LINE__); \
            return;                                              \
        }                                                        \
    } while (false)

/// When `condition` holds: logs `message` with the file and line, and returns `value`.
#define BF_FAIL_IF_V(condition, value, message)                  \
    do {                                                         \
        if (condition) {                                         \
            ::engine::LogFailure((message), __FILE__, __LINE__); \
            return value;                                        \
        }                                                        \
    } while (false)
