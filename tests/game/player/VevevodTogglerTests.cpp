/*
 * Checks a component that shows a figure on a new aim, hides it on a fall and replays an effect at
 * each switch. The scene helper builds figure, effect and toggler in code, and the tests raise the
 * game's static events and then look at the figure's active flag and at a counter on the effect.
 * Further tests cover the component's life: removal when the level completes, silence while
 * disabled, and a creation that stops when a reference is missing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/player/VevevodToggler.h"

namespace {

// Counts how often its object was activated: each activation replays an effect.
class PlayCounter : public engine::Component {
public:
    int plays = 0;
    // Rises on enabling only, so for an effect that is already active a replay shows up here only
    // if it is switched off and on again.
    void WhenEnabled() override { ++plays; }
};

struct TogglerScene {
    engine::Engine engine;
    // These three pointers own nothing: the scene owns the objects and their components, so they
    // are good only while this scene is loaded.
    engine::SceneObject* figure = nullptr;
    PlayCounter* effect = nullptr;
    VevevodToggler* toggler = nullptr;

    TogglerScene() {
        // The builder writes through this, so a TogglerScene must stay where it was constructed.
        engine.RegisterScene("t", [this](engine::Scene& s) {
            figure = &s.CreateObject("Figure");
            auto& fx = s.CreateObject("Effect");
            effect = static_cast<PlayCounter*>(&fx.Attach(std::make_unique<PlayCounter>(), false));
            auto t = std::make_unique<VevevodToggler>();
            // Both references are set before the toggler is attached, because loading the scene
            // runs its creation, which already uses them.
            t->Vevevod = figure;
            t->Effect = &fx;
            toggler = static_cast<VevevodToggler*>(&s.CreateObject("Toggler").Attach(std::move(t), false));
        });
        engine.LoadSceneNow("t");
    }
};

const AimedPath OneSegment = MakePath({{1.0f, 4.0f}});

TEST(VevevodToggler, FigureIsHiddenFromCreation) {
    TogglerScene t;
    EXPECT_FALSE(t.figure->ActiveSelf());
    // The one play comes from the load enabling the effect object itself; a toggler that also
    // replayed it while hiding the figure would make it 2.
    EXPECT_EQ(t.effect->plays, 1) << "creation itself plays nothing";
}

// Each step: 'S' a new aim (OnReset), 'H' a fall (OnFall). Every switch replays the effect, even
// when the figure already is in the asked-for state.
struct ToggleCase {
    const char* name;
    std::string steps;
    bool figureShown;
};

class VevevodToggles : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(VevevodToggles, FigureFollowsTheLastSwitchAndEverySwitchReplaysTheEffect) {
    const ToggleCase& c = GetParam();
    TogglerScene t;
    // The load has already counted one play, so the steps are measured from here: "SHSH" takes the
    // counter from 1 to 5, a difference of 4, and leaves the figure hidden.
    const int before = t.effect->plays;
    for (char step : c.steps) {
        if (step == 'S') VevevodMoverEvents::OnReset.Raise(OneSegment, {0.0f, 0.0f});
        if (step == 'H') FrogMoverEvents::OnFall.Raise({0.0f, 1.0f});
    }
    EXPECT_EQ(t.figure->ActiveSelf(), c.figureShown);
    EXPECT_EQ(t.effect->plays - before, static_cast<int>(c.steps.size()));
    EXPECT_TRUE(t.effect->Owner().ActiveSelf()) << "the effect is left active, playing";
}

INSTANTIATE_TEST_SUITE_P(Cycles, VevevodToggles,
                         ::testing::Values(ToggleCase{"NewAim", "S", true}, ToggleCase{"NewAimThenFall", "SH", false},
                                           ToggleCase{"TwoAimsInARow", "SS", true},
                                           ToggleCase{"FallWhileHidden", "H", false},
                                           ToggleCase{"TwoFullCycles", "SHSH", false},
                                           ToggleCase{"CycleThenAim", "SHS", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VevevodToggler, LevelCompletionRemovesItAtTheEndOfTheFrameAndItReactsUntilThen) {
    TogglerScene t;
    // Raises both events within one callback, completion first, so the aim arrives when the
    // removal has been asked for but the frame has not ended.
    struct RaiseInFrame : engine::Component {
        void EveryFrame() override {
            LevelTrackerEvents::OnLevelComplete.Raise();
            VevevodMoverEvents::OnReset.Raise(OneSegment, {0.0f, 0.0f});
            engine::Destroy(*this);
        }
    };
    engine::Scene& scene = t.engine.ActiveScene();
    scene.CreateObject("Raiser").AddComponent<RaiseInFrame>();
    t.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(t.figure->ActiveSelf()) << "an aim drawn in the completing frame still shows the figure";
    EXPECT_EQ(scene.Find("Toggler"), nullptr);
    EXPECT_EQ(VevevodMoverEvents::OnReset.Count(), 0u) << "gone, it no longer listens";
}

TEST(VevevodToggler, ListensOnlyWhileEnabled) {
    TogglerScene t;
    t.toggler->SetEnabled(false);
    VevevodMoverEvents::OnReset.Raise(OneSegment, {0.0f, 0.0f});
    // Checked before enabling again: the aim raised while disabled must have had no effect. The
    // same event raised afterwards then shows the figure.
    EXPECT_FALSE(t.figure->ActiveSelf());
    t.toggler->SetEnabled(true);
    VevevodMoverEvents::OnReset.Raise(OneSegment, {0.0f, 0.0f});
    EXPECT_TRUE(t.figure->ActiveSelf());
}

TEST(VevevodToggler, MissingReferencesFailCreation) {
    for (const char* missing : {"Vevevod", "Effect"}) {
        engine::LogCapture log;
        engine::Engine engine;
        // A missing reference is written as a bare JSON null, a present one as a quoted object
        // name, hence the escaped quotes.
        const std::string figure = std::string(missing) == "Vevevod" ? "null" : "\"Figure\"";
        const std::string effect = std::string(missing) == "Effect" ? "null" : "\"Effect\"";
        auto file = engine::SceneFile::Parse(R"({"scene": "s", "objects": [{"name": "Figure"}, {"name": "Effect"},
            {"name": "T", "components": [{"type": "VevevodToggler", "Vevevod": )" +
                                                 figure + R"(, "Effect": )" + effect + "}]}]}",
                                             "fixture");
        engine.RegisterScene("s", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("s");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << missing;
        // With only Effect missing, the figure reference is good, yet the figure stays active. So
        // both references have to be checked before the figure is hidden.
        EXPECT_TRUE(engine.ActiveScene().Find("Figure")->ActiveSelf()) << missing << ": creation stopped first";
    }
}

}  // namespace
