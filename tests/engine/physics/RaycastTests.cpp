/*
 * Casts rays and probes points against hand-placed boxes whose faces can be worked out from centre
 * and half size, then checks which colliders come back, in what order and at what distance. The
 * tests share the fixture's pattern: load the boxes, query Physics2D straight away without
 * stepping, and compare with the colliders looked up by name. Together they pin down what a query
 * leaves out: colliders the ray starts in or on, layers outside the mask, trigger areas for rays,
 * and rays with no usable length.
 */
#include <cmath>
#include <limits>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

class RaycastTest : public PhysicsScene {};

// The first aim ray starts inside the frog's own collider: it reports what lies beyond.
TEST_F(RaycastTest, RayFromInsideAColliderSkipsIt) {
    Load("[" + BodyBox("frog", 0, 0, 0.5f, 0.5f, "Kinematic") + ", " + BodyBox("platform", 0, 3, 2, 0.5f, "Kinematic") +
         "]");
    // The frog's box reaches 0.25 from its centre, so the starts are its centre, a point off
    // centre and a point exactly on its top face.
    for (Vector2 start : {Vector2{0, 0}, Vector2{0.1f, 0.2f}, Vector2{0, 0.25f}}) {
        const RaycastHit2D hit = Physics2D::Raycast(start, {0, 1}, 100);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider, &Box("platform"));
        EXPECT_NEAR(hit.point.y, 2.75f, 1e-5f);
        // The platform's lower face is at 3 - 0.25 = 2.75. Distance counts from the start, not
        // from where the ray leaves the frog: from y = 0.25 it is 2.5.
        EXPECT_NEAR(hit.distance, 2.75f - start.y, 1e-5f);
        EXPECT_NEAR(hit.normal.y, -1.0f, 1e-5f);
        for (const RaycastHit2D& h : Physics2D::RaycastAll(start, {0, 1}, 100)) EXPECT_NE(h.collider, &Box("frog"));
    }
}

// The second aim ray starts where the first met a side border: on its surface.
TEST_F(RaycastTest, RayFromASurfaceSkipsThatCollider) {
    // The border's inner face is at x = 5.25 - 0.25 = 5, the wall's at -4.75, and both reach from
    // y = -20 to 20.
    Load("[" + BodyBox("border", 5.25f, 0, 0.5f, 40, "") + ", " + BodyBox("wall", -5, 0, 0.5f, 40, "") + "]");
    const RaycastHit2D first = Physics2D::Raycast({0, 0}, {std::sin(0.5f), std::cos(0.5f)}, 100);
    // The cases below start from first.point, so the test stops here if the first ray met
    // something else. It should meet the border at about (5, 9.15), with rounding on either side
    // of the face.
    ASSERT_EQ(first.collider, &Box("border"));
    struct Case {
        const char* name;
        Vector2 start;
        Vector2 dir;
    } cases[] = {
        {"from the first ray's hit, bounced", first.point, {-std::sin(0.5f), std::cos(0.5f)}},
        {"from the exact surface, away", {5.0f, 1.0f}, {-1, 1}},
        {"from the exact surface, into it", {5.0f, 1.0f}, {1, 0}},
        {"from the exact surface, along it", {5.0f, 1.0f}, {0, 1}},
        {"from the first ray's hit, into it", first.point, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit2D hit = Physics2D::Raycast(c.start, c.dir, 100);
        // This holds for a ray that meets nothing, too. The bounced one reaches x = -4.75 at a
        // height of about 27, above the wall's top at 20.
        EXPECT_NE(hit.collider, &Box("border"));
        for (const RaycastHit2D& h : Physics2D::RaycastAll(c.start, c.dir, 100)) EXPECT_NE(h.collider, &Box("border"));
    }
    // Being on the border hides only the border: the same start still sees the wall across the
    // gap.
    EXPECT_EQ(Physics2D::Raycast(first.point, {-1, 0}, 100).collider, &Box("wall"));
}

TEST_F(RaycastTest, RaycastAllSortsByDistanceAndHonoursTheMask) {
    // Made far to near, so that creation order is not distance order.
    Load("[" + BodyBox("far", 0, 9, 2, 0.5f, "", "", "", R"(, "layer": 9)") + ", " +
         BodyBox("skipped", 0, 6, 2, 0.5f, "", "", "", R"(, "layer": "Ignore Raycast")") + ", " +
         BodyBox("middle", 0, 4, 2, 0.5f, "", "", "", R"(, "layer": 8)") + ", " +
         BodyBox("near", 0, 2, 2, 0.5f, "Kinematic") + "]");
    auto names = [](const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> n;
        for (auto& h : hits) n.push_back(h.collider->Name());
        return n;
    };
    // Lower faces are at 1.75 (near), 3.75 (middle), 5.75 (skipped) and 8.75 (far). Without a mask
    // the ray passes over the Ignore Raycast layer; the full mask below brings that box back in
    // third place.
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {0, 1}, 100)), (std::vector<std::string>{"near", "middle", "far"}));
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {0, 1}, 100, ~0u)),
              (std::vector<std::string>{"near", "middle", "skipped", "far"}));
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {0, 1}, 100, Layers::Mask(8) | Layers::Mask(9))),
              (std::vector<std::string>{"middle", "far"}));
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {0, 1}, 5)), (std::vector<std::string>{"near", "middle"}))
        << "the length limits the ray";
    // A masked-out box does not block the ray, so the far one is found behind three nearer boxes.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, 100, Layers::Mask(9)).collider, &Box("far"));
    auto hits = Physics2D::RaycastAll({0, 0}, {0, 1}, 100);
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    // The list still holds three hits from the call above. A length of 3 reaches only the face at
    // 1.75, so leftovers would show up as extra names.
    Physics2D::RaycastAll({0, 0}, {0, 1}, 3, Physics2D::DefaultRaycastLayers, hits);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"near"})) << "a kept list is refilled";
}

