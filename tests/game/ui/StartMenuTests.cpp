/*
 * Checks what the start menu does on the first frame after a load, and what its controls raise
 * afterwards. GameScene writes a scene as JSON text, MenuGame loads it into an engine and counts
 * the show and hide events, and Click presses a button and runs a frame. The path taken depends on
 * two switches in the scene and on the DidShow flag, which outlasts a reload. A test that needs a
 * later load therefore loads twice in one engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"
#include "game/ui/StartMenu.h"
#include "game/ui/StartMenuDidShow.h"

using io::tavlo::startmenu::StartMenu;
using io::tavlo::startmenu::StartMenuDidShow;
using io::tavlo::startmenu::StartMenuEvents;

namespace {

constexpr double Dt = 1.0 / 60.0;

struct MenuFlags {
    bool alwaysShow = false;
    bool skipForTest = false;
};

// The game scene's menu part: the kept flag, the menu with its animator, blocker and play control,
// and the game-over panel's new-game control.
std::string GameScene(MenuFlags f) {
    // JSON takes true and false as bare words, so the switches are spliced in as text between the
    // raw string pieces.
    const auto flag = [](bool b) { return b ? "true" : "false"; };
    return std::string(R"({"scene": "game", "objects": [
      {"name": "DidShow", "components": [{"type": "StartMenuDidShow"}]},
      {"name": "Canvas", "children": [
        {"name": "Menu", "components": [
           {"type": "Animator", "States": {
              "In": {"entry": true, "length": 1}, "Out": {"length": 1}, "Skipped": {"length": 1},
              "*": {"on": {"out": "Out", "skip": "Skipped"}}}},
           {"type": "StartMenu", "RayCastBlocker": "Canvas/Menu/Blocker", "MenuAnimator": "Canvas/Menu",
            "IsAlwaysShow": )") +
           flag(f.alwaysShow) + R"(, "IsSkipForTest": )" + flag(f.skipForTest) + R"(}],
         "children": [
           {"name": "Blocker", "components": [{"type": "Image"}]},
           {"name": "Play", "components": [{"type": "Image"},
              {"type": "Button", "OnClick": ["Canvas/Menu.StartMenu.HideMenuAndPlay"]}]}]},
        {"name": "NewGame", "components": [{"type": "Image"}, {"type": "NewGameBtn"},
           {"type": "Button", "OnClick": ["Canvas/NewGame.NewGameBtn.ReloadScene"]}]}]}
    ]})";
}

// The scene builder and the listeners hold this object's address, so it has to stay where it was
// made. The counters stand before the listeners that add to them, and so exist for as long as the
// listeners do.
struct MenuGame {
    engine::Engine engine;
    MenuFlags flags;
    int shows = 0;
    int hides = 0;
    engine::Listener<> onShow{StartMenuEvents::OnShow, [this] { ++shows; }};
    engine::Listener<> onHide{StartMenuEvents::OnHide, [this] { ++hides; }};

    MenuGame() {
        // The builder reads flags at each load, not once here, so a test can change them between
        // two loads in the same engine.
        engine.RegisterScene(
            "game", [this](engine::Scene& s) { engine::SceneFile::Parse(GameScene(flags), "game.json")->Build(s); });
    }
    // Loads the game scene and runs its first frame.
    void Load() {
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
    }
    engine::Scene& Scene() { return engine.ActiveScene(); }
    engine::Animator& MenuAnimator() { return *Scene().Find("Canvas/Menu")->GetComponent<engine::Animator>(); }
    bool BlockerActive() { return Scene().Find("Canvas/Menu/Blocker")->ActiveSelf(); }
    void Click(const char* path) {
        Scene().Find(path)->GetComponent<engine::Button>()->Click();
        // Gives a reload asked for by the click the frame it needs to happen.
        engine.Frame(Dt);
    }
};

// name, flags and shownBefore set a case up; the other fields are what the test expects of it.
struct StartCase {
    const char* name;
    MenuFlags flags;
    bool shownBefore;  // an earlier load of this run showed the menu
    int shows;         // at the first frame
    int hides;         // at the first frame
    bool menuShown;    // blocker active and animator running
    bool didShow;
    bool skipLine;
    // Counted from the measured load on, so it includes the hides of the first frame.
    int hidesAfterTwoPresses;
};

class StartPaths : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartPaths, FirstFrameFollowsItsPathAndPlayHidesAtMostOnce) {
    const StartCase& c = GetParam();
    MenuGame game;
    // Runs with the default switches, so this load shows the menu and sets the flag that the
    // measured load then finds.
    if (c.shownBefore) {
        game.Load();
        game.Click("Canvas/Menu/Play");
    }
    // Starts after the earlier load, so the error count below belongs to the measured load alone.
    engine::LogCapture log;
    game.flags = c.flags;
    game.shows = game.hides = 0;
    game.Load();

    EXPECT_EQ(game.shows, c.shows);
    EXPECT_EQ(game.hides, c.hides);
    EXPECT_EQ(game.BlockerActive(), c.menuShown);
    EXPECT_EQ(game.MenuAnimator().Enabled(), c.menuShown);
    EXPECT_EQ(StartMenuDidShow::Instance->DidShow, c.didShow);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Disable IsSkipForTest before building!"), c.skipLine);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.skipLine ? 1u : 0u);

    game.engine.Advance(0.5);
    EXPECT_EQ(game.hides, c.hides) << "nothing more until the play control";
    game.Click("Canvas/Menu/Play");
    // The second press has to add nothing: with the menu shown, the first press takes hides from 0
    // to 1 and it stays there.
    game.Click("Canvas/Menu/Play");
    EXPECT_EQ(game.hides, c.hidesAfterTwoPresses);
    EXPECT_EQ(game.shows, c.shows);
    EXPECT_FALSE(game.BlockerActive());
}

// In the inner braces alwaysShow comes first, then skipForTest. LaterLoad raises its one hide on
// the first frame, and both presses leave the total at 1. The skip cases also start at 1, but
// their first press raises again, which makes 2.
INSTANTIATE_TEST_SUITE_P(
    Loads, StartPaths,
    ::testing::Values(StartCase{"FirstLoadOfTheRun", {}, false, 1, 0, true, true, false, 1},
                      StartCase{"LaterLoad", {}, true, 0, 1, false, true, false, 1},
                      StartCase{"LaterLoadAlwaysShow", {true, false}, true, 1, 0, true, true, false, 1},
                      // The skip path leaves the hidden flag alone, so the play control still raises.
                      StartCase{"SkipForTestFreshRun", {false, true}, false, 0, 1, false, false, true, 2},
                      StartCase{"SkipForTestLaterLoad", {false, true}, true, 0, 1, false, true, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartMenu, ShownMenuPlaysItsOutAnimationOnPlay) {
    MenuGame game;
    game.Load();
    EXPECT_TRUE(game.MenuAnimator().IsInState("In"));
    game.Click("Canvas/Menu/Play");
    // Out lasts one second and Click runs a single frame, so the state is still there to be seen.
    EXPECT_TRUE(game.MenuAnimator().IsInState("Out"));
}

TEST(StartMenu, NewGameReloadSkipsTheMenuAndPlayStartsAtOnce) {
    MenuGame game;
    game.Load();
    game.Click("Canvas/Menu/Play");
    ASSERT_EQ(game.shows, 1);
    ASSERT_EQ(game.hides, 1);

    for (int reload = 1; reload <= 2; ++reload) {
        const std::uint64_t loads = game.engine.SceneLoadCount();
        game.Click("Canvas/NewGame");  // the new scene loads and has its first frame
        ASSERT_EQ(game.engine.SceneLoadCount(), loads + 1);
        EXPECT_EQ(game.shows, 1) << "the menu never shows again in this run";
        // The first play made 1, and each reload adds one without a press: 2 after the first, 3
        // after the second.
        EXPECT_EQ(game.hides, reload + 1) << "hidden on its first frame";
        EXPECT_FALSE(game.BlockerActive());
        EXPECT_FALSE(game.MenuAnimator().Enabled());
    }
}

TEST(StartMenu, ASecondMenuRemovesItsOwnObject) {
    engine::Engine engine;
    int shows = 0;
    engine::Listener<> onShow{StartMenuEvents::OnShow, [&] { ++shows; }};
    engine.RegisterScene("game", [](engine::Scene& s) {
        auto file = engine::SceneFile::Parse(GameScene({}), "game.json");
        file->Build(s);
        // A copy of the menu under another name.
        auto& second = s.CreateObject("Menu2");
        // The copy gets a blocker and an animator of its own, so it doesn't share those of the
        // menu under Canvas.
        auto& blocker = s.CreateObject("Blocker", &second);
        blocker.Attach(std::make_unique<engine::Image>(), false);
        auto& animator = static_cast<engine::Animator&>(second.Attach(std::make_unique<engine::Animator>(), false));
        auto menu = std::make_unique<StartMenu>();
        menu->RayCastBlocker = blocker.GetComponent<engine::Image>();
        menu->MenuAnimator = &animator;
        second.Attach(std::move(menu), false);
    });
    engine.LoadSceneNow("game");
    engine.Frame(Dt);
    EXPECT_EQ(StartMenu::Instance.Get(), engine.ActiveScene().Find("Canvas/Menu")->GetComponent<StartMenu>());
    EXPECT_EQ(engine.ActiveScene().Find("Menu2"), nullptr);
    // Two would mean that the copy raised its event before it was removed.
    EXPECT_EQ(shows, 1);
}

// Scene files name the menu's types with their namespace; older files with the bare names still load.
TEST(StartMenu, TypeNamesAreReadWithTheirNamespaceAndBare) {
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text, so a replacement is never searched again.
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // With the opening quote in the pattern this also catches StartMenuDidShow. The click path has
    // no quote before the type name, so it needs a replacement of its own.
    std::string full = replaced(GameScene({}), "\"StartMenu", "\"io.tavlo.startmenu.StartMenu");
    full = replaced(full, "Canvas/Menu.StartMenu.", "Canvas/Menu.io.tavlo.startmenu.StartMenu.");
    ASSERT_EQ(full.find("\"StartMenu"), std::string::npos);
    for (const std::string& text : {GameScene({}), full}) {
        engine::Engine engine;
        int hides = 0;
        engine::Listener<> onHide{StartMenuEvents::OnHide, [&] { ++hides; }};
        engine.RegisterScene("game", [&](engine::Scene& s) { engine::SceneFile::Parse(text, "game.json")->Build(s); });
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
        ASSERT_TRUE(StartMenu::Instance && StartMenuDidShow::Instance);
        EXPECT_EQ(StartMenu::Instance->Type()->name, "io.tavlo.startmenu.StartMenu");
        EXPECT_EQ(StartMenuDidShow::Instance->Type()->name, "io.tavlo.startmenu.StartMenuDidShow");
        engine.ActiveScene().Find("Canvas/Menu/Play")->GetComponent<engine::Button>()->Click();
        // Proves that the click path was resolved too, even where the type name itself holds dots.
        EXPECT_EQ(hides, 1);
    }
    int listed = 0;
    for (const engine::ComponentType* t : engine::Registry::All()) listed += t->type == typeid(StartMenu);
    EXPECT_EQ(listed, 1) << "listed once, under its namespaced name";
}

TEST(StartMenu, HighScoresControlRaisesItsEventOnlyToListeners) {
    MenuGame game;
    game.Load();
    StartMenu& menu = *StartMenu::Instance;
    EXPECT_NO_THROW(menu.FireHighScoresEvent());
    int asked = 0;
    engine::Listener<> onHighScores{StartMenuEvents::OnHighScores, [&] { ++asked; }};
    menu.FireHighScoresEvent();
    // One, not two: the call made before the listener existed isn't delivered to it later.
    EXPECT_EQ(asked, 1);
}

}  // namespace
