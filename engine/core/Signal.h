#pragma once
// Typed events. `Connect` returns a `Connection` that can drop the callback; a signal may be
// emitted while callbacks connect or disconnect (changes apply to later emissions). An owner keeps
// its Signal private and hands out a SignalSink, through which others connect but cannot emit.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<bool> alive) : alive_(std::move(alive)) {}
    /// Drops the callback; safe to call twice or after the signal is gone.
    void Disconnect() {
        if (auto a = alive_.lock()) *a = false;
        alive_.reset();
    }
    bool Connected() const {
        auto a = alive_.lock();
        return a && *a;
    }

private:
    std::weak_ptr<bool> alive_;
};

/// Disconnects when it goes out of scope.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::move(o.c_)) { o.c_ = {}; }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::move(o.c_);
            o.c_ = {};
        }
        return *this;
    }
    ~ScopedConnection() { c_.Disconnect(); }

private:
    Connection c_;
};

template <class... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Connection Connect(Callback cb) {
        auto alive = std::make_shared<bool>(true);
        slots_.push_back({std::move(cb), alive});
        return Connection(alive);
    }

    void Emit(Args... args) {
        // Callbacks connected during emission wait for the next one.
        const size_t count = slots_.size();
        for (size_t i = 0; i < count && i < slots_.size(); ++i) {
            if (*slots_[i].alive) {
                auto cb = slots_[i].callback;  // the slot vector may grow inside the call
                cb(args...);
            }
        }
        std::erase_if(slots_, [](const Slot& s) { return !*s.alive; });
    }

    size_t ConnectionCount() const {
        size_t n = 0;
        for (auto& s : slots_) n += *s.alive ? 1 : 0;
        return n;
    }
    void DisconnectAll() {
        for (auto& s : slots_) *s.alive = false;
        slots_.clear();
    }

private:
    struct Slot {
        Callback callback;
        std::shared_ptr<bool> alive;
    };
    std::vector<Slot> slots_;
};

/// The connect-only view of a signal. It refers to the signal and must not outlive it; owners
/// usually hold both, the signal private and its sink public.
template <class... Args>
class SignalSink {
public:
    SignalSink(Signal<Args...>& signal) : signal_(&signal) {}

    Connection Connect(typename Signal<Args...>::Callback cb) const { return signal_->Connect(std::move(cb)); }
    size_t ConnectionCount() const { return signal_->ConnectionCount(); }

private:
    Signal<Args...>* signal_;
};

}  // namespace engine
