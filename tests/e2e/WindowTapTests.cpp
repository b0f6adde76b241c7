// The game in a real window on a private X server, clicked with xdotool the way a player clicks.
// Skipped where Xvfb or xdotool is missing (scripts/setup installs both).
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "e2e/XServer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/events/Event.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiLayout.h"
#include "game/core/GameEvents.h"
#include "game/ui/StartMenuDidShow.h"
#include "support/ControlPoint.h"

namespace e2e {
// The X window of an SDL window (at the end of the file: Xlib's macros clash with everything).
std::string X11WindowOf(SDL_Window* window);

namespace {

using engine::Vector2;
using Clock = std::chrono::steady_clock;

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InPath("Xvfb") || !InPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        server = std::make_unique<XServer>();
        ASSERT_FALSE(server->display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", server->display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        engine::Store::OpenInMemory();
        engine::UiInput::Reset();
        window.Open({.width = windowW, .height = windowH});
        renderer = engine::Renderer::CreateWindowed(window, {.vsync = false});
        engine.AddService(renderer.get());
        touches = std::make_unique<engine::TouchService>(engine);
        app::InstallUiFilter(*touches);  // touches and keys meet the UI first, as in the app
        window.SetPauseChanged([this](bool paused) { touches->HoldNewTouches(paused); });  // as the app does
        engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
        engine.LoadSceneNow("game");
        id = X11WindowOf(window.Handle());
        ASSERT_FALSE(id.empty());
        Xdotool({"windowfocus", "--sync", id});
        Run(0.6);  // the start menu is in
    }
    void TearDown() override {
        if (other) SDL_DestroyWindow(other);
        if (renderer) engine.RemoveService(renderer.get());
        renderer.reset();
        touches.reset();
        window.Close();
        engine::UiInput::Reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    // Turns of the window loop for this many seconds of the clock.
    void Run(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) window.Step(engine, onEvent);
    }
    // xdotool with these arguments while the loop keeps turning, then one more turn.
    void Xdotool(std::vector<std::string> args) {
        // A failed assertion in this helper leaves only the helper; the calling test goes on.
        args.insert(args.begin(), "xdotool");
        const pid_t pid = Spawn(args);
        ASSERT_GT(pid, 0);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) window.Step(engine, onEvent);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args[1];
        // Input sent just before xdotool exited may still be waiting after the loop's last turn.
        window.Step(engine, onEvent);
    }
    // The point is relative to the game window and is cut to whole pixels. The final "1" is the
    // left mouse button.
    void Click(Vector2 at, int times = 1, int delayMs = 60) {
        Xdotool({"mousemove", "--window", id, std::to_string(static_cast<int>(at.x)),
                 std::to_string(static_cast<int>(at.y)), "click", "--repeat", std::to_string(times), "--delay",
                 std::to_string(delayMs), "1"});
    }
    Vector2 ControlAt(const std::string& name) { return frogtest::ControlPoint(name); }

    int windowW = 540, windowH = 960;  // the window's size, in points
    // Declared first and so destroyed last: the X server outlives everything that may still hold a
    // connection to it.
    std::unique_ptr<XServer> server;
    engine::Engine engine;
    engine::Window window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::TouchService> touches;
    std::function<void(const SDL_Event&)> onEvent = [this](const SDL_Event& e) { touches->HandleEvent(e); };
    SDL_Window* other = nullptr;
    std::string id;
    int jumps = 0, hides = 0;
    engine::Listener<Vector2> onJump{FrogMoverEvents::OnJump, [this](Vector2) { ++jumps; }};
    engine::Listener<> onHide{io::tavlo::startmenu::StartMenuEvents::OnHide, [this] { ++hides; }};
    // The centre of the 540 by 960 window opened in SetUp.
    const Vector2 middle{270, 480};
};