// Box2D aborts the process on a ray without length: none may reach it.
TEST_F(RaycastTest, RaysWithoutLengthOrMissingEverythingReportNothing) {
    Load("[" + BodyBox("box", 0, 0, 1, 1, "") + "]");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The box's lower face is 2.5 above the usual origin, so a length of 2 falls short, and x = 3
    // passes beside its edge at 0.5. A length of 1e-30 is positive, yet its square underflows to
    // zero in a float and adding it to -3 changes nothing. NaN compares false with everything, so
    // a test such as distance <= 0 would let it through.
    struct Case {
        const char* name;
        Vector2 origin;
        Vector2 dir;
        float distance;
    } cases[] = {
        {"zero distance", {0, -3}, {0, 1}, 0.0f},    {"negative distance", {0, -3}, {0, 1}, -1.0f},
        {"zero direction", {0, -3}, {0, 0}, 10.0f},  {"vanishing distance", {0, -3}, {0, 1}, 1e-30f},
        {"NaN direction", {0, -3}, {nan, 1}, 10.0f}, {"NaN distance", {0, -3}, {0, 1}, nan},
        {"NaN origin", {nan, -3}, {0, 1}, 10.0f},    {"meets nothing", {3, -3}, {0, 1}, 10.0f},
        {"too short", {0, -3}, {0, 1}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.dir, c.distance);
        EXPECT_FALSE(hit);
        EXPECT_EQ(hit.point.x, 0.0f);
        EXPECT_EQ(hit.point.y, 0.0f);
        EXPECT_TRUE(Physics2D::RaycastAll(c.origin, c.dir, c.distance).empty());
    }
    // Infinity times the direction's zero x would give NaN, so an end point cannot simply be
    // computed from this length. The direction is two units long, yet the distance is 2.5 rather
    // than 1.25.
    const RaycastHit2D endless = Physics2D::Raycast({0, -3}, {0, 2}, std::numeric_limits<float>::infinity());
    EXPECT_EQ(endless.collider, &Box("box")) << "an endless ray has no limit";
    EXPECT_NEAR(endless.distance, 2.5f, 1e-4f) << "distance counts along the normalised direction";
}

