#pragma once
// The shape fields of every collider of an engine (offset and dimensions), kept in one dense table
// next to the values the physics world last computed each collider's geometry from. A query can
// then tell whether any collider's fields changed by comparing a few kilobytes in a row, instead of
// visiting every collider. A collider's public shape fields are references into its row.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct ColliderFields {
    Vec2 offset;
    Vec2 dims;  ///< box size, or the circle's radius in x (y stays 0)
};

static_assert(sizeof(ColliderFields) == 16, "rows are compared as raw bytes");

/// The rows of one engine's colliders (its subsystem, made on first use).
class ColliderFieldTable : public Subsystem {
public:
    /// The current engine's table; for colliders made outside any engine, one that no world reads.
    static ColliderFieldTable& Current();

    /// A zeroed row for `owner`, numbered for the calls below.
    uint32_t Allocate(const Collider& owner);
    void Release(uint32_t row);
    ColliderFields& Row(uint32_t row) { return ChunkOf(row).now[row % kChunk]; }
    /// The owner of a row in use.
    const Collider& Owner(uint32_t row) const;
    /// The row's fields as the geometry was last computed from them.
    void SetSeen(uint32_t row, Vec2 offset, Vec2 dims) { ChunkOf(row).seen[row % kChunk] = {offset, dims}; }
    void MarkSeen(uint32_t row);
    /// Bitwise: a field set to the value it had reads as unchanged, NaN as itself.
    bool Changed(uint32_t row) const;
    /// Whether any row in use changed since it was seen.
    bool AnyChanged() const;
    /// Calls f(row) for every row in use that changed since it was seen.
    template <class F>
    void ForEachChanged(F&& f) const {
        for (uint32_t i = 0; i < used_; ++i)
            if (Changed(i)) f(i);
    }

private:
    static constexpr uint32_t kChunk = 256;
    /// Rows in chunks, so that references to them stay valid as the table grows.
    struct Chunk {
        ColliderFields now[kChunk];
        ColliderFields seen[kChunk];
        const Collider* owner[kChunk] = {};
    };
    Chunk& ChunkOf(uint32_t row) { return *chunks_[row / kChunk]; }
    const Chunk& ChunkOf(uint32_t row) const { return *chunks_[row / kChunk]; }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t used_ = 0;  // rows ever handed out
    std::vector<uint32_t> free_;
};

}  // namespace engine
