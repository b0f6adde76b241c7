/*
 * Checks where PathMover::MoveToT puts a body on a chain of segments for a parameter t. Mover
 * loads a scene with a single object, the table cases each make one immediate move and compare the
 * position and the returned direction, and two further tests cover a move that waits for physics
 * and an empty path. The expected positions follow one rule: the distance covered is t times 0.95
 * times the total length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Errors.h"
#include "game/player/PathMover.h"
#include "game/player/PlayScene.h"

using engine::Vector2;
using namespace playscene;

namespace {

constexpr Vector2 Start{1.0f, 2.0f};

struct Mover {
    engine::Engine engine;
    engine::Rigidbody2D* body = nullptr;
    PathMover* mover = nullptr;

    Mover() {
        Load(engine, [this](engine::Scene& s) {
            auto& o = Object(s, "Body", Start);
            // The body starts Dynamic, so finding it kinematic after a move shows that MoveToT
            // itself made the switch.
            body = &Body(o, engine::BodyType::Dynamic, 0.0f);
            mover = &Add<PathMover>(o);
        });
    }
};

struct PathCase {
    const char* name;
    std::vector<Vector2> segments;
    float t;
    Vector2 offset;  // expected position relative to Start
    Vector2 dir;     // expected returned direction
};

class PathFollowing : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathFollowing, PlacesTheBodyAtTheParameterAndReturnsItsSegmentsDirection) {
    const PathCase& c = GetParam();
    Mover m;
    const Vector2 dir = m.mover->MoveToT(Start, MakePath(c.segments), c.t, true);
    const Vector2 pos = m.body->Position();
    EXPECT_NEAR(pos.x, Start.x + c.offset.x, 1e-5f);
    EXPECT_NEAR(pos.y, Start.y + c.offset.y, 1e-5f);
    EXPECT_NEAR(dir.x, c.dir.x, 1e-6f);
    EXPECT_NEAR(dir.y, c.dir.y, 1e-6f);
    EXPECT_TRUE(m.body->IsKinematic());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathFollowing,
    ::testing::Values(PathCase{"ZeroIsTheStart", {{0, 10}}, 0.0f, {0, 0}, {0, 1}},
                      PathCase{"OneStopsShortOfTheEnd", {{10, 0}}, 1.0f, {9.5f, 0}, {1, 0}},
                      PathCase{"HalfReachesIntoTheSecondSegment", {{4, 0}, {0, 6}}, 0.5f, {4, 0.75f}, {0, 1}},
                      PathCase{"PointFourStaysInTheFirst", {{4, 0}, {0, 6}}, 0.4f, {3.8f, 0}, {1, 0}},
                      PathCase{"ASegmentsExactEndBelongsToTheNext", {{9.5f, 0}, {0, 0.5f}}, 1.0f, {9.5f, 0}, {0, 1}},
                      PathCase{"ZeroLengthSecondSegmentIsIgnored", {{0, 5}, {0, 0}}, 1.0f, {0, 4.75f}, {0, 1}},
                      PathCase{"ZeroLengthSecondSegmentHalfway", {{0, 5}, {0, 0}}, 0.5f, {0, 2.375f}, {0, 1}},
                      PathCase{"BeyondTheEndFollowsTheLastSegment", {{3, 0}, {0, 4}}, 2.0f, {3, 10.3f}, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathFollowing, CollidingMoveArrivesWithTheNextPhysicsStep) {
    Mover m;
    m.mover->MoveToT(Start, MakePath({{0, 10}}), 0.5f, false);
    EXPECT_NEAR(m.body->Position().y, Start.y, 1e-6f) << "not moved before the step";
    m.engine.Frame(Step);
    EXPECT_NEAR(m.body->Position().x, Start.x, 1e-4f);
    EXPECT_NEAR(m.body->Position().y, Start.y + 4.75f, 1e-4f);
}

TEST(PathFollowing, EmptyPathIsOutOfRangeAfterTheBodyTurnedKinematic) {
    Mover m;
    // The switch to kinematic comes before the path lookup throws, so a failed call leaves that
    // change behind but does not move the body.
    EXPECT_THROW(m.mover->MoveToT(Start, MakePath({}), 0.5f, true), engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(m.body->IsKinematic());
    EXPECT_NEAR(m.body->Position().x, Start.x, 1e-6f);
    EXPECT_NEAR(m.body->Position().y, Start.y, 1e-6f);
}

}  // namespace
