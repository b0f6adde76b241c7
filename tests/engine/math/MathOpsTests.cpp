/*
 * Checks the math helpers against worked values: the damped spring step, normalizing, vector
 * equality, angles, rotation and a few small operations. Most tests run one body over a table of
 * rows, and several repeat a 2D case in 3D to show that both follow the same rule. Results are
 * compared within a tolerance, except where a function must return the target or zero itself;
 * there the comparison is exact. Comparing vectors with == allows a small distance, which matters
 * when reading the checks that use it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/MathOps.h"
#include "engine/math/Vector.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace math = engine::math;

constexpr float Frame = 1.0f / 60.0f;

// Inputs and results of a single step; h is the length of the step in seconds.
struct DampCase {
    const char* name;
    float current, target, velocity, smoothTime, h;
    float out, velocityAfter;  // worked out by hand from the spring step
};

class SmoothDampFloat : public ::testing::TestWithParam<DampCase> {};

TEST_P(SmoothDampFloat, OneStep) {
    const DampCase& c = GetParam();
    // SmoothDamp reads the velocity and writes the new one back through this argument, so it needs
    // a copy of the constant row.
    float v = c.velocity;
    const float out = math::SmoothDamp(c.current, c.target, v, c.smoothTime, c.h);
    EXPECT_NEAR(out, c.out, 1e-5f);
    EXPECT_NEAR(v, c.velocityAfter, 1e-4f);
    // A row that names the target as its result expects the guard to have stopped the motion, so
    // being merely close is not enough. The same goes for a velocity of zero below.
    if (c.out == c.target) {
        EXPECT_EQ(out, c.target) << "the guard returns the target itself";
    }
    if (c.velocityAfter == 0.0f) {
        EXPECT_EQ(v, 0.0f);
    }
}

// Falling mirrors Rising: 10 - 0.0559206 is 9.944079, with the velocity negated. In the overshoot
// rows a speed of 100 would cover about 1.67 in one frame, more than the distance of 1, so the
// step must end on the target with no velocity left. A smooth time of zero must still give a
// finite step.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmoothDampFloat,
    ::testing::Values(DampCase{"Rising", 0, 10, 0, 0.3f, Frame, 0.0559206f, 6.629387f},
                      DampCase{"Falling", 10, 0, 0, 0.3f, Frame, 9.944079f, -6.629387f},
                      DampCase{"RisingWithVelocity", 0, 10, 5, 0.5f, 0.02f, 0.1217909f, 7.200937f},
                      // At the target: zero velocity stays put, a positive one moves past the target
                      // (the guard does not fire), a negative one returns the target and stops.
                      DampCase{"AtTargetStill", 2, 2, 0, 0.3f, Frame, 2, 0},
                      DampCase{"AtTargetMovingUp", 2, 2, 1, 0.3f, Frame, 2.014916f, 0.7955264f},
                      DampCase{"AtTargetMovingDown", 2, 2, -1, 0.3f, Frame, 2, 0},
                      DampCase{"ZeroSmoothTimeUsesTheFloor", 0, 1, 0, 0, Frame, 0.9999618f, 0.7612634f},
                      DampCase{"WouldOvershootStopsAtTheTarget", 0, 1, 100, 0.3f, Frame, 1, 0},
                      DampCase{"WouldOvershootDownwards", 1, 0, -100, 0.3f, Frame, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs 180 frames, which is 3 s or ten smooth times. Each step must not go back or pass 10, and
// the end must lie within 0.01 of it.
TEST(SmoothDampFloat, ReachesTheTargetWithoutPassingIt) {
    float x = 0.0f, v = 0.0f;
    for (int i = 0; i < 180; ++i) {
        // The velocity carries over from call to call; resetting it would start the spring from
        // rest in each frame.
        const float next = math::SmoothDamp(x, 10.0f, v, 0.3f, Frame);
        EXPECT_GE(next, x);
        EXPECT_LE(next, 10.0f);
        x = next;
    }
    EXPECT_NEAR(x, 10.0f, 1e-2f);
}

// The vector step shares the spring with the float one; only its guard differs (a dot product).
TEST(SmoothDampVector, EachAxisFollowsTheFloatStepUntilTheGuard) {
    // The axes differ on purpose: x falls from rest while y rises with a speed of 5, so mixed-up
    // axes would show. One step of 0.02 s ends well short of the target, so no guard interferes.
    Vector2 v{0.0f, 5.0f};
    float vx = 0.0f, vy = 5.0f;
    const Vector2 out = math::SmoothDamp(Vector2{10, 0}, Vector2{0, 10}, v, 0.5f, 0.02f);
    const float ox = math::SmoothDamp(10.0f, 0.0f, vx, 0.5f, 0.02f);
    const float oy = math::SmoothDamp(0.0f, 10.0f, vy, 0.5f, 0.02f);
    EXPECT_NEAR(out.x, ox, 1e-5f);
    EXPECT_NEAR(out.y, oy, 1e-5f);
    EXPECT_NEAR(v.x, vx, 1e-4f);
    EXPECT_NEAR(v.y, vy, 1e-4f);
}

// One step of a vector spring, with whether it must end exactly on the target and at rest.
struct VectorGuardCase {
    const char* name;
    Vector2 current, target, velocity;
    bool snaps;  // out is the target and the velocity zero
};

class SmoothDampVectorGuard : public ::testing::TestWithParam<VectorGuardCase> {};

TEST_P(SmoothDampVectorGuard, FiresWhenTheStepEndsBeyondTheTarget) {
    const VectorGuardCase& c = GetParam();
    Vector2 v = c.velocity;
    const Vector2 out = math::SmoothDamp(c.current, c.target, v, 0.3f, Frame);
    if (c.snaps) {
        EXPECT_EQ(out.x, c.target.x);
        EXPECT_EQ(out.y, c.target.y);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
    } else {
        // These use the tolerant ==, so the result must be clearly away from the target, by about
        // 1e-5 or more, and the velocity clearly not zero.
        EXPECT_FALSE(out == c.target);
        EXPECT_FALSE(v == Vector2::Zero());
    }

    // The 3D step follows the same rule.
    Vector3 v3 = c.velocity;
    // The 2D inputs become 3D ones with z at 0, so z has nothing to follow and must stay exactly
    // 0.
    const Vector3 out3 = math::SmoothDamp(Vector3(c.current), Vector3(c.target), v3, 0.3f, Frame);
    EXPECT_NEAR(out3.x, out.x, 1e-6f);
    EXPECT_NEAR(out3.y, out.y, 1e-6f);
    EXPECT_EQ(out3.z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmoothDampVectorGuard,
    ::testing::Values(VectorGuardCase{"AtTargetStill", {1, 1}, {1, 1}, {0, 0}, true},
                      VectorGuardCase{"AtTargetMovingMovesOn", {1, 1}, {1, 1}, {1, -1}, false},  // dot is 0
                      VectorGuardCase{"Approaching", {0, 0}, {1, 0}, {0, 0}, false},
                      VectorGuardCase{"PassingTheTarget", {0, 0}, {1, 0}, {500, 0}, true},
                      // x alone would pass the target, but the step as a whole has not gone beyond it
                      VectorGuardCase{"SidewaysPastOneAxis", {0, 0}, {1, 1}, {200, -400}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct NormalizeCase {
    Vector2 in;
    Vector2 out;
};

class MathNormalize : public ::testing::TestWithParam<NormalizeCase> {};

// The 3D check puts the second coordinate into z and leaves y at 0, so z must count towards the
// length too.
TEST_P(MathNormalize, UnitVectorOrZeroAtOrBelowTheThreshold) {
    const auto& c = GetParam();
    const Vector2 n = math::Normalize(c.in);
    EXPECT_NEAR(n.x, c.out.x, 1e-6f);
    EXPECT_NEAR(n.y, c.out.y, 1e-6f);
    const Vector3 n3 = math::Normalize(Vector3(c.in.x, 0.0f, c.in.y));
    EXPECT_NEAR(n3.x, c.out.x, 1e-6f);
    EXPECT_NEAR(n3.z, c.out.y, 1e-6f);
}

// The threshold of 1e-5 applies to the length, not to each coordinate: (8e-6, 8e-6) is long enough
// although both parts are below it, while (7e-6, 7e-6) is about 9.9e-6 long and gives zero. The
// limit itself still gives zero.
INSTANTIATE_TEST_SUITE_P(Cases, MathNormalize,
                         ::testing::Values(NormalizeCase{{3, 4}, {0.6f, 0.8f}}, NormalizeCase{{0, -2}, {0, -1}},
                                           NormalizeCase{{1.1e-5f, 0}, {1, 0}}, NormalizeCase{{0, -1.1e-5f}, {0, -1}},
                                           NormalizeCase{{8e-6f, 8e-6f}, {0.70710678f, 0.70710678f}},  // 1.13e-5 long
                                           NormalizeCase{{1e-5f, 0}, {0, 0}},  // exactly the threshold
                                           NormalizeCase{{0, 0.9e-5f}, {0, 0}}, NormalizeCase{{7e-6f, 7e-6f}, {0, 0}},
                                           NormalizeCase{{0, 0}, {0, 0}}));

struct EqualityCase {
    Vector2 a, b;
    bool equal;
};

class VectorEquality : public ::testing::TestWithParam<EqualityCase> {};

// The limit is 1e-10 for the squared distance, so points less than about 1e-5 apart are equal.
// Such equality does not chain: 0 equals 0.9e-5 and that equals 1.8e-5, but 0 does not equal
// 1.8e-5.
TEST_P(VectorEquality, WhenTheSquaredDistanceIsBelow1e10) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(Vector3(c.a) == Vector3(c.b), c.equal);
}

// The rows sit close to both sides of the limit: 0.9e-5 squared is 0.81e-10 and equal, 1.1e-5
// squared is 1.21e-10 and not.
INSTANTIATE_TEST_SUITE_P(Cases, VectorEquality,
                         ::testing::Values(EqualityCase{{1, 2}, {1, 2}, true}, EqualityCase{{0, 0}, {0.9e-5f, 0}, true},
                                           EqualityCase{{0, 0}, {1.1e-5f, 0}, false},
                                           EqualityCase{{0, 0}, {7e-6f, 7e-6f}, true},       // 0.98e-10
                                           EqualityCase{{0, 0}, {7.2e-6f, 7.2e-6f}, false},  // 1.04e-10
                                           EqualityCase{{5, 5}, {5, 5.001f}, false}));

struct AngleCase {
    Vector2 from, to;
    float signedDegrees;
};

class SignedAngle : public ::testing::TestWithParam<AngleCase> {};

// Angle must give the same size without the sign, so one expected value serves both functions.
TEST_P(SignedAngle, PositiveCounterClockwise) {
    const auto& c = GetParam();
    EXPECT_NEAR(math::SignedAngle(c.from, c.to), c.signedDegrees, 1e-3f);
    EXPECT_NEAR(math::Angle(c.from, c.to), std::fabs(c.signedDegrees), 1e-3f);
}

// Vector length does not matter, as (1, 0) to (4, 0) shows, unless the vectors are too short to
// have a direction; then the angle is 0. In the last row each vector leans 12.5288 degrees from
// its own axis, which leaves 90 - 2 * 12.5288, about 64.94, turned clockwise and so negative.
INSTANTIATE_TEST_SUITE_P(Cases, SignedAngle,
                         ::testing::Values(AngleCase{{1, 0}, {0, 1}, 90}, AngleCase{{1, 0}, {0, -1}, -90},
                                           AngleCase{{1, 0}, {-1, 0}, 180},  // a zero cross product counts as positive
                                           AngleCase{{0, 1}, {0, -3}, 180}, AngleCase{{1, 0}, {4, 0}, 0},
                                           AngleCase{{1, 1}, {-1, 1}, 90}, AngleCase{{1, 0}, {1, -1}, -45},
                                           AngleCase{{-1, 0}, {-1, 1}, -45}, AngleCase{{0, 0}, {1, 0}, 0},
                                           AngleCase{{1e-8f, 0}, {0, 1e-8f}, 0},  // below 1e-15: no angle
                                           AngleCase{{0.2f, 0.9f}, {0.9f, 0.2f}, -(90 - 2 * 12.5288f)}));

struct RotateCase {
    Vector2 in;
    float degrees;
    Vector2 out;
};

class MathRotate : public ::testing::TestWithParam<RotateCase> {};

TEST_P(MathRotate, PositiveTurnsCounterClockwise) {
    const auto& c = GetParam();
    const Vector2 r = math::Rotate(c.in, c.degrees);
    EXPECT_NEAR(r.x, c.out.x, 1e-5f);
    EXPECT_NEAR(r.y, c.out.y, 1e-5f);
}

// The last row writes out the rotation: for (1, 2) by 30 degrees x is 1 * 0.866 - 2 * 0.5 and y is
// 1 * 0.5 + 2 * 0.866. A full turn must come back to the start within the tolerance.
INSTANTIATE_TEST_SUITE_P(Cases, MathRotate,
                         ::testing::Values(RotateCase{{1, 0}, 90, {0, 1}}, RotateCase{{1, 0}, -90, {0, -1}},
                                           RotateCase{{0, 1}, 90, {-1, 0}}, RotateCase{{1, 0}, 180, {-1, 0}},
                                           RotateCase{{2, 0}, 45, {1.41421356f, 1.41421356f}},
                                           RotateCase{{3, -2}, 360, {3, -2}}, RotateCase{{3, -2}, 0, {3, -2}},
                                           RotateCase{{1, 2}, 30, {0.8660254f - 1.0f, 0.5f + 1.7320508f}}));

TEST(MathSmallOps, PerpendicularLerpScaleAndDirections) {
    EXPECT_EQ(math::Perpendicular({1, 0}), Vector2(0, 1)) << "a quarter turn counter-clockwise";
    // Swaps the coordinates and negates the new x, so the length is kept; unequal values show a
    // swap or sign mistake that (1, 0) could hide.
    EXPECT_EQ(math::Perpendicular({2, 3}), Vector2(-3, 2));
    EXPECT_FLOAT_EQ(math::Length({3, 4}), 5.0f);

    // The factor is held to 0..1: -1 gives the start, 2, and 3 gives the end, 6. Within the range
    // 0.25 gives 2 + 4 * 0.25 = 3.
    struct {
        float t, expected;
    } lerps[] = {{-1, 2}, {0, 2}, {0.25f, 3}, {1, 6}, {3, 6}};
    for (auto l : lerps) {
        EXPECT_FLOAT_EQ(math::Lerp(2.0f, 6.0f, l.t), l.expected) << l.t;
        EXPECT_EQ(math::Lerp(Vector2(2, -2), Vector2(6, -6), l.t), Vector2(l.expected, -l.expected)) << l.t;
    }
    // Red and alpha rise, green falls and blue stays, so a channel that was mixed up or left out,
    // alpha included, would show.
    const Color c = math::Lerp(Color(0, 1, 0.5f, 0), Color(1, 0, 0.5f, 1), 0.25f);
    EXPECT_FLOAT_EQ(c.r, 0.25f);
    EXPECT_FLOAT_EQ(c.g, 0.75f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
    EXPECT_EQ(math::Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 2.0f), Color(1, 1, 1, 1));

    // Multiplies coordinate by coordinate and returns a vector, unlike a dot product: (2 * -1, 3 *
    // 4) is (-2, 12).
    EXPECT_EQ(math::Scale(Vector2(2, 3), Vector2(-1, 4)), Vector2(-2, 12));
    EXPECT_EQ(math::Scale(Vector3(2, 3, 4), Vector3(0.5f, 2, -1)), Vector3(1, 6, -4));
    // Up is positive y, which fits the turning direction above: a quarter turn counter-clockwise
    // takes Right to Up.
    EXPECT_EQ(Vector2::Up(), Vector2(0, 1));
    EXPECT_EQ(Vector2::Down(), Vector2(0, -1));
    EXPECT_EQ(Vector2::Left(), Vector2(-1, 0));
    EXPECT_EQ(Vector2::Right(), Vector2(1, 0));
}

}  // namespace
