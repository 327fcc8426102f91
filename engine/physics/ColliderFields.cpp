#include "engine/physics/ColliderFields.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

constexpr uint32_t kChunk = 256;

/// Rows in chunks, so that references to them stay valid as the table grows.
struct Chunk {
    ColliderFields now[kChunk];
    ColliderFields seen[kChunk];
    const Collider* owner[kChunk] = {};
};

struct Table {
    std::vector<std::unique_ptr<Chunk>> chunks;
    uint32_t used = 0;  // rows ever handed out
    std::vector<uint32_t> free;
};

Table& Rows() {
    // Never destroyed: colliders may be destroyed during static destruction.
    static Table* table = new Table;
    return *table;
}

Chunk& ChunkOf(uint32_t row) { return *Rows().chunks[row / kChunk]; }

}  // namespace

uint32_t ColliderFields::RowCount() { return Rows().used; }

ColliderFields& ColliderFields::Row(uint32_t row) { return ChunkOf(row).now[row % kChunk]; }

const Collider& ColliderFields::Owner(uint32_t row) {
    assert(ChunkOf(row).owner[row % kChunk]);
    return *ChunkOf(row).owner[row % kChunk];
}

uint32_t ColliderFields::Allocate(const Collider& owner) {
    Table& t = Rows();
    uint32_t row = 0;
    if (!t.free.empty()) {
        row = t.free.back();
        t.free.pop_back();
    } else {
        if (t.used == t.chunks.size() * kChunk) t.chunks.push_back(std::make_unique<Chunk>());
        row = t.used++;
    }
    Chunk& c = ChunkOf(row);
    c.now[row % kChunk] = c.seen[row % kChunk] = ColliderFields{};
    c.owner[row % kChunk] = &owner;
    return row;
}

void ColliderFields::Release(uint32_t row) {
    ChunkOf(row).owner[row % kChunk] = nullptr;
    MarkSeen(row);  // free rows never read as changed
    Rows().free.push_back(row);
}

void ColliderFields::SetSeen(uint32_t row, Vec2 offset, Vec2 dims) { ChunkOf(row).seen[row % kChunk] = {offset, dims}; }

void ColliderFields::MarkSeen(uint32_t row) {
    Chunk& c = ChunkOf(row);
    c.seen[row % kChunk] = c.now[row % kChunk];
}

bool ColliderFields::Changed(uint32_t row) {
    const Chunk& c = ChunkOf(row);
    return std::memcmp(&c.now[row % kChunk], &c.seen[row % kChunk], sizeof(ColliderFields)) != 0;
}

bool ColliderFields::AnyChanged() {
    const Table& t = Rows();
    for (uint32_t first = 0; first < t.used; first += kChunk) {
        const Chunk& c = *t.chunks[first / kChunk];
        if (std::memcmp(c.now, c.seen, std::min(kChunk, t.used - first) * sizeof(ColliderFields)) != 0) return true;
    }
    return false;
}

}  // namespace engine
