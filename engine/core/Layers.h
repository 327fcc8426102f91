#pragma once
// Named layers 0..31 and masks made from names. The built-in layers are those of mobile engines:
// "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5; the game's own layers are
// added by name and take the next free index from 6 up. The names belong to the current engine.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;

class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr LayerMask kAll = 0xFFFFFFFFu;
    /// Every layer but "Ignore Raycast": what ray casts and overlaps use unless told otherwise.
    static constexpr LayerMask kDefaultRaycast = kAll & ~(1u << kIgnoreRaycast);

    /// Index of a named layer, -1 when unknown.
    static int NameToLayer(std::string_view name);
    /// Adds a layer (or returns the existing index). Asserts when all 32 are taken.
    static int Define(std::string_view name);
    static std::string LayerToName(int layer);
    /// Mask of the named layers; unknown names are left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
