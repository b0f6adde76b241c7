/*
 * Plays the loop from aim to landing on a hand-built scene, with Climb's listeners acting as the
 * player. A selected position supplies the path parameter to stop at, the sweep reports its own
 * parameter as it moves, and a touch is raised when the two come close enough. The jump that
 * follows ends in a landing or a miss, both of which are counted. The parts talk through static
 * events, so the tests steer the game by listening and raising and then read the counters. The
 * random seed has to be chosen before a Climb is built, because its engine takes the current seed
 * during construction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/core/PlatformDestroyer.h"
#include "game/core/SideBorder.h"
#include "game/platforms/PlatformCreator.h"
#include "game/platforms/PlatformPositioner.h"
#include "game/player/FrogLandDetector.h"
#include "game/player/FrogMover.h"
#include "game/player/PathMover.h"
#include "game/player/PlayScene.h"
#include "game/player/VevevodMover.h"

using engine::Vector2;
using namespace playscene;

namespace {

// The whole road of a touch on a phone-sized play area: borders at x = -2.7 and 2.7, a lid
// 7 units above the frog that rises with each landing, full-width platforms 3.276102 wide.
constexpr const char* Templates = R"({
  "scene": "templates",
  "templates": [
    {"name": "Platform", "components": [
      {"type": "PlatformLook", "Width": 3.276102, "Height": 0.3, "Body": "."},
      {"type": "Rigidbody2D", "Type": 1},
      {"type": "BoxCollider2D", "Friction": 1.0},
      {"type": "PlatformDestroyer", "Poof": "$Platform/Poof"}],
     "children": [{"name": "Poof", "components": [{"type": "ParticleEffect"}]}]},
    {"name": "Poof"}
  ]
})";

constexpr float PlatformWidth = 3.276102f;  // as the template's look
constexpr float LidAboveFrog = 7.0f;

// The listeners are member initializers, so they are subscribed before the constructor's body
// loads the scene and catch whatever is raised while it runs. Members are destroyed in reverse
// order: the listeners go first, then the counters they write to, then the engine, and the
// template file last.
struct Climb {
    std::shared_ptr<engine::SceneFile> file = engine::SceneFile::Parse(Templates, "templates");
    engine::Engine engine{engine::Random::CurrentSeed()};  // the seed the test chose before building it
    engine::Rigidbody2D* frog = nullptr;
    engine::Rigidbody2D* lid = nullptr;
    float placedT = -1;  // where the sweep must stop for the frog to reach the next platform
    // Negative means that no tap is pending. A selected aim sets it, and the tap clears it.
    float tapAt = -1;
    int jumps = 0, landings = 0, misses = 0, created = 0;
    float jumpY = 0;
    bool lower = false;  // a landing no higher than its take-off

    engine::Listener<Vector2, float> onSelect{PlatformPositionerEvents::OnSelectPos,
                                              [this](Vector2, float t) { placedT = tapAt = t; }};
    // The window is 0.024 wide, so a sweep that moves less than that per step cannot jump over it.
    // With an aim of 0.70, the values 0.680 and 0.702 tap at the second, which lies 0.002 away.
    engine::Listener<float> onMove{VevevodMoverEvents::OnMove, [this](float t) {
                                       // Taps in the step whose t lies nearest the aim: the sweep moves less than 0.024 a step.
                                       if (tapAt >= 0 && std::abs(t - tapAt) < 0.012f) {
                                           // Cleared before the raise, so an aim selected while
                                           // the touch is being handled is kept, and later steps
                                           // inside the window do not tap again.
                                           tapAt = -1;
                                           TouchGestureEvents::OnTouch.Raise(nullptr);
                                       }
                                   }};
    engine::Listener<Vector2> onJump{FrogMoverEvents::OnJump, [this](Vector2 p) {
                                         ++jumps;
                                         jumpY = p.y;
                                     }};
    engine::Listener<> onFail{FrogMoverEvents::OnFail, [this] { ++misses; }};
    engine::Listener<engine::SceneObject*> onCreate{PlatformCreatorEvents::OnCreate,
                                                    [this](engine::SceneObject*) { ++created; }};
    // Measures the landing against the take-off height that onJump stored. A take-off at 0.5 and a
    // landing at 2.5 raise the lid by 2, which keeps its distance to the frog's standing height.
    engine::Listener<Vector2> onBefore{FrogLandDetectorEvents::OnBeforeLand, [this](Vector2 p) {
                                           ++landings;
                                           // Sticky: one landing at or below its take-off keeps
                                           // the flag set for the rest of the climb.
                                           lower = lower || p.y <= jumpY;
                                           const Vector2 at = lid->Position();  // the lid climbs like a wall
                                           lid->SetPosition({at.x, at.y + (p.y - jumpY)});
                                       }};

    Climb() {
        Load(engine, [&](engine::Scene& s) {
            // The ground's top is at -0.4 + 0.15 = -0.25 and the frog's bottom starts at 0.01 -
            // 0.25 = -0.24, so the frog begins just clear of it and drops 0.01.
            auto& ground = Object(s, "Ground", {0, -0.4f});
            Body(ground, engine::BodyType::Kinematic);
            Box(ground, {PlatformWidth, 0.3f}, 1.0f);
            // The boxes are 1 wide, so centres at 3.2 put their inner faces at 2.7 on either side.
            for (float side : {-1.0f, 1.0f})
                Add<SideBorder>(StaticBox(s, side < 0 ? "LeftBorder" : "RightBorder", {side * 3.2f, 50}, {1, 200}));
            // The centre sits half the lid's height above the wanted gap, which puts its underside
            // at exactly LidAboveFrog.
            auto& top = Object(s, "Lid", {0, LidAboveFrog + 0.25f});
            lid = &Body(top, engine::BodyType::Kinematic);
            Box(top, {5.4f, 0.5f});
            auto& f = Object(s, "Frog", {0, 0.01f});
            frog = &Body(f, engine::BodyType::Dynamic);
            auto& box = Box(f, {0.6f, 0.5f}, 1.0f);
            Add<PathMover>(f);
            auto& mover = Add<FrogMover>(f);
            mover.JumpSmoothTime = 0.15f;
            mover.ExtraForce = 1.5f;
            Add<FrogLandDetector>(f);
            auto& c = Object(s, "Creator", {0, 0});
            auto& creator = Add<PlatformCreator>(c);
            creator.PlatformTemplate = file->GetTemplate("Platform");
            creator.CreatePoof = file->GetTemplate("Poof");
            creator.Frog = &box;
            creator.RatioDropRate = 0.1f;
            auto& v = Object(s, "Vevevod", {0, 0});
            Body(v, engine::BodyType::Kinematic);
            Add<PathMover>(v);
            auto& vevevod = Add<VevevodMover>(v);
            vevevod.Frog = frog;
            vevevod.Speed = 2.0f;
            vevevod.MinT = 0.3f;
            auto& p = Object(s, "Probe", {0, 0});
            Body(p, engine::BodyType::Kinematic);
            Add<PathMover>(p);
            Add<PlatformPositioner>(p).Frog = &box;
        });
        engine.Advance(0.5);  // the frog settles on the ground
        // Raised after the settling time, so that play starts from a resting frog. The first test
        // expects one created platform as soon as the constructor returns, without running a frame
        // of its own.
        LevelTrackerEvents::OnAfterInit.Raise();
    }
    int Platforms() const { return static_cast<int>(engine.FindObjectsOfType<PlatformDestroyer>().size()); }
};

TEST(Climb, StoppingTheSweepAtThePlacedParameterLandsOnEachNextPlatform) {
    engine::Random::Seed(3);
    // Made before the Climb, so errors logged while the scene loads are counted too.
    engine::LogCapture log;
    Climb c;
    ASSERT_EQ(c.created, 1) << "the first aim brings the first platform";
    // Ends at the twelfth landing or the first miss; the frame limit keeps a stuck climb from
    // running forever.
    for (int i = 0; i < 60 * 30 && c.landings < 12 && c.misses == 0; ++i) c.engine.Frame(Step);
    EXPECT_EQ(c.misses, 0);
    EXPECT_EQ(c.landings, 12);
    EXPECT_EQ(c.jumps, 12);
    // One platform stands before the first jump and twelve landings add one apiece: 1 + 12 = 13.
    EXPECT_EQ(c.created, 13) << "every landing brings exactly one next platform";
    EXPECT_FALSE(c.lower) << "every landing is higher than its take-off";
    EXPECT_EQ(c.Platforms(), 2) << "the platform landed on and the next; the ones left behind are gone";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(Climb, StoppingTheSweepFarTooEarlyMisses) {
    engine::Random::Seed(3);
    Climb c;
    // Set after construction, so an aim selected there cannot overwrite it. It equals the sweep's
    // MinT, and the tap falls where t is between 0.288 and 0.312.
    c.tapAt = 0.3f;  // the sweep's lowest point, far short of any platform
    for (int i = 0; i < 60 * 5 && c.misses == 0; ++i) c.engine.Frame(Step);
    EXPECT_EQ(c.jumps, 1);
    EXPECT_EQ(c.misses, 1);
    EXPECT_EQ(c.landings, 0);
}

}  // namespace
