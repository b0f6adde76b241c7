/*
 * Runs the window's loop one Step at a time and checks its pacing, pausing, closing and drawn
 * pixels. Time comes from a clock the tests move by hand, and input comes from events pushed onto
 * SDL's real queue, which the next Step picks up. Results are read back from the engine's static
 * Time, the recorded sleeps and the callbacks. The target frame rate is static as well, so the
 * fixture sets it before each test and clears it afterwards.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/FrameRate.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

// Windows on SDL's dummy video driver; the loop's clock is ours, so nothing sleeps for real.
class WindowTest : public RenderTest {
protected:
    engine::Window window;
    // Moves only when a test adds to it or the loop asks to sleep. The starting value does not
    // matter, as the tests compare differences.
    double clock = 100.0;
    // One entry for each wait the loop asked for, in seconds; empty means it never waited.
    std::vector<double> sleeps;

    void SetUp() override {
        engine::FrameRate::SetTarget(60);
        Load(std::string(BlueCamera) + "," + Square("Box", 0, 0, 4, "[1,0,0,0.5]"));
        window.Open({.width = 108, .height = 192});
        // Some tests call Open again and still read sleeps, so these two functions have to stay in
        // force across a reopening.
        window.SetClock([this] { return clock; },
                        [this](double s) {
            // The clock moves on by exactly the time asked for, so the loop sees its wait as over
            // and the next frame's delta includes it.
            sleeps.push_back(s);
            clock += s;
        });
    }
    void TearDown() override {
        RenderTest::TearDown();
        engine::FrameRate::SetTarget(0);
    }
    // The event carries this window's id, so the window must be open. It only waits in SDL's queue
    // until the next Step.
    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window.Handle());
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowTest, WindowShowsThePixelsOfAHeadlessPictureOfTheSameSize) {
    // Read before the headless renderer is taken out of the engine, as this is the picture to
    // compare with.
    const engine::PixelBuffer headless = renderer->ReadPixels();
    engine.RemoveService(renderer.get());
    auto windowed = engine::Renderer::CreateWindowed(window, {.backend = engine::RenderBackend::Software});
    EXPECT_EQ(windowed->Width(), 108);
    EXPECT_EQ(windowed->Height(), 192);
    windowed->DrawFrame();
    EXPECT_TRUE(windowed->ReadPixels() == headless);
    // Goes before the window it was created on, which the fixture closes later.
    windowed.reset();
    renderer.reset();
}

TEST_F(WindowTest, FramesArePacedToTheTargetRate) {
    ASSERT_TRUE(window.Step(engine));
    ASSERT_TRUE(window.Step(engine));
    // Two steps but one wait: the first frame has none before it to keep a distance from. The
    // clock stood still in between, so the second waits the full 1/60 s.
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 1.0 / 60.0, 1e-9);
    EXPECT_NEAR(engine::Time::UnscaledDeltaTime(), 1.0 / 60.0, 1e-6);
    clock += 0.05;  // a slow frame: the next one starts at once and counts the time it took
    ASSERT_TRUE(window.Step(engine));
    // 0.05 s is already more than 1/60 s (about 0.0167), so no second wait is added.
    EXPECT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(engine::Time::UnscaledDeltaTime(), 0.05, 1e-6);
}

TEST_F(WindowTest, WithoutATargetTheWindowsDefaultRateApplies) {
    struct Case {
        int target, fallback;
        double sleep;
    };
    // With target 0 the fallback of 30 gives 1/30 s; a target of 50 wins over the fallback; with
    // both 0 there is no wait, which the check below reads as a sleep of 0.
    for (const Case c : {Case{0, 30, 1.0 / 30.0}, Case{50, 30, 1.0 / 50.0}, Case{0, 0, 0.0}}) {
        engine::FrameRate::SetTarget(c.target);
        window.Open({.width = 108, .height = 192, .defaultFrameRate = c.fallback});
        // Drops the waits of the case before, so that sleeps[0] belongs to this one.
        sleeps.clear();
        window.Step(engine);
        window.Step(engine);
        EXPECT_NEAR(sleeps.empty() ? 0.0 : sleeps[0], c.sleep, 1e-9) << c.target << " " << c.fallback;
    }
}

TEST_F(WindowTest, AHostPacedWindowNeverWaitsAndCountsTheHostsFrameTimes) {
    // The target of 60 from SetUp is still set, so this also shows that hostPaced overrides it:
    // the 1/120 s frame below would otherwise have to wait.
    window.Open({.width = 108, .height = 192, .hostPaced = true});
    window.Step(engine);
    for (const double frame : {1.0 / 60.0, 1.0 / 120.0, 0.04}) {
        clock += frame;
        ASSERT_TRUE(window.Step(engine));
        EXPECT_NEAR(engine::Time::UnscaledDeltaTime(), frame, 1e-6);
    }
    Push(SDL_WINDOWEVENT_HIDDEN);
    const double frameTime = engine::Time::RealTime();
    ASSERT_TRUE(window.Step(engine));
    EXPECT_EQ(engine::Time::RealTime(), frameTime) << "a hidden page stands still";
    // Covers the hidden turn too: even while paused, a host-paced window must not sleep, since the
    // host decides when the next turn comes.
    EXPECT_TRUE(sleeps.empty());
}

// An event that pauses the loop and the one that undoes it.
struct PauseCase {
    Uint8 stop;
    Uint8 resume;
};

class WindowPause : public WindowTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(WindowPause, WholeFramePausesAndResumesWhereItStopped) {
    window.Step(engine);
    const auto frames = engine::Time::FrameCount();
    const double real = engine::Time::RealTime(), game = engine::Time::GameTime();
    Push(GetParam().stop);
    // The stop event is handled in the first of these turns, which already must not run a frame.
    // Five turns of 10 s make the 50 s that may not show up in the engine's time.
    for (int i = 0; i < 5; ++i) {
        clock += 10.0;
        // True means the loop goes on: a pause is not an end.
        EXPECT_TRUE(window.Step(engine));
    }
    EXPECT_TRUE(window.IsPaused());
    EXPECT_EQ(engine::Time::FrameCount(), frames);
    EXPECT_EQ(engine::Time::RealTime(), real);
    EXPECT_EQ(engine::Time::GameTime(), game);
    Push(GetParam().resume);
    // One Step both handles the resume event and runs a frame, so the count rises by exactly one.
    window.Step(engine);
    EXPECT_FALSE(window.IsPaused());
    EXPECT_EQ(engine::Time::FrameCount(), frames + 1);
    EXPECT_NEAR(engine::Time::RealTime() - real, 1.0 / 60.0, 1e-6);  // the 50 s away are not counted
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPause,
                         ::testing::Values(PauseCase{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                                           PauseCase{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           PauseCase{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}));

// The loop says when it pauses and when it resumes; it resumes only after handing on the events of
// its first turn back, so a click that came while it was away (or that brought it back) is held.
TEST_F(WindowTest, PauseChangesComeAroundTheEventsThatCameWhileAway) {
    // Both callbacks write to this one list, so its order is the order of the calls. They refer to
    // locals, so the window must not be stepped after the test body ends.
    std::vector<std::string> seen;
    window.SetPauseChanged([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    const auto onEvent = [&](const SDL_Event& e) {
        if (e.type == SDL_MOUSEBUTTONDOWN) seen.push_back("click");
    };
    const auto click = [] {
        SDL_Event e{};  // a fresh event each time: SDL may rescale a pushed one in place
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&e);
    };
    window.Step(engine, onEvent);
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    window.Step(engine, onEvent);
    click();
    window.Step(engine, onEvent);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    click();
    const auto frames = engine::Time::FrameCount();
    // The focus event was queued before the click, yet "click" is logged before "resume": the
    // whole queue is handed on first. The frame then runs in this same turn.
    window.Step(engine, onEvent);
    EXPECT_EQ(engine::Time::FrameCount(), frames + 1);
    click();
    window.Step(engine, onEvent);
    // By turns: nothing, "pause", the click while away, the click that came with the focus and
    // then "resume", and last a click during normal running.
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "click", "click", "resume", "click"}));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoopAndEventsReachTheCallback) {
    int seen = 0;
    // Queued before Run starts, because Run returns only once the window is closing and nothing
    // else here would end it.
    Push(SDL_WINDOWEVENT_CLOSE);
    window.Run(engine, [&](const SDL_Event& e) {
        // Adds 1 for a close event and 0 for others, so further events that SDL queues for the
        // window do not disturb the count.
        seen += e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE;
    });
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(window.IsClosing());
    // Closing only ends the loop; the window is taken down by this separate call.
    window.Close();
    EXPECT_FALSE(window.IsOpen());
}

// Ctrl+Q quits like the close button; a plain Q or Escape (the back key) does not.
TEST_F(WindowTest, CtrlQClosesTheWindowOtherKeysDoNot) {
    // Ctrl+Q comes last so that the three answers before it are from a window that nothing has yet
    // asked to close. Ctrl+Escape shows that Ctrl alone is not enough.
    const std::vector<std::pair<SDL_Keycode, Uint16>> keys = {
        {SDLK_q, KMOD_NONE}, {SDLK_ESCAPE, KMOD_NONE}, {SDLK_ESCAPE, KMOD_LCTRL}, {SDLK_q, KMOD_LCTRL}};
    std::vector<bool> closing;
    for (const auto& [sym, mod] : keys) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window.Handle());
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        // SDL copies the event into its queue, so the local may go out of scope before it is
        // handled.
        SDL_PushEvent(&e);
        window.Step(engine, {});
        closing.push_back(window.IsClosing());
    }
    EXPECT_EQ(closing, (std::vector<bool>{false, false, false, true}));
}

}  // namespace
}  // namespace frogtest
