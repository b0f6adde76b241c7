/*
 * Loads small JSON scenes into a real engine and checks how platforms look: the landing animation,
 * the dressing of the last platform, and the sizes and places of a platform's parts. LoadText
 * turns a text into the active scene; a test then raises an event, calls a component or
 * instantiates a template, and reads the components' state back. Each test makes its own Engine,
 * which has to outlive the scene references taken from it. The last test leaves the fixtures and
 * loads the game's own scene file, to compare the creator's widths with a platform built from its
 * template.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/platforms/LastPlatformSpriteFixer.h"
#include "game/platforms/PlatformCreator.h"
#include "game/platforms/PlatformLandAnimator.h"
#include "game/platforms/PlatformLook.h"

namespace {

// The scene is registered under the name written inside the text, because loading goes by name.
// The build callback captures the parsed file by value, as the callback is handed to the engine
// and must not lean on a local of this function. Use the returned scene only while the engine
// passed in lives.
engine::Scene& LoadText(engine::Engine& engine, const std::string& text) {
    auto file = engine::SceneFile::Parse(text, "fixture");
    engine.RegisterScene(file->SceneName(), [file](engine::Scene& s) { file->Build(s); });
    engine.LoadSceneNow(file->SceneName());
    return engine.ActiveScene();
}

// Two platforms that play "Land" on the trigger "land_normal".
constexpr const char* LandScene = R"({
  "scene": "land",
  "objects": [
    {"name": "A", "components": [
      {"type": "Animator", "States": {"Idle": {"entry": true, "loop": true, "on": {"land_normal": "Land"}},
                                      "Land": {"length": 5}}},
      {"type": "PlatformLandAnimator"}]},
    {"name": "B", "components": [
      {"type": "Animator", "States": {"Idle": {"entry": true, "loop": true, "on": {"land_normal": "Land"}},
                                      "Land": {"length": 5}}},
      {"type": "PlatformLandAnimator"}]}
  ]
})";

// landedOn names the object handed to the event; aAnimates and bAnimates say which platforms must
// be in "Land" one frame later. In the third row the landing is on A with isLastPlatform true, and
// then neither may animate.
struct LandCase {
    const char* name;
    const char* landedOn;
    bool isLastPlatform;
    bool aAnimates;
    bool bAnimates;
};

class LandAnimation : public ::testing::TestWithParam<LandCase> {};

TEST_P(LandAnimation, OnlyTheOrdinaryPlatformLandedOnPlays) {
    const LandCase& c = GetParam();
    engine::Engine engine;
    engine::Scene& scene = LoadText(engine, LandScene);
    // One frame runs before the landing so that the scene has been updated once in Idle, and the
    // frame after the event gives the trigger time to take effect. The length of 5 outlasts that
    // single frame, so "Land" can still be seen.
    engine.Frame(1.0 / 60.0);
    FrogLandDetectorEvents::OnLand.Raise({0, 1}, scene.Find(c.landedOn), c.isLastPlatform);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(scene.Find("A")->GetComponent<engine::Animator>()->IsInState("Land"), c.aAnimates);
    EXPECT_EQ(scene.Find("B")->GetComponent<engine::Animator>()->IsInState("Land"), c.bAnimates);
}

INSTANTIATE_TEST_SUITE_P(Landings, LandAnimation,
                         ::testing::Values(LandCase{"OrdinaryOnA", "A", false, true, false},
                                           LandCase{"OrdinaryOnB", "B", false, false, true},
                                           LandCase{"LastPlatform", "A", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr const char* CheckpointScene = R"({
  "scene": "checkpoint",
  "objects": [
    {"name": "Platform", "components": [
      {"type": "LastPlatformSpriteFixer", "LeftCap": "Platform/LeftCap", "RightCap": "Platform/RightCap",
       "Platform": "Platform/Middle", "Checkpoint": "Platform/Checkpoint", "Poof": "Platform/Poof"}],
     "children": [
      {"name": "LeftCap", "components": [{"type": "SpriteRenderer"}]},
      {"name": "RightCap", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Middle", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Checkpoint", "components": [{"type": "SpriteRenderer", "enabled": false}]},
      {"name": "Poof", "components": [{"type": "ParticleEffect", "StartColor": [1, 0.8, 0.2, 0.5]}]}
    ]}
  ]
})";

// The poof starts with alpha 0.5 and must end at alpha 1, so the whole colour has to be replaced,
// not just its red, green and blue.
TEST(CheckpointLook, FixSpritesShowsTheCheckpointAndBlackensThePoof) {
    engine::Engine engine;
    engine::Scene& scene = LoadText(engine, CheckpointScene);
    auto sprite = [&](const char* path) { return scene.Find(path)->GetComponent<engine::SpriteRenderer>()->Enabled(); };
    // These pin the starting state. If the middle were already hidden or the checkpoint already
    // shown, the checks on them after FixSprites would pass with nothing done.
    ASSERT_TRUE(sprite("Platform/Middle"));
    ASSERT_FALSE(sprite("Platform/Checkpoint"));

    scene.FindObjectOfType<LastPlatformSpriteFixer>()->FixSprites();

    EXPECT_FALSE(sprite("Platform/LeftCap"));
    EXPECT_FALSE(sprite("Platform/RightCap"));
    EXPECT_FALSE(sprite("Platform/Middle"));
    EXPECT_TRUE(sprite("Platform/Checkpoint"));
    EXPECT_EQ(scene.Find("Platform/Poof")->GetComponent<engine::ParticleEffect>()->StartColor,
              engine::Color(0, 0, 0, 1));
}

// Each round blanks one field in a fresh copy of the scene. Comparing the whole list of errors
// demands a single message naming that field, so the four parts that are set must stay quiet.
TEST(CheckpointLook, EachMissingPartIsReportedAtCreation) {
    for (const char* field : {"LeftCap", "RightCap", "Platform", "Checkpoint", "Poof"}) {
        std::string text = CheckpointScene;
        // The quotes, colon and space belong to the key so that the search hits the field and not
        // the same word elsewhere: the object name "Platform" and the value "Platform/LeftCap" do
        // not match. The value ends at the next comma or closing brace; Poof, the last field,
        // needs the brace.
        const std::string key = "\"" + std::string(field) + "\": ";
        const auto at = text.find(key);
        const auto end = text.find_first_of(",}", at);
        text.replace(at + key.size(), end - at - key.size(), "null");
        // Capturing starts before the scene is loaded, because the messages come while its objects
        // are being created.
        engine::LogCapture log;
        engine::Engine engine;
        LoadText(engine, text);
        EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                  std::vector<std::string>{"Platform/LastPlatformSpriteFixer.AtCreation: " + std::string(field) +
                                           " not set!"})
            << field;
    }
}

// A platform laid out from its one width: the parts that span it, the middle under the caps, the caps
// at its ends; the heights are the look's own.
constexpr const char* WidthScene = R"({
  "scene": "width",
  "templates": [{"name": "Platform", "components": [
      {"type": "PlatformLook", "Width": 1, "Body": ".", "StopArea": "./StopArea", "Middle": "./Look/Middle",
       "Checkpoint": "./Look/Checkpoint", "LeftCap": "./Look/LeftCap", "RightCap": "./Look/RightCap"},
      {"type": "Rigidbody2D", "Type": "Kinematic"}, {"type": "BoxCollider2D"}],
    "children": [
      {"name": "Look", "children": [
        {"name": "Middle", "components": [{"type": "SpriteRenderer"}]},
        {"name": "LeftCap", "position": [0, 0.2]}, {"name": "RightCap"},
        {"name": "Checkpoint", "components": [{"type": "SpriteRenderer"}]}]},
      {"name": "StopArea", "components": [{"type": "BoxCollider2D", "IsTrigger": true}]}]}]
})";

// For a width of 6 the collider, stop area and checkpoint are 6 wide, the middle is 6 - 0.2 = 5.8,
// and the caps sit at x = -2.85 and 2.85, which is half the width less 0.15. LeftCap starts at
// height 0.2 and RightCap at 0, so a layout that overwrote y would show.
TEST(PlatformWidth, LaysOutEveryPartFromTheOneWidth) {
    for (float width : {1.7f, 3.276102f, 6.0f}) {
        nlohmann::json scene = nlohmann::json::parse(WidthScene);
        scene["templates"][0]["components"][0]["Width"] = width;
        engine::Engine engine;
        LoadText(engine, scene.dump());
        // The text is parsed a second time because LoadText hands back just the scene, while the
        // template has to be taken from a SceneFile.
        auto file = engine::SceneFile::Parse(scene.dump(), "width.json");
        engine::SceneObject& p = file->GetTemplate("Platform").Instantiate({0, 0, 0});
        auto part = [&](const std::string& path) -> engine::SceneObject& {
            // The path starts from the instance's own name, not the template's. A part that is not
            // found throws with its path, which fails the test with a readable message instead of
            // a null dereference.
            engine::SceneObject* o = engine.ActiveScene().Find(p.Name() + "/" + path);
            if (!o) throw std::runtime_error("no " + path);
            return *o;
        };
        EXPECT_EQ(p.GetComponent<engine::BoxCollider2D>()->Size, engine::Vector2(width, 0.5f)) << width;
        EXPECT_EQ(part("StopArea").GetComponent<engine::BoxCollider2D>()->Size, engine::Vector2(width, 1.0f));
        EXPECT_EQ(part("Look/Middle").GetComponent<engine::SpriteRenderer>()->Size,
                  engine::Vector2(width - 0.2f, 0.5f));
        EXPECT_EQ(part("Look/Checkpoint").GetComponent<engine::SpriteRenderer>()->Size, engine::Vector2(width, 1.2f));
        EXPECT_EQ(part("Look/LeftCap").GetTransform().LocalPosition(),
                  engine::Vector3(-(width * 0.5f - 0.15f), 0.2f, 0))
            << "a cap keeps its height";
        EXPECT_EQ(part("Look/RightCap").GetTransform().LocalPosition(), engine::Vector3(width * 0.5f - 0.15f, 0, 0));
    }
}

// The check that the placement and the drawing agree: in the game's own scene the creator keeps
// platforms clear of the walls by the width a platform is built at.
TEST(PlatformWidth, TheCreatorsWidthIsTheBuiltPlatformsInTheGameScene) {
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    engine.Frame(1.0 / 60.0);
    PlatformCreator* creator = PlatformCreator::Instance.Get();
    ASSERT_NE(creator, nullptr);
    engine::SceneObject& p = creator->PlatformTemplate.Instantiate({0, 40, 0});
    engine.Frame(1.0 / 60.0);
    // Bounds are in world units, so the platform's scale is already in them. Width is local and is
    // multiplied by the world scale below: 2 at a scale of 0.5 would compare as 1. The figures
    // come from separate float arithmetic, hence the small tolerance.
    const float built = p.GetComponent<engine::BoxCollider2D>()->GetBounds().size.x;
    EXPECT_NEAR(creator->BaseWidth(), built, 1e-4f);
    EXPECT_NEAR(creator->CurrWidth(), built, 1e-4f) << "the first platform of a level is full width";
    const float look = p.GetComponent<PlatformLook>()->Width * p.GetTransform().LossyScale().x;
    EXPECT_NEAR(look, built, 1e-4f);
}

}  // namespace
