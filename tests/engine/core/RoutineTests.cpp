/*
 * Checks the work that goes on over time: routines that wait, operations called by name after a
 * delay, and the clocks that both follow. Tests start such work on a component, move the engine on
 * with Frame or Advance, and read counters or the shared journal to see what ran. Counters live in
 * the test where the component may be destroyed, so they can still be read afterwards. The time
 * scale is set through static calls, and the tests that change it put it back to 1 before they
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/platform/Log.h"

namespace {

using coretest::Journal;
using coretest::Note;
using coretest::Put;
using coretest::World;
using Lines = std::vector<std::string>;

// Counts its ticks and delayed calls in counters that outlive it.
class Ticker : public engine::Component {
public:
    // Points into the running test. Tick and Op write through these pointers without a check, so a
    // test sets the matching one before starting either.
    int* ticks = nullptr;
    int* calls = nullptr;
    void Op() { ++*calls; }
    // Ticks now and then every `every` seconds of game time.
    engine::Routine Tick(double every) {
        // Has no end of its own: the routine ticks until its component or object stops it, so a
        // standing count means it was stopped.
        for (;;) {
            ++*ticks;
            co_await engine::WaitGameSeconds(every);
        }
    }
};
const engine::Registration<Ticker> g_ticker("CoreTicker", [](auto& t) { t.Operation("Op", &Ticker::Op); });

TEST(RoutineStart, RunsUpToItsFirstWaitInsideTheCall) {
    World w([](engine::Scene& s) { Put<Ticker>(s, "T"); });
    auto routine = []() -> engine::Routine {
        Note("a");
        co_await engine::WaitEndOfFrame();
        Note("b");
    };
    w.Get<Ticker>("T").StartRoutine(routine());
    // The "a" is there before any frame has run, so StartRoutine itself carried the routine to its
    // first wait. The end of the very next frame then brings "b".
    EXPECT_EQ(Journal(), (Lines{"a"}));
    w.Frame();
    EXPECT_EQ(Journal(), (Lines{"a", "b"}));
}

// The refusal comes before any of the body runs: not even the part ahead of a first wait leaves a
// line.
TEST(RoutineStart, OnAnInactiveObjectIsRefusedWithAnErrorLine) {
    World w([](engine::Scene& s) { Put<Ticker>(s, "T").Owner().SetActive(false); });
    engine::LogCapture log;
    auto routine = []() -> engine::Routine {
        Note("ran");
        co_return;
    };
    w.Get<Ticker>("T").StartRoutine(routine());
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// What is done to a ticking component (started at load, with a delayed call due at 0.5 s);
// whether its routine and the delayed call go on.
struct OwnershipCase {
    const char* name;
    std::function<void(engine::SceneObject& parent, Ticker&)> act;
    // Being null for the destroyed cases also keeps the test from following a reference to
    // something that no longer exists.
    std::function<void(engine::SceneObject& parent, Ticker&)> undo;  // null when it is gone
    bool routineGoesOn;
    int invokeCalls;  // -1: not fixed
};

class RoutineOwnership : public ::testing::TestWithParam<OwnershipCase> {};

// Ticks fall at about 0, 0.1 and 0.2 s, so at least 3 are counted by 0.25 s. The case then acts,
// and the next second either adds at least 9 ticks or none. The delayed call, due at 0.5 s, falls
// inside that second, so it is still waiting when the case acts.
TEST_P(RoutineOwnership, BelongsToItsComponent) {
    World w([](engine::Scene& s) {
        auto& parent = s.CreateObject("Parent");
        Put<Ticker>(s, "T", &parent);
    });
    int ticks = 0, calls = 0;
    engine::Ref<Ticker> t = &w.Get<Ticker>("Parent/T");
    t->ticks = &ticks;
    t->calls = &calls;
    t->StartRoutine(t->Tick(0.1));
    t->Invoke("Op", 0.5f);
    w.engine.Advance(0.25);
    const int before = ticks;
    EXPECT_GE(before, 3);
    GetParam().act(w.Object("Parent"), *t);
    w.engine.Advance(1.0);
    if (GetParam().routineGoesOn) {
        EXPECT_GE(ticks, before + 9);
    } else {
        EXPECT_EQ(ticks, before);
    }
    if (GetParam().invokeCalls >= 0) {
        EXPECT_EQ(calls, GetParam().invokeCalls);
    }
    // Switching the component back on must not revive a routine that was stopped, and must leave a
    // running one running.
    if (GetParam().undo) {
        GetParam().undo(w.Object("Parent"), *t);
        const int now = ticks;
        w.engine.Advance(1.0);
        if (GetParam().routineGoesOn) {
            EXPECT_GT(ticks, now);
        } else {
            EXPECT_EQ(ticks, now) << "stopped for good";
        }
    }
}

// Disabling the component stops neither its routine nor its delayed call. Deactivating its object
// or a parent ends the routine for good, even once active again. Destroying any of the three ends
// both, so the call count stays 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineOwnership,
    ::testing::Values(
        OwnershipCase{"Untouched", [](auto&, auto&) {}, nullptr, true, 1},
        OwnershipCase{"ComponentDisabled", [](auto&, Ticker& t) { t.SetEnabled(false); },
                      [](auto&, Ticker& t) { t.SetEnabled(true); }, true, 1},
        OwnershipCase{"ObjectDeactivated", [](auto&, Ticker& t) { t.Owner().SetActive(false); },
                      [](auto&, Ticker& t) { t.Owner().SetActive(true); }, false, -1},
        OwnershipCase{"ParentDeactivated", [](engine::SceneObject& p, auto&) { p.SetActive(false); },
                      [](engine::SceneObject& p, auto&) { p.SetActive(true); }, false, -1},
        OwnershipCase{"ObjectDestroyed", [](auto&, Ticker& t) { engine::Destroy(t.Owner()); }, nullptr, false, 0},
        OwnershipCase{"ParentDestroyed", [](engine::SceneObject& p, auto&) { engine::Destroy(p); }, nullptr, false, 0},
        OwnershipCase{"ComponentDestroyed", [](auto&, Ticker& t) { engine::Destroy(t); }, nullptr, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineOwnership, DelayedCallGoesWithItsComponentOnly) {
    World w([](engine::Scene& s) {
        Put<Ticker>(s, "T");
        Put<Ticker>(s, "Other");
    });
    int ticks = 0, calls = 0, otherCalls = 0;
    auto& t = w.Get<Ticker>("T");
    t.ticks = &ticks;
    t.calls = &calls;
    auto& other = w.Get<Ticker>("Other");
    other.calls = &otherCalls;
    t.Invoke("Op", 1.0f);
    other.Invoke("Op", 1.0f);
    w.engine.Advance(0.5);
    engine::Destroy(t);
    w.engine.Advance(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(otherCalls, 1) << "only the destroyed component's call goes";
}

// The wait a routine passes before it deactivates its own object; it never resumes after that.
struct SelfStopCase {
    const char* name;
    std::function<engine::Routine(engine::SceneObject&)> make;
};

// Kind 0 falls to the default and passes no wait, so the object is deactivated while StartRoutine
// is still running. Kinds 1 to 4 each reach that point from a different kind of wait.
engine::Routine DeactivateAfter(engine::SceneObject& o, int waitKind) {
    Note("start");
    switch (waitKind) {
        case 1: co_await engine::WaitGameSeconds(0.05); break;
        case 2: co_await engine::WaitRealSeconds(0.05); break;
        case 3: co_await engine::WaitEndOfFrame(); break;
        case 4: co_await engine::WaitNextFrame(); break;
        default: break;
    }
    Note("deactivate");
    // The routine is itself running during this call, and a coroutine may only be destroyed while
    // suspended. So the stop can take hold no earlier than the wait that follows.
    o.SetActive(false);
    co_await engine::WaitNextFrame();
    Note("resumed");
}

class RoutineSelfStop : public ::testing::TestWithParam<int> {};

TEST_P(RoutineSelfStop, RoutineThatDeactivatesItsOwnObjectStops) {
    World w([](engine::Scene& s) { Put<Ticker>(s, "T"); });
    int ticks = 0;
    auto& t = w.Get<Ticker>("T");
    t.ticks = &ticks;
    t.StartRoutine(t.Tick(0.02));  // a sibling routine stops too
    t.StartRoutine(DeactivateAfter(t.Owner(), GetParam()));
    // Long enough for the 0.05 s waits to pass and for a further frame in which "resumed" would
    // show if the routine had gone on.
    w.engine.Advance(0.2);
    EXPECT_EQ(Journal(), (Lines{"start", "deactivate"}));
    const int stoppedAt = ticks;
    t.Owner().SetActive(true);
    w.engine.Advance(0.2);
    EXPECT_EQ(Journal(), (Lines{"start", "deactivate"})) << "stopped for good";
    EXPECT_EQ(ticks, stoppedAt);
    t.StartRoutine(t.Tick(0.02));  // a new one runs on the object active again
    w.engine.Advance(0.1);
    EXPECT_GT(ticks, stoppedAt);
}

// Indexed by the test parameter, so the order must match the wait kinds in DeactivateAfter.
const char* const g_waitNames[] = {"AtStart", "AfterGameWait", "AfterRealWait", "AtEndOfFrame", "AfterNextFrame"};
INSTANTIATE_TEST_SUITE_P(Waits, RoutineSelfStop, ::testing::Values(0, 1, 2, 3, 4),
                         [](const auto& info) { return std::string(g_waitNames[info.param]); });

// Destroy only marks the object: the routine goes on to its end-of-frame wait and past it, and is
// lost at the wait for the next frame.
engine::Routine DestroyOwnObject(engine::SceneObject& o) {
    engine::Destroy(o);
    co_await engine::WaitEndOfFrame();
    Note("endOfFrame");  // destruction comes after the end-of-frame waits
    co_await engine::WaitNextFrame();
    Note("resumed");
}

TEST(RoutineSelfStop, RoutineThatDestroysItsOwnObjectRunsToTheEndOfTheFrame) {
    World w([](engine::Scene& s) { Put<coretest::Probe>(s, "P"); });
    bool started = false;
    // The routine is started from an every-frame step, so the destruction is asked for in the
    // middle of a frame and that frame's end is still to come.
    w.Get<coretest::Probe>("P").OnFrame = [&](coretest::Probe& p) {
        if (!started) p.StartRoutine(DestroyOwnObject(p.Owner()));
        started = true;
    };
    w.engine.Advance(0.1);
    EXPECT_EQ(coretest::JournalOf({"endOfFrame", "resumed", "P.destroy"}), (Lines{"endOfFrame", "P.destroy"}));
}

// Waits and fixed steps over one second of real time at a time scale.
struct ClockCase {
    float scale;
    int fixedSteps;
    bool gameWaitDone;  // 0.2 s of game time
    bool invokeDone;    // 0.2 s of game time
};

class RoutineClocks : public ::testing::TestWithParam<ClockCase> {};

// Sums both deltas as the every-frame steps see them, so a test can compare what a component would
// add up with the engine's own clocks.
class ClockProbe : public engine::Component {
public:
    int frames = 0, fixed = 0, calls = 0;
    float deltaSum = 0.0f, unscaledSum = 0.0f;
    void Op() { ++calls; }
    void EveryFrame() override {
        ++frames;
        deltaSum += engine::Time::DeltaTime();
        unscaledSum += engine::Time::UnscaledDeltaTime();
    }
    void EveryFixedStep() override { ++fixed; }
};
const engine::Registration<ClockProbe> g_clock("CoreClockProbe", [](auto& t) { t.Operation("Op", &ClockProbe::Op); });

// The wait and the text are taken by value because the caller passes temporaries that are gone
// once the routine first suspends.
engine::Routine NoteAfter(engine::WaitGameSeconds w, std::string what) {
    co_await w;
    Note(what);
}
engine::Routine NoteAfterReal(engine::WaitRealSeconds w, std::string what) {
    co_await w;
    Note(what);
}

// One second is run as 11, 1 and 48 frames of 1/60 s. A real wait of 0.2 s is 12 frames, so it
// must be open after 11 and done after the next, whatever the time scale.
TEST_P(RoutineClocks, TimeScaleMovesGameTimeOnly) {
    World w([](engine::Scene& s) { Put<ClockProbe>(s, "C"); });
    const ClockCase& c = GetParam();
    engine::Time::SetTimeScale(c.scale);
    auto& p = w.Get<ClockProbe>("C");
    p.StartRoutine(NoteAfter(engine::WaitGameSeconds(0.2), "game"));
    p.StartRoutine(NoteAfterReal(engine::WaitRealSeconds(0.2), "real"));
    p.Invoke("Op", 0.2f);
    w.engine.Advance(11 / 60.0);
    EXPECT_TRUE(coretest::JournalOf({"real"}).empty()) << "not before its time";
    w.engine.Advance(1 / 60.0);
    EXPECT_EQ(coretest::JournalOf({"real"}), Lines{"real"}) << "real time waits finish on time";
    w.engine.Advance(48 / 60.0);
    EXPECT_EQ(p.frames, 60) << "every-frame steps go on";
    EXPECT_EQ(p.fixed, c.fixedSteps);
    EXPECT_NEAR(p.deltaSum, c.scale, 1e-4);
    EXPECT_NEAR(p.unscaledSum, 1.0f, 1e-4);
    EXPECT_EQ(coretest::JournalOf({"game"}).size(), c.gameWaitDone ? 1u : 0u);
    EXPECT_EQ(p.calls, c.invokeDone ? 1 : 0);
    EXPECT_NEAR(engine::Time::GameTime(), c.scale * 1.0, 1e-6);

    engine::Time::SetTimeScale(1.0f);
    // At scale 0.1 the game wait has 0.1 s behind it and this adds 0.2 s; at scale 0 it has its
    // whole 0.2 s still to go and just gets it. Where it was already done, the count stays 1.
    w.engine.Advance(0.2);
    EXPECT_EQ(coretest::JournalOf({"game"}).size(), 1u) << "game time waits go on from where they stood";
    EXPECT_EQ(p.calls, 1);
}

// At scale 0.25 a second holds 60 x 0.25 = 15 fixed steps, and 0.2 s of game time takes 0.8 s, so
// the waits finish. At 0.1 only 0.1 s of game time passes, with 6 fixed steps, and they do not.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineClocks,
                         ::testing::Values(ClockCase{1.0f, 60, true, true}, ClockCase{0.25f, 15, true, true},
                                           ClockCase{0.1f, 6, false, false}, ClockCase{0.0f, 0, false, false}));

// A stalled frame (a slow load, the debugger, a busy phone) counts in full in real time and only up to
// a quarter second in game time, before the time scale.
TEST(FrameClocks, AStallCountsInFullInRealTimeOnly) {
    struct Case {
        float scale;
        double stall;
        double gameSeconds;
        int fixedSteps;
    };
    // A 2 s stall is cut to 0.25 s and then scaled: at scale 0.25 that is 0.0625 s, or 3.75 fixed
    // steps, of which 3 run. A stall of 0.2 s is under the cap and counts in full, as 12 steps. A
    // negative frame time counts as zero on both clocks.
    const Case cases[] = {{1.0f, 2.0, 0.25, 15},
                          {0.25f, 2.0, 0.0625, 3},
                          {0.0f, 2.0, 0.0, 0},
                          {1.0f, 0.2, 0.2, 12},
                          {1.0f, -1.0, 0.0, 0}};
    for (const Case& c : cases) {
        // A new world for each case, since the clocks are compared with what a single frame adds
        // from zero.
        World w([](engine::Scene& s) { Put<ClockProbe>(s, "C"); });
        engine::Time::SetTimeScale(c.scale);
        auto& p = w.Get<ClockProbe>("C");
        p.StartRoutine(NoteAfterReal(engine::WaitRealSeconds(1.5), "real"));
        // Longer than the quarter second one frame can give, so this wait must still be open after
        // any stall. The real wait of 1.5 s is over after a 2 s stall.
        p.StartRoutine(NoteAfter(engine::WaitGameSeconds(0.3), "game"));
        w.engine.Frame(c.stall);
        const double real = std::max(c.stall, 0.0);
        SCOPED_TRACE("stall " + std::to_string(c.stall) + " s at time scale " + std::to_string(c.scale));
        EXPECT_NEAR(engine::Time::RealTime(), real, 1e-9);
        EXPECT_NEAR(p.unscaledSum, real, 1e-6);
        EXPECT_NEAR(engine::Time::GameTime(), c.gameSeconds, 1e-9);
        EXPECT_NEAR(p.deltaSum, c.gameSeconds, 1e-6);
        EXPECT_EQ(p.fixed, c.fixedSteps);
        EXPECT_EQ(coretest::JournalOf({"real"}).size(), real >= 1.5 ? 1u : 0u) << "real-time waits follow the clock";
        EXPECT_TRUE(coretest::JournalOf({"game"}).empty()) << "game-time waits do not jump ahead";
        engine::Time::SetTimeScale(1.0f);
    }
}

// A fixed step that stops time (the level-1 lesson does) leaves its frame's every-frame steps
// without game time, so a clock they sum up stands exactly where that step saw it.
TEST(FrameClocks, AFixedStepThatStopsTimeStopsTheRestOfItsFrame) {
    int fixedSteps = 0;
    double summed = 0.0, seenByTheStop = -1.0;
    World w([](engine::Scene& s) { Put<coretest::Probe>(s, "P"); });
    auto& p = w.Get<coretest::Probe>("P");
    p.OnFixed = [&](coretest::Probe&) {
        if (++fixedSteps != 3) return;
        seenByTheStop = summed;
        engine::Time::SetTimeScale(0.0f);
    };
    p.OnFrame = [&](coretest::Probe&) { summed += engine::Time::DeltaTime(); };
    for (int i = 0; i < 10; ++i) w.Frame();
    EXPECT_EQ(fixedSteps, 3);
    EXPECT_NEAR(seenByTheStop, 2.0 / 60.0, 1e-6);
    // Compared exactly, not nearly: the delta after the stop has to be zero itself, and adding
    // zero leaves the sum unchanged.
    EXPECT_EQ(summed, seenByTheStop) << "no game time after the step that stopped it";

    // With time running again one frame gives one fixed step and 1/60 s. Nothing is made up for
    // the stopped frames.
    engine::Time::SetTimeScale(1.0f);
    w.Frame();
    EXPECT_EQ(fixedSteps, 4);
    EXPECT_NEAR(summed, seenByTheStop + 1.0 / 60.0, 1e-6);
}

TEST(RoutineFailure, AFailingRoutineIsOneErrorLineAndTheRestGoesOn) {
    World w([](engine::Scene& s) { Put<Ticker>(s, "T"); });
    int ticks = 0;
    auto& t = w.Get<Ticker>("T");
    t.ticks = &ticks;
    // Waits once before throwing, so the error arises when the engine resumes the routine and not
    // inside StartRoutine.
    auto failing = []() -> engine::Routine {
        co_await engine::WaitNextFrame();
        throw engine::NullReferenceError("Camera not set!");
    };
    engine::LogCapture log;
    t.StartRoutine(failing());
    t.StartRoutine(t.Tick(0.05));
    w.engine.Advance(0.5);
    // The line names the object, the type name the component is registered under, and the error's
    // text. The sibling routine on the same component keeps its 0.05 s beat.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error), Lines{"T/CoreTicker.routine: Camera not set!"});
    EXPECT_GE(ticks, 9);
}

TEST(RoutineFailure, DelayedCallOfAnUnknownOperationIsAnErrorLine) {
    World w([](engine::Scene& s) { Put<Ticker>(s, "T"); });
    engine::LogCapture log;
    w.Get<Ticker>("T").Invoke("Nope", 0.1f);
    // An unknown name is still taken and counts as waiting until it comes due. After that the call
    // is dropped, having left a single error line.
    EXPECT_TRUE(w.Get<Ticker>("T").IsInvoking("Nope"));
    w.engine.Advance(0.5);
    const Lines errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("CoreTicker.Nope"), std::string::npos) << errors[0];
    EXPECT_FALSE(w.Get<Ticker>("T").IsInvoking("Nope"));
}

}  // namespace
