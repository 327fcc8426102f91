#pragma once
// Named sorting layers, drawn in the order they were defined: "Default" (order 0) first, then the
// game's own layers ("Background", "Ground", "Snake", ...) above it, each one order value higher.
// The names belong to the current engine: a new engine has "Default" only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    static constexpr const char* kDefault = "Default";

    /// Adds a layer drawn above every layer defined so far and returns its order value; a name
    /// already defined keeps its place and returns its value.
    static int Define(std::string_view name);
    /// Order value of a named layer; none when the name is not defined.
    static std::optional<int> Order(std::string_view name);

    SortingLayers() = delete;
};

}  // namespace engine
