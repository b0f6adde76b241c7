/*
 * Raises frog and platform events by hand and checks how the camera's height answers, in a small
 * scene that holds a camera and a platform but no frog. The fixture loads the scene, runs one
 * frame and then announces the platform, so that a later jump has a height to rise toward. Each
 * test raises events, lets frames pass and reads the camera back. A single predicted frame checks
 * the easing time, while a long rest checks the target. The events are static members, outside the
 * fixture's engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/MathOps.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameEvents.h"
#include "game/world/CameraMover.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr double Frame = 1.0 / 60.0;
constexpr float Gap = 2.0f;
constexpr float BounceTime = 0.5f;
constexpr float BounceAmount = -0.3f;
// The x of 1.5 differs from the platform's 0.7 and from the x of every event raised here, so a
// mover that followed sideways would show in the x check.
constexpr Vector3 CameraStart{1.5f, 2.0f, -10.0f};
constexpr float PlatformY = 6.0f;

// A camera with its mover and one created platform above it.
class CameraFollow : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("t", [](engine::Scene& s) {
            auto& camera = s.CreateObject("Camera");
            camera.GetTransform().SetLocalPosition(CameraStart);
            auto mover = std::make_unique<CameraMover>();
            mover->Gap = Gap;
            mover->BounceTime = BounceTime;
            mover->BounceAmount = BounceAmount;
            camera.Attach(std::move(mover), false);
            auto& platform = s.CreateObject("Platform");
            platform.GetTransform().SetLocalPosition({0.7f, PlatformY, 0.0f});
            auto body = std::make_unique<engine::Rigidbody2D>();
            body->Type = engine::BodyType::Kinematic;
            platform.Attach(std::move(body), false);
        });
        engine.LoadSceneNow("t");
        engine.Frame(Frame);
        PlatformCreatorEvents::OnCreate.Raise(engine.ActiveScene().Find("Platform"));
    }

    Vector3 Camera() { return engine.ActiveScene().Find("Camera")->GetTransform().Position(); }

    // The camera's next frame, worked out from its current state: shows both the target and the
    // smooth time the mover is easing with.
    float NextY(float target, float smoothTime, float& velocity) {
        // Reads the camera as it stands, so it must be called before the frame it predicts. The
        // velocity is updated in place; callers pass 0 for an ease that starts from rest.
        return engine::math::SmoothDamp(Camera().y, target, velocity, smoothTime, static_cast<float>(Frame));
    }

    // Lets the camera come to rest on its target.
    void Settle() { engine.Advance(6.0); }

    engine::Engine engine;
};

TEST_F(CameraFollow, StandsStillUntilTheFirstJump) {
    engine.Advance(2.0);
    EXPECT_EQ(Camera(), CameraStart);
}

TEST_F(CameraFollow, FourMomentsOfALandedJump) {
    // Jump: rise toward the next platform less the gap, easing over 0.4 s.
    FrogMoverEvents::OnJump.Raise({0, 0});
    float v = 0.0f;
    // The camera starts at 2 and the target is 6 - 2 = 4. One frame in, the height depends on the
    // smooth time, which the resting height alone would not reveal.
    float expected = NextY(PlatformY - Gap, 0.4f, v);
    engine.Frame(Frame);
    EXPECT_NEAR(Camera().y, expected, 1e-5f);
    Settle();
    EXPECT_NEAR(Camera().y, PlatformY - Gap, 1e-4f);

    // A fall that begins at the platform's height changes nothing.
    FrogMoverEvents::OnFall.Raise({0.3f, PlatformY});
    Settle();
    EXPECT_NEAR(Camera().y, PlatformY - Gap, 1e-4f);

    // Contact: a jolt by the bounce amount from where the camera is, easing over 0.2 s.
    const float before = Camera().y;
    FrogLandDetectorEvents::OnContact.Raise({0.3f, PlatformY + 0.5f}, nullptr, false);
    v = 0.0f;
    // From rest near 4 the jolt aims at about 3.7. The measured height is used instead of 4, as
    // easing may leave a tiny remainder.
    expected = NextY(before + BounceAmount, 0.2f, v);
    engine.Frame(Frame);
    EXPECT_NEAR(Camera().y, expected, 1e-5f);
    Settle();
    EXPECT_NEAR(Camera().y, before + BounceAmount, 1e-4f);

    // Landing: the target holds for the bounce time of game time, then settles below the landing point.
    const float jolted = Camera().y;
    const Vector2 landing{0.3f, PlatformY + 0.55f};
    FrogLandDetectorEvents::OnLand.Raise(landing, nullptr, false);
    // Stops two frames short of the 0.5 s wait, at about 0.467 s. The later rest height is 6.55 -
    // 2 = 4.55, taken from the landing point and not from the platform.
    engine.Advance(BounceTime - 2 * Frame);
    EXPECT_FLOAT_EQ(Camera().y, jolted) << "nothing moves before the bounce time";
    engine.Advance(2 * Frame);
    Settle();
    EXPECT_NEAR(Camera().y, landing.y - Gap, 1e-4f);

    EXPECT_FLOAT_EQ(Camera().x, CameraStart.x);
    EXPECT_FLOAT_EQ(Camera().z, CameraStart.z);
}

struct FallCase {
    const char* name;
    float fallY;
    bool stops;
};

class CameraFall : public CameraFollow, public ::testing::WithParamInterface<FallCase> {};

TEST_P(CameraFall, AFallBelowTheNextPlatformStopsTheRise) {
    FrogMoverEvents::OnJump.Raise({0, 0});
    engine.Advance(0.15);
    const float atFall = Camera().y;
    // Keeps the two possible outcomes at least 0.5 apart, so the 0.001 tolerance below can tell a
    // stopped camera from one that went on to 4.
    ASSERT_LT(atFall, PlatformY - Gap - 0.5f) << "still rising";
    FrogMoverEvents::OnFall.Raise({-1.0f, GetParam().fallY});
    Settle();
    EXPECT_NEAR(Camera().y, GetParam().stops ? atFall : PlatformY - Gap, 1e-3f);
}

// The comparison is strict: a fall from exactly 6 lets the rise finish, one from 5.999 stops it.
INSTANTIATE_TEST_SUITE_P(Falls, CameraFall,
                         ::testing::Values(FallCase{"AtThePlatformsHeight", PlatformY, false},
                                           FallCase{"Above", PlatformY + 1.0f, false},
                                           FallCase{"JustBelow", PlatformY - 0.001f, true},
                                           FallCase{"FarBelow", PlatformY - 3.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraFollow, AStopOnAMissDoesNotLockTheCamera) {
    FrogMoverEvents::OnJump.Raise({0, 0});
    engine.Advance(0.15);
    FrogMoverEvents::OnFall.Raise({0, PlatformY - 1.0f});
    Settle();
    const float stopped = Camera().y;
    // The contact point is far from the camera, yet the jolt is measured from the height where the
    // camera stopped.
    FrogLandDetectorEvents::OnContact.Raise({0, 0}, nullptr, false);
    Settle();
    EXPECT_NEAR(Camera().y, stopped + BounceAmount, 1e-4f);
    FrogLandDetectorEvents::OnLand.Raise({0, 9.0f}, nullptr, false);
    Settle();
    EXPECT_NEAR(Camera().y, 9.0f - Gap, 1e-4f);
}

TEST_F(CameraFollow, TheSettlingWaitRunsOnGameTime) {
    engine::Time::SetTimeScale(0.25f);
    const float start = Camera().y;
    FrogLandDetectorEvents::OnLand.Raise({0, 8.0f}, nullptr, false);
    // 1.95 real seconds at a quarter speed are 0.4875 s of game time, just under the wait of 0.5
    // s. Four more frames bring it to about 0.504 s.
    engine.Advance(4 * BounceTime - 3 * Frame);  // real seconds
    EXPECT_FLOAT_EQ(Camera().y, start) << "a quarter of the speed: four times as long in real time";
    engine.Advance(4 * Frame);
    EXPECT_GT(Camera().y, start);
    engine.Advance(24.0);
    EXPECT_NEAR(Camera().y, 8.0f - Gap, 1e-4f);
    // The scale is set through a static call, not on this fixture's engine, so it is put back at
    // the end. The checks above are EXPECTs, which do not leave the test early.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CameraFollow, EachLandingSettlesFromItsOwnPositionWhenItsWaitEnds) {
    FrogLandDetectorEvents::OnLand.Raise({0, 1.0f}, nullptr, false);  // settles at -1 after 0.5 s
    engine.Advance(0.25);
    FrogLandDetectorEvents::OnLand.Raise({0, 9.0f}, nullptr, false);  // settles at 7 after 0.75 s
    // This is 0.7 s after the first landing and 0.45 s after the second. The camera is already
    // easing from 2 toward -1, so the second landing neither cancels the first wait nor replaces
    // its position.
    engine.Advance(0.25 + 0.2);
    EXPECT_LT(Camera().y, CameraStart.y) << "the first step has turned the camera down";
    Settle();
    EXPECT_NEAR(Camera().y, 9.0f - Gap, 1e-4f);
}

}  // namespace
