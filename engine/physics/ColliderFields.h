#pragma once
// The shape fields of every collider (offset and dimensions), kept in one dense, process-wide table
// next to the values the physics world last computed each collider's geometry from. A query can
// then tell whether any collider's fields changed by comparing a few kilobytes in a row, instead of
// visiting every collider. A collider's public shape fields are references into its row.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Collider;

struct ColliderFields {
    Vec2 offset;
    Vec2 dims;  ///< box size, or the circle's radius in x (y stays 0)

    /// A zeroed row for `owner`, numbered for the calls below.
    static uint32_t Allocate(const Collider& owner);
    static void Release(uint32_t row);
    static ColliderFields& Row(uint32_t row);
    /// The owner of a row in use.
    static const Collider& Owner(uint32_t row);
    /// The row's fields as the geometry was last computed from them (by whichever world holds
    /// the collider).
    static void SetSeen(uint32_t row, Vec2 offset, Vec2 dims);
    static void MarkSeen(uint32_t row);
    /// Bitwise: a field set to the value it had reads as unchanged, NaN as itself.
    static bool Changed(uint32_t row);
    /// Whether any row in use changed since it was seen.
    static bool AnyChanged();
    /// Calls f(row) for every row in use that changed since it was seen.
    template <class F>
    static void ForEachChanged(F&& f) {
        const uint32_t count = RowCount();
        for (uint32_t i = 0; i < count; ++i)
            if (Changed(i)) f(i);
    }

private:
    static uint32_t RowCount();
};

static_assert(sizeof(ColliderFields) == 16, "rows are compared as raw bytes");

}  // namespace engine
