/*
 * Walks an event's handlers by hand. StartWalk fixes the list, each Step calls the next handler
 * with the argument given to that step, and Done tells when none is left. Subscriptions, removals
 * and whole raises may come between steps without changing the walk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/Event.h"

namespace {

std::vector<std::string> g_calls;

struct Receiver {
    std::string name;
    void Handle(int v) { g_calls.push_back(name + ":" + std::to_string(v)); }
};

TEST(EventWalk, WalksItsSnapshotOneHandlerAtATime) {
    engine::Event<int> e;
    Receiver a{"a"}, b{"b"}, c{"c"};
    e.Subscribe<&Receiver::Handle>(&a);
    e.Subscribe<&Receiver::Handle>(&b);
    g_calls.clear();
    auto walk = e.StartWalk();
    e.Subscribe<&Receiver::Handle>(&c);  // not in the snapshot
    ASSERT_FALSE(walk.Done());
    walk.Step(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1"}));
    e.Unsubscribe<&Receiver::Handle>(&b);  // the snapshot keeps it
    // Calls a and c, since b has just left the current list, yet the walk still owes b its call.
    e.Raise(2);                             // a raise in between runs the current list
    walk.Step(3);
    EXPECT_TRUE(walk.Done());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "a:2", "c:2", "b:3"}));
    e.Clear();
}

TEST(EventWalk, WalkOfAnEventNobodyListensToIsDoneAtOnce) {
    engine::Event<int> e;
    EXPECT_TRUE(e.StartWalk().Done());
}

}  // namespace
