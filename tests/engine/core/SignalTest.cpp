// Signals and their connect-only view.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Signal.h"

namespace {

using engine::Signal;
using engine::SignalSink;

// A missing Emit makes the concept false instead of failing the build, which lets the asserts
// below test for its absence.
template <class S>
concept CanEmit = requires(S& s) {
    s.Emit(1);
};
template <class S>
concept CanConnect = requires(S& s) {
    s.Connect([](int) {});
};

// A sink hands out connections only: whoever holds it cannot emit.
static_assert(CanEmit<Signal<int>> && CanConnect<Signal<int>>);
// Checked as const because Owner exposes its sink as a const member.
static_assert(!CanEmit<const SignalSink<int>> && CanConnect<const SignalSink<int>>);

/// An owner as the game writes them: the signal private, its sink public.
class Owner {
    Signal<int> changedSignal_;

public:
    // Must stay below changedSignal_: members are initialised in declaration order, and the sink
    // is built from the signal.
    const SignalSink<int> changed{changedSignal_};
    void Change(int value) { changedSignal_.Emit(value); }
};

TEST(SignalTest, SinkConnectionsReceiveTheOwnersEmissionsUntilDropped) {
    Owner owner;
    std::vector<int> first, second;
    engine::Connection a = owner.changed.Connect([&](int v) { first.push_back(v); });
    {
        // Dropped at the end of this block, so second gets 1 but not 2, while the plain connection
        // lasts until Disconnect.
        engine::ScopedConnection b = owner.changed.Connect([&](int v) { second.push_back(v); });
        EXPECT_EQ(owner.changed.ConnectionCount(), 2u);
        owner.Change(1);
    }
    owner.Change(2);
    a.Disconnect();
    owner.Change(3);
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_EQ(second, (std::vector<int>{1}));
    EXPECT_EQ(owner.changed.ConnectionCount(), 0u);
}

TEST(SignalTest, ConnectionsMadeOrDroppedDuringAnEmissionApplyToTheNextOne) {
    Owner owner;
    std::vector<int> calls;
    engine::Connection late, self;
    // Change(1) pushes 1, then the handler drops itself and connects late, which must not see that
    // emission. Change(2) reaches late alone and pushes 10 * 2 = 20.
    self = owner.changed.Connect([&](int v) {
        calls.push_back(v);
        self.Disconnect();
        late = owner.changed.Connect([&](int w) { calls.push_back(10 * w); });
    });
    owner.Change(1);
    owner.Change(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 20}));
}

TEST(SignalTest, ConnectionOutlivingItsSignalIsSafeToDrop) {
    engine::Connection c;
    {
        Owner owner;
        c = owner.changed.Connect([](int) {});
        EXPECT_TRUE(c.Connected());
    }
    // The owner's end has already broken the connection, so the Disconnect below has nothing left
    // to remove.
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
}

}  // namespace
