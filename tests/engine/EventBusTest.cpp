// Tests of the event bus: delivery order and subscription changes made during a delivery.
#include "engine/services/EventBus.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Posts named messages on a private EventBus and compares the order of handler calls, collected in
// one log, with the expected one. Most handlers come from logOn and only append their label;
// others also add, remove, clear or post while a delivery is running. Together the tests pin down
// that a removal takes effect at once, an addition only from the next post, and a nested post runs
// to its end before the outer one goes on.
class EventBusTest : public ::testing::Test {
protected:
    // Subscribes an observer that appends `label` to the call log when `name` is posted.
    engine::EventBus::ObserverId logOn(const std::string& name, const std::string& label,
                                       const void* owner = nullptr) {
        // The label is copied into the handler because the argument may be a temporary that is
        // gone by the time of the post.
        return bus.addObserver(owner, name, [this, label] { calls.push_back(label); });
    }

    engine::EventBus bus;
    std::vector<std::string> calls;
    // Only the addresses of these two members matter: the bus tells owners apart by pointer, and
    // the equal values play no part.
    const int ownerA = 0;
    const int ownerB = 0;
};

using Calls = std::vector<std::string>;

TEST_F(EventBusTest, DeliversInSubscriptionOrderToObserversOfThatNameOnly) {
    logOn("score_msg", "first");
    logOn("pause_msg", "other");
    logOn("score_msg", "second");
    logOn("score_msg", "third");

    bus.post("score_msg");

    EXPECT_EQ(calls, (Calls{"first", "second", "third"}));
    EXPECT_EQ(bus.observerCount("score_msg"), 3u);
    EXPECT_EQ(bus.observerCount("pause_msg"), 1u);
}

TEST_F(EventBusTest, PostWithoutObserversDoesNothing) {
    logOn("score_msg", "score");
    bus.post("nobody_msg");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, RefusesEmptyNameOrEmptyHandler) {
    // Id 0 means that nothing was subscribed, so a real subscription must never get it.
    EXPECT_EQ(bus.addObserver(&ownerA, "", [] {}), 0u);
    EXPECT_EQ(bus.addObserver(&ownerA, "x_msg", engine::EventBus::Handler()), 0u);
    EXPECT_EQ(bus.observerCount(""), 0u);
    EXPECT_EQ(bus.observerCount("x_msg"), 0u);
}

TEST_F(EventBusTest, IdsAreDistinctPerSubscription) {
    const auto first = logOn("x_msg", "a", &ownerA);
    const auto second = logOn("y_msg", "b", &ownerA);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);

    // Removal by id takes away one subscription; the same owner's y_msg observer stays.
    bus.removeObserver(first);
    bus.post("x_msg");
    bus.post("y_msg");
    EXPECT_EQ(calls, (Calls{"b"}));
}

TEST_F(EventBusTest, ObserverRemovingItselfDuringDeliveryIsNotCalledAgain) {
    engine::EventBus::ObserverId self = 0;
    // The id is known only after addObserver returns, so the handler captures the variable by
    // reference and reads it when called.
    self = bus.addObserver(&ownerA, "x_msg", [this, &self] {
        calls.push_back("self");
        bus.removeObserver(self);
    });
    logOn("x_msg", "after");

    bus.post("x_msg");
    bus.post("x_msg");

    // "after" is called in both posts: the removal in the first one does not make the delivery
    // step over the next observer.
    EXPECT_EQ(calls, (Calls{"self", "after", "after"}));
    EXPECT_EQ(bus.observerCount("x_msg"), 1u);
}

TEST_F(EventBusTest, ObserverRemovedByAnEarlierOneIsSkippedInTheSameDelivery) {
    bus.addObserver(&ownerA, "x_msg", [this] {
        calls.push_back("remover");
        // Removes an observer that this delivery has not reached yet, so it must be skipped
        // although it was subscribed when the post began.
        bus.removeObserver(&ownerB, "x_msg");
    });
    logOn("x_msg", "middle");
    logOn("x_msg", "removed", &ownerB);

    bus.post("x_msg");

    EXPECT_EQ(calls, (Calls{"remover", "middle"}));
    EXPECT_EQ(bus.observerCount("x_msg"), 2u);
}

TEST_F(EventBusTest, CountDuringDeliveryLeavesOutObserversRemovedSoFar) {
    size_t countSeen = 0;
    const auto removedOne = logOn("x_msg", "removed");
    bus.addObserver(&ownerA, "x_msg", [] {});
    bus.addObserver(nullptr, "probe_msg", [&] { countSeen = bus.observerCount("x_msg"); });
    bus.addObserver(&ownerA, "x_msg", [&] {
        // Three observers listen to x_msg, and the one removed here has already been called. The
        // count asked for by the nested post must be 2 right away, not only once the outer
        // delivery is over.
        bus.removeObserver(removedOne);
        bus.post("probe_msg");
    });

    bus.post("x_msg");

    EXPECT_EQ(countSeen, 2u);
}

TEST_F(EventBusTest, ObserverAddedDuringDeliveryIsFirstCalledByTheNextPost) {
    bool added = false;
    bus.addObserver(&ownerA, "x_msg", [this, &added] {
        calls.push_back("adder");
        // Without this flag the second post would subscribe yet another observer.
        if (!added) {
            added = true;
            logOn("x_msg", "added");
        }
    });

    bus.post("x_msg");
    // The new observer is already subscribed here but was not called by the post that added it.
    EXPECT_EQ(calls, (Calls{"adder"}));

    bus.post("x_msg");
    EXPECT_EQ(calls, (Calls{"adder", "adder", "added"}));
}

