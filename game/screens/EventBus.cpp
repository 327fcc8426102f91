/*
 * Keeps type-erased handlers in one mutex-guarded map keyed by event type. Publishing copies the
 * list for its type under the lock, then invokes each handler with the lock released.
 */
#include "game/screens/EventBus.h"

#include <algorithm>
#include <exception>
#include <map>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"

namespace game {

namespace {
struct Registry {
    std::mutex lock;
    std::map<std::type_index, std::vector<std::shared_ptr<const void>>> events;
};
Registry& R() {
    static Registry registry;
    return registry;
}
}  // namespace

void EventBus::ThrowMissingHandler() { throw std::invalid_argument("handler"); }

void EventBus::SubscribeErased(std::type_index type, Erased handler) {
    auto& r = R();
    std::lock_guard guard(r.lock);
    r.events[type].push_back(std::move(handler));
}

void EventBus::UnsubscribeErased(std::type_index type, const Erased& handler) {
    auto& r = R();
    std::lock_guard guard(r.lock);
    auto it = r.events.find(type);
    if (it == r.events.end()) return;
    auto& list = it->second;
    // Handlers compare by pointer, and searching from the back finds the latest subscription.
    auto last = std::find(list.rbegin(), list.rend(), handler);
    if (last == list.rend()) return;
    // A reverse iterator's base lies one element past it, hence the next. In [a, b, a], removing a
    // finds index 2, and next(last).base() points at index 2 again.
    list.erase(std::next(last).base());
    if (list.empty()) r.events.erase(it);
}

std::vector<EventBus::Erased> EventBus::Snapshot(std::type_index type) {
    auto& r = R();
    std::lock_guard guard(r.lock);
    auto it = r.events.find(type);
    // The copied shared pointers keep handlers alive even if one unsubscribes during the publish.
    return it == r.events.end() ? std::vector<Erased>{} : it->second;
}

void EventBus::Invoke(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error in event handler: ") + e.what());
    } catch (...) {
        engine::Log::Error("Error in event handler: unknown error");
    }
}

void EventBus::Clear() {
    auto& r = R();
    std::lock_guard guard(r.lock);
    r.events.clear();
}

}  // namespace game
