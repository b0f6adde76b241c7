/*
 * Checks the celebration that follows a won level: when it appears, where it is placed and how it
 * is timed against the win panel. The first tests use a tiny scene parsed from JSON, raise the
 * level tracker's events themselves and look for copies of the effects template under their host.
 * The later ones run the real game scene and also check that the particles play and that the panel
 * waits its turn. Waits are measured in game time, so the time scale, which is set through a
 * static call, decides how much real time must be advanced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiInput.h"
#include "game/core/GameEvents.h"
#include "game/platforms/PlatformCreator.h"
#include "support/ControlPoint.h"
#include "support/GameSceneRun.h"

namespace {

constexpr double Dt = 1.0 / 60.0;

// The effects' host and the platforms' parent share the world frame; the template has its own
// local placement, of which only the height is replaced.
nlohmann::json EffectsScene() {
    // The template's height of -4 differs from the platform's 12.5 and from 0, so a copy that kept
    // its own height would be noticed.
    return nlohmann::json::parse(R"({"scene": "game", "objects": [
      {"name": "Effects", "components": [{"type": "LevelCompleteEffects", "LastPlatformEffects": "$Fx"}]},
      {"name": "Platforms", "children": [{"name": "Last", "position": [0.8, 12.5]}]}],
     "templates": [{"name": "Fx", "position": [1.5, -4, 2]}]})");
}

// The show count and its listener are set up before the scene loads, so a show raised during
// loading or the first frame would be counted too.
struct Effects {
    engine::Engine engine;
    int shows = 0;
    engine::Listener<> onShow{LevelCompleteEffectsEvents::OnShow, [this] { ++shows; }};

    explicit Effects(const nlohmann::json& scene = EffectsScene()) {
        auto file = engine::SceneFile::Parse(scene.dump(), "game.json");
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
    }
    engine::SceneObject& Obj(const char* path) { return *engine.ActiveScene().Find(path); }
    // The host has no children in the scene text, so whatever stands under it was put there at run
    // time.
    std::vector<engine::Transform*> Copies() { return Obj("Effects").GetTransform().Children(); }
    // Converts game seconds to the real seconds that Advance takes: at scale 0.25, 1.95 game
    // seconds become 7.8 real ones. The scale must not be zero.
    void AdvanceGame(double seconds) { engine.Advance(seconds / engine::Time::TimeScale()); }
};

void LastPlatform(engine::SceneObject& p) { LevelTrackerEvents::OnLastPlatform.Raise(&p); }
void Complete() { LevelTrackerEvents::OnLevelComplete.Raise(); }

class EffectsAfterAWin : public ::testing::TestWithParam<float> {};

TEST_P(EffectsAfterAWin, TwoSecondsOfGameTimeLaterOneCopyAtTheSavedHeight) {
    Effects fx;
    engine::Time::SetTimeScale(GetParam());
    engine::SceneObject& last = fx.Obj("Platforms/Last");
    LastPlatform(last);
    last.GetTransform().SetLocalPosition({0.8f, 15.0f, 0.0f});  // a moving last platform: the created height holds
    Complete();
    // The two steps bracket the two-second wait: nothing may exist at 1.95, and the copy must
    // exist at 2.05.
    fx.AdvanceGame(1.95);
    EXPECT_TRUE(fx.Copies().empty());
    EXPECT_EQ(fx.shows, 0);
    fx.AdvanceGame(0.1);
    ASSERT_EQ(fx.Copies().size(), 1u);
    // x 1.5 and z 2 come from the template, while y is the 12.5 the platform had when it was
    // announced, not the 15 it moved to.
    EXPECT_EQ(fx.Copies()[0]->LocalPosition(), (engine::Vector3{1.5f, 12.5f, 2.0f}));
    EXPECT_EQ(fx.shows, 1);
    // Waiting well past the first show proves that the effect does not repeat.
    fx.AdvanceGame(5.0);
    EXPECT_EQ(fx.Copies().size(), 1u);
    EXPECT_EQ(fx.shows, 1);
    // The scale is not a member of this engine, so it is put back for the tests that run later in
    // the same process.
    engine::Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, EffectsAfterAWin, ::testing::Values(1.0f, 0.25f));

TEST(LevelCompleteEffects, SlowMotionLengthensTheWaitInRealTime) {
    Effects fx;
    engine::Time::SetTimeScale(0.25f);
    Complete();
    fx.engine.Advance(2.5);  // real time: only 0.625 s of game time
    EXPECT_EQ(fx.shows, 0);
    engine::Time::SetTimeScale(1.0f);
}

TEST(LevelCompleteEffects, WithoutALastPlatformTheCopyGoesToHeightZero) {
    Effects fx;
    // No last platform was announced, so the saved height is still zero when the copy is made.
    Complete();
    fx.engine.Advance(2.1);
    ASSERT_EQ(fx.Copies().size(), 1u);
    EXPECT_EQ(fx.Copies()[0]->LocalPosition(), (engine::Vector3{1.5f, 0.0f, 2.0f}));
}

TEST(LevelCompleteEffects, MissingTemplateIsOneErrorAtCreation) {
    nlohmann::json scene = EffectsScene();
    scene["objects"][0]["components"][0].erase("LastPlatformEffects");
    // The capture must start before the scene is built, because the error is logged during
    // creation and no event is raised afterwards.
    engine::LogCapture log;
    Effects fx(scene);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// In the game scene the celebration lands at the height of the platform the creator made last,
// and its bursts play.
TEST(LevelCompleteEffectsInGameScene, CelebrationAtTheLastPlatformsHeight) {
    GameSceneRun game;
    game.Play();
    engine::SceneObject& platforms = game.Obj("Platforms");
    // The platform is made from the creator's own template under its own parent, so the height
    // passes through the same transforms as in play. Its y of 23.5 is what the copy must match.
    engine::SceneObject& last = game.Get<PlatformCreator>("Platforms")
                                    .PlatformTemplate.Instantiate({0.4f, 23.5f, 0.0f}, 0.0f, &platforms.GetTransform());
    LastPlatform(last);
    Complete();
    game.engine.Advance(2.05);
    const auto& copies = game.Obj("LevelEffects").GetTransform().Children();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_FLOAT_EQ(copies[0]->Position().y, 23.5f) << "the same height in the world";
    game.engine.Advance(0.5);
    int playing = 0;
    // Each playing effect adds one, as a true result counts as 1.
    for (auto* p : copies[0]->Owner().GetComponentsInChildren<engine::ParticleEffect>()) playing += p->IsPlaying();
    EXPECT_GE(playing, 10);
}

// In the game scene the celebration plays un-dimmed a while before the win panel comes over it, and
// the panel's control cannot be pressed until the panel shows: a quick tap cannot skip it.
TEST(LevelCompleteEffectsInGameScene, TheCelebrationIsSeenBeforeTheWinPanel) {
    GameSceneRun game;
    game.Play();
    // A negative time means the event has not come yet, and both the loop and the checks after it
    // rely on that.
    double effectsAt = -1.0, panelAt = -1.0;
    engine::Listener<> fx{LevelCompleteEffectsEvents::OnShow, [&] { effectsAt = engine::Time::GameTime(); }};
    engine::Listener<> panel{GameOverUiEvents::OnShow, [&] { panelAt = engine::Time::GameTime(); }};
    const engine::Vector2 control = frogtest::ControlPoint("NewGameBtn");
    const double won = engine::Time::GameTime();
    Complete();
    auto& dim = game.Get<engine::CanvasGroup>("Canvas/GameOver");
    // The ten-second limit only ends the loop if the panel never shows; the assertion on panelAt
    // then reports it.
    while (panelAt < 0.0 && engine::Time::GameTime() < won + 10.0) {
        // Checked before each frame, so the frame in which the panel shows ends the loop without
        // being tested as too early.
        EXPECT_EQ(engine::UiInput::ButtonAt(control), nullptr) << "pressable before the panel shows";
        // The canvas group must stay almost transparent for the same 0.6 seconds that the panel is
        // later required to hold back.
        if (effectsAt >= 0.0 && engine::Time::GameTime() < effectsAt + 0.6) {
            EXPECT_LT(dim.Alpha, 0.02f) << "the celebration dimmed " << engine::Time::GameTime() - effectsAt
                                        << " s after it began";
        }
        game.engine.Frame(Dt);
    }
    ASSERT_GE(effectsAt, 0.0);
    ASSERT_GE(panelAt, 0.0);
    EXPECT_GE(panelAt - effectsAt, 0.6) << "the panel came too soon after the celebration";
    EXPECT_LE(panelAt - won, 4.0) << "a long wait for the next level";
    game.engine.Advance(1.0);  // its entrance done, the control stands where it was looked for
    EXPECT_NE(engine::UiInput::ButtonAt(control), nullptr) << "the shown panel's control";
}

}  // namespace
