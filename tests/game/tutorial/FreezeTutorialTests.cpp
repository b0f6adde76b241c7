/*
 * The freeze lesson is driven here by raising the game's events by hand in a small scene built
 * from JSON, so each moment and aim parameter is exact. Lesson loads that scene, counts what the
 * tutorial raises and records the state seen at each raise. A typical run calls Start, lets four
 * real seconds pass to arm the tutorial, sends a Sweep close to the platform's t to freeze time,
 * and ends with UnFreeze; Land then re-arms or removes it. Time scale and events are shared by the
 * whole program, so a test holds one Lesson at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/tutorial/FreezeTutorial.h"

using engine::Vector2;
using StartMenuEvents = io::tavlo::startmenu::StartMenuEvents;

namespace {

constexpr double Dt = 1.0 / 60.0;

// The frog under a lid, the Vevevod with its hovering figure, the hand, the tutorial and one object
// that must vanish at the freeze. Nothing places platforms: the tests say where the next one is.
std::string LessonScene(const std::string& tutorialFields = R"("Hand": "Hand", "VeveVod": "Vevevod/Figure")") {
    // The fields are spliced into the FreezeTutorial component, which lets a test leave out one
    // reference while the rest of the scene stays the same. The hand starts inactive, and the
    // figure's track moves it up and down once a second, so a hover that goes on can be read from
    // its local height.
    return R"({"scene": "lesson", "objects": [
      {"name": "Frog", "components": [{"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D", "Size": [0.5, 0.5]}]},
      {"name": "Lid", "position": [0, 8], "components": [{"type": "BoxCollider2D", "Size": [40, 1]}]},
      {"name": "Vevevod", "components": [
         {"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "PathMover"},
         {"type": "VevevodMover", "Frog": "Frog", "Speed": 2.0, "MinT": 0.2}],
       "children": [{"name": "Figure", "components": [{"type": "Animator", "States": {"Fly": {"loop": true, "length": 1,
          "tracks": [{"property": "position", "keys": [[0, [0, 0]], [0.5, [0, 1]], [1, [0, 0]]]}]}}}]}]},
      {"name": "Hand", "active": false},
      {"name": "Tutorial", "components": [{"type": "FreezeTutorial", )" +
           tutorialFields + R"(}]},
      {"name": "WaitNote", "components": [{"type": "DestoryBeforeFreeze"}]}
    ]})";
}

// The listeners are declared after the counters and the engine, so they exist before the
// constructor body loads the scene and are gone before anything they write to.
struct Lesson {
    engine::Engine engine;
    int willShows = 0, taps = 0, beforeFreezes = 0, targets = 0;
    // -1 stands for "no target reported yet".
    float targetT = -1.0f;
    std::vector<std::string> order;  // what each raise saw of the freeze
    engine::Listener<> onWillShow{FreezeTutorialEvents::OnWillShow, [this] { ++willShows; }};
    engine::Listener<> onBefore{FreezeTutorialEvents::OnBeforeFreeze, [this] {
                                    ++beforeFreezes;
                                    // The state is read during the raise, so the text tells which
                                    // steps of the freeze had already happened at that moment.
                                    order.push_back("before: " + State());
                                }};
    engine::Listener<> onTap{FreezeTutorialEvents::OnTap, [this] {
                                 ++taps;
                                 order.push_back("tap: " + State());
                             }};
    engine::Listener<AimedPath, float> onTarget{VevevodMoverEvents::OnTarget, [this](const AimedPath&, float t) {
                                                    ++targets;
                                                    targetT = t;
                                                }};

    explicit Lesson(const std::string& scene = LessonScene()) {
        auto file = engine::SceneFile::Parse(scene, "lesson.json");
        // The parsed file is captured by value, because the builder stays registered after this
        // constructor has returned.
        engine.RegisterScene("lesson", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("lesson");
        engine.Frame(Dt);
    }

    engine::SceneObject* Obj(const char* path) { return engine.ActiveScene().Find(path); }
    // Null once the tutorial has been removed, which is how the tests tell "gone" from "idle".
    FreezeTutorial* Tutorial() {
        auto all = engine.FindObjectsOfType<FreezeTutorial>();
        return all.empty() ? nullptr : all.front();
    }
    engine::Animator& Figure() { return *Obj("Vevevod/Figure")->GetComponent<engine::Animator>(); }
    bool HandShown() { return Obj("Hand")->ActiveSelf(); }
    bool Frozen() { return engine::Time::TimeScale() == 0.0f; }
    // Gives for example "hand, scale 0.000000, real time"; std::to_string prints six decimals, and
    // the expected texts rely on that.
    std::string State() {
        return std::string(HandShown() ? "hand" : "no hand") + ", scale " + std::to_string(engine::Time::TimeScale()) +
               (Figure().UpdateMode == engine::AnimatorUpdateMode::RealTime ? ", real time" : ", game time");
    }

    // The level starts and the start menu hides; the next platform lies at t on the aim.
    void Start(int level = 1, float t = 0.5f) {
        // All three are raised without a frame between them, so the waits in the tests count from
        // the call to Start.
        LevelTrackerEvents::OnNewLevel.Raise(level, level + 2);
        StartMenuEvents::OnHide.Raise();
        PlatformPositionerEvents::OnSelectPos.Raise({0.0f, 3.0f}, t);
    }
    // Goes around the Vevevod's own sweeping: the report carries exactly the t the test wants,
    // whatever the mover is doing.
    void Sweep(float t) { VevevodMoverEvents::OnMove.Raise(t); }
    void Land() { FrogLandDetectorEvents::OnLand.Raise({0.0f, 3.0f}, nullptr, false); }
    void Real(double seconds) { engine.Advance(seconds); }
};

TEST(FreezeTutorial, LevelOneAnnouncesItselfOnceAndStaysIdleUntilArmed) {
    Lesson l;
    l.Start(1);
    EXPECT_EQ(l.willShows, 1);
    EXPECT_FALSE(l.HandShown()) << "the hand shows only while frozen";
    // All three lie within 0.01 of the platform's 0.5, well inside the freeze distance, so only
    // the missing arming can hold the freeze back.
    for (float t : {0.5f, 0.49f, 0.51f}) l.Sweep(t);
    EXPECT_FALSE(l.Frozen()) << "sweep reports right over the platform before the arming step do nothing";
    EXPECT_EQ(l.beforeFreezes, 0);
}

// The arming step waits in real time: slow motion neither stretches nor shortens it.
class ArmingClock : public ::testing::TestWithParam<float> {};

TEST_P(ArmingClock, ArmsAfterFourSecondsOfRealTime) {
    Lesson l;
    // At a scale of 0.25, four real seconds are just one second of game time. A wait in game time
    // would need 16 real seconds, and the second half of the test would fail.
    engine::Time::SetTimeScale(GetParam());
    l.Start(1, 0.5f);
    // Stops just short of the limit and then adds the last tenth, which pins the wait from both
    // sides.
    l.Real(3.9);
    l.Sweep(0.5f);
    EXPECT_FALSE(l.Frozen()) << "3.9 s of real time";
    l.Real(0.1);
    l.Sweep(0.5f);
    EXPECT_TRUE(l.Frozen()) << "4 s of real time";
    EXPECT_TRUE(l.HandShown());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ArmingClock, ::testing::Values(1.0f, 0.25f));

// One pair of aim parameters and whether their distance is small enough to freeze.
struct BoundCase {
    const char* name;
    float saved;  // t of the next platform
    float sweep;  // t of the sweep report
    bool freezes;
};

class FreezeBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(FreezeBound, ASweepReportFreezesWithinThreeHundredthsInclusive) {
    const BoundCase& c = GetParam();
    Lesson l;
    l.Start(1, c.saved);
    l.Real(4.0);
    l.Sweep(c.sweep);
    EXPECT_EQ(l.Frozen(), c.freezes);
    // The event must keep step with the outcome: a report outside the bound may not announce a
    // freeze that never comes.
    EXPECT_EQ(l.beforeFreezes, c.freezes ? 1 : 0);
}

// The cases on the edge keep one side at 0, so the distance is exactly the literal 0.03f. A pair
// such as 0.5 and 0.53 would bring in the rounding of a subtraction and blur the inclusive bound.
// Each edge is tried in both directions, since the distance has no sign.
INSTANTIATE_TEST_SUITE_P(Distances, FreezeBound,
                         ::testing::Values(BoundCase{"Over", 0.5f, 0.5f, true},
                                           BoundCase{"ExactlyAboveTheBound", 0.0f, 0.03f, true},
                                           BoundCase{"ExactlyBelowTheBound", 0.03f, 0.0f, true},
                                           BoundCase{"JustPastAbove", 0.0f, 0.0301f, false},
                                           BoundCase{"JustPastBelow", 0.0301f, 0.0f, false},
                                           BoundCase{"Far", 0.3f, 0.9f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FreezeTutorial, FreezeAndReleaseRunTheirStepsInOrder) {
    Lesson l;
    l.Start(1, 0.5f);
    l.Real(4.0);
    // 0.02 away from the platform: a freeze needs a near aim, not an exact one.
    l.Sweep(0.52f);
    // An assertion that ends the test, since the next line indexes the entry.
    ASSERT_EQ(l.order.size(), 1u);
    EXPECT_EQ(l.order[0], "before: no hand, scale 1.000000, game time")
        << "OnBeforeFreeze comes before anything changes";
    EXPECT_EQ(l.State(), "hand, scale 0.000000, real time");
    EXPECT_TRUE(l.Tutorial()->IsOn()) << "still armed while frozen";
    // Destruction is completed by a frame, and that has to work even though the time scale is 0.
    l.engine.Frame(Dt);
    EXPECT_EQ(l.Obj("WaitNote"), nullptr) << "marked objects are gone by the end of the frame";

    l.Tutorial()->UnFreeze();
    // By the time OnTap is raised the hand is hidden, time runs and the figure is back on game
    // time, so a listener finds the game in its normal state.
    ASSERT_EQ(l.order.size(), 2u);
    EXPECT_EQ(l.order[1], "tap: no hand, scale 1.000000, game time") << "OnTap comes last";
    EXPECT_FALSE(l.Tutorial()->IsOn());

    l.Tutorial()->UnFreeze();
    EXPECT_EQ(l.taps, 1) << "a second release does nothing";
    l.Sweep(0.5f);
    EXPECT_FALSE(l.Frozen()) << "released means idle: the same aim does not freeze again";
}

TEST(FreezeTutorial, ReleaseWithoutAFreezeDoesNothing) {
    Lesson l;
    l.Start(1);
    l.Tutorial()->UnFreeze();
    // Without a freeze to end, UnFreeze may not raise OnTap either; a listener would take it for
    // the player's tap.
    EXPECT_EQ(l.taps, 0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

class OtherLevels : public ::testing::TestWithParam<int> {};

TEST_P(OtherLevels, RemoveTheTutorialAtOnceAndNeverFreeze) {
    Lesson l;
    l.Start(GetParam(), 0.5f);
    EXPECT_EQ(l.willShows, 0);
    // The removal is complete after a frame, so the tutorial is looked up only then.
    l.engine.Frame(Dt);
    EXPECT_EQ(l.Tutorial(), nullptr);
    // Longer than the four-second arming, so a wait still running cannot be what prevents the
    // freeze.
    l.Real(6.0);
    l.Sweep(0.5f);
    EXPECT_FALSE(l.Frozen());
    EXPECT_EQ(l.beforeFreezes, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, OtherLevels, ::testing::Values(2, 3, 40));

// A course through level 1: 'A' a sweep right over the platform that must freeze, 'N' one that must
// not, 'U' the release, 'L' a landing (the next platform again at the same t), a digit: that many
// seconds of real time.
struct CourseCase {
    // tutorialLeft tells the two quiet endings apart: removed after the last landing, or still
    // present but idle.
    const char* name;
    std::string steps;
    int freezes;
    bool tutorialLeft;
};

class Courses : public ::testing::TestWithParam<CourseCase> {};

TEST_P(Courses, FreezesBeforeTheFirstTwoJumpsOnly) {
    const CourseCase& c = GetParam();
    Lesson l;
    l.Start(1, 0.5f);
    for (char step : c.steps) {
        // Each digit counts on its own: "99" is twice nine seconds, 18 in all, not 99.
        if (step >= '0' && step <= '9') l.Real(step - '0');
        if (step == 'A') {
            l.Sweep(0.5f);
            EXPECT_TRUE(l.Frozen()) << "at step A of " << c.steps;
        }
        if (step == 'N') {
            l.Sweep(0.5f);
            EXPECT_FALSE(l.Frozen()) << "at step N of " << c.steps;
        }
        if (step == 'U') l.Tutorial()->UnFreeze();
        if (step == 'L') {
            l.Land();
            // The frame lets a removal asked for by the landing finish before the next platform is
            // announced. Its 1/60 s adds to the seconds a course spells out.
            l.engine.Frame(Dt);
            PlatformPositionerEvents::OnSelectPos.Raise({0.0f, 6.0f}, 0.5f);
        }
    }
    EXPECT_EQ(l.beforeFreezes, c.freezes);
    EXPECT_EQ(l.Tutorial() != nullptr, c.tutorialLeft);
}

INSTANTIATE_TEST_SUITE_P(
    LevelOne, Courses,
    ::testing::Values(
        // Freeze, land, re-armed 2 s after the landing, freeze again, land: gone.
        CourseCase{"TwoLessonsThenGone", "4AU1L1N1AUL9N", 2, false},
        // A tap before the arming: the first landing comes at 2 s and re-arms at 4 s, as the start's
        // own step does; the next aim freezes, and the second landing ends it after one freeze.
        CourseCase{"TapBeforeArming", "2L1N1AUL9N", 1, false},
        // A jump that misses brings no landing: released, nothing re-arms it.
        CourseCase{"MissedJumpStaysIdle", "4AU99N", 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreezeTutorial, WhileFrozenTheFigureHoversOnAndTheSweepStandsStill) {
    Lesson l;
    l.Start(1, 0.5f);
    LevelTrackerEvents::OnAfterInit.Raise();  // the Vevevod draws its aim and sweeps
    // Replaces the 0.5 given by Start; the check after the loop measures the freeze against 0.6.
    PlatformPositionerEvents::OnSelectPos.Raise({0.0f, 3.0f}, 0.6f);
    float lastSweep = -1.0f;
    engine::Listener<float> onMove{VevevodMoverEvents::OnMove, [&](float t) { lastSweep = t; }};
    // Frames run one by one so the loop ends right at the freeze. Eight seconds leave room for the
    // four-second arming and for the sweep to come by the platform afterwards.
    for (int i = 0; i < 60 * 8 && !l.Frozen(); ++i) l.engine.Frame(Dt);
    ASSERT_TRUE(l.Frozen());
    EXPECT_LE(std::fabs(lastSweep - 0.6f), FreezeTutorial::FreezeDistance);
    const float frozenAt = lastSweep;
    engine::SceneObject& body = *l.Obj("Vevevod");
    const Vector2 bodyAt = body.GetTransform().Position().XY();

    std::vector<float> heights;
    // Reset to a value no sweep step sends, so a single report during the freeze would show.
    lastSweep = -1.0f;
    // Twenty frames are a third of the figure's one-second cycle, so the hover has not come full
    // circle when the first and last heights are compared.
    for (int i = 0; i < 20; ++i) {
        l.engine.Frame(Dt);
        heights.push_back(l.Obj("Vevevod/Figure")->GetTransform().LocalPosition().y);
    }
    EXPECT_EQ(lastSweep, -1.0f) << "no sweep step while time stands";
    EXPECT_EQ(body.GetTransform().Position().XY(), bodyAt);
    EXPECT_NE(heights.front(), heights.back()) << "the figure's hover plays in real time";

    // A tap on the screen marks the aim but only the release lets time run.
    TouchGestureEvents::OnTouch.Raise(nullptr);
    l.Real(1.0);
    EXPECT_TRUE(l.Frozen());
    EXPECT_TRUE(l.HandShown());
    EXPECT_EQ(l.targets, 0);

    l.Tutorial()->UnFreeze();
    l.engine.Frame(Dt);
    EXPECT_EQ(l.Figure().UpdateMode, engine::AnimatorUpdateMode::Normal);
    ASSERT_EQ(l.targets, 1) << "the release makes the Vevevod stop at its next step";
    // Exact equality is right: no sweep step ran between the freeze and the release, so the same
    // float is handed on.
    EXPECT_EQ(l.targetT, frozenAt) << "the jump goes from where the crosshair froze";
}

struct MissingCase {
    const char* name;
    const char* fields;
};

class MissingReference : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingReference, IsOneErrorLineAtCreationAndFailsAgainAtTheFreeze) {
    // Declared before the Lesson because the error line appears while the scene is being created.
    engine::LogCapture log;
    Lesson l(LessonScene(GetParam().fields));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Object reference not set"));
    l.Start(1, 0.5f);
    EXPECT_EQ(l.willShows, 1) << "the component stays and listens";
    l.Real(4.0);
    // The exception passes through the event's raise to the caller. OnBeforeFreeze had already
    // gone out by then, hence the count of 1 below.
    EXPECT_THROW(l.Sweep(0.5f), engine::NullReferenceError) << "the freeze uses the missing reference";
    EXPECT_EQ(l.beforeFreezes, 1);
}

INSTANTIATE_TEST_SUITE_P(Fields, MissingReference,
                         ::testing::Values(MissingCase{"Hand", R"("VeveVod": "Vevevod/Figure")"},
                                           MissingCase{"VeveVod", R"("Hand": "Hand")"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
