/*
 * Hands out rows for collider fields and detects edits by comparing each row's current bytes with
 * the copy last marked as seen. `Allocate` reuses released rows before it takes new ones, and adds
 * a chunk when the existing ones are full. Rows keep their address for as long as the table lives,
 * which the colliders' references rely on.
 */
#include "engine/physics/ColliderFields.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace engine {

ColliderFieldTable& ColliderFieldTable::Current() {
    if (Engine::HasCurrent()) return Engine::Current().GetOrAddSubsystem<ColliderFieldTable>();
    // Never destroyed: such colliders may go during static destruction.
    static ColliderFieldTable* unowned = new ColliderFieldTable;
    return *unowned;
}

const Collider& ColliderFieldTable::Owner(uint32_t row) const {
    assert(ChunkOf(row).owner[row % kChunk]);
    return *ChunkOf(row).owner[row % kChunk];
}

uint32_t ColliderFieldTable::Allocate(const Collider& owner) {
    uint32_t row = 0;
    if (!free_.empty()) {
        row = free_.back();
        free_.pop_back();
    } else {
        // Row 256 finds one full chunk of 256 rows, so a second is added and the row becomes its
        // slot 0.
        if (used_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<Chunk>());
        row = used_++;
    }
    Chunk& c = ChunkOf(row);
    // Both copies start equal, so a new row reads as unchanged until a field is written.
    c.now[row % kChunk] = c.seen[row % kChunk] = ColliderFields{};
    c.owner[row % kChunk] = &owner;
    return row;
}

void ColliderFieldTable::Release(uint32_t row) {
    ChunkOf(row).owner[row % kChunk] = nullptr;
    MarkSeen(row);  // free rows never read as changed
    free_.push_back(row);
}

void ColliderFieldTable::MarkSeen(uint32_t row) {
    Chunk& c = ChunkOf(row);
    c.seen[row % kChunk] = c.now[row % kChunk];
}

bool ColliderFieldTable::Changed(uint32_t row) const {
    const Chunk& c = ChunkOf(row);
    return std::memcmp(&c.now[row % kChunk], &c.seen[row % kChunk], sizeof(ColliderFields)) != 0;
}

bool ColliderFieldTable::AnyChanged() const {
    for (uint32_t first = 0; first < used_; first += kChunk) {
        const Chunk& c = *chunks_[first / kChunk];
        // Only rows handed out so far are compared: with 300 in use, the second chunk checks 300 -
        // 256 = 44.
        if (std::memcmp(c.now, c.seen, std::min(kChunk, used_ - first) * sizeof(ColliderFields)) != 0) return true;
    }
    return false;
}

}  // namespace engine
