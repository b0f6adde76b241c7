/*
 * Raises the jump and last-platform events on a small scene and checks which platforms vanish,
 * what becomes of their poofs and how the last platform is reshaped. The Platforms fixture builds
 * the scene from text, and Create adds a platform from the template and runs a frame before a test
 * acts on it. Some effects are visible as soon as an event returns, while others are checked after
 * one more frame, so the place of each Frame call matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/core/LastPlatform.h"
#include "game/core/PlatformDestroyer.h"
#include "game/platforms/LastPlatformAssigner.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr double Frame = 1.0 / 60.0;

// A ground platform and a template like the game's: body, destroyer with its poof, checkpoint look.
constexpr const char* PlatformsScene = R"({
  "scene": "platforms",
  "objects": [
    {"name": "Level", "position": [0.5, 0], "children": [
      {"name": "Ground", "position": [0, 0], "scale": [1.3, 0.9, 1], "components": [
        {"type": "Rigidbody2D", "Type": "Kinematic"},
        {"type": "BoxCollider2D", "Size": [3.276102, 0.5]},
        {"type": "PlatformDestroyer", "Poof": "Level/Ground/Poof"}],
       "children": [{"name": "Poof", "position": [0, -0.2], "components": [{"type": "ParticleEffect"}]}]}
    ]},
    {"name": "Assigner", "components": [{"type": "LastPlatformAssigner", "GroundPlatform": "Level/Ground"}]}
  ],
  "templates": [
    {"name": "Platform", "scale": [0.6, 0.9, 1], "components": [
      {"type": "Rigidbody2D", "Type": "Kinematic"},
      {"type": "BoxCollider2D", "Size": [3.276102, 0.5]},
      {"type": "PlatformDestroyer", "Poof": "$Platform/Poof"},
      {"type": "LastPlatformSpriteFixer", "LeftCap": "$Platform/LeftCap", "RightCap": "$Platform/RightCap",
       "Platform": "$Platform/Middle", "Checkpoint": "$Platform/Checkpoint", "Poof": "$Platform/Poof"}],
     "children": [
      {"name": "LeftCap", "components": [{"type": "SpriteRenderer"}]},
      {"name": "RightCap", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Middle", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Checkpoint", "components": [{"type": "SpriteRenderer", "enabled": false}]},
      {"name": "Poof", "position": [0, -0.2], "components": [{"type": "ParticleEffect"}]}
    ]}
  ]
})";

// A fresh scene is built for each test. The registered builder captures this and reads file, so
// file is set before the scene is loaded.
class Platforms : public ::testing::Test {
protected:
    void SetUp() override {
        file = engine::SceneFile::Parse(PlatformsScene, "fixture");
        engine.RegisterScene("platforms", [this](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("platforms");
        engine.Frame(Frame);
    }
    // The reference is good for as long as the platform lives. A test that expects the platform to
    // be destroyed has to hold it in a Ref instead.
    engine::SceneObject& Create(Vector2 at) {
        engine::SceneObject& p = file->GetTemplate("Platform").Instantiate(Vector3(at.x, at.y, 0.0f));
        engine.Frame(Frame);  // the body takes up its place
        return p;
    }
    engine::Scene& Scene() { return engine.ActiveScene(); }

    // Declared before the engine and so destroyed after it, which keeps the templates alive while
    // the scene still exists.
    std::shared_ptr<engine::SceneFile> file;
    engine::Engine engine;
};

// The platform should go when platformY is not greater than jumpY.
struct CleanupCase {
    const char* name;
    float platformY;
    float jumpY;
    bool destroyed;
};

// Platforms already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in a second Test base.
class Cleanup : public Platforms, public ::testing::WithParamInterface<CleanupCase> {};

TEST_P(Cleanup, PlatformsAtOrBelowTheTakeOffGoWithAPoof) {
    const CleanupCase& c = GetParam();
    // A Ref turns false once its object is destroyed, so the test can ask about the platform
    // afterwards, where a plain pointer would dangle.
    engine::Ref<engine::SceneObject> platform = &Create({1.2f, c.platformY});
    engine::Ref<engine::SceneObject> poof = &platform->GetTransform().Find("Poof")->Owner();
    ASSERT_FALSE(poof->ActiveSelf()) << "the poof waits for the platform's end";
    // Taken while the poof is still a child. Its local offset of -0.2 under the platform's height
    // scale of 0.9 puts it 0.18 below the platform, for example at 0.82 for a platform at 1.
    // Keeping the local offset after the move to another parent would shift it.
    const Vector3 poofAt = poof->GetTransform().Position();

    // The jump is at x -0.8 and the platform at x 1.2, so height alone has to decide.
    FrogMoverEvents::OnJump.Raise({-0.8f, c.jumpY});
    engine.Frame(Frame);

    EXPECT_EQ(static_cast<bool>(platform), !c.destroyed);
    ASSERT_TRUE(poof);
    EXPECT_EQ(poof->ActiveSelf(), c.destroyed);
    if (c.destroyed) {
        // Create puts the platform at the top of the scene, so the platform's parent, and now the
        // poof's, is none.
        EXPECT_EQ(poof->GetTransform().Parent(), nullptr) << "left with the platform's parent";
        EXPECT_EQ(poof->GetTransform().Position(), poofAt) << "where it was in the world";
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Cleanup,
                         ::testing::Values(CleanupCase{"Below", 1.0f, 2.0f, true},
                                           CleanupCase{"LevelWithTheTakeOff", 2.0f, 2.0f, true},
                                           CleanupCase{"SlightlyAbove", 2.001f, 2.0f, false},
                                           CleanupCase{"FarAbove", 5.0f, 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ground stands at height 0, below the take-off at 0.3, so it goes like any other platform.
// Its poof moves up one level, from Level/Ground to Level, and keeps its world position although
// the ground's scale no longer applies to it.
TEST_F(Platforms, TheGroundGoesAtTheFirstJumpAndItsPoofStaysInItsParent) {
    engine::Ref<engine::SceneObject> ground = Scene().Find("Level/Ground");
    engine::SceneObject* poof = Scene().Find("Level/Ground/Poof");
    const Vector3 poofAt = poof->GetTransform().Position();
    FrogMoverEvents::OnJump.Raise({0.0f, 0.3f});
    engine.Frame(Frame);
    EXPECT_FALSE(ground);
    EXPECT_EQ(Scene().Find("Level/Poof"), poof);
    EXPECT_TRUE(poof->ActiveInHierarchy());
    EXPECT_EQ(poof->GetTransform().Position(), poofAt);
}

struct LastCase {
    const char* name;
    Vector2 chosen;  // where the positioner put the platform
};

class LastPlatformShape : public Platforms, public ::testing::WithParamInterface<LastCase> {};

// The width scale goes from the template's 0.6 to the ground's 1.3, and the depth scale becomes 0.
// The centre is world x 0, not the ground's own 0.5, which comes from its parent "Level". The
// height chosen for the platform is kept.
TEST_P(LastPlatformShape, TheLastPlatformIsGroundWideCentredAndMarked) {
    engine::SceneObject& platform = Create(GetParam().chosen);
    EXPECT_FALSE(LastPlatform::IsLastPlatform(&platform));
    LevelTrackerEvents::OnLastPlatform.Raise(&platform);

    EXPECT_EQ(platform.GetTransform().LocalScale(), Vector3(1.3f, 0.9f, 0.0f));
    // No frame has run since the event: the body has already moved, and the object's own position
    // is checked after the next frame.
    EXPECT_EQ(platform.GetComponent<engine::Rigidbody2D>()->Position(), Vector2(0.0f, GetParam().chosen.y));
    EXPECT_TRUE(LastPlatform::IsLastPlatform(&platform));
    EXPECT_FALSE(LastPlatform::IsLastPlatform(Scene().Find("Level/Ground")));
    // The two sprites change places: the template starts with the checkpoint hidden and the middle
    // shown.
    EXPECT_TRUE(platform.GetTransform().Find("Checkpoint")->Owner().GetComponent<engine::SpriteRenderer>()->Enabled());
    EXPECT_FALSE(platform.GetTransform().Find("Middle")->Owner().GetComponent<engine::SpriteRenderer>()->Enabled());
    engine.Frame(Frame);
    EXPECT_NEAR(platform.GetTransform().Position().x, 0.0f, 1e-6f) << "the object follows its body";
    EXPECT_NEAR(platform.GetTransform().Position().y, GetParam().chosen.y, 1e-6f);
}

// The platform comes from the left, from the right and from the centre itself, each time at
// another height, so a fixed height would fail.
INSTANTIATE_TEST_SUITE_P(Places, LastPlatformShape,
                         ::testing::Values(LastCase{"NearTheLeftBorder", {-2.1f, 7.5f}},
                                           LastCase{"NearTheRightBorder", {2.1f, 4.25f}},
                                           LastCase{"AlreadyCentred", {0.0f, 3.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses its own scene without the fixture, because the field has to be missing when the component
// is created. The log capture starts before the load for the same reason.
TEST(LastPlatformAssignerSetUp, MissingGroundIsReportedAtCreation) {
    engine::LogCapture log;
    engine::Engine engine;
    auto file = engine::SceneFile::Parse(
        R"({"scene": "s", "objects": [{"name": "A", "components": [{"type": "LastPlatformAssigner"}]}]})", "fixture");
    engine.RegisterScene("s", [file](engine::Scene& s) { file->Build(s); });
    engine.LoadSceneNow("s");
    // The whole list is compared, so a second error would fail the test too. The text starts with
    // the object's name, then the component and the step that failed.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"A/LastPlatformAssigner.AtCreation: GroundPlatform not set!"});
}

}  // namespace
