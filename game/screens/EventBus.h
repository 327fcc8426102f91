#pragma once
// A process-wide, typed publish/subscribe registry: any code subscribes a handler for an event
// type and publishes a value of that type to every handler subscribed for it, in subscription
// order. A handler that throws is logged ("Error in event handler: " + its message) and the others
// still run. Subscribe, Unsubscribe and Publish's look-up may be called from any thread; handlers
// run on the publishing thread outside the lock, so they may subscribe, unsubscribe or publish.
//
//   auto onInit = EventBus::MakeHandler<GameEvents::InitAdEvent>([](const auto& e) { ... });
//   EventBus::Subscribe(onInit);
//   EventBus::Publish(GameEvents::InitAdEvent{.initCompleted = true});
//   EventBus::Unsubscribe(onInit);
//
// A handler is identified by the object MakeHandler returns: subscribing it twice makes it run
// twice, unsubscribing removes its last subscription.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace game {

class EventBus {
public:
    template <class T>
    using Handler = std::shared_ptr<const std::function<void(const T&)>>;

    template <class T>
    static Handler<T> MakeHandler(std::function<void(const T&)> callback) {
        return callback ? std::make_shared<const std::function<void(const T&)>>(std::move(callback)) : nullptr;
    }

    /// Throws std::invalid_argument naming "handler" for a missing handler.
    template <class T>
    static void Subscribe(const Handler<T>& handler) {
        SubscribeErased(typeid(T), Check(handler));
    }
    /// Removes the last subscription of `handler`; nothing changes when it has none. Throws
    /// std::invalid_argument naming "handler" for a missing handler.
    template <class T>
    static void Unsubscribe(const Handler<T>& handler) {
        UnsubscribeErased(typeid(T), Check(handler));
    }
    template <class T>
    static void Publish(const T& eventData) {
        for (const auto& h : Snapshot(typeid(T))) {
            const auto& callback = *static_cast<const std::function<void(const T&)>*>(h.get());
            Invoke([&] { callback(eventData); });
        }
    }

    /// Whether any handler is subscribed for T.
    template <class T>
    static bool HasSubscribers() {
        return !Snapshot(typeid(T)).empty();
    }
    /// Drops every subscription (tests).
    static void Clear();

    EventBus() = delete;

private:
    using Erased = std::shared_ptr<const void>;
    template <class T>
    static Erased Check(const Handler<T>& handler) {
        if (!handler || !*handler) ThrowMissingHandler();
        return handler;
    }
    [[noreturn]] static void ThrowMissingHandler();
    static void SubscribeErased(std::type_index type, Erased handler);
    static void UnsubscribeErased(std::type_index type, const Erased& handler);
    static std::vector<Erased> Snapshot(std::type_index type);
    /// Runs one handler, logging what it throws.
    static void Invoke(const std::function<void()>& call);
};

}  // namespace game
