/*
 * Pins down the event queue: when events arrive, in which order, and who gives the argument
 * records back. A sender takes a record from the pool, fills it and passes it to Fire, which waits
 * for Dispatch, or to FireNow, which delivers within the call. After delivery the service returns
 * the record to the pool, with or without handlers. The remaining tests change subscriptions
 * during a dispatch and end them by token or by a scoped owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EventService.h"

namespace ww {
namespace {

struct NumberArgs : GameEventArgs {
    WW_EVENT_ARGS(NumberArgs)
    int value = 0;
    // Must reset every field the type adds, because records are reused and a stale value would
    // show up in a later event.
    void Clear() override { value = 0; }
};
struct WordArgs : GameEventArgs {
    WW_EVENT_ARGS(WordArgs)
    std::string word;
    void Clear() override { word.clear(); }
};

class EventServiceTest : public ::testing::Test {
protected:
    // The returned record belongs to the pool. Each caller must pass it to Fire, FireNow or the
    // pool's Release, or it keeps counting as in use.
    NumberArgs* Number(int v) {
        auto* a = events.Acquire<NumberArgs>();
        a->value = v;
        return a;
    }
    // Declared before the service, which takes it by reference, so that it is built first and
    // destroyed last.
    ReferencePool pool;
    EventService events{pool};
    std::vector<std::string> seen;
};

TEST_F(EventServiceTest, QueuedEventsArriveAtTheNextDispatchInTheOrderQueued) {
    events.Subscribe<NumberArgs>(
        [&](const void*, const NumberArgs& e) { seen.push_back("n" + std::to_string(e.value)); });
    events.Subscribe<WordArgs>([&](const void*, const WordArgs& e) { seen.push_back(e.word); });
    events.Fire(nullptr, Number(1));
    auto* w = events.Acquire<WordArgs>();
    w->word = "two";
    events.Fire(nullptr, w);
    // A second NumberArgs after the WordArgs shows that order holds across event types and isn't
    // kept per type.
    events.Fire(nullptr, Number(3));
    EXPECT_TRUE(seen.empty()) << "queued events must wait for the dispatch";
    events.Dispatch();
    EXPECT_EQ(seen, (std::vector<std::string>{"n1", "two", "n3"}));
    EXPECT_EQ(events.QueuedCount(), 0u);
}

TEST_F(EventServiceTest, FireNowDeliversAtOnceWithTheSender) {
    int sender = 0;
    const void* got = nullptr;
    events.Subscribe<NumberArgs>([&](const void* s, const NumberArgs&) { got = s; });
    events.FireNow(&sender, Number(5));
    EXPECT_EQ(got, &sender);
}

TEST_F(EventServiceTest, ArgumentsGoBackToThePoolCleared) {
    int lastValue = -1;
    events.Subscribe<NumberArgs>([&](const void*, const NumberArgs& e) { lastValue = e.value; });
    // Each round queues and dispatches one event, so its record is back before the next Acquire.
    // That is why 100 acquisitions need only one created object.
    for (int i = 1; i <= 100; ++i) {
        events.Fire(nullptr, Number(i));
        events.Dispatch();
    }
    EXPECT_EQ(lastValue, 100);
    auto stats = pool.GetStats<NumberArgs>();
    EXPECT_EQ(stats.created, 1u) << "one record serves every event fired one at a time";
    EXPECT_EQ(stats.acquired, 100u);
    EXPECT_EQ(stats.released, 100u);
    EXPECT_EQ(stats.using_, 0u);
    // A record taken again comes back in its cleared state.
    auto* again = events.Acquire<NumberArgs>();
    EXPECT_EQ(again->value, 0);
    // Taken by hand and never fired, so it has to be released by hand too.
    pool.Release(again);
}

TEST_F(EventServiceTest, EventsWithoutHandlersAreStillReleased) {
    events.Fire(nullptr, Number(1));
    // Covers both routes: this record is released within the call, the queued one only by the
    // dispatch below.
    events.FireNow(nullptr, Number(2));
    events.Dispatch();
    EXPECT_EQ(pool.GetStats<NumberArgs>().using_, 0u);
}

TEST_F(EventServiceTest, EventsQueuedByAHandlerWaitForTheFollowingDispatch) {
    events.Subscribe<NumberArgs>([&](const void*, const NumberArgs& e) {
        seen.push_back(std::to_string(e.value));
        // Each event queues its successor up to 3. If a dispatch also drained what its handlers
        // add, the first one would already deliver 1, 2 and 3.
        if (e.value < 3) events.Fire(nullptr, Number(e.value + 1));
    });
    events.Fire(nullptr, Number(1));
    events.Dispatch();
    EXPECT_EQ(seen, (std::vector<std::string>{"1"}));
    events.Dispatch();
    events.Dispatch();
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(EventServiceTest, HandlersChangingSubscriptionsDuringDispatchAreSafe) {
    int second = 0, added = 0;
    int secondToken = 0;
    events.Subscribe<NumberArgs>([&](const void*, const NumberArgs&) {
        seen.push_back("first");
        // Removes the next handler and adds a new one in the middle of the walk.
        events.Unsubscribe(NumberArgs::EventId, secondToken);
        events.Subscribe<NumberArgs>([&](const void*, const NumberArgs&) { ++added; });
    });
    // The first handler captured this token by reference, so assigning it now, before anything is
    // fired, is early enough.
    secondToken = events.Subscribe<NumberArgs>([&](const void*, const NumberArgs&) { ++second; });
    events.FireNow(nullptr, Number(1));
    EXPECT_EQ(second, 0) << "a handler removed during the dispatch is not called later in it";
    EXPECT_EQ(added, 0) << "a handler added during the dispatch waits for the next event";
    events.FireNow(nullptr, Number(2));
    // The first handler adds another handler on every event. During the second event the one added
    // in the first runs, and the newest waits again, so the count is 1 and not 2.
    EXPECT_EQ(added, 1);
}

TEST_F(EventServiceTest, AHandlerMayUnsubscribeItself) {
    int calls = 0, token = 0;
    token = events.Subscribe<NumberArgs>([&](const void*, const NumberArgs&) {
        ++calls;
        // The handler removes itself while it is running, and the call must still report success.
        // The same token is refused once it has been used.
        EXPECT_TRUE(events.Unsubscribe(NumberArgs::EventId, token));
    });
    events.FireNow(nullptr, Number(1));
    events.FireNow(nullptr, Number(2));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(events.Unsubscribe(NumberArgs::EventId, token));
}

TEST_F(EventServiceTest, ScopedSubscriptionEndsWithItsOwnerEvenAfterTheService) {
    int calls = 0;
    {
        // The inner block ends the subscription through its destructor; no token is needed.
        EventSubscription sub =
            events.SubscribeScoped<NumberArgs>([&](const void*, const NumberArgs&) { ++calls; });
        events.FireNow(nullptr, Number(1));
        EXPECT_EQ(events.Count(NumberArgs::EventId), 1u);
    }
    events.FireNow(nullptr, Number(2));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events.Count(NumberArgs::EventId), 0u);

    auto service = std::make_unique<EventService>(pool);
    // Subscribes by id instead of by type, so the handler takes generic arguments.
    EventSubscription outliving = service->SubscribeScoped(NumberArgs::EventId, [](const void*, auto&) {});
    service.reset();
    outliving.Reset();  // must not touch the gone service
    EXPECT_FALSE(outliving);
}

TEST(EventIdTest, IdsAreStableAndDistinct) {
    // The id comes from the type's name with the "ww." prefix, so renaming the type changes its
    // id.
    EXPECT_EQ(NumberArgs::EventId, EventIdOf("ww.NumberArgs"));
    EXPECT_NE(NumberArgs::EventId, WordArgs::EventId);
    EXPECT_GE(NumberArgs::EventId, 0);
}

}  // namespace
}  // namespace ww
