/*
 * Gives each Tracked object a slot in a process-wide table and takes it back at destruction,
 * raising the generation so that old handles stop matching.
 */
#include "engine/core/Handle.h"

namespace engine {

namespace detail {
std::vector<HandleSlot>& HandleSlots() {
    static std::vector<HandleSlot> slots;
    return slots;
}

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace
}  // namespace detail

Tracked::Tracked() {
    auto& slots = detail::HandleSlots();
    auto& free = detail::FreeSlots();
    if (!free.empty()) {
        // The generation was already raised when the last owner went: a handle that saw 1 finds 2
        // here.
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot_].target = this;
}

Tracked::~Tracked() {
    auto& slot = detail::HandleSlots()[slot_];
    slot.target = nullptr;
    // Generation 0 is reserved for empty handles; skip it on wrap-around.
    if (++slot.generation == 0) slot.generation = 1;
    detail::FreeSlots().push_back(slot_);
}

}  // namespace engine
