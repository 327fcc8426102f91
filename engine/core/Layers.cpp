/*
 * Keeps the 32 layer names in a subsystem of the current engine and converts between names,
 * indices and mask bits. The lookups and Define share one array, in which an empty string marks a
 * free slot.
 */
#include "engine/core/Layers.h"

#include <array>
#include <cassert>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct LayerNames : Subsystem {
    // Slots 3 and 6 to 31 start empty; Define searches from 6, so slot 3 stays unnamed.
    std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
std::array<std::string, 32>& Names() { return Engine::Current().GetOrAddSubsystem<LayerNames>().names; }
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

int Layers::Define(std::string_view name) {
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = 6; i < 32; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    assert(false && "all 32 layers are in use");
    // Reached only where NDEBUG removes the assert.
    return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : std::string(); }

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // "Default" and "UI" give 1 | 32 = 33. The unsigned 1u keeps the shift defined for layer 31.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

}  // namespace engine
