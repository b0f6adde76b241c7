/*
 * Checks raises that are queued instead of nested. When a handler calls RaiseFlat during a raise,
 * the request waits until that handler returns, then runs in full before the interrupted raise
 * goes on to its next handler. Handlers here wrap lambdas that log into a local list or count
 * calls, so each test compares the exact order. The cases also cover list changes, plain nested
 * raises, very long chains and exceptions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/Event.h"

namespace {

// Subscribe is given the address of a Handler, so each one is a local that stays in place while
// the event is raised.
struct Handler {
    std::function<void(int)> fn;
    void Handle(const int& v) { fn(v); }
};

using IntEvent = engine::Event<int>;

std::string Join(const std::vector<std::string>& parts) {
    std::string s;
    for (const std::string& p : parts) s += (s.empty() ? "" : " ") + p;
    return s;
}

// A asks for a raise of v + 1 (twice when `twice`) while v < 3; B comes after it.
struct OrderCase {
    const char* name;
    bool twice;
    const char* order;
};

class RaiseFlatOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RaiseFlatOrder, AQueuedRaiseRunsWhenItsHandlerReturnsBeforeTheRestOfTheInterruptedOne) {
    IntEvent ev;
    std::vector<std::string> seen;
    Handler a{[&](int v) {
        seen.push_back("A" + std::to_string(v));
        if (v < 3) {
            ev.RaiseFlat(v + 1);
            // For v = 1 this asks for 11 after 2. The raise of 11 waits until 2 and all that 2
            // asked for (3, then 12) have finished, and 11 asks for nothing more as it is not
            // below 3.
            if (GetParam().twice) ev.RaiseFlat(v + 10);
        }
        seen.push_back("a" + std::to_string(v));  // the rest of the asking handler comes first
    }};
    Handler b{[&](int v) { seen.push_back("B" + std::to_string(v)); }};
    ev.Subscribe<&Handler::Handle>(&a);
    ev.Subscribe<&Handler::Handle>(&b);
    ev.RaiseFlat(1);
    // With one ask per handler, A1 asks for 2 and ends with a1; A2 asks for 3 in the same way; 3
    // asks for nothing and reaches B3. Only then do the interrupted raises go on, the newest
    // first: B2, then B1.
    EXPECT_EQ(Join(seen), GetParam().order);
    seen.clear();
    ev.RaiseFlat(3);
    EXPECT_EQ(Join(seen), "A3 a3 B3") << "nothing of the chain is left over";
}

INSTANTIATE_TEST_SUITE_P(Asks, RaiseFlatOrder,
                         ::testing::Values(OrderCase{"OnePerHandler", false, "A1 a1 A2 a2 A3 a3 B3 B2 B1"},
                                           OrderCase{"TwoPerHandlerInTheOrderAsked", true,
                                                     "A1 a1 A2 a2 A3 a3 B3 A12 a12 B12 B2 A11 a11 B11 B1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RaiseFlat, EachRaiseWalksTheListItFindsAtItsStart) {
    IntEvent ev;
    std::vector<std::string> seen;
    Handler b{[&](int v) { seen.push_back("B" + std::to_string(v)); }};
    Handler c{[&](int v) { seen.push_back("C" + std::to_string(v)); }};
    Handler a{[&](int v) {
        seen.push_back("A" + std::to_string(v));
        // Without this guard the raise of 2 would change the list and ask again.
        if (v != 1) return;
        ev.RaiseFlat(2);
        ev.Unsubscribe<&Handler::Handle>(&b);  // after the ask, before the queued raise starts
        ev.Subscribe<&Handler::Handle>(&c);
    }};
    ev.Subscribe<&Handler::Handle>(&a);
    ev.Subscribe<&Handler::Handle>(&b);
    ev.RaiseFlat(1);
    EXPECT_EQ(Join(seen), "A1 A2 C2 B1") << "the queued raise sees the new list, the interrupted one its own";
    ev.Clear();
}

TEST(RaiseFlat, APlainRaiseInsideAHandlerStillNests) {
    IntEvent ev;
    std::vector<std::string> seen;
    Handler a{[&](int v) {
        seen.push_back("A" + std::to_string(v));
        // Raise runs at once, so A2 and a2 fall between A1 and a1. With RaiseFlat here, a1 would
        // come before A2.
        if (v == 1) ev.Raise(2);
        seen.push_back("a" + std::to_string(v));
    }};
    ev.Subscribe<&Handler::Handle>(&a);
    ev.RaiseFlat(1);
    EXPECT_EQ(Join(seen), "A1 A2 a2 a1");
}

// The asking handler is the last one, as a placement that rejects an aim and asks for the next.
TEST(RaiseFlat, AHundredThousandRetriesKeepTheCallStackFlatAndEveryLaterHandlerRuns) {
    constexpr int Retries = 100000;
    for (const bool handlerAfter : {false, true}) {
        SCOPED_TRACE(handlerAfter ? "a handler after the asking one" : "the asking handler last");
        IntEvent ev;
        std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
        int raises = 0;
        std::vector<int> after;
        Handler depth{[&](int) {
            // The address of a local stands for the stack depth of this call. It is volatile so
            // that the variable is kept in memory.
            volatile char marker = 0;
            const auto at = reinterpret_cast<std::uintptr_t>(&marker);
            lowest = std::min(lowest, at);
            highest = std::max(highest, at);
            ++raises;
        }};
        Handler retry{[&](int v) {
            // The values run from 0 to 100000, which makes Retries + 1 raises in all.
            if (v < Retries) ev.RaiseFlat(v + 1);
        }};
        Handler later{[&](int v) { after.push_back(v); }};
        ev.Subscribe<&Handler::Handle>(&depth);
        ev.Subscribe<&Handler::Handle>(&retry);
        if (handlerAfter) ev.Subscribe<&Handler::Handle>(&later);
        ev.RaiseFlat(0);
        EXPECT_EQ(raises, Retries + 1);
        // The bound is 16384 bytes over 100000 retries, about 0.16 bytes each, so even the
        // smallest stack frame per retry would exceed it.
        EXPECT_LT(highest - lowest, 16u * 1024u) << "the retries must not nest";
        if (handlerAfter) {
            ASSERT_EQ(after.size(), static_cast<std::size_t>(Retries + 1));
            EXPECT_EQ(after.front(), Retries) << "the last retry's later handler runs first";
            EXPECT_EQ(after.back(), 0) << "the first raise's later handler runs last";
        }
    }
}

TEST(RaiseFlat, AThrowingHandlerEndsTheWholeChainAndTheNextRaiseStartsClean) {
    IntEvent ev;
    std::vector<std::string> seen;
    bool fail = true;
    Handler a{[&](int v) {
        seen.push_back("A" + std::to_string(v));
        // The ask comes before the throw, so at v = 2 a raise of 3 is already waiting when the
        // exception leaves. Neither it nor B for 2 and 1 may run.
        if (v < 4) ev.RaiseFlat(v + 1);
        if (v == 2 && fail) throw std::runtime_error("handler failed");
    }};
    Handler b{[&](int v) { seen.push_back("B" + std::to_string(v)); }};
    ev.Subscribe<&Handler::Handle>(&a);
    ev.Subscribe<&Handler::Handle>(&b);
    EXPECT_THROW(ev.RaiseFlat(1), std::runtime_error);
    EXPECT_EQ(Join(seen), "A1 A2") << "the raise of 3 asked before the throw is dropped too";
    fail = false;
    seen.clear();
    // Had the failed chain left anything queued, it would show up among these calls. The raise of
    // 3 asks for 4, which finishes with B4 before B3.
    ev.RaiseFlat(3);
    EXPECT_EQ(Join(seen), "A3 A4 B4 B3");
}

TEST(RaiseFlat, NobodyListeningIsNothingToDo) {
    IntEvent ev;
    ev.RaiseFlat(1);
    EXPECT_FALSE(ev.HasSubscribers());
}

}  // namespace
