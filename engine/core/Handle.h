#pragma once
// Generational weak handles. Every scene object and component is `Tracked`: it owns a slot in one
// table for its lifetime. A `Handle<T>` names the slot and the generation it saw, so it reads as
// none once its target is gone, however long the handle is kept.
#include <cstdint>
#include <vector>

namespace engine {

class Tracked;

namespace detail {
struct HandleSlot {
    Tracked* target = nullptr;
    uint32_t generation = 1;
};
/// The table is process-wide; all objects live on the main thread.
std::vector<HandleSlot>& HandleSlots();
}  // namespace detail

/// Base of everything a handle can point at. Not copyable: the slot belongs to this instance.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked();

    uint32_t SlotIndex() const { return slot_; }
    uint32_t SlotGeneration() const { return detail::HandleSlots()[slot_].generation; }

private:
    uint32_t slot_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// A handle to `target`, or an empty one when it is null.
    Handle(T* target) {
        if (target) {
            index_ = target->SlotIndex();
            generation_ = target->SlotGeneration();
        }
    }
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other)
        : index_(other.index_), generation_(other.generation_) {}

    /// The target, or null once it has been destroyed.
    T* Get() const {
        if (generation_ == 0) return nullptr;
        const auto& slot = detail::HandleSlots()[index_];
        if (slot.generation != generation_) return nullptr;
        return static_cast<T*>(slot.target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        index_ = 0;
        generation_ = 0;
    }

    /// Same target slot and generation (two empty or stale handles of one slot compare equal).
    bool operator==(const Handle& o) const { return index_ == o.index_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    template <class U>
    friend class Handle;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0: empty
};

}  // namespace engine