// Both clicks land on the same spot 60 ms apart, so the second may arrive when the menu is already
// hiding. The single click afterwards must jump, which shows that the zero before it was not just
// dead input.
TEST_F(RealWindow, ADoubleClickOnPlayStartsTheGameWithoutAJump) {
    Click(ControlAt("PlayButton"), 2, 60);
    Run(1.5);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(jumps, 0) << "the second click is the play control's";
    Click(middle);
    Run(0.2);
    EXPECT_EQ(jumps, 1) << "a click of its own is the jump";
}

// A 16:9 window shows the portrait canvas between two bars; level 1's lesson takes the player's
// click there too.
class WideRealWindow : public RealWindow {
public:
    WideRealWindow() { windowW = 960, windowH = 540; }
};

TEST_F(WideRealWindow, AClickInTheBarBesideTheCanvasReleasesTheLessonsFreeze) {
    Click(ControlAt("PlayButton"));
    const auto until = Clock::now() + std::chrono::seconds(9);
    while (engine::Time::TimeScale() != 0.0f && Clock::now() < until) window.Step(engine, onEvent);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f) << "the lesson stops time over the next platform";
    const Vector2 bar{20, 270};
    ASSERT_FALSE(engine::Screen::GameView().Contains(engine::Screen::WindowToPixel(bar))) << "the point is in a bar";
    Click(bar);
    Run(0.3);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the click reaches the lesson";
    EXPECT_EQ(jumps, 1);
}

// A double click at an ordinary pace, 350 or 450 ms between its clicks: the second is still the
// play control's, not a jump.
TEST_F(RealWindow, ADoubleClickAtAnOrdinaryPaceOnPlayMakesNoJump) {
    for (const int delayMs : {350, 450}) {
        SCOPED_TRACE(delayMs);
        if (delayMs != 350) {  // the menu again, as in a new run
            io::tavlo::startmenu::StartMenuDidShow::Instance->DidShow = false;
            engine.LoadSceneNow("game");
            Run(0.6);
        }
        const int before = jumps, hidden = hides;
        Click(ControlAt("PlayButton"), 2, delayMs);
        Run(1.0);
        EXPECT_EQ(hides, hidden + 1);
        EXPECT_EQ(jumps, before) << "the second click is the play control's";
    }
}

// Space and Enter press the fail panel's one control, "try again", wherever it is.
TEST_F(RealWindow, SpaceAndEnterPressTheFailPanelsControl) {
    Click(ControlAt("PlayButton"));
    Run(0.6);
    for (const char* key : {"space", "Return"}) {
        SCOPED_TRACE(key);
        const std::uint64_t loads = engine.SceneLoadCount();
        RunOverTriggerEvents::OnRunOver.Raise();
        Run(2.2);  // the panel's delay and fade
        Xdotool({"key", "--window", id, key});
        Run(0.3);
        EXPECT_EQ(engine.SceneLoadCount(), loads + 1) << "the game scene loaded again";
        Run(0.6);
    }
}

TEST_F(RealWindow, AClickWhileTheWindowIsAwayIsNoJumpWhenItComesBack) {
    Click(ControlAt("PlayButton"));
    Run(0.5);
    ASSERT_EQ(hides, 1);
    // Kept in the fixture so that TearDown destroys it even when an assertion below ends the test
    // early.
    other = SDL_CreateWindow("elsewhere", 0, 0, 100, 100, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr);
    Xdotool({"windowfocus", "--sync", X11WindowOf(other)});
    Run(0.3);
    // Without a real pause here, the click that follows would be an ordinary one and the test
    // would prove nothing.
    ASSERT_TRUE(window.IsPaused());
    Click(middle);
    Run(0.3);
    Xdotool({"windowfocus", "--sync", id});
    Run(1.0);
    EXPECT_FALSE(window.IsPaused());
    EXPECT_EQ(jumps, 0) << "the click made while away";
    Click(middle);
    Run(0.2);
    EXPECT_EQ(jumps, 1);
}

}  // namespace
}  // namespace e2e

#include <SDL_syswm.h>

// SDL checks the version in the struct before filling it, so it must be set first. Any driver
// other than X11 gives an empty string, which SetUp asserts against.
std::string e2e::X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return std::to_string(info.info.x11.window);
}
