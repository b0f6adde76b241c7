#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Screen.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameEvents.h"
#include "support/ControlPoint.h"
#include "support/TouchScript.h"

using engine::Vector2;

namespace {

constexpr double Dt = 1.0 / 60.0;

// The game scene as the app runs it: touches meet the UI first, then the game's recognizers.
struct Game {
    touchtest::WindowSize window{540, 960};
    engine::Engine engine;
    engine::TouchService touches{engine};
    int jumps = 0;
    engine::Listener<Vector2> onJump{FrogMoverEvents::OnJump, [this](Vector2) { ++jumps; }};

    Game() {
        engine::Store::OpenInMemory();
        engine::UiInput::Reset();
        touches.SetTouchFilter([](int id, Vector2 p, engine::TouchPhase phase) {
            return engine::UiInput::TakeTouch(id, p, static_cast<engine::UiTouchPhase>(phase));
        });
        engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
        engine.LoadSceneNow("game");
    }
    ~Game() { engine::UiInput::Reset(); }

    Vector2 ControlAt(const std::string& name) { return frogtest::ControlPoint(name); }
    // A click: down in one frame, up in the next.
    void Click(Vector2 at) {
        const int id = touches.InjectDown(at);
        engine.Frame(Dt);
        touches.InjectUp(id);
        engine.Frame(Dt);
    }
    // Two clicks with this many frames between the first lift and the second press.
    void DoubleClick(Vector2 at, int framesBetween) {
        Click(at);
        for (int i = 0; i < framesBetween; ++i) engine.Frame(Dt);
        Click(at);
    }
    void Fail() {
        RunOverTriggerEvents::OnRunOver.Raise();
        engine.Advance(2.0);  // the fail panel's delay and fade
    }
};

// 40 to 80 ms between the clicks of a double click: 2 to 5 frames.
class DoubleClickOnPlay : public ::testing::TestWithParam<int> {};

TEST_P(DoubleClickOnPlay, StartsTheGameAndTheSecondClickIsNoJump) {
    Game game;
    game.engine.Advance(0.5);  // the menu is in
    const std::uint64_t loads = game.engine.SceneLoadCount();
    game.DoubleClick(game.ControlAt("PlayButton"), GetParam());
    game.engine.Advance(2.0);
    EXPECT_EQ(game.jumps, 0) << "the second click is the control's";
    EXPECT_EQ(game.engine.SceneLoadCount(), loads);

    game.Click({270, 480});  // a tap of its own later on is the jump
    EXPECT_EQ(game.jumps, 1);
}

TEST_P(DoubleClickOnPlay, OnNewGameReloadsOnceAndTheSecondClickIsNoJump) {
    Game game;
    game.engine.Advance(0.5);
    game.Click(game.ControlAt("PlayButton"));
    game.Fail();
    const std::uint64_t loads = game.engine.SceneLoadCount();
    game.DoubleClick(game.ControlAt("NewGameBtn"), GetParam());
    game.engine.Advance(2.0);
    EXPECT_EQ(game.engine.SceneLoadCount(), loads + 1);
    EXPECT_EQ(game.jumps, 0) << "the second click lands in the new game and is still the control's";

    game.Click({270, 480});
    EXPECT_EQ(game.jumps, 1);
}

// Up to 5 frames: a quick double click; 21 and 27 frames (350 and 450 ms): one at an ordinary pace.
INSTANTIATE_TEST_SUITE_P(Gaps, DoubleClickOnPlay, ::testing::Values(0, 2, 5, 21, 27),
                         [](const auto& info) { return std::to_string(info.param) + "FramesApart"; });

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

// A keyboard player presses the game-over panel's one control with space or Enter, after a win as
// after a fail; before the panel shows, Enter presses nothing.
TEST(KeysOnTheGameOverPanel, SpaceAndEnterPressItsOneControl) {
    for (const SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN}) {
        for (const bool win : {false, true}) {
            SCOPED_TRACE(std::string(SDL_GetKeyName(key)) + (win ? " after a win" : " after a fail"));
            Game game;
            game.touches.SetKeyTarget([] { return engine::UiInput::KeyControlPoint(); });
            game.engine.Advance(0.5);
            game.Click(game.ControlAt("PlayButton"));
            const std::uint64_t loads = game.engine.SceneLoadCount();
            auto press = [&] {
                game.touches.HandleEvent(KeyEvent(SDL_KEYDOWN, key));
                game.engine.Frame(Dt);
                game.touches.HandleEvent(KeyEvent(SDL_KEYUP, key));
                game.engine.Frame(Dt);
                game.engine.Frame(Dt);
            };
            if (win) {
                LevelTrackerEvents::OnLevelComplete.Raise();
            } else {
                RunOverTriggerEvents::OnRunOver.Raise();
            }
            game.engine.Frame(Dt);
            if (key == SDLK_RETURN) {
                press();
                EXPECT_EQ(game.engine.SceneLoadCount(), loads) << "pressed before the panel showed";
            }
            game.engine.Advance(win ? 4.5 : 2.0);  // the panel's delay and fade
            press();
            EXPECT_EQ(game.engine.SceneLoadCount(), loads + 1);
        }
    }
}

}  // namespace
