/*
 * Tests how VevevodMover picks an aim, builds its path, sweeps along it and reacts to touches,
 * landings and rejected aims. The pure angle functions are checked first, then paths in a small
 * physics scene built by Aim. The later tests raise the static game events by hand and watch what
 * comes back through listeners: OnAfterInit or a landing publishes a path with OnReset, frames
 * publish OnMove, and a touch during the sweep ends it with OnTarget. A listener that raises
 * OnFail inside OnReset asks for a new aim, and the last tests pin down the order, stack use and
 * failure of such chains.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/math/MathOps.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/core/SideBorder.h"
#include "game/player/PathMover.h"
#include "game/player/PlayScene.h"
#include "game/player/VevevodMover.h"

using engine::Vector2;
using namespace playscene;

namespace {

constexpr float BorderX = 3.0f;  // inner faces of the side borders at x = -3 and x = 3
constexpr float CeilingY = 29.5f;

// The frog at the origin between two side borders under a ceiling, and the Vevevod.
struct Aim {
    engine::Engine engine;
    engine::Rigidbody2D* frog = nullptr;
    engine::Rigidbody2D* vevevodBody = nullptr;
    VevevodMover* vevevod = nullptr;

    explicit Aim(bool bordersMarked = true, float minT = 0.2f, Vector2 frogPos = {0, 0}) {
        Load(engine, [&](engine::Scene& s) {
            auto& f = Object(s, "Frog", frogPos);
            frog = &Body(f, engine::BodyType::Kinematic);
            Box(f, {0.5f, 0.5f});
            for (float side : {-1.0f, 1.0f}) {
                // The box is 1 wide, so a centre at 3.5 puts its inner face at x = 3. Its height
                // of 60 around y = 10 reaches from -20 to 40, past the ceiling, which leaves no
                // gap for a ray.
                auto& border =
                    StaticBox(s, side < 0 ? "LeftBorder" : "RightBorder", {side * (BorderX + 0.5f), 10}, {1, 60});
                // The component alone marks a wall that a path may bounce from. Without it the
                // same box simply ends the path.
                if (bordersMarked) Add<SideBorder>(border);
            }
            StaticBox(s, "Ceiling", {0, CeilingY + 0.5f}, {20, 1});
            auto& v = Object(s, "Vevevod", {0, -3});
            vevevodBody = &Body(v, engine::BodyType::Kinematic);
            Add<PathMover>(v);
            vevevod = &Add<VevevodMover>(v);
            // Attaching does not run the component yet, so the fields set here are in place when
            // the scene load creates it. A missing Frog would be reported at that point.
            vevevod->Frog = frog;
            vevevod->Speed = 2.0f;
            vevevod->MinT = minT;
        });
    }
};

// Positive results lean toward -x, the opposite of VevevodMover::Angle, so an aim of 20 is
// measured here as -20.
float LeanFromUp(Vector2 v) { return engine::math::SignedAngle(Vector2::Up(), v); }

TEST(AimSide, AimLeansTowardTheVerticalAxis) {
    struct Case {
        float x;
        float lo, hi;
    };
    // A fixed seed makes the 500 draws repeatable, so the spread check below cannot fail by chance
    // from run to run.
    engine::Random::Seed(7);
    // Positive angles lean toward +x. A point right of the axis must draw from -80 to 0, a point
    // left of it from 0 to 80, and x = 0 counts as left. The values at 0.001 show that there is no
    // dead zone around the axis.
    for (const Case& c : {Case{0.0f, 0, 80}, Case{0.001f, -80, 0}, Case{-0.001f, 0, 80}, Case{2.5f, -80, 0}}) {
        // Both start beyond the allowed range on the wrong side, so the first draw replaces them.
        float seenLo = 90, seenHi = -90;
        for (int i = 0; i < 500; ++i) {
            const float a = VevevodMover::GetRandomAngle({c.x, 5.0f});
            seenLo = std::min(seenLo, a);
            seenHi = std::max(seenHi, a);
        }
        EXPECT_GE(seenLo, c.lo) << "x = " << c.x;
        EXPECT_LE(seenHi, c.hi) << "x = " << c.x;
        EXPECT_GT(seenHi - seenLo, 60.0f) << "x = " << c.x << ": the draw spreads over its range";
    }
}

struct BounceCase {
    float angle;  // lean of the first ray from straight up, positive toward +x
    bool bounces;
    float bounceLean;  // lean of the bounce from straight up, positive toward -x
};

class BounceDirection : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BounceDirection, BounceLeansSixtyMinusTheFirstRayTheOtherWay) {
    const BounceCase& c = GetParam();
    // The angle is negated because a positive rotation turns toward -x, while the table counts
    // leans toward +x as positive.
    const Vector2 dir = engine::math::Rotate(Vector2::Up(), -c.angle).Normalized();
    const Vector2 next = VevevodMover::NextDir(dir);
    if (!c.bounces) {
        EXPECT_EQ(next.x, 0.0f);
        EXPECT_EQ(next.y, 0.0f);
        return;
    }
    EXPECT_NEAR(next.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(LeanFromUp(next), c.bounceLean, 1e-3f);
}

// The bounce leans 60 minus the size of the first lean, to the other side: 20 gives 40 and 50
// gives 10. Beyond 50 there is no bounce and NextDir returns the zero vector, as 50.01 shows right
// behind the limit.
INSTANTIATE_TEST_SUITE_P(ClosedForm, BounceDirection,
                         ::testing::Values(BounceCase{0, true, 60}, BounceCase{20, true, 40},
                                           BounceCase{-20, true, -40}, BounceCase{49, true, 11},
                                           BounceCase{50, true, 10}, BounceCase{-50, true, -10},
                                           BounceCase{50.01f, false, 0}, BounceCase{55, false, 0},
                                           BounceCase{-55, false, 0}, BounceCase{80, false, 0}),
                         [](const auto& info) {
    const float a = info.param.angle;
    // Test names allow no minus sign or decimal point. The factor of 100 keeps 50 and 50.01 apart,
    // as Plus5000 and Plus5001; a plain cast to int would give both the same name.
    std::string n = (a < 0 ? "Minus" : "Plus") + std::to_string(static_cast<int>(std::abs(a) * 100));
    return n;
});

// PathMoverTests.cpp has a different type of this name. The unnamed namespaces keep the two apart,
// so neither may move to a shared header as it is.
struct PathCase {
    const char* name;
    float angle;
    bool bordersMarked;
    int segments;
    float secondLean;  // lean of the second segment from straight up, positive toward -x
};

class AimPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(AimPath, FirstRayBendsOnlyAtASideBorder) {
    const PathCase& c = GetParam();
    Aim aim(c.bordersMarked);
    aim.vevevod->Angle = c.angle;
    const AimedPath path = aim.vevevod->GetPath();
    ASSERT_EQ(static_cast<int>(path->size()), c.segments);
    // Path entries are offsets, not points. The frog stands at the origin here, so the first
    // offset can be compared with the border and ceiling coordinates directly.
    const Vector2 first = (*path)[0];
    EXPECT_NEAR(LeanFromUp(first), -c.angle, 1e-3f) << "the first segment runs along the aim";
    if (c.angle == 0.0f) {
        EXPECT_NEAR(first.y, CeilingY, 1e-3f);
    } else {
        EXPECT_NEAR(std::abs(first.x), BorderX, 1e-3f) << "the first segment ends on the border";
    }
    if (c.segments == 2) {
        const Vector2 second = (*path)[1];
        // The second ray begins on the face of the border. If it hit that same box again, the
        // segment would have almost no length.
        EXPECT_GT(second.Magnitude(), 1.0f) << "the second ray does not stop on the border it starts from";
        EXPECT_NEAR(LeanFromUp(second), c.secondLean, 1e-3f);
    }
}

// An aim of 20 meets the right border at a height of 3 / tan(20), about 8.2, and turns back with a
// lean of 40. At 55 the border is reached too, but the lean is over the bounce limit, so one
// segment remains, just as at an unmarked wall.
INSTANTIATE_TEST_SUITE_P(Cases, AimPath,
                         ::testing::Values(PathCase{"TwentyBouncesAtForty", 20, true, 2, 40},
                                           PathCase{"MinusTwentyBouncesAtMinusForty", -20, true, 2, -40},
                                           PathCase{"FiftyStillBounces", 50, true, 2, 10},
                                           PathCase{"FiftyFiveEndsAtTheBorder", 55, true, 1, 0},
                                           PathCase{"PlainWallEndsThePath", 20, false, 1, 0},
                                           PathCase{"StraightUpEndsAtTheCeiling", 0, true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records what the Vevevod publishes.
struct Published {
    std::vector<float> moves;
    std::vector<std::pair<AimedPath, float>> targets;
    std::vector<std::pair<AimedPath, Vector2>> resets;
    // The listeners capture this, so a Published must stay where it was created. They are declared
    // after the vectors and are therefore destroyed before them.
    engine::Listener<float> onMove{VevevodMoverEvents::OnMove, [this](float t) { moves.push_back(t); }};
    engine::Listener<AimedPath, float> onTarget{VevevodMoverEvents::OnTarget,
                                                [this](const AimedPath& p, float t) { targets.emplace_back(p, t); }};
    engine::Listener<AimedPath, Vector2> onReset{VevevodMoverEvents::OnReset,
                                                 [this](const AimedPath& p, Vector2 f) { resets.emplace_back(p, f); }};
};

void Touch() { TouchGestureEvents::OnTouch.Raise(nullptr); }

TEST(Sweep, TwoTouchesInOneStepGiveOneTargetWithThatStepsT) {
    Aim aim;
    Published seen;
    LevelTrackerEvents::OnAfterInit.Raise();
    ASSERT_EQ(seen.resets.size(), 1u);
    aim.engine.Advance(0.3);
    Touch();
    Touch();
    const std::size_t movesBefore = seen.moves.size();
    // Both touches arrive between two steps, and this one step has to merge them. It still
    // publishes its own OnMove, and the target must carry the same t.
    aim.engine.Frame(Step);
    ASSERT_EQ(seen.targets.size(), 1u);
    ASSERT_EQ(seen.moves.size(), movesBefore + 1);
    EXPECT_EQ(seen.targets[0].second, seen.moves.back());
    EXPECT_EQ(seen.targets[0].first, seen.resets[0].first) << "the target carries the published path";
    const Vector2 stopped = aim.vevevodBody->Position();
    aim.engine.Advance(0.5);
    EXPECT_EQ(seen.targets.size(), 1u);
    EXPECT_EQ(seen.moves.size(), movesBefore + 1) << "halted: no more sweeping";
    EXPECT_NEAR(aim.vevevodBody->Position().y, stopped.y, 1e-6f) << "the Vevevod stays where it stopped";
}

TEST(Sweep, FollowsTheRectifiedSineOfGameTime) {
    Aim aim(true, 0.2f);
    Published seen;
    LevelTrackerEvents::OnAfterInit.Raise();
    // With Speed 2 this is Pi / 4, about 0.785 seconds: the time the sine needs from zero to its
    // peak. Twice that brings the rectified sine back to zero.
    const double quarter = engine::math::Pi / (2.0 * aim.vevevod->Speed);
    aim.engine.Advance(2.0 * quarter + Step / 2);
    ASSERT_FALSE(seen.moves.empty());
    EXPECT_FLOAT_EQ(seen.moves.front(), 0.2f) << "a reset starts the sweep at MinT";
    float highest = 0;
    for (float t : seen.moves) {
        EXPECT_GE(t, 0.2f);
        EXPECT_LE(t, 1.0f);
        highest = std::max(highest, t);
    }
    // Some frame falls within 1 / 120 second of the peak. At Speed 2 that is 1 / 60 radian, where
    // the sine has dropped by only about 0.00014, well inside the tolerance.
    EXPECT_NEAR(highest, 1.0f, 1e-3f);
    // One frame changes the phase by 2 / 60, about 0.033, so the last step before the zero point
    // still lies within 0.05 of MinT.
    EXPECT_NEAR(seen.moves.back(), 0.2f, 0.05f) << "back at MinT after half a period";
}

TEST(Sweep, MinTOfOneHoldsTheVevevodAtTheFarEnd) {
    Aim aim(true, 1.0f);
    Published seen;
    LevelTrackerEvents::OnAfterInit.Raise();
    aim.engine.Advance(1.0);
    ASSERT_FALSE(seen.moves.empty());
    // With MinT at 1 the range from MinT to 1 has no width, so the phase of the sine must not show
    // at all.
    for (float t : seen.moves) EXPECT_EQ(t, 1.0f);
}

TEST(Sweep, TouchesOutsideTheSweepAreForgottenAtTheNextReset) {
    Aim aim;
    Published seen;
    Touch();  // before play
    FrogLandDetectorEvents::OnAfterLand.Raise({0, 0});
    EXPECT_TRUE(seen.resets.empty()) << "a landing before play starts draws no aim";
    LevelTrackerEvents::OnAfterInit.Raise();
    // Long enough for many steps. A remembered touch would have ended the sweep in the first of
    // them.
    aim.engine.Advance(0.5);
    EXPECT_TRUE(seen.targets.empty()) << "the touch before play never starts a jump";

    Touch();
    aim.engine.Frame(Step);
    ASSERT_EQ(seen.targets.size(), 1u);
    Touch();  // while the frog is in the air
    aim.engine.Advance(0.2);
    FrogLandDetectorEvents::OnAfterLand.Raise({0, 0});
    ASSERT_EQ(seen.resets.size(), 2u);
    aim.engine.Advance(0.5);
    EXPECT_EQ(seen.targets.size(), 1u) << "the touch in the air never starts a jump";
}

TEST(Sweep, LandingDrawsTheNextAimFromTheLandingPoint) {
    Aim aim(true, 0.05f);  // the first sweep step stays inside the first segment
    Published seen;
    LevelTrackerEvents::OnAfterInit.Raise();
    const Vector2 landing{1.5f, 4.0f};
    // The path is cast from the frog's body, so it has to stand at the landing point before the
    // event is raised, as a real landing would leave it.
    aim.frog->SetPosition(landing);
    FrogLandDetectorEvents::OnAfterLand.Raise(landing);
    ASSERT_EQ(seen.resets.size(), 2u);
    EXPECT_EQ(seen.resets[1].second, landing);
    EXPECT_LE(aim.vevevod->Angle, 0.0f) << "right of the axis the aim leans left";
    const Vector2 end = landing + (*seen.resets[1].first)[0];
    // Either end is valid because the angle is random. The left border is 4.5 away and the ceiling
    // 25.5 above, so leans of less than about 10 degrees reach the ceiling first and steeper ones
    // the border.
    EXPECT_TRUE(std::abs(std::abs(end.x) - BorderX) < 1e-3f || std::abs(end.y - CeilingY) < 1e-3f)
        << "the first ray runs from the frog to a border or the ceiling";
    aim.engine.Frame(Step);
    const Vector2 at = aim.vevevodBody->Position() - landing;
    // Compares directions only. An angle of zero between the first segment and the body's offset
    // means that the body lies on that segment's line, however far it has come.
    EXPECT_NEAR(engine::math::SignedAngle((*seen.resets[1].first)[0], at), 0.0f, 1e-2f)
        << "the sweep starts from the landing point along the first segment";
}

TEST(VevevodSetUp, MissingFrogIsReportedAtCreation) {
    engine::LogCapture log;
    engine::Engine engine;
    Load(engine, [](engine::Scene& s) {
        auto& v = Object(s, "Vevevod", {0, 0});
        Body(v, engine::BodyType::Kinematic);
        Add<PathMover>(v);
        Add<VevevodMover>(v);
    });
    // The load itself does not throw; the error is only visible in the log, which is why the
    // capture starts before the scene is built.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Frog not set!"));
}

// Stands in for the platform positioner: rejects the first aims it is handed.
struct Rejector {
    // Declared before the listener, so the count is set before the first reset can arrive.
    int rejectionsLeft;
    engine::Listener<AimedPath, Vector2> onReset;
    explicit Rejector(int rejections)
        : rejectionsLeft(rejections), onReset(VevevodMoverEvents::OnReset, [this](const AimedPath&, Vector2) {
              if (rejectionsLeft > 0) {
                  // Counted down before raising, because OnFail can lead to another reset that
                  // comes back to this handler and must see the new count.
                  --rejectionsLeft;
                  PlatformPositionerEvents::OnFail.Raise();
              }
          }) {}
};

TEST(PlacementRetry, EveryRejectionRunsANewAimToItsEndBeforeTheFailedAimsLaterHandlers) {
    Aim aim;
    std::map<const void*, int> ids;
    std::vector<std::string> order;
    auto record = [&](const char* who, const AimedPath& p) {
        // Numbers the paths in the order they are first seen; emplace leaves a known path's number
        // alone. Using addresses as keys works because each failed path is still waiting for its
        // "after" call and so stays alive, which rules out a reused address.
        const auto [it, added] = ids.emplace(p.get(), static_cast<int>(ids.size()));
        order.push_back(std::string(who) + ":" + std::to_string(it->second));
    };
    engine::Listener<AimedPath, Vector2> before(VevevodMoverEvents::OnReset,
                                                [&](const AimedPath& p, Vector2) { record("before", p); });
    engine::Listener<AimedPath, Vector2> positioner(VevevodMoverEvents::OnReset,
                                                    [&](const AimedPath& p, Vector2) { record("positioner", p); });
    Rejector rejector(2);
    engine::Listener<AimedPath, Vector2> after(VevevodMoverEvents::OnReset,
                                               [&](const AimedPath& p, Vector2) { record("after", p); });
    LevelTrackerEvents::OnAfterInit.Raise();
    // Handlers run in the order they subscribed. Path 0 is rejected before "after" sees it, then
    // path 1 likewise. Path 2 is accepted and runs to its end, and only then do the skipped
    // handlers catch up, newest first: 1, then 0.
    const std::vector<std::string> nested = {"before:0",     "positioner:0", "before:1", "positioner:1", "before:2",
                                             "positioner:2", "after:2",      "after:1",  "after:0"};
    EXPECT_EQ(order, nested);
}

struct LongRunCase {
    const char* name;
    bool handlerAfterThePositioner;
};

class PlacementRetryLongRun : public ::testing::TestWithParam<LongRunCase> {};

TEST_P(PlacementRetryLongRun, HundredThousandRejectionsKeepTheCallChainFlat) {
    constexpr int Rejections = 100000;
    Aim aim;
    int resets = 0;
    std::uintptr_t lowest = UINTPTR_MAX, highest = 0;
    AimedPath firstPath, lastSeenAfter;
    int afterCalls = 0;
    engine::Listener<AimedPath, Vector2> depth(VevevodMoverEvents::OnReset, [&](const AimedPath& p, Vector2) {
        // A local whose address shows how deep the stack is at this call. It is volatile so that
        // it really gets a place in memory.
        volatile char marker = 0;
        const auto at = reinterpret_cast<std::uintptr_t>(&marker);
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
        // Holding on to the first path also keeps its address from being reused, so the comparison
        // at the end cannot match a later path by accident.
        if (resets++ == 0) firstPath = p;
    });
    Rejector rejector(Rejections);
    std::optional<engine::Listener<AimedPath, Vector2>> after;
    if (GetParam().handlerAfterThePositioner)
        after.emplace(VevevodMoverEvents::OnReset, [&](const AimedPath& p, Vector2) {
            ++afterCalls;
            lastSeenAfter = p;
        });
    LevelTrackerEvents::OnAfterInit.Raise();
    EXPECT_EQ(rejector.rejectionsLeft, 0);
    EXPECT_EQ(resets, Rejections + 1) << "every rejection leads to a fresh aim";
    // Even one byte of stack per retry would spread the addresses over 100000 bytes, far more than
    // the 16384 allowed here. The retries must therefore run in a loop, although the order of
    // calls looks nested.
    EXPECT_LT(highest - lowest, 16u * 1024u) << "the retries must not nest";
    if (GetParam().handlerAfterThePositioner) {
        EXPECT_EQ(afterCalls, Rejections + 1);
        EXPECT_EQ(lastSeenAfter, firstPath) << "the first, failed aim's later handler runs last";
    }
    aim.engine.Frame(Step);
    // The point (0, -3) is where Aim places the Vevevod, so any other position means that the step
    // moved it.
    EXPECT_FALSE(aim.vevevodBody->Position() == Vector2(0, -3)) << "the sweep runs on the accepted aim";
}

INSTANTIATE_TEST_SUITE_P(Handlers, PlacementRetryLongRun,
                         ::testing::Values(LongRunCase{"PositionerLast", false}, LongRunCase{"HandlerAfterIt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlacementRetry, AFailingHandlerEndsTheChainAndTheNextResetRunsNormally) {
    Aim aim;
    int resets = 0;
    bool fail = true;
    engine::Listener<AimedPath, Vector2> counter(VevevodMoverEvents::OnReset, [&](const AimedPath&, Vector2) {
        ++resets;
        // The counter is subscribed before the rejector, so on the third reset it throws before
        // that aim can be rejected. Two rejections are used up by then and three of the five are
        // left.
        if (resets == 3 && fail) throw std::runtime_error("handler failed");
    });
    Rejector rejector(5);
    EXPECT_THROW(LevelTrackerEvents::OnAfterInit.Raise(), std::runtime_error);
    EXPECT_EQ(resets, 3);
    // Without this the second chain would throw again at its own third reset.
    fail = false;
    resets = 0;
    FrogLandDetectorEvents::OnAfterLand.Raise({0, 0});
    // Three rejected aims and the accepted fourth one. A retry state left over from the broken
    // chain would change this count or block the reset altogether.
    EXPECT_EQ(resets, 4) << "the remaining rejections each still get a new aim";
    EXPECT_EQ(rejector.rejectionsLeft, 0);
}

}  // namespace
