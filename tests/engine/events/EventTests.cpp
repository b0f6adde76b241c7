/*
 * Checks the event's subscription list and how a raise walks it. Receivers note their names in a
 * shared log, which the tests clear before a raise and then compare as one string. Handlers run in
 * subscription order, and a raise keeps the list it found at its start, so changes made by a
 * handler show only in raises that start later, nested ones included. Further tests cover
 * exceptions, reuse of replaced lists, an event destroyed during a raise, and scoped listeners.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/Event.h"

namespace {

using IntEvent = engine::Event<int>;

// Shared by all tests here, so a test that compares it clears it first.
std::vector<std::string> g_calls;

// A receiver with two handlers; each call notes the receiver's name (and "2" for the second).
struct Receiver {
    std::string name;
    std::function<void(Receiver&, int)> then;
    void Hit(int v) {
        g_calls.push_back(name);
        // The name is logged before the action runs, so a handler that raises again or throws
        // still appears ahead of what it causes.
        if (then) then(*this, v);
    }
    void Hit2(int) { g_calls.push_back(name + "2"); }
};

void ClassLevel(int) { g_calls.push_back("F"); }

std::string Calls() {
    std::string out;
    for (const auto& c : g_calls) out += (out.empty() ? "" : " ") + c;
    return out;
}

// Applies "+A", "-A", "+A2" (A's second handler), "+F" (class-level handler) ... to the event.
void Apply(IntEvent& ev, Receiver* rs, const std::string& ops) {
    // Operations are split at blanks. In "+A2" the sign picks Subscribe, the remaining "A2" has
    // two characters and so picks Hit2, and 'A' - 'A' = 0 picks rs[0]. The letters used must lie
    // within the array passed in.
    std::istringstream in(ops);
    std::string op;
    while (in >> op) {
        const bool add = op[0] == '+';
        const std::string who = op.substr(1);
        // A removal binds afresh, so it finds its entry by equal receiver and handler and not by
        // the identity of an earlier registration.
        IntEvent::Registration r;
        if (who == "F")
            r = IntEvent::Bind<&ClassLevel>();
        else if (who.size() == 2)
            r = IntEvent::Bind<&Receiver::Hit2>(&rs[who[0] - 'A']);
        else
            r = IntEvent::Bind<&Receiver::Hit>(&rs[who[0] - 'A']);
        if (add)
            ev.Subscribe(r);
        else
            ev.Unsubscribe(r);
    }
}

struct SubscriptionCase {
    const char* ops;
    const char* calls;  // handlers of one raise, in order
};

class EventSubscription : public ::testing::TestWithParam<SubscriptionCase> {};

TEST_P(EventSubscription, RaiseCallsTheListInSubscriptionOrder) {
    IntEvent ev;
    Receiver rs[3] = {{"A", {}}, {"B", {}}, {"C", {}}};
    Apply(ev, rs, GetParam().ops);
    g_calls.clear();
    // The event tests false while nobody is subscribed; the cases with an empty expected string
    // skip the raise.
    if (ev) ev.Raise(7);
    EXPECT_EQ(Calls(), GetParam().calls) << GetParam().ops;
    // A raise with subscribers logs at least one name, so an empty log must go with an empty list.
    EXPECT_EQ(ev.HasSubscribers(), !g_calls.empty());
}

// The case "+A +B +A -A" shows which duplicate goes: dropping the last A leaves "A B", while
// dropping the first would leave "B A".
INSTANTIATE_TEST_SUITE_P(Cases, EventSubscription,
                         ::testing::Values(SubscriptionCase{"+A +B", "A B"},
                                           SubscriptionCase{"+A +A", "A A"},        // twice runs twice
                                           SubscriptionCase{"+A +A -A", "A"},       // one removal leaves one
                                           SubscriptionCase{"+A +B +A -A", "A B"},  // the last equal goes
                                           SubscriptionCase{"+B +A +B -B", "B A"},
                                           SubscriptionCase{"+A +B -C", "A B"},  // missing: no change
                                           SubscriptionCase{"-A", ""}, SubscriptionCase{"+A -A", ""},
                                           SubscriptionCase{"+A +A2 -A", "A2"},  // same receiver, other handler
                                           SubscriptionCase{"+A2 +A -A2", "A"},
                                           SubscriptionCase{"+F +A +F -F", "F A"},  // class-level handlers
                                           SubscriptionCase{"+A -A +B +A", "B A"}));

TEST(EventRaise, EmptyListComputesNoArgumentsAndEveryHandlerGetsTheSameOnes) {
    engine::Event<std::string, int> ev;
    int computed = 0;
    auto expensive = [&] {
        ++computed;
        return std::string("path");
    };
    // Arguments are evaluated before Raise is entered, so only the test in front of it can spare
    // the cost of building them.
    if (ev) ev.Raise(expensive(), 1);
    EXPECT_EQ(computed, 0);

    std::vector<std::string> seen;
    struct R {
        std::vector<std::string>* seen;
        void On(const std::string& s, int n) { seen->push_back(s + std::to_string(n)); }
    } a{&seen}, b{&seen};
    ev.Subscribe<&R::On>(&a);
    ev.Subscribe<&R::On>(&b);
    if (ev) ev.Raise(expensive(), 3);
    // One evaluation serves both handlers, as the arguments are computed once per raise and not
    // once per handler.
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"path3", "path3"}));
}

// What the first handler (A) does during a raise of the list A, B, A; the calls of that raise
// and of the next one.
struct DuringRaiseCase {
    const char* name;
    std::function<void(IntEvent&, Receiver*)> act;
    const char* first;
    const char* next;
};

class EventChangesDuringRaise : public ::testing::TestWithParam<DuringRaiseCase> {};

TEST_P(EventChangesDuringRaise, ShowFromTheNextRaise) {
    IntEvent ev;
    Receiver rs[3] = {{"A", {}}, {"B", {}}, {"C", {}}};
    bool acted = false;
    rs[0].then = [&](Receiver&, int) {
        // A is in the list twice and would act twice in the first raise and again in the second.
        // The flag limits the change to A's first call.
        if (!acted) GetParam().act(ev, rs);
        acted = true;
    };
    // The case table's expected strings all start from this list.
    Apply(ev, rs, "+A +B +A");
    g_calls.clear();
    ev.Raise(1);
    EXPECT_EQ(Calls(), GetParam().first);
    g_calls.clear();
    ev.Raise(2);
    EXPECT_EQ(Calls(), GetParam().next);
}

// Removals take the last equal entry, which decides the last case. From A B A, "+C -A -B" gives A
// C, "+B +C -C" gives A C B, and "-A +A" moves A to the end: C B A. The raise under way still
// calls A B A.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventChangesDuringRaise,
    ::testing::Values(DuringRaiseCase{"UnsubscribesItself", [](IntEvent& ev, Receiver* rs) { Apply(ev, rs, "-A"); },
                                      "A B A", "A B"},
                      DuringRaiseCase{"UnsubscribesAllOfItself",
                                      [](IntEvent& ev, Receiver* rs) { Apply(ev, rs, "-A -A"); }, "A B A", "B"},
                      DuringRaiseCase{"UnsubscribesALaterOne", [](IntEvent& ev, Receiver* rs) { Apply(ev, rs, "-B"); },
                                      "A B A", "A A"},
                      DuringRaiseCase{"SubscribesANewOne", [](IntEvent& ev, Receiver* rs) { Apply(ev, rs, "+C"); },
                                      "A B A", "A B A C"},
                      DuringRaiseCase{"ClearsTheList", [](IntEvent& ev, Receiver*) { ev.Clear(); }, "A B A", ""},
                      DuringRaiseCase{"ChangesManyTimes",
                                      [](IntEvent& ev, Receiver* rs) { Apply(ev, rs, "+C -A -B +B +C -C -A +A"); },
                                      "A B A", "C B A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventRaise, NestedRaiseOfTheSameEventFinishesBeforeTheOuterGoesOn) {
    IntEvent ev;
    Receiver a{"A", {}}, b{"B", {}};
    std::vector<std::string> seen;
    a.then = [&](Receiver&, int v) {
        seen.push_back("A" + std::to_string(v));
        // A raises the next value before B has seen the current one. The raise of 3 ends the
        // recursion and reaches B3 first, then the outer raises go on with B2 and B1.
        if (v < 3) ev.Raise(v + 1);
    };
    b.then = [&](Receiver&, int v) { seen.push_back("B" + std::to_string(v)); };
    ev.Subscribe<&Receiver::Hit>(&a);
    ev.Subscribe<&Receiver::Hit>(&b);
    ev.Raise(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A2", "A3", "B3", "B2", "B1"}));
}

TEST(EventRaise, InnerRaiseSeesChangesTheOuterDoesNot) {
    IntEvent ev;
    Receiver a{"A", {}}, b{"B", {}}, c{"C", {}};
    std::vector<std::string> seen;
    a.then = [&](Receiver&, int v) {
        // Only the outer raise changes the list and raises again; without the check the recursion
        // would not end.
        if (v == 1) {
            ev.Unsubscribe<&Receiver::Hit>(&b);
            ev.Subscribe<&Receiver::Hit>(&c);
            ev.Raise(2);  // works on the new list
        }
    };
    ev.Subscribe<&Receiver::Hit>(&a);
    ev.Subscribe<&Receiver::Hit>(&b);
    g_calls.clear();
    ev.Raise(1);
    EXPECT_EQ(Calls(), "A A C B") << "inner: A C; then the outer snapshot goes on with B";
}

// T stands between A and B, so the log shows both sides of the failure: A has run, B is not
// reached, and the exception comes out of Raise to the caller.
TEST(EventRaise, FailingHandlerStopsTheRestOfItsRaiseOnly) {
    IntEvent ev;
    Receiver a{"A", {}}, t{"T", {}}, b{"B", {}};
    bool fail = true;
    t.then = [&](Receiver&, int) {
        if (fail) throw std::runtime_error("handler failed");
    };
    ev.Subscribe<&Receiver::Hit>(&a);
    ev.Subscribe<&Receiver::Hit>(&t);
    ev.Subscribe<&Receiver::Hit>(&b);
    g_calls.clear();
    EXPECT_THROW(ev.Raise(1), std::runtime_error);
    EXPECT_EQ(Calls(), "A T");
    fail = false;
    g_calls.clear();
    ev.Raise(2);
    EXPECT_EQ(Calls(), "A T B") << "the list is intact";
}

// Replaced lists stay readable while any raise still walks them (run under the sanitizers).
TEST(EventRaise, SnapshotsSurviveChangesInNestedAndFailingRaises) {
    IntEvent ev, other;
    std::vector<Receiver> rs(8);
    for (std::size_t i = 0; i < rs.size(); ++i) rs[i].name = std::string(1, static_cast<char>('a' + i));
    int depth = 0;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        // Each handler swaps itself for the receiver three places on, wrapping at eight, so nearly
        // every call replaces the list that outer raises are still walking. It captures i by
        // value, since the loop variable is gone when the handler runs.
        rs[i].then = [&, i](Receiver& self, int v) {
            ev.Unsubscribe<&Receiver::Hit>(&self);
            // A call adds one entry and removes at most one, as removing a missing entry changes
            // nothing. The list therefore cannot run empty, which the check after the rounds
            // relies on.
            ev.Subscribe<&Receiver::Hit>(&rs[(i + 3) % rs.size()]);
            other.Subscribe<&Receiver::Hit2>(&self);
            // Limits the nesting to three raises below the outer one; without it the handlers
            // would call each other endlessly.
            if (depth < 3) {
                ++depth;
                ev.Raise(v + 1);
                --depth;
            }
            // Throws from a nested raise, so the walks of the outer raises are unwound too.
            if (v == 2 && i == 5) throw std::runtime_error("stop");
        };
        ev.Subscribe<&Receiver::Hit>(&rs[i]);
    }
    for (int round = 0; round < 4; ++round) {
        g_calls.clear();
        try {
            ev.Raise(0);
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(g_calls.empty());
        // An exception skips the decrements on its way out. Without this reset the next round
        // would nest less, or not at all.
        depth = 0;
    }
    EXPECT_TRUE(ev.HasSubscribers());
    EXPECT_TRUE(other.HasSubscribers());
}

// An object switched off and on (its handlers unsubscribed and subscribed again), between raises and
// inside one, reuses the lists the event replaced: after the first round nothing is allocated, and each
// raise still walks the list it found at its start.
TEST(EventStorage, ToggledSubscriptionsAllocateNothingOnceWarm) {
    IntEvent ev;
    std::vector<Receiver> rs(5);
    for (std::size_t i = 0; i < rs.size(); ++i) rs[i].name = std::string(1, static_cast<char>('a' + i));
    rs[0].then = [&](Receiver&, int v) {
        // Only the raise of 1 changes the list; the raise of 0 afterwards shows the result
        // unchanged.
        if (v != 1) return;
        ev.Unsubscribe<&Receiver::Hit>(&rs[4]);
        ev.Subscribe<&Receiver::Hit>(&rs[4]);
        ev.Unsubscribe<&Receiver::Hit>(&rs[2]);
    };
    auto subscribe = [&](std::initializer_list<int> who) {
        for (int i : who) ev.Subscribe<&Receiver::Hit>(&rs[i]);
    };
    auto unsubscribe = [&](std::initializer_list<int> who) {
        for (int i : who) ev.Unsubscribe<&Receiver::Hit>(&rs[i]);
    };
    subscribe({0, 1, 2, 3, 4});
    std::size_t made = 0;
    for (int round = 0; round < 4; ++round) {
        // Read at the start of round 1, so lists made in round 0 are allowed and any made later
        // fail the final check.
        if (round == 1) made = engine::detail::eventListsMade;
        unsubscribe({4});
        subscribe({4});
        g_calls.clear();
        ev.Raise(1);  // a switches e off and on and takes c out while the raise runs
        // The toggling puts e back at the end, so the raise starts with a b c d e. During it a
        // moves e to the end again and removes c, leaving a b d e for the next raise.
        EXPECT_EQ(Calls(), "a b c d e") << round;
        subscribe({2});
        g_calls.clear();
        ev.Raise(0);
        EXPECT_EQ(Calls(), "a b d e c") << round;
        // Leaves a b, then adds c, d and e in order, so each round starts from the same list.
        unsubscribe({2, 4, 3});
        subscribe({2, 3, 4});
    }
    EXPECT_EQ(engine::detail::eventListsMade, made) << "lists allocated after the first round";
}

// An event destroyed inside a raise, after a change of its list, takes its replaced list with it:
// the end of the raise must not hand the list back to it (run under the sanitizers).
TEST(EventStorage, AnEventGoneDuringARaiseTakesItsReplacedListsWithIt) {
    IntEvent ev, kept;
    auto gone = std::make_unique<IntEvent>();
    Receiver a{"A", {}}, b{"B", {}};
    gone->Subscribe<&Receiver::Hit>(&a);
    Receiver k{"K", [&](Receiver&, int) {
                   // The change replaces the list of gone while ev is being raised, and the event
                   // is then destroyed before that raise ends. The changes to kept that follow
                   // make more replaced lists inside the same raise, and must leave B subscribed
                   // exactly once.
                   gone->Unsubscribe<&Receiver::Hit>(&a);
                   gone.reset();
                   kept.Subscribe<&Receiver::Hit>(&b);
                   kept.Unsubscribe<&Receiver::Hit>(&b);
                   kept.Subscribe<&Receiver::Hit>(&b);
               }};
    ev.Subscribe<&Receiver::Hit>(&k);
    g_calls.clear();
    ev.Raise(1);
    kept.Raise(1);
    EXPECT_EQ(Calls(), "K B");
}

// The listener subscribes when it is made and unsubscribes when its block ends. The raise of 5
// therefore reaches nobody and the sum stays 2 instead of 7.
TEST(EventListener, SubscribedWhileAlive) {
    IntEvent ev;
    int sum = 0;
    {
        engine::Listener<int> l(ev, [&](int v) { sum += v; });
        ev.Raise(2);
        EXPECT_TRUE(ev.HasSubscribers());
    }
    ev.Raise(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(ev.HasSubscribers());
}

}  // namespace