TEST_F(EventBusTest, HandlerKeepsItsStateWhileItsSubscriptionsGrowTheList) {
    const std::string label = "a label long enough to live on the heap, not inline";
    bus.addObserver(&ownerA, "x_msg", [this, label] {
        // So many additions can make the bus move its stored observers while this handler is
        // running. The handler must stay intact, because it still reads its own captured label
        // after the loop.
        for (int i = 0; i < 64; ++i) {
            bus.addObserver(&ownerB, "y_msg", [] {});
        }
        calls.push_back(label);
    });

    bus.post("x_msg");

    EXPECT_EQ(calls, (Calls{label}));
    EXPECT_EQ(bus.observerCount("y_msg"), 64u);
}

TEST_F(EventBusTest, RemoveAllObserversDropsEveryNameOfThatOwnerOnly) {
    logOn("x_msg", "a-x", &ownerA);
    logOn("y_msg", "a-y", &ownerA);
    logOn("x_msg", "b-x", &ownerB);

    // Takes away both names of ownerA; ownerB's observer of x_msg stays although it shares the
    // name.
    bus.removeAllObservers(&ownerA);
    bus.post("x_msg");
    bus.post("y_msg");

    EXPECT_EQ(calls, (Calls{"b-x"}));
    EXPECT_EQ(bus.observerCount("y_msg"), 0u);
}

TEST_F(EventBusTest, RemoveByOwnerAndNameKeepsTheOwnersOtherNames) {
    logOn("x_msg", "a-x", &ownerA);
    logOn("y_msg", "a-y", &ownerA);

    // Needs both the owner and the name to match, so ownerA's y_msg observer stays.
    bus.removeObserver(&ownerA, "x_msg");
    bus.post("x_msg");
    bus.post("y_msg");

    EXPECT_EQ(calls, (Calls{"a-y"}));
}

TEST_F(EventBusTest, OwnerRemovingAllItsObserversDuringDeliverySkipsItsLaterOnes) {
    bus.addObserver(&ownerA, "x_msg", [this] {
        calls.push_back("a-first");
        bus.removeAllObservers(&ownerA);
    });
    logOn("x_msg", "b", &ownerB);
    logOn("x_msg", "a-second", &ownerA);

    bus.post("x_msg");
    bus.post("x_msg");

    // The first post calls "a-first" and "b" and skips "a-second"; the second post finds only "b".
    EXPECT_EQ(calls, (Calls{"a-first", "b", "b"}));
}

TEST_F(EventBusTest, NestedPostIsDeliveredBeforeTheOuterDeliveryContinues) {
    logOn("outer_msg", "outer-1");
    bus.addObserver(nullptr, "outer_msg", [this] {
        calls.push_back("outer-2");
        // Returns only after "inner" has been called, which puts it between "outer-2" and
        // "outer-3" in the log.
        bus.post("inner_msg");
    });
    logOn("inner_msg", "inner");
    logOn("outer_msg", "outer-3");

    bus.post("outer_msg");

    EXPECT_EQ(calls, (Calls{"outer-1", "outer-2", "inner", "outer-3"}));
}

TEST_F(EventBusTest, NestedPostOfTheSameNameReachesEveryObserverAgain) {
    int depth = 0;
    bus.addObserver(nullptr, "x_msg", [&] {
        calls.push_back("first");
        // Lets only the outermost call post again; otherwise the handler would call itself without
        // end.
        if (depth == 0) {
            ++depth;
            bus.post("x_msg");
            --depth;
        }
    });
    logOn("x_msg", "second");

    bus.post("x_msg");

    // The outer "first" starts the nested post, which logs "first" and "second"; then the outer
    // delivery goes on with its own "second".
    EXPECT_EQ(calls, (Calls{"first", "first", "second", "second"}));
}

// A removal inside a nested delivery must not compact the list under the outer delivery,
// which would shift the observers after it out of the outer loop's reach.
TEST_F(EventBusTest, RemovalInsideNestedPostKeepsTheOuterDeliveryComplete) {
    engine::EventBus::ObserverId inner = 0;
    inner = bus.addObserver(nullptr, "inner_msg", [&] {
        calls.push_back("inner");
        bus.removeObserver(inner);
    });
    bus.addObserver(nullptr, "outer_msg", [this] {
        calls.push_back("outer-1");
        bus.post("inner_msg");
    });
    logOn("outer_msg", "outer-2");
    logOn("outer_msg", "outer-3");

    // In subscription order the list is inner, outer-1, outer-2, outer-3 at positions 0 to 3. If
    // inner were erased while the outer loop stood at 1, outer-2 would slide to 1 and the loop
    // would go on at 2 with outer-3, losing outer-2.
    bus.post("outer_msg");

    EXPECT_EQ(calls, (Calls{"outer-1", "inner", "outer-2", "outer-3"}));
    EXPECT_EQ(bus.observerCount("inner_msg"), 0u);
    EXPECT_EQ(bus.observerCount("outer_msg"), 3u);
}

TEST_F(EventBusTest, ClearDuringDeliveryStopsTheRestAndEmptiesTheBus) {
    bus.addObserver(nullptr, "x_msg", [this] {
        calls.push_back("clearer");
        // The observer after this one is still waiting for its call and must not get it; the
        // second post then finds nobody, not even the clearer.
        bus.clear();
    });
    logOn("x_msg", "never");

    bus.post("x_msg");
    bus.post("x_msg");

    EXPECT_EQ(calls, (Calls{"clearer"}));
    EXPECT_EQ(bus.observerCount("x_msg"), 0u);
}

TEST_F(EventBusTest, SharedBusIsOneInstance) {
    EXPECT_EQ(&engine::EventBus::shared(), &engine::EventBus::shared());
}

} // namespace
