/*
 * Tests the privacy pop-up alone in a tiny scene and then the real privacy scene, including the
 * way back to the game. The pop-up tests pin down one split: the input flags change at once in
 * Show and Hide, while the alpha follows over many frames. The scene tests click real buttons or
 * press the back key, advance the engine in fixed time and check opened addresses, the loading
 * view's fade and the moment the next scene loads. Process-wide services are replaced by recorders
 * before the engine is created.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "engine/platform/Urls.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/privacy/PrivacyPopUp.h"

namespace {

constexpr double Dt = 1.0 / 60.0;

// Declared first in a test, so that the recorders are in place before a scene loads and are still
// there while the engine is destroyed. The store is in memory, so no choice saved on the machine
// can influence the result.
struct Recorders {
    // Shared with the global opener, so a test can read the opened addresses here while the game
    // code uses the same object.
    std::shared_ptr<engine::RecordingUrlOpener> urls = std::make_shared<engine::RecordingUrlOpener>();
    Recorders() {
        engine::Urls::Use(urls);
        engine::Haptics::Use(std::make_shared<engine::RecordingHaptics>());
        engine::Store::OpenInMemory();
        engine::Time::SetTimeScale(1.0f);
    }
    ~Recorders() {
        engine::Urls::Use(nullptr);
        engine::Haptics::Use(nullptr);
    }
};

struct PopUp {
    engine::Engine engine;
    explicit PopUp(float startAlpha) {
        // The starting alpha is written into the scene text, as 1.000000 for 1, so the component
        // meets it as it would in a scene file.
        const std::string json = R"({"scene": "privacy", "objects": [{"name": "Popup", "components": [
            {"type": "CanvasGroup", "Alpha": )" +
                                 std::to_string(startAlpha) + R"(, "Interactable": true},
            {"type": "PrivacyPopUp"}]}]})";
        auto file = engine::SceneFile::Parse(json, "privacy.json");
        engine.RegisterScene("privacy", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("privacy");
    }
    // Looked up again at each call, so no reference to a component is kept across a load.
    engine::CanvasGroup& Group() { return *engine.ActiveScene().Find("Popup")->GetComponent<engine::CanvasGroup>(); }
    PrivacyPopUp& Pop() { return *engine.ActiveScene().Find("Popup")->GetComponent<PrivacyPopUp>(); }
};

TEST(PrivacyPopUp, StartsHiddenInIntentAndEasesOutFromTheScenesAlpha) {
    PopUp p(1.0f);
    // After 0.3 s, 18 frames, the alpha must be clearly under way but not finished: a jump would
    // already be below 0.1, a fade that had not begun still above 0.9.
    p.engine.Advance(0.3);
    EXPECT_LT(p.Group().Alpha, 0.9f);
    EXPECT_GT(p.Group().Alpha, 0.1f) << "softly, over more than a few frames";
    EXPECT_TRUE(p.Group().Interactable) << "input keeps the scene's flags until the first Show or Hide";
    p.engine.Advance(3.0);
    EXPECT_LT(p.Group().Alpha, 0.01f);
}

TEST(PrivacyPopUp, HideBeforeTheFadeInEndsTurnsBackAtOnceForInputAndGraduallyForTheEye) {
    PopUp p(0.0f);
    p.Pop().Show();
    // Asked before a frame has run: the flags are set inside Show itself and do not wait for the
    // alpha.
    EXPECT_TRUE(p.Group().Interactable);
    EXPECT_TRUE(p.Group().BlocksRaycasts);
    p.engine.Advance(0.3);
    const float shown = p.Group().Alpha;
    // These bounds make sure that Hide really interrupts a fade; at an alpha near 0 or 1 the turn
    // would prove nothing.
    ASSERT_GT(shown, 0.1f);
    ASSERT_LT(shown, 0.95f);
    p.Pop().Hide();
    EXPECT_FALSE(p.Group().Interactable);
    EXPECT_FALSE(p.Group().BlocksRaycasts);
    float last = p.Group().Alpha;
    bool rose = false;
    for (int f = 0; f < 180; ++f) {
        p.engine.Frame(Dt);
        // The margin of 0.15 leaves room for the fade to carry on a little before it turns. With
        // shown at 0.5, a later alpha of 0.7 would count as rising.
        rose = rose || p.Group().Alpha > shown + 0.15f;
        last = p.Group().Alpha;
    }
    EXPECT_FALSE(rose) << "it turns, it does not go on to full";
    EXPECT_LT(last, 0.01f);
}

TEST(PrivacyPopUp, WithoutAUiGroupEveryFrameFails) {
    engine::Engine engine;
    engine.RegisterScene("privacy", [](engine::Scene& s) {
        engine::SceneFile::Parse(
            R"({"scene": "privacy", "objects": [{"name": "Popup", "components": [{"type": "PrivacyPopUp"}]}]})",
            "privacy.json")
            ->Build(s);
    });
    engine.LoadSceneNow("privacy");
    // Capturing starts after the load, so the three errors below are one for each of the three
    // frames and nothing logged during the load is counted.
    engine::LogCapture log;
    for (int f = 0; f < 3; ++f) engine.Frame(Dt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

// The real privacy scene, alone: it starts cleanly, its links give their scene addresses as they
// stand, its pop-up opens and closes, and the leave control goes back to the main scene.
TEST(PrivacyScene, RealSceneStartsCleanlyOpensItsAddressesAndLeavesForTheGame) {
    Recorders rec;
    engine::LogCapture log;
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/privacy.json"));
    int gameLoads = 0;
    // Stands in for the real game scene; the counter tells when, and how often, the load happens.
    engine.RegisterScene("game", [&](engine::Scene&) { ++gameLoads; });
    engine.LoadSceneNow("privacy");
    engine.Frame(Dt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    // Refers to the privacy scene and must not be used once the game scene has replaced it; the
    // last lookup below comes before that load.
    engine::Scene& s = engine.ActiveScene();
    // The loading view is switched off and transparent until the scene is left; the click on Back
    // below turns its camera on.
    EXPECT_FALSE(s.Find("LoadingCamera")->GetComponent<engine::Camera>()->Enabled());
    EXPECT_EQ(s.Find("LoadingCanvas/Curtain")->GetComponent<engine::CanvasGroup>()->Alpha, 0.0f);

    // A failed ASSERT returns from this lambda only, not from the test. The frame after the click
    // lets the scene act on it before the next check.
    const auto click = [&](const char* path) {
        ASSERT_NE(s.Find(path), nullptr) << path;
        s.Find(path)->GetComponent<engine::Button>()->Click();
        engine.Frame(Dt);
    };
    click("Canvas/Card/Rights");
    click("Canvas/Card/Details");
    engine.Advance(1.0);
    EXPECT_GT(s.Find("Canvas/Popup")->GetComponent<engine::CanvasGroup>()->Alpha, 0.8f);
    click("Canvas/Popup/Panel/Libraries");
    click("Canvas/Popup/Panel/Close");
    // One frame after the close click the pop-up must already let input through, although its
    // alpha is still fading.
    EXPECT_FALSE(s.Find("Canvas/Popup")->GetComponent<engine::CanvasGroup>()->BlocksRaycasts);
    // Of the four clicks so far two are links, Rights and Libraries; Details and Close must open
    // no address.
    ASSERT_EQ(rec.urls->opened.size(), 2u);
    EXPECT_EQ(rec.urls->opened[0], "https://commission.europa.eu/law/law-topic/data-protection_en");
    EXPECT_EQ(rec.urls->opened[1], "https://www.libsdl.org/");

    click("Canvas/Back");
    EXPECT_TRUE(s.Find("LoadingCamera")->GetComponent<engine::Camera>()->Enabled());
    // Brackets the length of the departure. The click ran one frame, so this ends about 0.92 s
    // after it with the game not loaded yet; the next 0.2 s reach about 1.12 s, and by then it
    // must be loaded exactly once.
    engine.Advance(0.9);
    EXPECT_EQ(gameLoads, 0);
    EXPECT_GT(s.Find("LoadingCanvas/Curtain")->GetComponent<engine::CanvasGroup>()->Alpha, 0.85f);
    engine.Advance(0.2);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The real privacy scene left by the back key, by the leave control: in the frame of the departure
// the loading view already stands at alpha 0 and fades in from there, never showing at full alpha.
TEST(PrivacyScene, TheLoadingViewFadesInFromNothingWhicheverWayThePlayerLeaves) {
    for (const bool backKey : {true, false}) {
        SCOPED_TRACE(backKey ? "back key" : "leave control");
        // Created anew in each pass, before the engine, so the second way of leaving starts from
        // the same state as the first.
        Recorders rec;
        engine::Engine engine;
        engine::TouchService touches(engine);
        engine::RegisterSceneFile(engine, engine::AssetPath("scenes/privacy.json"));
        engine.RegisterScene("game", [](engine::Scene&) {});
        engine.LoadSceneNow("privacy");
        engine.Advance(0.5);
        engine::Scene& s = engine.ActiveScene();
        const auto sprites = s.Find("LoadingFrog")->GetComponentsInChildren<engine::SpriteRenderer>(true);
        ASSERT_FALSE(sprites.empty());
        // The alphas as the scene sets them, noted before the departure changes them. The checks
        // below are relative to these: a sprite with 0.5 may have at most 0.05 in the first frame
        // and needs more than 0.4 after 0.9 s.
        std::vector<float> full;
        for (auto* r : sprites) full.push_back(r->Color.a);
        if (backKey) {
            engine::Input::PressBack();
        } else {
            s.Find("Canvas/Back")->GetComponent<engine::Button>()->Click();
        }
        engine.Frame(Dt);
        ASSERT_TRUE(s.Find("LoadingCamera")->GetComponent<engine::Camera>()->Enabled());
        for (std::size_t i = 0; i < sprites.size(); ++i)
            EXPECT_LE(sprites[i]->Color.a, 0.1f * full[i]) << sprites[i]->Owner().Path() << " in the departure's frame";
        // Stays just short of the load that ends the departure, since the sprite pointers belong
        // to the scene that it replaces.
        engine.Advance(0.9);
        for (std::size_t i = 0; i < sprites.size(); ++i) EXPECT_GT(sprites[i]->Color.a, 0.8f * full[i]);
    }
}

// Both real scenes: the settings panel's privacy button leaves a game in progress, the back key
// comes back through the fade, and the game starts afresh with the menu skipped.
TEST(PrivacyScene, RealRoundTripFromTheGameAndBackWithTheBackKey) {
    Recorders rec;
    engine::LogCapture log;
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/privacy.json"));
    engine.LoadSceneNow("game");
    engine.Frame(Dt);
    // The baseline for the count at the end: the privacy scene makes it loads + 1 and the return
    // to the game loads + 2, so a doubled load would show.
    const std::uint64_t loads = engine.SceneLoadCount();
    // Clicked through its component, so the settings panel does not have to be opened first.
    engine.ActiveScene().Find("Canvas/Settings/Panel/Tray/Privacy")->GetComponent<engine::Button>()->Click();
    engine.Frame(Dt);
    // A single frame is enough here: leaving the game has no fade, unlike the way back, which
    // needs about a second.
    ASSERT_EQ(engine.ActiveScene().Name(), "privacy");
    engine.Advance(0.5);
    engine::Input::PressBack();
    engine.Frame(Dt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "back button hit"));
    // With the frame above this is about 1.07 s after the key press, past the end of the fade.
    engine.Advance(1.05);
    ASSERT_EQ(engine.ActiveScene().Name(), "game");
    EXPECT_EQ(engine.SceneLoadCount(), loads + 2);
    engine.Advance(0.5);
    EXPECT_EQ(engine.ActiveScene().Find("Canvas/Settings")->GetComponent<engine::Animator>()->CurrentState(), "Out")
        << "the menu was shown in this run: play starts at once and the entry slides away";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u)
        << (log.Texts(engine::LogLevel::Error).empty() ? "" : log.Texts(engine::LogLevel::Error)[0]);
}

}  // namespace
