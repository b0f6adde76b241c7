/*
 * Drives the game-over panel from the win and fail events through its delay to the faded-in,
 * usable state. Most tests use a minimal scene built from JSON: raising an end sets the picture
 * immediately, then advancing the engine lets the delay run out, which raises OnShow, enables the
 * entrance animator and starts the fade. Delay and fade run on game time, so the tests vary the
 * time scale, down to zero. The last test loads the real game scene instead and compares rendered
 * pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/store/Store.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"
#include "game/ui/GameOverAnimator.h"
#include "game/ui/GameOverUi.h"

namespace {

constexpr double Dt = 1.0 / 60.0;
// Must equal FailShowDelay and WinShowDelay in the scene below, since the tests step to just
// before and just after them.
constexpr float FailDelay = 1.5f;
constexpr float WinDelay = 0.75f;

// The game-over panel: its UI group, the picture and the entrance animation, disabled until shown.
nlohmann::json PanelScene() {
    return nlohmann::json::parse(R"({"scene": "game", "objects": [
      {"name": "Canvas", "children": [
        {"name": "GameOver", "components": [
           {"type": "CanvasGroup"},
           {"type": "GameOverUi", "FailShowDelay": 1.5, "WinShowDelay": 0.75, "WinSprite": "sprites/win.svg",
            "FailSprite": "sprites/fail.svg", "TargetImage": "Canvas/GameOver/Picture"}],
         "children": [
           {"name": "Picture", "components": [{"type": "Image"}]},
           {"name": "Entrance", "components": [
              {"type": "Animator", "enabled": false, "States": {"Enter": {"length": 1}}},
              {"type": "GameOverAnimator"}]}]}]}
    ]})");
}

// The listener subscribes before the constructor loads the scene, so a show raised during loading
// would count as well.
struct Panel {
    engine::Engine engine;
    int shows = 0;
    engine::Listener<> onShow{GameOverUiEvents::OnShow, [this] { ++shows; }};

    explicit Panel(const nlohmann::json& scene = PanelScene()) {
        auto file = engine::SceneFile::Parse(scene.dump(), "game.json");
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
    }
    engine::SceneObject& Obj(const char* path) { return *engine.ActiveScene().Find(path); }
    engine::CanvasGroup& Group() { return *Obj("Canvas/GameOver").GetComponent<engine::CanvasGroup>(); }
    const engine::Sprite& Picture() { return Obj("Canvas/GameOver/Picture").GetComponent<engine::Image>()->Sprite; }
    engine::Animator& Entrance() { return *Obj("Canvas/GameOver/Entrance").GetComponent<engine::Animator>(); }
    bool Usable() { return Group().Interactable && Group().BlocksRaycasts; }
    // Frames of real time that add up to this much game time.
    void AdvanceGame(double gameSeconds) { engine.Advance(gameSeconds / engine::Time::TimeScale()); }
};

void Win() { LevelTrackerEvents::OnLevelComplete.Raise(); }
void Fail() { RunOverTriggerEvents::OnRunOver.Raise(); }

struct ShowCase {
    const char* name;
    std::function<void()> end;
    const char* picture;
    float delay;  // seconds of game time
    float timeScale;
};

class GameOverShows : public ::testing::TestWithParam<ShowCase> {};

TEST_P(GameOverShows, PictureAtOnceThenThePanelAfterItsDelayInGameTime) {
    const ShowCase& c = GetParam();
    Panel p;
    EXPECT_EQ(p.Group().Alpha, 0.0f);
    EXPECT_FALSE(p.Group().Interactable);
    EXPECT_FALSE(p.Group().BlocksRaycasts);

    engine::Time::SetTimeScale(c.timeScale);
    c.end();
    EXPECT_EQ(p.Picture().Path(), c.picture) << "the picture is set at the moment of the event";
    // For a fail the two steps end 1.45 s and 1.55 s after the event, 0.05 s either side of its
    // 1.5 s delay; at scale 0.25 the first step takes 5.8 s of real time.
    p.AdvanceGame(c.delay - 0.05);
    EXPECT_FALSE(p.Usable());
    EXPECT_EQ(p.shows, 0);
    EXPECT_EQ(p.Group().Alpha, 0.0f) << "no fade before the delay";
    EXPECT_FALSE(p.Entrance().Enabled());

    p.AdvanceGame(0.1);
    EXPECT_TRUE(p.Usable()) << "takes touches from the moment it shows";
    EXPECT_EQ(p.shows, 1);
    EXPECT_TRUE(p.Entrance().Enabled()) << "the entrance animation starts with the show";
    EXPECT_GT(p.Group().Alpha, 0.0f);
    EXPECT_LT(p.Group().Alpha, 0.3f) << "still mostly transparent";

    // About 0.45 s after the show, so the fade must be well under way but not finished.
    p.AdvanceGame(0.4);
    EXPECT_GT(p.Group().Alpha, 0.4f);
    EXPECT_LT(p.Group().Alpha, 0.95f) << "fading in with a smooth time of 0.4 s";
    p.AdvanceGame(3.0);
    EXPECT_NEAR(p.Group().Alpha, 1.0f, 1e-3f);
    EXPECT_EQ(p.shows, 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, GameOverShows,
                         ::testing::Values(ShowCase{"Fail", Fail, "sprites/fail.svg", FailDelay, 1.0f},
                                           ShowCase{"Win", Win, "sprites/win.svg", WinDelay, 1.0f},
                                           ShowCase{"FailInSlowMotion", Fail, "sprites/fail.svg", FailDelay, 0.25f},
                                           ShowCase{"WinInSlowMotion", Win, "sprites/win.svg", WinDelay, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BothCase {
    const char* name;
    std::function<void()> first, second;
    const char* picture;
};

class GameOverBoth : public ::testing::TestWithParam<BothCase> {};

TEST_P(GameOverBoth, TheLaterPictureStaysAndEachEndShowsOnce) {
    const BothCase& c = GetParam();
    Panel p;
    c.first();
    p.engine.Advance(0.25);
    c.second();
    EXPECT_EQ(p.Picture().Path(), c.picture);
    // The second end does not cancel the first one's pending show. Counted from the first event,
    // win then fail shows at 0.75 s and 1.75 s; fail then win shows at 1.5 s and 1.0 s, the later
    // end first. Both fall within the 2.25 s played.
    p.engine.Advance(2.0);
    EXPECT_EQ(p.shows, 2);
    // Checked again because the first end's show can come last, and it must not bring its own
    // picture back.
    EXPECT_EQ(p.Picture().Path(), c.picture);
    EXPECT_TRUE(p.Usable());
}

INSTANTIATE_TEST_SUITE_P(Orders, GameOverBoth,
                         ::testing::Values(BothCase{"WinThenFail", Win, Fail, "sprites/fail.svg"},
                                           BothCase{"FailThenWin", Fail, Win, "sprites/win.svg"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameOverUi, FrozenTimeHoldsTheDelayAndTheFade) {
    Panel p;
    Fail();
    // Real time passes but game time does not, so after the thaw the full 1.5 s delay is still to
    // run.
    engine::Time::SetTimeScale(0.0f);
    p.engine.Advance(FailDelay + 1.0);
    EXPECT_EQ(p.shows, 0);
    EXPECT_FALSE(p.Usable());

    engine::Time::SetTimeScale(1.0f);
    p.engine.Advance(FailDelay + 0.1);
    // An assertion, because without a show the alpha would stay 0 and the comparison below would
    // pass without testing the fade, which is about 0.1 s in and still moving here.
    ASSERT_EQ(p.shows, 1);
    const float alpha = p.Group().Alpha;
    engine::Time::SetTimeScale(0.0f);
    p.engine.Advance(1.0);
    EXPECT_EQ(p.Group().Alpha, alpha);
}

TEST(GameOverUi, MissingReferenceFailsCreationAfterHidingThePanel) {
    for (const char* field : {"WinSprite", "FailSprite", "TargetImage"}) {
        nlohmann::json scene = PanelScene();
        // The way to GameOverUi: Canvas, its first child GameOver, then the component after the
        // CanvasGroup.
        scene["objects"][0]["children"][0]["components"][1].erase(field);
        // Opened before the Panel, whose constructor loads the scene and so causes the error.
        engine::LogCapture log;
        Panel p(scene);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << field;
        EXPECT_EQ(p.Group().Alpha, 0.0f) << field;
        EXPECT_FALSE(p.Group().Interactable) << field;
        EXPECT_FALSE(p.Group().BlocksRaycasts) << field;
    }
}

// On the game scene: once the win panel has faded in, what it covers of the world and of the shade
// is not drawn under it, and the picture is the one drawn in full.
TEST(GameOverUi, TheShownPanelHidesWhatIsUnderItWithoutChangingAPixel) {
    engine::Store::OpenInMemory();
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    auto renderer = engine::Renderer::CreateHeadless(270, 480);
    engine.AddService(renderer.get());
    engine.Advance(1.0);
    Win();
    // Read from the scene's own component, which need not use the delay of the fixture above.
    const float delay = engine.ActiveScene().Find("Canvas/GameOver")->GetComponent<GameOverUi>()->WinShowDelay;
    engine.Advance(delay + 3.1);  // its delay, then the fade has settled
    renderer->DrawFrame();
    const engine::PixelBuffer drawn = renderer->ReadPixels();
    // Without this the pixel comparison could pass with nothing hidden at all.
    EXPECT_GT(renderer->CallsHidden(), 0u);
    auto full = engine::Renderer::CreateHeadless(270, 480);
    full->SetKeepStillPart(false);
    // No engine frame runs between the two draws, so both renderers see the same state of the
    // scene.
    full->DrawFrame();
    EXPECT_TRUE(full->ReadPixels() == drawn);
    // The engine was given a bare pointer, and the renderer, declared after the engine, is
    // destroyed before it; it has to be taken out while both exist.
    engine.RemoveService(renderer.get());
}

}  // namespace
