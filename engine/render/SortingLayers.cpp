/*
 * Keeps the sorting layer names in one vector per engine, where a name's index is its order value.
 * Defining a layer appends to it and lookup is a linear scan, so values already handed out stay
 * valid.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct SortingLayerNames : Subsystem {
    std::vector<std::string> names{SortingLayers::kDefault};
};
std::vector<std::string>& LayerNames() { return Engine::Current().GetOrAddSubsystem<SortingLayerNames>().names; }
}  // namespace

int SortingLayers::Define(std::string_view name) {
    if (auto order = Order(name)) return *order;
    LayerNames().emplace_back(name);
    return static_cast<int>(LayerNames().size()) - 1;
}

std::optional<int> SortingLayers::Order(std::string_view name) {
    const auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace engine
