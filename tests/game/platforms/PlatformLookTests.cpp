#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneData.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameEvents.h"
#include "game/platforms/LastPlatformSpriteFixer.h"
#include "game/platforms/PlatformLandAnimator.h"

namespace {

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

TEST(CheckpointLook, FixSpritesShowsTheCheckpointAndBlackensThePoof) {
    engine::Engine engine;
    engine::Scene& scene = LoadText(engine, CheckpointScene);
    auto sprite = [&](const char* path) { return scene.Find(path)->GetComponent<engine::SpriteRenderer>()->Enabled(); };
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

TEST(CheckpointLook, EachMissingPartIsReportedAtCreation) {
    for (const char* field : {"LeftCap", "RightCap", "Platform", "Checkpoint", "Poof"}) {
        std::string text = CheckpointScene;
        const std::string key = "\"" + std::string(field) + "\": ";
        const auto at = text.find(key);
        const auto end = text.find_first_of(",}", at);
        text.replace(at + key.size(), end - at - key.size(), "null");
        engine::LogCapture log;
        engine::Engine engine;
        LoadText(engine, text);
        EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                  std::vector<std::string>{"Platform/LastPlatformSpriteFixer.AtCreation: " + std::string(field) +
                                           " not set!"})
            << field;
    }
}

}  // namespace
