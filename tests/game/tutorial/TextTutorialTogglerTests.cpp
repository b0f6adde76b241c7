#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"

using StartMenuEvents = io::tavlo::startmenu::StartMenuEvents;

namespace {

constexpr double Dt = 1.0 / 60.0;
constexpr double Delay = 0.5;  // ShowDelay of the fixture, seconds of game time

// The toggler with its instruction first and a second child that it must leave alone.
constexpr const char* HintScene = R"({"scene": "hint", "objects": [
  {"name": "Hint", "components": [{"type": "TextTutorialToggler", "ShowDelay": 0.5}],
   "children": [{"name": "Instruction"}, {"name": "Other"}]}
]})";

struct Hint {
    engine::Engine engine;
    explicit Hint(const char* scene = HintScene) {
        auto file = engine::SceneFile::Parse(scene, "hint.json");
        engine.RegisterScene("hint", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("hint");
        engine.Frame(Dt);
    }
    bool Shown() { return engine.ActiveScene().Find("Hint/Instruction")->ActiveSelf(); }
    void Game(double seconds) { engine.Advance(seconds / engine::Time::TimeScale()); }
};

// Each step: 'W' OnWillShow (level 1), 'H' the start menu hides, 'J' a jump; a digit: that many
// tenths of a second of game time; then whether the instruction shows.
struct HintCase {
    const char* name;
    std::string steps;
    bool shown;
};

class HintCourse : public ::testing::TestWithParam<HintCase> {};

TEST_P(HintCourse, ShowsOnceAfterTheMenuInLevelOneAndGoesAtAJump) {
    const HintCase& c = GetParam();
    Hint h;
    EXPECT_FALSE(h.Shown()) << "hidden from creation";
    EXPECT_TRUE(h.engine.ActiveScene().Find("Hint/Other")->ActiveSelf());
    for (char step : c.steps) {
        if (step == 'W') FreezeTutorialEvents::OnWillShow.Raise();
        if (step == 'H') StartMenuEvents::OnHide.Raise();
        if (step == 'J') FrogMoverEvents::OnJump.Raise({0.0f, 0.0f});
        if (step >= '0' && step <= '9') h.Game((step - '0') / 10.0);
    }
    EXPECT_EQ(h.Shown(), c.shown) << c.steps;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, HintCourse,
    ::testing::Values(
        // Allowed first (the menu showed, then play): the delay, in game time.
        HintCase{"AllowedThenHiddenWaitsItsDelay", "WH4", false},
        HintCase{"AllowedThenHiddenShowsAfterIt", "WH5", true},
        // The menu skipped and the level announced from its hide: at once.
        HintCase{"HiddenThenAllowedShowsAtOnce", "HW", true},
        // Gone at the jump, in both orders, for good.
        HintCase{"JumpHidesIt", "WH5J", false}, HintCase{"JumpHidesItAfterTheOtherOrder", "HWJ", false},
        HintCase{"NothingNewAfterTheJump", "WH5JHW9", false},
        // A jump during the delay does not cancel the pending show; the next jump hides it.
        HintCase{"JumpDuringTheDelayStillShows", "WH2J3", true}, HintCase{"TheNextJumpHidesIt", "WH2J3J", false},
        // Not level 1: no permission, nothing ever.
        HintCase{"OtherLevelsNever", "H99J9", false}, HintCase{"PermissionAloneShowsNothing", "W99", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTutorialToggler, TheDelayedShowWaitsOutAFreeze) {
    Hint h;
    FreezeTutorialEvents::OnWillShow.Raise();
    StartMenuEvents::OnHide.Raise();
    h.Game(0.2);
    engine::Time::SetTimeScale(0.0f);
    h.engine.Advance(5.0);  // real time only
    EXPECT_FALSE(h.Shown());
    engine::Time::SetTimeScale(1.0f);
    h.Game(0.29);
    EXPECT_FALSE(h.Shown());
    h.Game(0.02);
    EXPECT_TRUE(h.Shown());
}

TEST(TextTutorialToggler, WithoutAChildCreationFailsWithOneErrorLine) {
    engine::LogCapture log;
    Hint h(R"({"scene": "hint", "objects": [{"name": "Hint", "components": [{"type": "TextTutorialToggler"}]}]})");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Object reference not set"));
}

}  // namespace
