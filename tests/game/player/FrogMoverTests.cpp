/*
 * Checks the frog's jump from the chosen target to the fall and the possible miss. Raising
 * OnTarget starts a glide along the path, or an immediate fall if the target is very short; the
 * end of the glide makes the body dynamic with an impulse, and reaching the next platform's height
 * while falling counts as a failure. The Jump fixture logs the mover's events, and the tests step
 * the engine and compare the log with positions and velocities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "game/core/GameEvents.h"
#include "game/player/FrogMover.h"
#include "game/player/PathMover.h"
#include "game/player/PlayScene.h"

using engine::Vector2;
using namespace playscene;

namespace {

constexpr Vector2 Start{0.0f, 1.0f};
constexpr float NextPlatformY = -2.0f;

// A frog in the air (nothing below it) and the next platform's body, lower down.
struct Jump {
    engine::Engine engine;
    engine::Rigidbody2D* frog = nullptr;
    engine::SceneObject* platform = nullptr;
    FrogMover* mover = nullptr;

    std::vector<std::string> events;
    // Taken inside the OnFall listener, so they show the body as the fall begins, before further
    // steps and gravity change it.
    std::vector<Vector2> fallVelocities, fallPositions;
    std::vector<std::uint64_t> bounceSteps;
    engine::Listener<Vector2> onJump{FrogMoverEvents::OnJump, [this](Vector2) { events.push_back("jump"); }};
    engine::Listener<> onBounce{FrogMoverEvents::OnBounce, [this] {
                                    events.push_back("bounce");
                                    bounceSteps.push_back(engine::Time::FixedStepCount());
                                }};
    engine::Listener<Vector2> onFall{FrogMoverEvents::OnFall, [this](Vector2 p) {
                                         events.push_back("fall");
                                         fallVelocities.push_back(frog->Velocity());
                                         fallPositions.push_back(p);
                                     }};
    engine::Listener<> onFail{FrogMoverEvents::OnFail, [this] { events.push_back("fail"); }};

    Jump() {
        Load(engine, [this](engine::Scene& s) {
            auto& f = Object(s, "Frog", Start);
            // The frog starts kinematic: nothing lies below it, and it must hang still until a
            // target is raised. Becoming dynamic is part of what the tests check.
            frog = &Body(f, engine::BodyType::Kinematic);
            Box(f, {0.5f, 0.5f});
            Add<PathMover>(f);
            mover = &Add<FrogMover>(f);
            mover->JumpSmoothTime = 0.2f;
            mover->ExtraForce = 5.0f;
            platform = &Object(s, "Platform", {8.0f, NextPlatformY});
            Body(*platform, engine::BodyType::Kinematic);
        });
        // Raised after loading, when the mover is already listening. This is how it learns which
        // platform's height decides a miss, so it must come before a test raises a target.
        PlatformCreatorEvents::OnCreate.Raise(platform);
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class ShortTarget : public ::testing::TestWithParam<float> {};

TEST_P(ShortTarget, FallsAtOnceFromWhereItStandsWithZeroImpulse) {
    Jump j;
    // The path points upward, but a target this short is not glided at all, so no direction of
    // travel exists for the impulse to follow.
    VevevodMoverEvents::OnTarget.Raise(MakePath({{0, 5}}), GetParam());
    j.engine.Frame(Step);
    ASSERT_EQ(j.Count("fall"), 1);
    EXPECT_EQ(j.Count("bounce"), 0);
    EXPECT_EQ(j.fallVelocities[0], Vector2::Zero()) << "the impulse is along a zero direction";
    EXPECT_EQ(j.fallPositions[0], Start);
    EXPECT_FALSE(j.frog->IsKinematic());
    // The fall sets its own gravity scale of 2 as it turns the body dynamic.
    EXPECT_EQ(j.frog->GetGravityScale(), 2.0f);
}

// The limit is inclusive: 0.05 still falls at once, while the next test uses 0.051 to show the
// first value that glides.
INSTANTIATE_TEST_SUITE_P(AtMostPointZeroFive, ShortTarget, ::testing::Values(0.05f, 0.02f, 0.0f));

TEST(Glide, TargetJustAboveTheEndGlidesFirst) {
    Jump j;
    VevevodMoverEvents::OnTarget.Raise(MakePath({{0, 5}}), 0.051f);
    j.engine.Frame(Step);
    EXPECT_EQ(j.Count("fall"), 0);
    j.engine.Advance(1.0);
    ASSERT_EQ(j.Count("fall"), 1);
    // The path runs straight up and ExtraForce is 5, so nearly all of the impulse must appear as
    // upward velocity.
    EXPECT_GT(j.fallVelocities[0].y, 4.9f) << "the impulse runs along the path's direction";
}

struct BounceCase {
    const char* name;
    float target;
    int bounces;
};

class GlideBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(GlideBounce, OneBounceWhenTheGlidePassesIntoTheSecondSegment) {
    const BounceCase& c = GetParam();
    Jump j;
    // Bent halfway: the bend lies at path parameter 0.5 / 0.95.
    const AimedPath path = MakePath({{2, 2}, {-2, 2}});
    // The segments are equally long and the bend is at (2, 3), counted from the start at (0, 1).
    // Its parameter is 0.5 / 0.95, about 0.526, so a target of 0.9 passes it and one of 0.45 stops
    // short.
    std::vector<float> heights;  // the body's height at each step, before the step moves it
    VevevodMoverEvents::OnTarget.Raise(path, c.target);
    // The cap of 200 steps turns a fall that never comes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 200 && j.Count("fall") == 0; ++i) {
        heights.push_back(j.frog->Position().y);
        j.engine.Frame(Step);
    }
    ASSERT_EQ(j.Count("fall"), 1);
    EXPECT_EQ(j.Count("bounce"), c.bounces);
    if (c.bounces == 1) {
        EXPECT_EQ(j.events, (std::vector<std::string>{"jump", "bounce", "fall"}));
        // At the bounce step the body was still on the first segment and moves past the bend.
        const std::size_t step = static_cast<std::size_t>(j.bounceSteps[0]) - 1;
        // The step count is 1 during the first step while heights starts at index 0, hence the
        // subtraction above. This holds because the fixture runs no step before the loop. The next
        // entry must exist, as it is the height after the bounce step.
        ASSERT_LT(step + 1, heights.size());
        EXPECT_LT(heights[step], Start.y + 2.0f);
        // The bend is at height 1 + 2 = 3: the body is below it before the bounce step and at or
        // above it afterwards.
        EXPECT_GE(heights[step + 1], Start.y + 2.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GlideBounce,
                         ::testing::Values(BounceCase{"PastTheBend", 0.9f, 1},
                                           BounceCase{"EndsBeforeTheBend", 0.45f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MissCase {
    const char* name;
    float aboveThePlatform;
    bool fails;
};

class MissHeight : public ::testing::TestWithParam<MissCase> {};

TEST_P(MissHeight, FallingToThePlatformsHeightIsAMiss) {
    const MissCase& c = GetParam();
    Jump j;
    // A target of 0 skips the glide, so one frame is enough to start the fall, and with it the
    // watch for a miss.
    VevevodMoverEvents::OnTarget.Raise(MakePath({{0, 5}}), 0.0f);
    j.engine.Frame(Step);
    ASSERT_EQ(j.Count("fall"), 1);
    j.frog->SetBodyType(engine::BodyType::Kinematic);  // hold it at the height under test
    // The fall has already given the body speed; clearing it keeps the step below from moving the
    // frog off the tested height.
    j.frog->SetVelocity({0, 0});
    j.frog->SetPosition({0, NextPlatformY + c.aboveThePlatform});
    j.engine.Frame(Step);
    EXPECT_EQ(j.Count("fail"), c.fails ? 1 : 0);
}

// Reaching the platform's height of -2 counts as a miss, so the comparison includes equality:
// -1.999 passes while -2 fails.
INSTANTIATE_TEST_SUITE_P(Boundary, MissHeight,
                         ::testing::Values(MissCase{"Above", 0.001f, false}, MissCase{"Exactly", 0.0f, true},
                                           MissCase{"Below", -0.001f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Miss, AFallPastThePlatformFailsOnceAndStaysIdle) {
    Jump j;
    VevevodMoverEvents::OnTarget.Raise(MakePath({{0, 5}}), 0.0f);
    // Long enough to fall well below the platform. The frog is then under its height in many
    // steps, yet the failure must be raised once.
    j.engine.Advance(3.0);
    EXPECT_EQ(j.Count("fail"), 1);
    EXPECT_LT(j.frog->Position().y, NextPlatformY - 1.0f) << "the frog falls on";
}

TEST(Miss, ANewPlatformEndsTheWatch) {
    Jump j;
    VevevodMoverEvents::OnTarget.Raise(MakePath({{0, 5}}), 0.0f);
    j.engine.Frame(Step);
    // The frog is still in the air and falls past the same height as in the test before; only the
    // new creation event keeps it from failing.
    PlatformCreatorEvents::OnCreate.Raise(j.platform);  // as after a landing
    j.engine.Advance(3.0);
    EXPECT_EQ(j.Count("fail"), 0);
}

TEST(Miss, AMovingPlatformsLastReportSetsTheHeight) {
    Jump j;
    VevevodMoverEvents::OnTarget.Raise(MakePath({{0, 5}}), 0.0f);
    j.engine.Frame(Step);
    j.platform->GetComponent<engine::Rigidbody2D>()->SetPosition({8.0f, Start.y + 0.5f});
    // The mover hears of the new height through this event. The platform now stands at 1 + 0.5 =
    // 1.5 and the frog no higher than about 1, so the next step is a miss.
    PlatformMoverEvents::OnMove.Raise(j.platform);
    j.engine.Frame(Step);
    EXPECT_EQ(j.Count("fail"), 1) << "the platform now stands above the frog";
}

}  // namespace
