/*
 * Runs scripted touches through a touch service and an engine, and compares the states that tap
 * and long-press recognizers report. A script is a list of steps: each hands in one touch event,
 * runs its frames, and must produce exactly its listed reports. Distances are given in units that
 * depend on the window size, so each test sets the window first. The last tests put a tap and a
 * long press on the same touch to check which one cancels the other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/LongPressRecognizer.h"
#include "engine/input/TapRecognizer.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Screen.h"
#include "support/TouchScript.h"

using engine::GestureState;
using engine::Vector2;

namespace {

using touchtest::WindowSize;

constexpr double Frame = 1.0 / 60.0;
constexpr float Inf = std::numeric_limits<float>::infinity();
// In a 1080 x 1920 window one distance unit is 10.8 window points.
constexpr float Unit = 10.8f;

using touchtest::Op;

// One input step, then the states reported during it. Down, Move and Up are followed by one frame.
struct Step {
    Op op;
    int finger = 0;
    Vector2 position;
    int frames = 1;
    // Holds every report of the step's frames in order; an empty list means that nothing may be
    // reported.
    std::vector<GestureState> expect;
};

Step Down(int finger, Vector2 at, std::vector<GestureState> expect) {
    return {Op::Down, finger, at, 1, std::move(expect)};
}
Step Move(int finger, Vector2 to, std::vector<GestureState> expect) {
    return {Op::Move, finger, to, 1, std::move(expect)};
}
Step Up(int finger, std::vector<GestureState> expect) { return {Op::Up, finger, {}, 1, std::move(expect)}; }
Step Frames(int n, std::vector<GestureState> expect) { return {Op::Frames, 0, {}, n, std::move(expect)}; }

std::vector<GestureState> Repeat(GestureState s, int n) {
    return std::vector<GestureState>(static_cast<std::size_t>(n), s);
}

constexpr auto P = GestureState::Possible;
constexpr auto B = GestureState::Began;
constexpr auto X = GestureState::Executing;
constexpr auto E = GestureState::Ended;
constexpr auto F = GestureState::Failed;

// Turns the states into one line of numbers, so a failed comparison shows both sequences as text.
std::string Names(const std::vector<GestureState>& states) {
    std::string s;
    for (auto st : states) s += std::to_string(static_cast<int>(st)) + " ";
    return s;
}

// Runs the steps on a fresh engine and service with the recognizer and checks every step's reports.
void RunScript(std::shared_ptr<engine::GestureRecognizer> recognizer, const std::vector<Step>& steps,
               float timeScale = 1.0f) {
    // Fixes the size that Unit is computed for; in another window the distance limits would fall
    // at other points.
    WindowSize window(1080, 1920);
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine::Time::SetTimeScale(timeScale);
    std::vector<GestureState> reports;
    recognizer->SetStateChanged([&](engine::GestureRecognizer* g) {
        // A failed ASSERT leaves only this lambda, so the report is dropped and the script goes
        // on.
        ASSERT_EQ(g, recognizer.get());
        reports.push_back(g->State());
    });
    touches.AddRecognizer(recognizer);
    // Lives for the whole script, so that a later Move or Up can name the finger of an earlier
    // Down.
    std::map<int, int> ids;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        touchtest::Inject(touches, ids, s.op, s.finger, s.position);
        // Input is handed in before the frames run, so a touch is already there in the first frame
        // of its step.
        for (int f = 0; f < s.frames; ++f) engine.Frame(Frame);
        EXPECT_EQ(Names(reports), Names(s.expect)) << "step " << i;
        // Cleared after each step, so a report that comes late counts against the step in which it
        // appears.
        reports.clear();
    }
}

// Durations are in seconds and distances in distance units, not window points. A duration of Inf
// switches the time limit off.
std::shared_ptr<engine::TapRecognizer> Tap(bool reportsBegin, float maxDuration, float maxDistance,
                                           int maxTouches = 1) {
    auto t = std::make_shared<engine::TapRecognizer>();
    t->ReportsBegin = reportsBegin;
    t->MaxDuration = maxDuration;
    t->MaxDistance = maxDistance;
    t->MaxTouches = maxTouches;
    return t;
}

std::shared_ptr<engine::LongPressRecognizer> Press(float minDuration, float maxDistance) {
    auto p = std::make_shared<engine::LongPressRecognizer>();
    p->MinDuration = minDuration;
    p->MaxDistance = maxDistance;
    return p;
}

struct ScriptCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables capture nothing. They spell out the
    // base return type because Tap and Press return pointers to their own classes, and the
    // conversion needs an exact match. Each run makes its own recognizer, so no state carries over
    // between cases.
    std::shared_ptr<engine::GestureRecognizer> (*make)();
    std::vector<Step> steps;
    // Zero freezes scaled time. The frozen cases expect durations to run on regardless.
    float timeScale = 1.0f;
};

class RecognizerScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(RecognizerScript, ReportsTheseStates) { RunScript(GetParam().make(), GetParam().steps, GetParam().timeScale); }

const Vector2 At{100, 100};

// A limit of 3 units is 32.4 points, so the moves of 2.9 units (31.32) and 3.1 units (33.48) fall
// on either side of it. A hold limit of 0.25 s is 15 frames: after 14 nothing is reported, and the
// failure may come in either of the next two. A failed tap reports only Possible on lifting,
// without Ended. The slide across the whole window is about 204 units, well below 1000.
INSTANTIATE_TEST_SUITE_P(
    Tap, RecognizerScript,
    ::testing::Values(ScriptCase{"QuickTap",
                                 []() -> std::shared_ptr<engine::GestureRecognizer> { return Tap(false, 0.5f, 3); },
                                 {Down(0, At, {}), Frames(5, {}), Up(0, {E, P})}},
                      ScriptCase{"ReportsBeginAtTouchDown",
                                 []() -> std::shared_ptr<engine::GestureRecognizer> { return Tap(true, 0.5f, 3); },
                                 {Down(0, At, {B}), Frames(5, {}), Up(0, {E, P})}},
                      ScriptCase{"HeldTooLongFailsThenIdlesOnLift",
                                 []() -> std::shared_ptr<engine::GestureRecognizer> { return Tap(true, 0.25f, 3); },
                                 {Down(0, At, {B}), Frames(14, {}), Frames(2, {F}), Frames(5, {}), Up(0, {P})}},
                      ScriptCase{"MovedTooFarFails",
                                 []() -> std::shared_ptr<engine::GestureRecognizer> { return Tap(false, 0.5f, 3); },
                                 {Down(0, At, {}), Move(0, At + Vector2{0, 2.9f * Unit}, {}),
                                  Move(0, At + Vector2{0, 3.1f * Unit}, {F}), Up(0, {P})}},
                      ScriptCase{"NoLimitsSurviveAHoldAndASlide",
                                 []() -> std::shared_ptr<engine::GestureRecognizer> { return Tap(true, Inf, 1000); },
                                 {Down(0, {0, 0}, {B}), Frames(600, {}), Move(0, {1080, 1920}, {}), Up(0, {E, P})}},
                      ScriptCase{"SecondTouchIsNotTracked",
                                 []() -> std::shared_ptr<engine::GestureRecognizer> { return Tap(true, Inf, 1000); },
                                 {Down(0, At, {B}), Down(1, At, {}), Up(0, {E, P}), Up(1, {}), Down(2, At, {B})}},
                      ScriptCase{"TwoTrackedTouchesEndWithTheLast",
                                 []() -> std::shared_ptr<engine::GestureRecognizer> { return Tap(true, Inf, 1000, 2); },
                                 {Down(0, At, {B}), Down(1, At, {}), Up(0, {}), Up(1, {E, P})}},
                      ScriptCase{"WorksWhileFrozen",
                                 []() -> std::shared_ptr<engine::GestureRecognizer> { return Tap(false, 0.25f, 3); },
                                 {Down(0, At, {}), Frames(20, {F}), Up(0, {P})},
                                 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The short press is lifted after 10 more frames, about 0.17 s, and reports nothing since it has
// not begun. The distance limit applies only until the press begins: 4 units (43.2 points) fail it
// before, while a far longer slide afterwards just reports Executing. In the two-touch case the
// first touch lifts early, and the second does not take over although it stays down for another 30
// frames.
INSTANTIATE_TEST_SUITE_P(
    LongPress, RecognizerScript,
    ::testing::Values(
        // The touch goes down in the first frame; 0.2 s later (12 frames) the press begins.
        ScriptCase{"BeginsThenExecutesEveryFrame",
                   []() -> std::shared_ptr<engine::GestureRecognizer> { return Press(0.2f, 3); },
                   {Down(0, At, {}), Frames(11, {}), Frames(1, {B}), Frames(3, Repeat(X, 3)), Up(0, {E, P})}},
        ScriptCase{"ShortPressReportsNothing",
                   []() -> std::shared_ptr<engine::GestureRecognizer> { return Press(0.2f, 3); },
                   {Down(0, At, {}), Frames(10, {}), Up(0, {}), Frames(20, {})}},
        ScriptCase{"MovedBeforeBeginFails",
                   []() -> std::shared_ptr<engine::GestureRecognizer> { return Press(0.2f, 3); },
                   {Down(0, At, {}), Move(0, At + Vector2{0, 4 * Unit}, {F}), Frames(20, {}), Up(0, {P})}},
        ScriptCase{"MovingAfterBeginKeepsItGoing",
                   []() -> std::shared_ptr<engine::GestureRecognizer> { return Press(0.2f, 3); },
                   {Down(0, At, {}), Frames(12, {B}), Move(0, {1000, 1000}, {X}), Up(0, {E, P})}},
        ScriptCase{"SecondTouchIsNotTracked",
                   []() -> std::shared_ptr<engine::GestureRecognizer> { return Press(0.2f, 3); },
                   {Down(0, At, {}), Down(1, At, {}), Up(0, {}), Frames(30, {})}},
        ScriptCase{"WorksWhileFrozen",
                   []() -> std::shared_ptr<engine::GestureRecognizer> { return Press(0.2f, 3); },
                   {Down(0, At, {}), Frames(12, {B}), Frames(1, {X}), Up(0, {E, P})},
                   0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Two recognizers that may not run beside each other: the first one recognized fails the other.
struct ArbitrationCase {
    const char* name;
    bool tapSimultaneous;
    bool pressSimultaneous;
    std::vector<GestureState> tapReports;  // for a touch held 0.5 s, then lifted
};

class Arbitration : public ::testing::TestWithParam<ArbitrationCase> {};

TEST_P(Arbitration, OnlyExclusiveGesturesCancelEachOther) {
    WindowSize window(1080, 1920);
    engine::Engine engine;
    engine::TouchService touches(engine);
    // Without a time limit the tap cannot fail from the long hold, so a Failed report here can
    // come only from the long press.
    auto tap = Tap(false, Inf, 3);
    auto press = Press(0.2f, 3);
    // One flag set on either side is enough to let both run, so the tap fails only in the case
    // where both are false.
    tap->Simultaneous = GetParam().tapSimultaneous;
    press->Simultaneous = GetParam().pressSimultaneous;
    std::vector<GestureState> tapReports, pressReports;
    tap->SetStateChanged([&](engine::GestureRecognizer* g) { tapReports.push_back(g->State()); });
    press->SetStateChanged([&](engine::GestureRecognizer* g) {
        // Executing comes once per frame, so it is left out and the expected list does not depend
        // on how many frames the hold takes.
        if (g->State() != X) pressReports.push_back(g->State());
    });
    touches.AddRecognizer(tap);
    touches.AddRecognizer(press);
    const int id = touches.InjectDown(At);
    // The hold passes the 0.2 s at which the press begins, while the tap can end only at the lift.
    // The press is therefore recognized first, and an exclusive tap has failed before the finger
    // goes up.
    engine.Advance(0.5);
    touches.InjectUp(id);
    engine.Frame(Frame);
    EXPECT_EQ(Names(tapReports), Names(GetParam().tapReports));
    EXPECT_EQ(Names(pressReports), Names({B, E, P})) << "the long press wins in every case";
}

// In the exclusive case the tap reports Failed when the press begins and Possible after the lift;
// in the others the lift ends it normally with Ended, then Possible.
INSTANTIATE_TEST_SUITE_P(Cases, Arbitration,
                         ::testing::Values(ArbitrationCase{"BothExclusive", false, false, {F, P}},
                                           ArbitrationCase{"TapSimultaneous", true, false, {E, P}},
                                           ArbitrationCase{"PressSimultaneous", false, true, {E, P}},
                                           ArbitrationCase{"BothSimultaneous", true, true, {E, P}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
