/*
 * Tests how level, landing and menu events drive a progress bar, its sliding fill, its reset
 * effect and a level caption. Most tests build a small JSON scene through Bar, raise events and
 * read the results from components. T, the bar's target, changes during the landing event itself,
 * while the fill's position follows over later frames unless ResetHard snaps it. A new level
 * empties the bar only after a short delay, so tests that go on to land let time pass first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/ui/ProgressBar.h"
#include "support/GameSceneRun.h"

using tavlo::progressbar::ProgressBar;
using StartMenuEvents = io::tavlo::startmenu::StartMenuEvents;

namespace {

constexpr double Dt = 1.0 / 60.0;

// A bar with its fill, a frame picture and a reset effect that plays a one-second clip.
nlohmann::json BarScene() {
    // Fill starts at x -300, away from the empty end, so a fill found at that end was moved there
    // by the bar. Its y of 7 shows that only x changes. One test reaches the LevelProgressBarMover
    // by its index 1 among Bar's components, so their order matters.
    return nlohmann::json::parse(R"({"scene": "game", "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Bar", "components": [
           {"type": "tavlo.progressbar.ProgressBar", "Color": [0.2, 0.8, 0.3, 1]},
           {"type": "LevelProgressBarMover", "ResetEffect": "Canvas/Bar/Effect"},
           {"type": "ProgressBarToggler", "Images": ["Canvas/Bar/Frame", "Canvas/Bar/Fill"]}],
         "children": [
           {"name": "Frame", "components": [{"type": "Image"}]},
           {"name": "Fill", "position": [-300, 7], "components": [{"type": "Image"}, {"type": "tavlo.progressbar.ProgressBarFill"}]},
           {"name": "Effect", "components": [{"type": "Animator", "States": {"Play": {"length": 1}}}]}]},
        {"name": "Caption", "components": [{"type": "Text", "Text": "?"}, {"type": "StartLevelText"}]}]}
    ]})");
}

// Owns an engine running one scene and looks objects up again on every call. A path must exist in
// the scene, because the result of Find is dereferenced at once.
struct Bar {
    engine::Engine engine;

    explicit Bar(const nlohmann::json& scene = BarScene()) {
        auto file = engine::SceneFile::Parse(scene.dump(), "game.json");
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
    }
    engine::SceneObject& Obj(const char* path) { return *engine.ActiveScene().Find(path); }
    ProgressBar& Progress() { return *Obj("Canvas/Bar").GetComponent<ProgressBar>(); }
    engine::Vector3 FillPos() { return Obj("Canvas/Bar/Fill").GetTransform().LocalPosition(); }
    engine::Image& Image(const char* path) { return *Obj(path).GetComponent<engine::Image>(); }
    engine::Animator& Effect() { return *Obj("Canvas/Bar/Effect").GetComponent<engine::Animator>(); }
    std::string Caption() { return Obj("Canvas/Caption").GetComponent<engine::Text>()->GetText(); }
};

void NewLevel(int level, int size) { LevelTrackerEvents::OnNewLevel.Raise(level, size); }
void Land(bool last = false) { FrogLandDetectorEvents::OnLand.Raise({0.0f, 1.0f}, nullptr, last); }

// Landing k is expected to give T = (k + 1) / size, held at 0.99. With size 3, landing 1 gives
// 2/3, while landings 2 and 3 would give 3/3 and 4/3 and are both capped.
struct LevelCase {
    const char* name;
    int level, size;
    std::vector<float> afterLandings;  // T after landing 1, 2, ...
};

class BarOverALevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(BarOverALevel, EachLandingShowsOneMorePlatformCappedShortOfFull) {
    const LevelCase& c = GetParam();
    Bar bar;
    // Starting away from zero makes the check for 0 below prove that the new level reset the bar.
    bar.Progress().T = 0.7f;
    NewLevel(c.level, c.size);
    bar.engine.Advance(3.0);
    EXPECT_EQ(bar.Progress().T, 0.0f);
    EXPECT_NEAR(bar.FillPos().x, ProgressBar::StartX, 1e-2f);
    for (std::size_t k = 0; k < c.afterLandings.size(); ++k) {
        // The final landing is flagged as last and still expects 0.99, so the flag must not fill
        // the bar. No frame runs before the check.
        Land(k + 1 == c.afterLandings.size());
        EXPECT_FLOAT_EQ(bar.Progress().T, c.afterLandings[k]) << "landing " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, BarOverALevel,
                         ::testing::Values(LevelCase{"Level1", 1, 3, {2.0f / 3.0f, 0.99f, 0.99f}},
                                           LevelCase{"Level10",
                                                     10,
                                                     12,
                                                     {2.0f / 12, 3.0f / 12, 4.0f / 12, 5.0f / 12, 6.0f / 12, 7.0f / 12,
                                                      8.0f / 12, 9.0f / 12, 10.0f / 12, 11.0f / 12, 0.99f, 0.99f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressBar, FillGlidesToTheTargetOfTKeepingItsHeight) {
    Bar bar;
    EXPECT_EQ(bar.Image("Canvas/Bar/Fill").Color, (engine::Color{0.2f, 0.8f, 0.3f, 1.0f})) << "tinted at creation";
    // Lets the fill come to rest first, so that the glide measured below starts from the empty end
    // without leftover speed.
    bar.engine.Advance(3.0);
    bar.Progress().ResetHard();
    bar.Progress().T = 0.5f;
    bar.engine.Frame(Dt);
    const float first = bar.FillPos().x;
    EXPECT_GT(first, ProgressBar::StartX) << "moving at once";
    // T 0.5 lies at x -246.45, where a jump would land within this frame; a glide covers only
    // about 1 unit in it.
    EXPECT_LT(first, -400.0f) << "but gliding, not jumping";
    // One frame has already run, so this makes 0.3 s in all. The way to go is 212.05, which puts
    // the fill near -458.5 + 126 = -332.5.
    bar.engine.Advance(0.3 - Dt);
    // A critically damped glide of smooth time 0.3 s covers 1 - 3 / e^2 (59 %) of the way in 0.3 s.
    EXPECT_NEAR(bar.FillPos().x, -458.5f + 0.594f * 212.05f, 6.0f);
    bar.engine.Advance(3.0);
    EXPECT_NEAR(bar.FillPos().x, -246.45f, 1e-3f);
    EXPECT_EQ(bar.FillPos().y, 7.0f);

    // Outside 0..1 the target is clamped to the bar's ends.
    for (float t : {1.7f, -2.0f}) {
        bar.Progress().T = t;
        bar.engine.Advance(4.0);
        EXPECT_NEAR(bar.FillPos().x, t > 1 ? ProgressBar::EndX : ProgressBar::StartX, 1e-3f) << t;
    }
}

TEST(ProgressBar, ResetHardSnapsToEmptyInTheSameFrame) {
    Bar bar;
    bar.Progress().T = 0.9f;
    bar.engine.Advance(2.0);
    // No frame runs after this call, so ResetHard itself must write both T and the position.
    bar.Progress().ResetHard();
    EXPECT_EQ(bar.Progress().T, 0.0f);
    EXPECT_EQ(bar.FillPos().x, -458.5f);
    EXPECT_EQ(bar.FillPos().y, 7.0f);
}

TEST(LevelProgressBarMover, ResetSnapsAfterATenthOfASecondOfRealTimeEvenWhenTimeStands) {
    Bar bar;
    bar.Progress().T = 0.8f;
    bar.engine.Advance(2.0);
    // With scaled time stopped, a delay counted in game time would never end. The waits below add
    // up to 0.08 s and then 0.12 s, either side of the 0.1 s limit.
    engine::Time::SetTimeScale(0.0f);
    NewLevel(1, 3);
    bar.engine.Advance(0.08);
    EXPECT_EQ(bar.Progress().T, 0.8f) << "not before 0.1 s";
    bar.engine.Advance(0.04);
    EXPECT_EQ(bar.Progress().T, 0.0f);
    EXPECT_EQ(bar.FillPos().x, ProgressBar::StartX);
    // The scale is set through a static call, not on this bar's engine, so it is put back before
    // the test ends.
    engine::Time::SetTimeScale(1.0f);
}

TEST(LevelProgressBarMover, OnlyASecondNewLevelRestartsTheResetEffect) {
    Bar bar;
    bar.engine.Advance(0.5);
    const float played = bar.Effect().NormalizedTime();
    NewLevel(1, 3);
    EXPECT_GE(bar.Effect().NormalizedTime(), played) << "the first reset leaves the effect alone";
    bar.engine.Advance(0.2);
    NewLevel(2, 4);
    bar.engine.Frame(Dt);
    // Left alone, the one-second clip would be past 0.7 by now; restarted, one frame brings it to
    // about 0.017.
    EXPECT_LT(bar.Effect().NormalizedTime(), 0.1f) << "switched off and on: it plays from the start";
}

TEST(LevelProgressBarMover, LandingBeforeAnyLevelShowsTheCap) {
    Bar bar;
    Land();
    EXPECT_EQ(bar.Progress().T, 0.99f);
}

TEST(LevelProgressBarMover, MissingResetEffectIsOneErrorAtCreation) {
    nlohmann::json scene = BarScene();
    scene["objects"][0]["children"][0]["components"][1].erase("ResetEffect");
    // The capture must exist before the bar is built, since the error is logged during creation.
    engine::LogCapture log;
    Bar bar(scene);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(ProgressBarToggler, MenuHidesEveryImageAndPlayShowsThemAgain) {
    Bar bar;
    StartMenuEvents::OnShow.Raise();
    EXPECT_FALSE(bar.Image("Canvas/Bar/Frame").Enabled());
    EXPECT_FALSE(bar.Image("Canvas/Bar/Fill").Enabled());
    EXPECT_TRUE(bar.Obj("Canvas/Bar/Fill").ActiveSelf()) << "only drawing is switched";
    StartMenuEvents::OnHide.Raise();
    EXPECT_TRUE(bar.Image("Canvas/Bar/Frame").Enabled());
    EXPECT_TRUE(bar.Image("Canvas/Bar/Fill").Enabled());
}

TEST(StartLevelText, CaptionGroupsTheLevelInThePlayersLocale) {
    const char* saved = std::getenv("LC_ALL");
    // A later setenv may invalidate the pointer from getenv, so the text is copied; after that,
    // saved only tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "C", 1);  // C has no grouping of its own: the invariant one stands in
    Bar bar;
    for (auto [level, text] : {std::pair{1234, "LEVEL 1,234"}, {1, "LEVEL 1"}, {1000000, "LEVEL 1,000,000"}}) {
        NewLevel(level, level + 2);
        EXPECT_EQ(bar.Caption(), text);
    }
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

// The game scene: the bar waits hidden under the menu, the caption names the stored level, and
// the fill's travel ends at the bar's window.
TEST(ProgressBarInGameScene, HiddenUnderTheMenuThenFilledByLandings) {
    GameSceneRun game(4);
    const std::string bar = "Canvas/Hud/ProgressBar";
    EXPECT_EQ(game.Get<engine::Text>(bar + "/Plate/Caption").GetText(), "LEVEL 4");
    for (const char* image : {"/Track", "/Fill", "/Flash", "/Rim"})
        EXPECT_FALSE(game.Get<engine::Image>(bar + image).Enabled()) << image;
    EXPECT_TRUE(game.Get<engine::Image>(bar + "/Plate").Enabled()) << "the caption's plate stays";

    game.Play();
    for (const char* image : {"/Track", "/Fill", "/Flash", "/Rim"})
        EXPECT_TRUE(game.Get<engine::Image>(bar + image).Enabled()) << image;
    // This outlasts the 0.1 s reset delay, and the reset snaps, so the position can be compared
    // exactly.
    game.engine.Advance(0.2);
    EXPECT_EQ(game.Obj(bar + "/Fill").GetTransform().LocalPosition().x, ProgressBar::StartX);
    Land();
    // Level 4 has size 6 here, so the first landing gives (1 + 1) / 6.
    EXPECT_FLOAT_EQ(game.Get<ProgressBar>(bar).T, 2.0f / 6.0f);
}

}  // namespace
