// A game controller playing the real game scene: start presses the menu's play and the game-over
// panel's control, A is the tap.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/store/Store.h"
#include "engine/ui/UiInput.h"
#include "game/core/GameEvents.h"
#include "support/TouchScript.h"

using engine::Vector2;

namespace {

constexpr double Dt = 1.0 / 60.0;

struct PadGame {
    touchtest::WindowSize window{540, 960};
    engine::Engine engine;
    engine::TouchService touches{engine};
    int jumps = 0, hides = 0;
    engine::Listener<Vector2> onJump{FrogMoverEvents::OnJump, [this](Vector2) { ++jumps; }};
    engine::Listener<> onHide{io::tavlo::startmenu::StartMenuEvents::OnHide, [this] { ++hides; }};

    PadGame() {
        engine::Store::OpenInMemory();
        engine::UiInput::Reset();
        app::InstallUiFilter(touches);  // as the app does
        engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
        engine.LoadSceneNow("game");
        engine.Advance(0.5);  // the menu is in
    }
    ~PadGame() { engine::UiInput::Reset(); }

    // Down in one frame, up in the next, as a thumb presses.
    void Press(Uint8 button) {
        for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.cbutton.which = 7;
            e.cbutton.button = button;
            touches.HandleEvent(e);
            engine.Frame(Dt);
        }
    }
};

TEST(ControllerPlay, StartPlaysAThumbOnATapsAndStartTakesTheFailPanelsControl) {
    PadGame game;
    game.Press(SDL_CONTROLLER_BUTTON_START);
    game.engine.Advance(1.0);
    EXPECT_EQ(game.hides, 1) << "start is the menu's play";
    EXPECT_EQ(game.jumps, 0);

    game.Press(SDL_CONTROLLER_BUTTON_A);
    game.engine.Advance(0.2);
    EXPECT_EQ(game.jumps, 1) << "A is the tap";

    const std::uint64_t loads = game.engine.SceneLoadCount();
    RunOverTriggerEvents::OnRunOver.Raise();
    game.engine.Advance(2.0);  // the fail panel's delay and fade
    game.Press(SDL_CONTROLLER_BUTTON_START);
    game.engine.Advance(1.5);
    EXPECT_EQ(game.engine.SceneLoadCount(), loads + 1) << "start is the panel's new game";
}

}  // namespace
