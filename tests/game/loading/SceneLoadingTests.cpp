/*
 * Plays the departure from a privacy scene to the game scene and checks what fades, when the load
 * comes and what a missing part stops. Leaving builds the privacy scene from JSON and registers a
 * "game" scene that just counts its loads. A test then starts a departure, by calling the handler
 * or pressing the back key, and steps frames of fixed length. The levels and alphas have to be
 * read while the privacy scene is still active, because the load takes its objects away. The time
 * scale and the events are static, so they are shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/input/Input.h"
#include "engine/input/TouchService.h"
#include "engine/math/MathOps.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameEvents.h"
#include "game/loading/LevelFadeInBeforeLoad.h"
#include "game/loading/PrivacyLoadingHandler.h"

using nlohmann::json;

namespace {

constexpr double Dt = 1.0 / 60.0;

// The leaving part of a privacy scene: the handler with its fade and loader, the loading camera,
// a UI-group fade object made at alpha 0.5, a sprite fade object with a full and a half-transparent
// sprite (one of them on an inactive child), one fade object that was inactive at the start, and
// the back key.
json LeavingScene() {
    // Order matters here: the failure tests reach "Leave" as objects[0] and the back key as its
    // components[3].
    return json::parse(R"({"scene": "privacy", "objects": [
      {"name": "Leave", "components": [
         {"type": "loading.PrivacyLoadingHandler", "MainSceneName": "game", "LoadingCamera": "LoadingCamera",
          "LevelFadeIn": "Leave"},
         {"type": "loading.LevelFadeInBeforeLoad"},
         {"type": "loading.SceneLoader"},
         {"type": "AndroidBackButtonPrivacy", "LoadingHandler": "Leave"}]},
      {"name": "LoadingCamera", "components": [{"type": "Camera", "enabled": false}]},
      {"name": "Curtain", "components": [{"type": "CanvasGroup", "Alpha": 0.5}, {"type": "loading.FadeInBeforeLoad"}]},
      {"name": "Frog", "components": [{"type": "loading.FadeInBeforeLoad"}, {"type": "SpriteRenderer", "Color": [1, 1, 1, 1]}],
       "children": [{"name": "Shadow", "active": false, "components": [
          {"type": "SpriteRenderer", "Color": [0.2, 0.4, 0.6, 0.5]}]}]},
      {"name": "Late", "active": false, "components": [{"type": "CanvasGroup"}, {"type": "loading.FadeInBeforeLoad"}]}
    ]})");
}

// Members are built from top to bottom: the engine comes before the touch service that takes it,
// and fadeStarts before the listener that counts into it. The listener captures this, so a Leaving
// must stay where it was constructed.
struct Leaving {
    engine::Engine engine;
    engine::TouchService touches{engine};
    int gameLoads = 0;
    int fadeStarts = 0;
    engine::Listener<> onStart{loading::LevelFadeInBeforeLoadEvents::OnFadeOutStart, [this] { ++fadeStarts; }};

    explicit Leaving(const json& scene = LeavingScene()) {
        engine::Time::SetTimeScale(1.0f);
        auto file = engine::SceneFile::Parse(scene.dump(), "privacy.json");
        // The builder holds its own copy of the file pointer, so the parsed scene outlives this
        // constructor.
        engine.RegisterScene("privacy", [file](engine::Scene& s) { file->Build(s); });
        engine.RegisterScene("game", [this](engine::Scene&) { ++gameLoads; });
        engine.LoadSceneNow("privacy");
        // One frame has run before a test's first check, so that the components have had their
        // start.
        engine.Frame(Dt);
    }
    // A failed ASSERT leaves a test early, so the time scale is put back here and not at the end
    // of the test that changed it.
    ~Leaving() { engine::Time::SetTimeScale(1.0f); }
    // The result of Find is used unchecked, so this and the helpers built on it need a path that
    // exists in the active scene. Check InPrivacy first wherever the load may already have come.
    engine::SceneObject& Obj(const char* path) { return *engine.ActiveScene().Find(path); }
    bool InPrivacy() { return engine.ActiveScene().Name() == "privacy"; }
    float Group(const char* path) { return Obj(path).GetComponent<engine::CanvasGroup>()->Alpha; }
    float SpriteAlpha(const char* path) { return Obj(path).GetComponent<engine::SpriteRenderer>()->Color.a; }
    float Level() { return Obj("Leave").GetComponent<loading::LevelFadeInBeforeLoad>()->Level(); }
    bool CameraOn() { return Obj("LoadingCamera").GetComponent<engine::Camera>()->Enabled(); }
    loading::PrivacyLoadingHandler& Handler() { return *Obj("Leave").GetComponent<loading::PrivacyLoadingHandler>(); }
    // Frames until this much game time has passed (or the scene is gone).
    void Play(double seconds) {
        // The small margin absorbs the rounding of the repeated sum. Without it, Play(54 * Dt)
        // could run a 55th frame when t ends a hair below the target.
        for (double t = 0; t < seconds - 1e-9 && InPrivacy(); t += Dt) engine.Frame(Dt);
    }
};

TEST(SceneLoading, ADepartureFadesTheViewInOverOneSecondThenLoadsTheMainScene) {
    Leaving s;
    EXPECT_FALSE(s.CameraOn());
    EXPECT_EQ(s.Group("Curtain"), 0.0f) << "UI-group objects are invisible until the fade";
    EXPECT_EQ(s.SpriteAlpha("Frog"), 1.0f) << "sprites are left alone until the fade";

    // The checks up to the next Frame call run with no frame in between, so they show what the
    // call itself does at once.
    s.Handler().LoadMainScene();
    EXPECT_TRUE(s.CameraOn());
    EXPECT_EQ(s.fadeStarts, 1);
    EXPECT_EQ(s.SpriteAlpha("Frog"), 0.0f) << "at 0 from the fade's start, before any frame draws it";
    s.engine.Frame(Dt);
    EXPECT_LT(s.SpriteAlpha("Frog"), 0.05f) << "every fade object starts from 0";

    // The level follows a smooth damp of 0.4 s towards 1; each object scales it by its own full alpha.
    float level = 0.0f, velocity = 0.0f;
    // This makes 54 steps and the expectation below makes the 55th, to match the single Frame
    // above plus the 54 frames of Play.
    for (int frame = 1; frame < 55; ++frame)
        level = engine::math::SmoothDamp(level, 1.0f, velocity, 0.4f, static_cast<float>(Dt));
    // 55 frames are about 0.92 s, still short of the one second after which the scene is replaced.
    s.Play(54 * Dt);
    ASSERT_TRUE(s.InPrivacy());
    EXPECT_NEAR(s.Level(), engine::math::SmoothDamp(level, 1.0f, velocity, 0.4f, static_cast<float>(Dt)), 0.02f);
    EXPECT_GT(s.Level(), 0.85f);
    EXPECT_NEAR(s.Group("Curtain"), s.Level() * 0.5f, 1e-4f) << "a group made at 0.5 ends near 0.5";
    EXPECT_NEAR(s.SpriteAlpha("Frog"), s.Level(), 1e-4f);
    EXPECT_NEAR(s.SpriteAlpha("Frog/Shadow"), s.Level() * 0.5f, 1e-4f)
        << "inactive sprites fade too, to their own alpha";
    EXPECT_FLOAT_EQ(s.Obj("Frog/Shadow").GetComponent<engine::SpriteRenderer>()->Color.r, 0.2f) << "colour kept";
    EXPECT_EQ(s.gameLoads, 0);

    // Twelve more frames bring the total to 67, about 1.12 s, which is past the load.
    s.Play(0.2);
    EXPECT_EQ(s.gameLoads, 1) << "one second of game time after the start";
    EXPECT_FALSE(s.InPrivacy());
}

// With game time stopped, neither the fade nor the wait for the load advances, even over five
// seconds. The departure is held and not lost: once the scale is 1 again, 1.1 s of frames complete
// it without a second call.
TEST(SceneLoading, NothingMovesAtTimeScaleZero) {
    Leaving s;
    engine::Time::SetTimeScale(0.0f);
    s.Handler().LoadMainScene();
    s.engine.Advance(5.0);
    EXPECT_EQ(s.Level(), 0.0f);
    EXPECT_EQ(s.Group("Curtain"), 0.0f);
    EXPECT_EQ(s.gameLoads, 0);
    engine::Time::SetTimeScale(1.0f);
    s.Play(1.1);
    EXPECT_EQ(s.gameLoads, 1);
}

// Back twice: two departures; the level goes on, each object keeps the full alphas it read first,
// and the first scheduled load replaces the scene.
TEST(SceneLoading, BackPressedTwiceStartsTwoDeparturesAndLoadsOnce) {
    Leaving s;
    // Created after the scene was loaded, so that the list holds just what the presses log.
    engine::LogCapture log;
    engine::Input::PressBack();
    s.engine.Frame(Dt);
    s.Play(0.4);
    const float levelAtSecond = s.Level();
    // Makes sure that the second press falls in the middle of the fade. At a level near 0, a reset
    // could go unnoticed.
    ASSERT_GT(levelAtSecond, 0.3f);
    engine::Input::PressBack();
    s.engine.Frame(Dt);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"back button hit", "back button hit"}));
    EXPECT_EQ(s.fadeStarts, 2);
    EXPECT_GE(s.Level(), levelAtSecond) << "the level is not reset";
    s.Play(0.4);
    EXPECT_NEAR(s.SpriteAlpha("Frog"), s.Level(), 1e-4f) << "not dimmed by the second start";
    EXPECT_NEAR(s.SpriteAlpha("Frog/Shadow"), s.Level() * 0.5f, 1e-4f);
    EXPECT_NEAR(s.Group("Curtain"), s.Level() * 0.5f, 1e-4f);
    // By now 50 frames have passed since the first press and 24 since the second departure began.
    // The 18 asked for here reach the first load, due near frame 60, but not the second, due near
    // frame 86.
    s.Play(0.3);
    EXPECT_EQ(s.gameLoads, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(SceneLoading, AnObjectInactiveAtTheStartStaysInvisibleAndADestroyedSpriteIsSkipped) {
    Leaving s;
    s.Obj("Late").SetActive(true);
    s.Handler().LoadMainScene();
    // The sprite goes after the fade has started, so the following frames run with one of the
    // faded sprites missing.
    engine::Destroy(s.Obj("Frog/Shadow"));
    s.Play(0.8);
    ASSERT_TRUE(s.InPrivacy());
    EXPECT_EQ(s.Group("Late"), 0.0f);
    EXPECT_NEAR(s.SpriteAlpha("Frog"), s.Level(), 1e-4f);
    EXPECT_EQ(s.engine.ActiveScene().Find("Frog/Shadow"), nullptr);
}

// The last three fields are the state expected after one press of the back key with that part left
// out.
struct FailureCase {
    const char* name;
    const char* drop;  // field of the handler, or a component type of "Leave", to leave out
    bool cameraOn;
    int fadeStarts;
    std::size_t errors;
};

class LeavingFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LeavingFailures, AMissingPartStopsTheDepartureWithAnErrorOrSilently) {
    const FailureCase& c = GetParam();
    json scene = LeavingScene();
    json& parts = scene["objects"][0]["components"];
    // Going backwards keeps the indices still to be visited valid when an entry is erased. The
    // test comes before the decrement, so the unsigned index stops after 0. Erasing a key that a
    // component does not have changes nothing, so one loop serves both kinds of drop.
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (parts[i]["type"] == c.drop)
            parts.erase(i);
        else
            parts[i].erase(c.drop);
    }
    Leaving s(scene);
    engine::LogCapture log;
    engine::Input::PressBack();
    // Twice the second that a departure takes, so a load that was merely late would still be seen.
    s.Play(2.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "back button hit"));
    EXPECT_EQ(s.CameraOn(), c.cameraOn);
    EXPECT_EQ(s.fadeStarts, c.fadeStarts);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors);
    EXPECT_EQ(s.gameLoads, 0);
}

// The cases show the order of a departure: camera, fade, load. Without the camera nothing else
// happens; without the level fade the camera is already on; without the loader the fade runs but
// no load follows, and no error is logged.
INSTANTIATE_TEST_SUITE_P(Parts, LeavingFailures,
                         ::testing::Values(FailureCase{"NoLoadingCamera", "LoadingCamera", false, 0, 1},
                                           FailureCase{"NoLevelFadeIn", "LevelFadeIn", true, 0, 1},
                                           FailureCase{"NoSceneLoader", "loading.SceneLoader", true, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoading, BackKeyWithoutAHandlerFailsAtCreationAndAtEachPress) {
    json scene = LeavingScene();
    scene["objects"][0]["components"][3].erase("LoadingHandler");
    // Has to exist before the scene is built, because the first error comes during creation.
    engine::LogCapture log;
    Leaving s(scene);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    engine::Input::PressBack();
    s.engine.Frame(Dt);
    // One line from creation and two from the press. The size is asserted because the lines are
    // then read by index.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1].text, "back button hit");
    EXPECT_EQ(log.Lines()[2].level, engine::LogLevel::Error);
    EXPECT_EQ(s.fadeStarts, 0);
}

}  // namespace
