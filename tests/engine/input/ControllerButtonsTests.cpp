/*
 * Checks which controller buttons turn into a touch, which into the back key, and which do
 * nothing. Each case sends SDL events through TouchService::HandleEvent, runs one engine frame
 * after each, and compares the reports an observer wrote down with the expected lines. The case
 * also says whether the UI names a control for keys to press, since that decides where the A
 * button touches and whether Start touches at all. After the last event no touch may be left down.
 */
#include "engine/input/ControllerButtons.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/TouchService.h"
#include "support/TouchScript.h"

using engine::Vector2;

namespace {

constexpr double Frame = 1.0 / 60.0;

SDL_Event Button(Uint32 type, Uint8 button, SDL_JoystickID which = 1) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}
SDL_Event Down(Uint8 button, SDL_JoystickID which = 1) { return Button(SDL_CONTROLLERBUTTONDOWN, button, which); }
SDL_Event Up(Uint8 button, SDL_JoystickID which = 1) { return Button(SDL_CONTROLLERBUTTONUP, button, which); }
// In a removal event SDL carries the instance id in cdevice.which, the same kind of id that button
// events carry in cbutton.which, so a removal can be matched to the controller that holds the
// touch.
SDL_Event Removed(SDL_JoystickID which) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = which;
    return e;
}

struct PadCase {
    const char* name;
    bool control;  // the UI names a control that keys press (the start menu's play, a panel's control)
    std::vector<SDL_Event> events;
    std::vector<std::string> taken;  // what the touch service took in, frame by frame
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

class Pad : public ::testing::TestWithParam<PadCase> {};

// Each event is handed on in a frame of its own, as a window's loop would.
TEST_P(Pad, ButtonsAreTheTapThePlayControlAndTheBackKey) {
    const PadCase& c = GetParam();
    // The middle of this window is 540,960, the point expected when no control is named.
    touchtest::WindowSize window(1080, 1920);
    engine::Engine engine;
    engine::TouchService touches(engine);
    touches.SetKeyTarget([&]() -> std::optional<Vector2> {
        if (!c.control) return std::nullopt;
        // Well away from the middle, so the down line tells which of the two places was touched.
        return Vector2{300, 1500};
    });
    std::vector<std::string> taken;
    touches.SetReportObserver([&](engine::TouchService::InputReport r, int, Vector2 at) {
        // Indexed by the report's value, so the order must follow the InputReport enum.
        static const char* names[] = {"down", "move", "up", "back"};
        std::string line = names[static_cast<int>(r)];
        // Only a down line carries its position; the others are compared by kind alone.
        if (r == engine::TouchService::InputReport::Down)
            line += " " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
        taken.push_back(line);
    });
    for (const SDL_Event& e : c.events) {
        touches.HandleEvent(e);
        engine.Frame(Frame);
    }
    EXPECT_EQ(taken, c.taken);
    EXPECT_TRUE(touches.ActiveTouches().empty()) << "a touch is left down";
}

// In the last case controller 3 holds the touch: removing 4 changes nothing, removing 3 lifts it,
// and the late button-up from 3 adds no second up. The names end up in the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Pad,
    ::testing::Values(
        PadCase{"ATapsTheMiddle",
                false,
                {Down(SDL_CONTROLLER_BUTTON_A), Up(SDL_CONTROLLER_BUTTON_A)},
                {"down 540,960", "up"}},
        PadCase{"APressesTheControlKeysPress",
                true,
                {Down(SDL_CONTROLLER_BUTTON_A), Up(SDL_CONTROLLER_BUTTON_A)},
                {"down 300,1500", "up"}},
        PadCase{"StartPressesThePlayControl",
                true,
                {Down(SDL_CONTROLLER_BUTTON_START), Up(SDL_CONTROLLER_BUTTON_START)},
                {"down 300,1500", "up"}},
        PadCase{"StartWithNoControlToPressIsNothing",
                false,
                {Down(SDL_CONTROLLER_BUTTON_START), Up(SDL_CONTROLLER_BUTTON_START)},
                {}},
        PadCase{"BAndBackAreTheBackKey",
                true,
                {Down(SDL_CONTROLLER_BUTTON_B), Up(SDL_CONTROLLER_BUTTON_B), Down(SDL_CONTROLLER_BUTTON_BACK),
                 Up(SDL_CONTROLLER_BUTTON_BACK)},
                {"back", "back"}},
        PadCase{"OtherButtonsAreNothing",
                true,
                {Down(SDL_CONTROLLER_BUTTON_X), Down(SDL_CONTROLLER_BUTTON_Y), Down(SDL_CONTROLLER_BUTTON_GUIDE),
                 Up(SDL_CONTROLLER_BUTTON_X), Up(SDL_CONTROLLER_BUTTON_Y), Up(SDL_CONTROLLER_BUTTON_GUIDE)},
                {}},
        // Held on one controller: another controller's A, or the same button's lift on it, is not its lift.
        PadCase{"OneTouchHeldByTheControllerThatPressed",
                false,
                {Down(SDL_CONTROLLER_BUTTON_A, 1), Down(SDL_CONTROLLER_BUTTON_A, 2), Up(SDL_CONTROLLER_BUTTON_A, 2),
                 Up(SDL_CONTROLLER_BUTTON_A, 1)},
                {"down 540,960", "up"}},
        PadCase{"PulledOutWhileHeldLiftsTheTouch",
                false,
                {Down(SDL_CONTROLLER_BUTTON_A, 3), Removed(4), Removed(3), Up(SDL_CONTROLLER_BUTTON_A, 3)},
                {"down 540,960", "up"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
