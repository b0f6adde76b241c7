/*
 * Checks how the walls keep up with the climb. Side walls are driven by events: a jump gives the
 * starting height, and the event just before landing gives the height that the wall is moved by.
 * The bottom wall is driven by frames instead and takes its height from the camera. Each test
 * builds a small scene, runs a first frame, then feeds in events or a new camera position and
 * reads the bodies back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/GameEvents.h"
#include "game/world/BottomWallMover.h"
#include "game/world/WallMover.h"

using engine::Vector2;

namespace {

constexpr double Frame = 1.0 / 60.0;

engine::Rigidbody2D& AddBody(engine::Scene& s, const char* name, Vector2 at, engine::BodyType type) {
    auto& o = s.CreateObject(name);
    o.GetTransform().SetLocalPosition(at);
    auto body = std::make_unique<engine::Rigidbody2D>();
    body->Type = type;
    body->GravityScale = 0.0f;
    // Ownership passes to the object, and the returned reference is used from then on. The cast
    // holds because the component attached is the Rigidbody2D made above.
    return static_cast<engine::Rigidbody2D&>(o.Attach(std::move(body), false));
}

// A jump from one height and what follows it.
struct Jump {
    float from;
    bool lands;
    float to;  // landing height when it lands
};

struct WallCase {
    const char* name;
    std::vector<Jump> jumps;
    float wallY;  // the wall's height afterwards; it started at 1
};

class WallClimb : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallClimb, WallsMoveByTheHeightGainedOnEachLanding) {
    engine::Engine engine;
    engine.RegisterScene("t", [](engine::Scene& s) {
        for (const char* name : {"LeftWall", "RightWall"}) {
            // The walls start as dynamic bodies on purpose: the check further down expects the
            // mover to have made them kinematic.
            AddBody(s, name, {name[0] == 'L' ? -3.0f : 3.0f, 1.0f}, engine::BodyType::Dynamic);
            s.Find(name)->Attach(std::make_unique<WallMover>(), false);
        }
    });
    engine.LoadSceneNow("t");
    engine.Frame(Frame);
    for (const Jump& j : GetParam().jumps) {
        FrogMoverEvents::OnJump.Raise({0.4f, j.from});
        engine.Frame(Frame);
        // A miss raises nothing here, so its starting height is simply replaced by the next
        // jump's. The landing x differs from the jump's, and the walls must still keep their own
        // x.
        if (j.lands) FrogLandDetectorEvents::OnBeforeLand.Raise({-0.2f, j.to});
    }
    for (const char* name : {"LeftWall", "RightWall"}) {
        auto* body = engine.ActiveScene().Find(name)->GetComponent<engine::Rigidbody2D>();
        EXPECT_TRUE(body->IsKinematic()) << name;
        EXPECT_NEAR(body->Position().y, GetParam().wallY, 1e-5f) << name;
        EXPECT_FLOAT_EQ(body->Position().x, name[0] == 'L' ? -3.0f : 3.0f) << name;
    }
}

// Gains add to the starting height of 1: 2.5 and then 1.5 give 5. A landing at 1.25 after a jump
// from 2 is a gain of -0.75, which lowers the wall to 0.25.
INSTANTIATE_TEST_SUITE_P(
    Climbs, WallClimb,
    ::testing::Values(WallCase{"NoJump", {}, 1.0f}, WallCase{"OneLanding", {{0.0f, true, 2.5f}}, 3.5f},
                      WallCase{"LandingsAddUp", {{0.0f, true, 2.5f}, {2.5f, true, 4.0f}}, 5.0f},
                      WallCase{"LowerLandingMovesDown", {{2.0f, true, 1.25f}}, 0.25f},
                      WallCase{"AMissMovesNothing", {{0.0f, false, 0.0f}}, 1.0f},
                      WallCase{"AfterAMissTheNextJumpCounts", {{0.0f, false, 0.0f}, {0.0f, true, 3.0f}}, 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WallClimb, TheWallIsMovedInTheSameStepAsTheLanding) {
    engine::Engine engine;
    engine.RegisterScene("t", [](engine::Scene& s) {
        AddBody(s, "Wall", {3.0f, 0.0f}, engine::BodyType::Kinematic);
        s.Find("Wall")->Attach(std::make_unique<WallMover>(), false);
    });
    engine.LoadSceneNow("t");
    engine.Frame(Frame);
    FrogMoverEvents::OnJump.Raise({0, 1});
    FrogLandDetectorEvents::OnBeforeLand.Raise({0, 3});
    // No frame runs after the events, so the body must already stand at 0 + (3 - 1) = 2 when the
    // raise returns.
    EXPECT_FLOAT_EQ(engine.ActiveScene().Find("Wall")->GetComponent<engine::Rigidbody2D>()->Position().y, 2.0f);
}

TEST(BottomWall, FollowsTheCameraOnTheCentreLine) {
    engine::Engine engine;
    engine.RegisterScene("t", [](engine::Scene& s) {
        auto& camera = s.CreateObject("Camera");
        camera.GetTransform().SetLocalPosition({0.5f, 3.0f, -10.0f});
        camera.Attach(std::make_unique<engine::Camera>(), false);
        engine::Rigidbody2D& body = AddBody(s, "BottomWall", {2.5f, -6.0f}, engine::BodyType::Kinematic);
        auto mover = std::make_unique<BottomWallMover>();
        // The camera component has to be attached before this lookup, or there would be nothing to
        // find.
        mover->FrogCamera = camera.GetComponent<engine::Camera>();
        body.Owner().Attach(std::move(mover), false);
    });
    engine.LoadSceneNow("t");
    engine::Scene& scene = engine.ActiveScene();
    auto* body = scene.Find("BottomWall")->GetComponent<engine::Rigidbody2D>();
    engine.Frame(Frame);
    // The offset is the wall's own -6, not the -9 between it and the camera: 3 - 6 = -3. The x
    // becomes 0 although the wall began at 2.5 and the camera is at 0.5.
    EXPECT_EQ(body->Position(), Vector2(0.0f, -3.0f)) << "its own y at creation is the offset from the camera";
    scene.Find("Camera")->GetTransform().SetPosition({0.5f, 10.0f, -10.0f});
    engine.Frame(Frame);
    // The offset stays -6 after the camera moves, so 10 - 6 = 4.
    EXPECT_EQ(body->Position(), Vector2(0.0f, 4.0f));
}

}  // namespace
