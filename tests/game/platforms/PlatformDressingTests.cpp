/*
 * Checks the small visual parts of platforms: end caps that keep their width under stretching,
 * smoke where the frog touches down, and the marker that tells the last platform from others. Cap
 * scenes are built in code and need a frame before the scale is read. The smoke scenes are loaded
 * from scene text or from the game's own scene file, and copies are counted straight after a
 * contact event is raised. Each test makes its own engine, so no copies carry over.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"
#include "game/core/GameEvents.h"
#include "game/core/LastPlatform.h"
#include "game/platforms/ContactSmokeEffect.h"
#include "game/platforms/PlatformCapScaleFixer.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Loads a scene from a small scene file text.
engine::Scene& LoadText(engine::Engine& engine, const std::string& text) {
    auto file = engine::SceneFile::Parse(text, "fixture");
    // The lambda holds a copy of the file pointer, so the parsed text lives on after this
    // function. The scene returned belongs to the engine, which the caller has to keep alive.
    engine.RegisterScene(file->SceneName(), [file](engine::Scene& s) { file->Build(s); });
    engine.LoadSceneNow(file->SceneName());
    return engine.ActiveScene();
}

struct CapCase {
    const char* name;
    Vector3 platformScale;  // the stretched platform
    Vector3 capScale;       // the cap's own local scale before the fix
};

class CapScale : public ::testing::TestWithParam<CapCase> {};

// A world width is the parent's scale times the local one, so the cap's local x has to become
// TargetScale divided by the platform's x. In "Narrowed" that is TargetScale / 0.4, or 2.5 times
// the target, and the cap's earlier 0.7 plays no part. The local height stays as it was, and the
// depth becomes 0.
TEST_P(CapScale, CapKeepsItsWorldWidthUnderAnyStretch) {
    const CapCase& c = GetParam();
    engine::Engine engine;
    engine.RegisterScene("t", [&](engine::Scene& s) {
        auto& platform = s.CreateObject("Platform");
        platform.GetTransform().SetLocalScale(c.platformScale);
        auto& cap = s.CreateObject("LeftCap", &platform);
        cap.GetTransform().SetLocalScale(c.capScale);
        cap.Attach(std::make_unique<PlatformCapScaleFixer>(), false);
    });
    engine.LoadSceneNow("t");
    // The local scale is set by the component during a frame, not when it is attached.
    engine.Frame(1.0 / 60.0);
    auto& cap = engine.ActiveScene().Find("Platform/LeftCap")->GetTransform();
    EXPECT_NEAR(cap.LossyScale().x, PlatformCapScaleFixer::TargetScale, 1e-6f);
    EXPECT_FLOAT_EQ(cap.LocalScale().y, c.capScale.y) << "the height follows the platform";
    EXPECT_EQ(cap.LocalScale().z, 0.0f);
    // A fixer that multiplied the current scale again, instead of working it out afresh, would
    // drift here.
    engine.Frame(1.0 / 60.0);
    EXPECT_NEAR(cap.LossyScale().x, PlatformCapScaleFixer::TargetScale, 1e-6f) << "a second frame changes nothing";
}

// The last case has a platform with depth scale 0, so the result must not depend on dividing by
// the parent's z.
INSTANTIATE_TEST_SUITE_P(Stretches, CapScale,
                         ::testing::Values(CapCase{"Unstretched", {1, 1, 1}, {1, 1, 1}},
                                           CapCase{"TwiceAsWide", {2, 1, 1}, {1, 1, 1}},
                                           CapCase{"Narrowed", {0.4f, 1, 1}, {0.7f, 1.5f, 1}},
                                           CapCase{"FlatLastPlatform", {3.1f, 0.8f, 0}, {0.2f, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares the two caps with each other and not with the target: under parents scaled 1 and 2 the
// local widths differ by a factor of two, while the world widths agree.
TEST(CapScale, CapsOfAStretchedAndAnUnstretchedPlatformLookAlike) {
    engine::Engine engine;
    engine.RegisterScene("t", [&](engine::Scene& s) {
        for (float stretch : {1.0f, 2.0f}) {
            auto& platform = s.CreateObject(stretch == 1.0f ? "Narrow" : "Wide");
            platform.GetTransform().SetLocalScale({stretch, 1, 1});
            s.CreateObject("Cap", &platform).Attach(std::make_unique<PlatformCapScaleFixer>(), false);
        }
    });
    engine.LoadSceneNow("t");
    engine.Frame(1.0 / 60.0);
    const float narrow = engine.ActiveScene().Find("Narrow/Cap")->GetTransform().LossyScale().x;
    const float wide = engine.ActiveScene().Find("Wide/Cap")->GetTransform().LossyScale().x;
    EXPECT_NEAR(narrow, wide, 1e-6f);
}

// The parent is moved and turned, and the template has a position of its own. A copy that took
// over any of these would not match the contact point or the zero rotation.
constexpr const char* SmokeScene = R"({
  "scene": "smoke",
  "objects": [
    {"name": "Effects", "position": [1, -2], "rotation": 30,
     "components": [{"type": "ContactSmokeEffect", "Smoke": "$Smoke"}]}
  ],
  "templates": [{"name": "Smoke", "position": [5, 5]}]
})";

TEST(ContactSmoke, EachContactLeavesOneSmokeCopyWhereTheFrogTouched) {
    engine::Engine engine;
    engine::Scene& scene = LoadText(engine, SmokeScene);
    engine::SceneObject* effects = scene.Find("Effects");
    auto* platform = &scene.CreateObject("Platform");

    const Vector2 contacts[] = {{0.5f, 3.25f}, {-1.75f, 7.0f}};
    // Both contacts are raised without a frame between them, and each must still leave its own
    // copy.
    for (Vector2 p : contacts) FrogLandDetectorEvents::OnContact.Raise(p, platform, false);

    const auto& copies = effects->GetTransform().Children();
    ASSERT_EQ(copies.size(), 2u);
    // The copies are children in the order of the contacts, so the same index serves both lists.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(copies[i]->Owner().Name(), "Smoke");
        EXPECT_EQ(copies[i]->Position(), Vector3(contacts[i].x, contacts[i].y, 0.0f));
        EXPECT_NEAR(copies[i]->Rotation(), 0.0f, 1e-4f) << "no rotation, whatever the parent's";
    }
}

// Disabling has to end the subscription and enabling has to restore it once: a double subscription
// would leave two copies. The contact is raised with no platform, which the effect does not need.
TEST(ContactSmoke, ListensOnlyWhileEnabled) {
    engine::Engine engine;
    engine::Scene& scene = LoadText(engine, SmokeScene);
    auto* smoke = scene.FindObjectOfType<ContactSmokeEffect>();
    smoke->SetEnabled(false);
    FrogLandDetectorEvents::OnContact.Raise({0, 0}, nullptr, true);
    EXPECT_TRUE(scene.Find("Effects")->GetTransform().Children().empty());
    smoke->SetEnabled(true);
    FrogLandDetectorEvents::OnContact.Raise({0, 0}, nullptr, true);
    EXPECT_EQ(scene.Find("Effects")->GetTransform().Children().size(), 1u);
}

TEST(ContactSmoke, MissingSmokeIsReportedAtCreation) {
    // The capture comes first, because the message is logged while the scene is being loaded.
    engine::LogCapture log;
    engine::Engine engine;
    LoadText(engine, R"({"scene": "s", "objects": [{"name": "E", "components": [{"type": "ContactSmokeEffect"}]}]})");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Smoke not set!"));
}

// Uses the game's real scene file, so it also shows that the effect is set up there with its
// smoke.
TEST(ContactSmoke, TheGameSceneLeavesAPuffAtATouchDown) {
    engine::Engine engine;
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    engine::Scene& scene = engine.ActiveScene();
    // The copies are made under the smoke's own object.
    const auto puffs = [&] { return scene.Find("ContactSmoke")->GetTransform().Children().size(); };
    // Counted first, so the test holds whatever children the object already has in the scene file.
    const std::size_t before = puffs();
    FrogLandDetectorEvents::OnContact.Raise({0.5f, 1.0f}, scene.Find("Ground"), false);
    EXPECT_EQ(puffs(), before + 1) << "one smoke copy per contact";
}

// Neither the name nor mere existence makes a platform the last. Both objects answer false until
// one gets the component, and then that one alone answers true.
TEST(LastPlatformMarker, OnlyAPlatformCarryingTheMarkerIsTheLast) {
    engine::Engine engine;
    engine.RegisterScene("t", [](engine::Scene& s) {
        s.CreateObject("Ground");
        s.CreateObject("Platform");
    });
    engine.LoadSceneNow("t");
    engine::Scene& scene = engine.ActiveScene();
    EXPECT_FALSE(LastPlatform::IsLastPlatform(scene.Find("Ground")));
    EXPECT_FALSE(LastPlatform::IsLastPlatform(scene.Find("Platform")));
    scene.Find("Platform")->AddComponent<LastPlatform>();
    EXPECT_TRUE(LastPlatform::IsLastPlatform(scene.Find("Platform")));
    EXPECT_FALSE(LastPlatform::IsLastPlatform(scene.Find("Ground")));
}

}  // namespace