TEST_F(RaycastTest, TriggerAreasAreSeenOnlyWhenTheSettingSaysSo) {
    Load("[" + BodyBox("area", 0, 2, 2, 0.5f, "", "", R"(, "IsTrigger": true)") + ", " +
         BodyBox("solid", 0, 4, 2, 0.5f, "") + "]");
    EXPECT_FALSE(Physics2D::QueriesHitTriggers()) << "the project's default";
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, 10).collider, &Box("solid"));
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}, 10).size(), 1u);
    // The area's face at 1.75 lies before the solid's at 3.75, so switching the setting changes
    // the nearest hit as well as the count.
    Physics2D::SetQueriesHitTriggers(true);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, 10).collider, &Box("area"));
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}, 10).size(), 2u);
}

// The stand-in for the camera's ray into the "bg" layer: the first target containing a point.
TEST_F(RaycastTest, OverlapPointFindsTheTargetOnTheLayer) {
    // The two targets meet at y = 17.5: stack0 covers -17.5 to 17.5 and stack1 17.5 to 52.5. The
    // platform lies inside stack1, so a point at y = 30 is in both and the mask or creation order
    // decides.
    Load("[" + BodyBox("stack0", 0, 0, 10, 35, "", "", R"(, "IsTrigger": true)", R"(, "layer": "bg")") + ", " +
             BodyBox("stack1", 0, 35, 10, 35, "", "", R"(, "IsTrigger": true)", R"(, "layer": "bg")") + ", " +
             BodyBox("platform", 0, 30, 2, 0.5f, "Kinematic") + "]",
         R"(, "layers": {"bg": 8}, "physics": {"ignoreLayerCollisions": [["bg", "*"]]})");
    const unsigned bg = Layers::Mask(Layers::NameToLayer("bg"));
    // Point queries find trigger areas even though the setting that lets rays see them is still
    // off.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 10}, bg), &Box("stack0"));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 40}, bg), &Box("stack1"));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 30}), &Box("stack1")) << "first in creation order";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 30}, Layers::Mask(Layers::Default)), &Box("platform"));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 100}, bg), nullptr);
    EXPECT_TRUE(Box("stack1").OverlapPoint({4.9f, 50}));
    EXPECT_FALSE(Box("stack1").OverlapPoint({5.1f, 50}));
    // The targets meet nothing, so the aim rays (which skip trigger areas) and the frog pass.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}, 100).collider, &Box("platform"));
}

// What a ray from a point cannot see: the colliders the point is in or on.
TEST_F(RaycastTest, OverlapCircleAllFindsWhatThePointIsOnOrInWithinTheRadius) {
    // The border's face is at x = 5 and the platform's corner at (1, 0.25). The trigger area spans
    // x from 3.25 to 7.25 and y from -2 to 2, so it contains the first four points; the empty
    // result beyond the radius shows that it is left out.
    Load("[" + BodyBox("border", 5.25f, 0, 0.5f, 40, "Kinematic") + ", " + BodyBox("platform", 0, 0, 2, 0.5f, "") +
         ", " + BodyBox("area", 5.25f, 0, 4, 4, "", "", R"(, "IsTrigger": true)") + "]");
    struct Case {
        const char* name;
        Vector2 point;
        std::vector<std::string> found;
    } cases[] = {
        {"inside", {5.3f, 1}, {"border"}},
        {"on the face", {5.0f, 1}, {"border"}},
        {"within the radius", {5.0f - 5e-4f, 1}, {"border"}},
        {"beyond the radius", {5.0f - 2e-3f, 1}, {}},
        {"on a corner", {1.0f, 0.25f}, {"platform"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        // With a radius of 0.001, a point 0.0005 from the face still counts as on it, while one
        // 0.002 away does not.
        for (Collider2D* col : Physics2D::OverlapCircleAll(c.point, 1e-3f)) names.push_back(col->Name());
        EXPECT_EQ(names, c.found) << "trigger areas are left out, as by the rays";
    }
}
