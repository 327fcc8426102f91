/*
 * Checks the event bus: handlers run in the order they subscribed, one that throws is logged
 * without stopping the rest, and empty handlers are rejected. It also covers repeated
 * subscriptions and changes made from inside a handler. A handler is made with MakeHandler and
 * kept in a variable, because Unsubscribe needs the same one again. The bus is reached through
 * static calls, so its subscriptions would outlive a test if the fixture did not clear them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/screens/EventBus.h"
#include "game/screens/GameEvents.h"

using game::EventBus;
using game::GameEvents::InitAdEvent;

namespace {

class EventBusTest : public testing::Test {
protected:
    EventBusTest() { EventBus::Clear(); }
    // Handlers capture locals of the test body by reference, and those are gone by now, so none
    // may stay subscribed.
    ~EventBusTest() override { EventBus::Clear(); }
    engine::LogCapture log;
};

TEST_F(EventBusTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    std::vector<int> calls;
    auto first = EventBus::MakeHandler<InitAdEvent>([&](const InitAdEvent&) { calls.push_back(1); });
    auto failing =
        EventBus::MakeHandler<InitAdEvent>([&](const InitAdEvent&) { throw std::runtime_error("no ads today"); });
    auto third =
        EventBus::MakeHandler<InitAdEvent>([&](const InitAdEvent& e) { calls.push_back(e.initCompleted ? 3 : -3); });
    EventBus::Subscribe(first);
    EventBus::Subscribe(failing);
    EventBus::Subscribe(third);
    EventBus::Publish(InitAdEvent{.initCompleted = true});
    // The 1 and the 3 come from either side of the throwing handler; 3 rather than -3 shows that
    // the event's field arrived too.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(log.Lines(),
              (std::vector<engine::LogLine>{{engine::LogLevel::Error, "Error in event handler: no ads today"}}));
}

TEST_F(EventBusTest, AMissingHandlerIsRejectedByName) {
    // The unary plus turns each lambda into a plain function pointer, giving the three one common
    // type for the list. The third wraps an empty function; it may be refused by MakeHandler or by
    // Subscribe, as both calls lie inside the try.
    for (auto call : {+[] { EventBus::Subscribe(EventBus::Handler<InitAdEvent>{}); },
                      +[] { EventBus::Unsubscribe(EventBus::Handler<InitAdEvent>{}); },
                      +[] { EventBus::Subscribe(EventBus::MakeHandler<InitAdEvent>({})); }}) {
        try {
            call();
            ADD_FAILURE() << "no argument error";
        } catch (const std::invalid_argument& e) {
            // The message is exactly the argument's name, with nothing around it.
            EXPECT_STREQ(e.what(), "handler");
        }
    }
    EXPECT_FALSE(EventBus::HasSubscribers<InitAdEvent>());
}

TEST_F(EventBusTest, SubscriptionsCountAndUnsubscribingRemovesOne) {
    int calls = 0;
    auto handler = EventBus::MakeHandler<InitAdEvent>([&](const InitAdEvent&) { ++calls; });
    EventBus::Publish(InitAdEvent{});  // nobody subscribed
    EventBus::Subscribe(handler);
    // The same handler counts twice, so one publish calls it twice. Each Unsubscribe takes off
    // one: 2 calls, then 2 + 1 = 3, then no more.
    EventBus::Subscribe(handler);
    EventBus::Publish(InitAdEvent{});
    EXPECT_EQ(calls, 2);
    EventBus::Unsubscribe(handler);
    EventBus::Publish(InitAdEvent{});
    EXPECT_EQ(calls, 3);
    EventBus::Unsubscribe(handler);
    EXPECT_FALSE(EventBus::HasSubscribers<InitAdEvent>());
    EventBus::Unsubscribe(handler);  // no longer subscribed: nothing changes
    EventBus::Publish(InitAdEvent{});
    EXPECT_EQ(calls, 3);
}

TEST_F(EventBusTest, HandlersMayChangeSubscriptionsWhilePublishing) {
    int late = 0;
    auto lateHandler = EventBus::MakeHandler<InitAdEvent>([&](const InitAdEvent&) { ++late; });
    // Declared before it is assigned, so that the lambda can capture it by reference and
    // unsubscribe the very handler that is running.
    EventBus::Handler<InitAdEvent> self;
    self = EventBus::MakeHandler<InitAdEvent>([&](const InitAdEvent&) {
        EventBus::Unsubscribe(self);
        EventBus::Subscribe(lateHandler);
    });
    EventBus::Subscribe(self);
    EventBus::Publish(InitAdEvent{});
    EXPECT_EQ(late, 0);  // takes effect from the next publish
    EventBus::Publish(InitAdEvent{});
    EXPECT_EQ(late, 1);
}

}  // namespace
