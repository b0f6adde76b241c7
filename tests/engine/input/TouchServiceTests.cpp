/*
 * Drives the touch service with hand-made SDL events and injected touches, and checks what reaches
 * the gesture recognizers, the UI filter, the touch drawer and the back key. A test makes an
 * engine, then a service on it, feeds input through HandleEvent or the Inject calls, and runs
 * engine.Frame to have the queued input delivered. ProbeRecognizer turns what it receives into
 * text lines, so positions and order are compared together. The engine has to be made before the
 * service and outlive it, and a check sees only input that a frame has followed.
 */
#include "engine/input/TouchService.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/TapRecognizer.h"
#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "support/TouchScript.h"

using engine::GestureState;
using engine::TouchPhase;
using engine::Vector2;

namespace {

using touchtest::WindowSize;

// One step of 1/60 s; the double-tap cases count their delays in these.
constexpr double Frame = 1.0 / 60.0;

// The cast drops the fraction, so expected points are best chosen to land on whole window points.
std::string Point(Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// Writes down every touch report it gets: "B 100,200" (went down), "M ..." (moved), "E ..." (lifted).
class ProbeRecognizer : public engine::GestureRecognizer {
public:
    // Room for several touches at once, and no claim to a touch for itself alone, so the log also
    // shows two fingers down together and leaves other recognizers their share.
    ProbeRecognizer() {
        MaxTouches = 10;
        Simultaneous = true;
    }
    std::vector<std::string> log;

protected:
    void TouchBegan(const engine::Touch& t) override { log.push_back("B " + Point(t.position)); }
    void TouchMoved(const engine::Touch& t) override { log.push_back("M " + Point(t.position)); }
    void TouchEnded(const engine::Touch& t) override { log.push_back("E " + Point(t.position)); }
};

// The which field tells a real mouse from one SDL makes up: SDL_TOUCH_MOUSEID marks mouse events
// derived from a finger, and the default 0 stands for an ordinary mouse.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseDown(int x, int y, Uint32 which = 0) {
    return MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y, which);
}
SDL_Event MouseUp(int x, int y, Uint32 which = 0) {
    return MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y, which);
}
// The left button is marked as held in every motion made here, even one sent before a press or
// after a lift. Such a motion must still start no touch, which the first mouse case checks at both
// ends.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, not points: in a window of 1080 by 1920,
// 0.5 and 0.25 mean 540,480.
SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// While a key is held SDL sends further key-down events with repeat set; those must not count as
// new presses.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

struct EventCase {
    const char* name;
    std::vector<SDL_Event> events;
    // Expected log lines in order, in the form ProbeRecognizer writes them.
    std::vector<std::string> touches;
};

class SdlEvents : public ::testing::TestWithParam<EventCase> {};

// Every event goes through the one function that handles a window's real events; each is followed
// by a frame, so every report is seen on its own.
TEST_P(SdlEvents, BecomeOneTouchPerFingerOrClick) {
    WindowSize window(1080, 1920);
    engine::Engine engine;
    engine::TouchService touches(engine);
    // Shared with the service, so the test can still read the log after handing the recognizer
    // over.
    auto probe = std::make_shared<ProbeRecognizer>();
    touches.AddRecognizer(probe);
    for (const SDL_Event& e : GetParam().events) {
        touches.HandleEvent(e);
        engine.Frame(Frame);
    }
    EXPECT_EQ(probe->log, GetParam().touches);
    // A case must lift whatever it puts down, or this fails even when the log matches.
    EXPECT_TRUE(touches.ActiveTouches().empty());
}

// An ordinary touch device, unlike SDL_MOUSE_TOUCHID, the id SDL gives to finger events it derives
// from the mouse.
constexpr SDL_TouchID Screen = 3;

// Two cases feed the doubles SDL produces, mouse events from a finger and finger events from a
// mouse, and expect one touch, not two. In TwoFingers, 0.25 and 0.75 of 1080 give x 270 and 810,
// and 0.5 of 1920 gives y 960. The last case also lifts finger 7, which never went down; that must
// not make up a touch.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlEvents,
    ::testing::Values(
        EventCase{"MouseClickAndDrag",
                  {MouseMotion(5, 5), MouseDown(100, 200), MouseMotion(110, 220), MouseUp(120, 230), MouseMotion(9, 9)},
                  {"B 100,200", "M 110,220", "E 120,230"}},
        EventCase{"FingerWithTheMouseEventsSdlMadeFromIt",
                  {Finger(SDL_FINGERDOWN, Screen, 1, 0.5f, 0.25f), MouseDown(540, 480, SDL_TOUCH_MOUSEID),
                   Finger(SDL_FINGERMOTION, Screen, 1, 0.5f, 0.5f), MouseMotion(540, 960, SDL_TOUCH_MOUSEID),
                   Finger(SDL_FINGERUP, Screen, 1, 0.5f, 0.5f), MouseUp(540, 960, SDL_TOUCH_MOUSEID)},
                  {"B 540,480", "M 540,960", "E 540,960"}},
        EventCase{"ClickWithTheFingerEventsSdlMadeFromIt",
                  {MouseDown(100, 200), Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f),
                   Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f), MouseUp(100, 200)},
                  {"B 100,200", "E 100,200"}},
        EventCase{"TwoFingers",
                  {Finger(SDL_FINGERDOWN, Screen, 1, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, Screen, 2, 0.75f, 0.5f),
                   Finger(SDL_FINGERUP, Screen, 1, 0.25f, 0.5f), Finger(SDL_FINGERUP, Screen, 2, 0.75f, 0.5f)},
                  {"B 270,960", "B 810,960", "E 270,960", "E 810,960"}},
        EventCase{"SpaceKeyTouchesTheCentre",
                  {Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYDOWN, SDLK_SPACE, true), Key(SDL_KEYUP, SDLK_SPACE)},
                  {"B 540,960", "E 540,960"}},
        EventCase{
            "EnterWithNoControlToPressIsNoTouch", {Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYUP, SDLK_RETURN)}, {}},
        EventCase{"OtherButtonsAndKeysAreNoTouch",
                  {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), Key(SDL_KEYDOWN, SDLK_a),
                   MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5), Key(SDL_KEYUP, SDLK_a),
                   Finger(SDL_FINGERUP, Screen, 7, 0.5f, 0.5f)},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// While the UI names a control that keys press (a game-over panel's one control), space and Enter
// touch it where it is; without one, space touches the middle and Enter nothing.
TEST(TouchService, SpaceAndEnterPressTheControlTheUiNames) {
    WindowSize window(1080, 1920);
    struct Case {
        SDL_Keycode key;
        bool control;
        std::vector<std::string> touches;
    };
    const Case cases[] = {{SDLK_SPACE, true, {"B 300,1500", "E 300,1500"}},
                          {SDLK_RETURN, true, {"B 300,1500", "E 300,1500"}},
                          {SDLK_KP_ENTER, true, {"B 300,1500", "E 300,1500"}},
                          {SDLK_SPACE, false, {"B 540,960", "E 540,960"}},
                          {SDLK_RETURN, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key) + std::string(c.control ? " with a control" : " without"));
        // A new engine and service for each case, so no held key or touch carries over from the
        // one before.
        engine::Engine engine;
        engine::TouchService touches(engine);
        auto probe = std::make_shared<ProbeRecognizer>();
        touches.AddRecognizer(probe);
        // Holds c and nothing else by reference, and c lives longer than the service made inside
        // this round.
        touches.SetKeyTarget([&]() -> std::optional<Vector2> {
            if (!c.control) return std::nullopt;
            return Vector2{300, 1500};
        });
        // Between press and lift come a repeat of the same key and the lift of another key. The
        // repeat must add no second B line, and the a key's lift must not end the touch; only the
        // lift of the key that pressed does.
        for (const SDL_Event& e :
             {Key(SDL_KEYDOWN, c.key), Key(SDL_KEYDOWN, c.key, true), Key(SDL_KEYUP, SDLK_a), Key(SDL_KEYUP, c.key)}) {
            touches.HandleEvent(e);
            engine.Frame(Frame);
        }
        EXPECT_EQ(probe->log, c.touches);
        EXPECT_TRUE(touches.ActiveTouches().empty());
    }
}

TEST(TouchService, TheUiFilterTakesTouchesBeforeTheRecognizers) {
    engine::Engine engine;
    engine::TouchService touches(engine);
    auto probe = std::make_shared<ProbeRecognizer>();
    touches.AddRecognizer(probe);
    // A button across the top of the screen.
    std::vector<std::string> ui;
    // The answer is true when the UI takes the touch, here above y 300. It is given on every
    // report, but only the one at touch-down settles who gets the touch.
    touches.SetTouchFilter([&](int id, Vector2 at, TouchPhase phase) {
        ui.push_back(std::to_string(id) + ":" + std::to_string(static_cast<int>(phase)) + " " + Point(at));
        return at.y < 300;
    });

    // Both touches cross the edge at y 300, in opposite directions. The first starts at y 100 and
    // moves to 900, where the filter says false, yet it stays with the UI. The second starts at
    // 1000 and moves to 100, where the filter says true, yet the recognizer still gets its move
    // and lift.
    const int onButton = touches.InjectDown({100, 100});
    touches.InjectMove(onButton, {100, 900});
    const int onPlay = touches.InjectDown({500, 1000});
    touches.InjectUp(onButton);
    touches.InjectMove(onPlay, {500, 100});
    touches.InjectUp(onPlay);
    // The six reports above wait for this one frame and come out in the order they were injected,
    // with the two touches interleaved.
    engine.Frame(Frame);

    // The ids are taken from the service instead of being assumed. The digit after the colon is
    // the phase as a number: 0 for down, 1 for a move, 2 for a lift.
    const std::string b = std::to_string(onButton) + ":", p = std::to_string(onPlay) + ":";
    EXPECT_EQ(ui, (std::vector<std::string>{b + "0 100,100", b + "1 100,900", p + "0 500,1000", b + "2 100,900",
                                            p + "1 500,100", p + "2 500,100"}))
        << "the UI sees every report; its answer at touch-down decides";
    EXPECT_EQ(probe->log, (std::vector<std::string>{"B 500,1000", "M 500,100", "E 500,100"}));
}

// A control that hides when clicked (the play control): the UI takes touches on it while it shows.
struct HidingControl {
    bool shown = true;
    bool Take(Vector2 at, TouchPhase phase) {
        // The band runs from y 1000 to 1160 with both ends included; x plays no part.
        const bool on = shown && at.y >= 1000 && at.y <= 1160;
        // The answer was worked out before hiding, so the lift that hides the control is itself
        // still taken. From the next report on, the control takes nothing.
        if (on && phase == TouchPhase::Ended) shown = false;
        return on;
    }
};

// The second tap of a double tap on a control stays with the UI, though the control is gone by
// then; a tap later or farther away is the game's.
TEST(TouchService, TheSecondTapOfADoubleTapOnTheUiIsTheUis) {
    WindowSize window(1080, 1920);  // a distance unit of 10.8 window points: 10 units are 108
    struct Case {
        const char* name;
        int framesLater;  // from the frame the first tap lifts in to the one the second goes down in
        Vector2 second;
        bool reachesGame;
    };
    // Frames of 1/60 s up to the time limit.
    const int limit = static_cast<int>(std::lround(engine::TouchService::DoubleTapSeconds * 60.0));
    // Each limit is tried from both sides. With 108 points allowed, 107 to the side still belongs
    // to the double tap and 109 does not; limit frames is still in time and limit + 1 is too late.
    // All the taps are at y 1080, inside the control's band, so it is not their height that
    // decides.
    const Case cases[] = {
        {"SameFrame", 0, {540, 1080}, false},          {"FiftyMilliseconds", 3, {540, 1080}, false},
        {"AtTheTimeLimit", limit, {540, 1080}, false}, {"AtTheDistanceLimit", 3, {540 + 107, 1080}, false},
        {"TooLate", limit + 1, {540, 1080}, true},     {"TooFar", 3, {540 + 109, 1080}, true},
    };
    for (const Case& c : cases) {
        engine::Engine engine;
        engine::TouchService touches(engine);
        auto probe = std::make_shared<ProbeRecognizer>();
        touches.AddRecognizer(probe);
        // Shown anew for each case, and used by the filter through a reference, so it must outlive
        // the calls the service makes to it.
        HidingControl control;
        touches.SetTouchFilter([&](int, Vector2 at, TouchPhase phase) { return control.Take(at, phase); });

        touches.InjectDown({540, 1080});
        engine.Frame(Frame);
        // Ids start at 1 in a new service, so the first tap is 1 and the second is 2.
        touches.InjectUp(1);
        // For a delay of zero the second touch-down is queued right behind the lift, and one frame
        // delivers both.
        if (c.framesLater == 0) touches.InjectDown(c.second);
        engine.Frame(Frame);
        // The frame above, which delivers the lift, is frame 0. With framesLater at 3 this loop
        // runs two frames with no input, and the second tap goes down in the third.
        for (int i = 1; i < c.framesLater; ++i) engine.Frame(Frame);
        if (c.framesLater > 0) {
            touches.InjectDown(c.second);
            engine.Frame(Frame);
        }
        touches.InjectUp(2);
        engine.Frame(Frame);
        // Proves that the first tap reached the control and hid it. Without that, the filter alone
        // could have taken the second tap and the case would show nothing about double taps.
        EXPECT_FALSE(control.shown) << c.name;
        const std::string at = Point(c.second);
        const std::vector<std::string> expected =
            c.reachesGame ? std::vector<std::string>{"B " + at, "E " + at} : std::vector<std::string>{};
        // With the control hidden the filter refuses the second tap in every case, so an empty log
        // can only come from the double-tap rule.
        EXPECT_EQ(probe->log, expected) << c.name;
    }
}

// While new touches are held (the window is away) a touch that goes down reaches nothing, also one
// queued before the hold began; a touch that was down before goes on to its lift.
TEST(TouchService, TouchesThatGoDownWhileHeldReachNothing) {
    engine::Engine engine;
    engine::TouchService touches(engine);
    auto probe = std::make_shared<ProbeRecognizer>();
    touches.AddRecognizer(probe);
    int uiReports = 0;
    touches.SetTouchFilter([&](int, Vector2, TouchPhase) {
        ++uiReports;
        return false;
    });

    const int before = touches.InjectDown({10, 10});
    engine.Frame(Frame);
    // No frame runs between this and the start of the hold, so the touch is still waiting when the
    // hold begins and is dropped with the later one.
    const int queued = touches.InjectDown({20, 20});
    touches.HoldNewTouches(true);
    const int during = touches.InjectDown({30, 30});
    engine.Frame(Frame);
    touches.InjectMove(during, {31, 31});
    touches.InjectUp(before);
    touches.InjectUp(queued);
    engine.Frame(Frame);
    touches.HoldNewTouches(false);
    // Ending the hold does not bring back a touch that went down during it: this lift must leave
    // no line in the log.
    touches.InjectUp(during);
    const int after = touches.InjectDown({40, 40});
    engine.Frame(Frame);

    EXPECT_EQ(probe->log, (std::vector<std::string>{"B 10,10", "E 10,10", "B 40,40"}));
    // The three are the down and lift of the first touch and the down of the last; the queued
    // touch and the one made during the hold add none.
    EXPECT_EQ(uiReports, 3) << "the UI sees only the touches that were not held";
    // Only the last touch is still down; the dropped ones must not linger in the list.
    EXPECT_EQ(touches.ActiveTouches().size(), 1u);
    touches.InjectUp(after);
}

// Reads the back key in its every-frame step, as a game component would.
class BackKeyProbe : public engine::Component {
public:
    // One entry for each frame, so an index is a frame number.
    std::vector<bool> seen;
    void EveryFrame() override { seen.push_back(engine::Input::BackPressed()); }
};

TEST(TouchService, BackKeyIsPressedForTheOneFrameItWentDownIn) {
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine.RegisterScene("t",
                         [](engine::Scene& s) { s.CreateObject("o").Attach(std::make_unique<BackKeyProbe>(), false); });
    engine.LoadSceneNow("t");
    // The scene owns the component; this pointer is good only until the scene is unloaded.
    auto* probe = engine.FindObjectOfType<BackKeyProbe>();

    engine.Frame(Frame);
    EXPECT_TRUE(touches.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE)));
    engine.Frame(Frame);
    engine.Frame(Frame);
    // Neither the repeat nor the lift may read as a new press, so the fourth frame sees false.
    touches.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));
    touches.HandleEvent(Key(SDL_KEYUP, SDLK_ESCAPE));
    engine.Frame(Frame);
    // The direct call, with no SDL event, lasts one frame in the same way.
    engine::Input::PressBack();
    engine.Frame(Frame);
    // The frames in turn: no input, Escape down, no input, repeat and lift, PressBack.
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true, false, false, true}));
}

TEST(TouchService, RecognizersGoWithTheirOwner) {
    engine::Engine engine;
    engine::TouchService touches(engine);
    engine.RegisterScene("t", [](engine::Scene& s) {
        s.CreateObject("Gone");
        s.CreateObject("Stays");
    });
    engine.LoadSceneNow("t");
    auto gone = std::make_shared<ProbeRecognizer>();
    auto stays = std::make_shared<ProbeRecognizer>();
    // The second argument ties the recognizer to a scene object: once that object is gone the
    // service drops the recognizer, though the test still holds its own pointer to it.
    touches.AddRecognizer(gone, engine.ActiveScene().Find("Gone"));
    touches.AddRecognizer(stays, engine.ActiveScene().Find("Stays"));
    engine::Destroy(*engine.ActiveScene().Find("Gone"));
    // Lets the destruction finish before a touch is sent.
    engine.Frame(Frame);

    touches.InjectDown({1, 2});
    engine.Frame(Frame);
    EXPECT_TRUE(gone->log.empty());
    EXPECT_EQ(stays->log, std::vector<std::string>{"B 1,2"});
    EXPECT_EQ(touches.RecognizerCount(), 1u);

    // The new scene has an object called Stays as well, but the recognizer was tied to the old one
    // and does not pass over to its namesake. The second touch therefore leaves the log at one
    // line.
    engine.LoadSceneNow("t");  // a new load: the old scene's objects are gone
    touches.InjectDown({3, 4});
    engine.Frame(Frame);
    EXPECT_EQ(stays->log.size(), 1u);
    EXPECT_EQ(touches.RecognizerCount(), 0u);
}

TEST(TouchService, AFailingCallbackIsLoggedAndInputGoesOn) {
    engine::Engine engine;
    engine::TouchService touches(engine);
    auto failing = std::make_shared<engine::TapRecognizer>();
    auto next = std::make_shared<engine::TapRecognizer>();
    int failingCalls = 0;
    std::vector<GestureState> nextReports;
    // Counts before it throws, so the number includes the calls that fail.
    failing->SetStateChanged([&](engine::GestureRecognizer*) {
        ++failingCalls;
        throw std::runtime_error("handler broke");
    });
    next->SetStateChanged([&](engine::GestureRecognizer* g) { nextReports.push_back(g->State()); });
    // Lets both recognize the same tap, so the second one's reports show whether the first one's
    // failure cut the delivery short.
    failing->Simultaneous = next->Simultaneous = true;
    touches.AddRecognizer(failing);
    touches.AddRecognizer(next);

    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        // The id from InjectDown goes straight into InjectUp, so a whole tap is queued for one
        // frame.
        touches.InjectUp(touches.InjectDown({10, 10}));
        engine.Frame(Frame);
    }
    // Two taps with two state changes each make four calls, and each throw is logged once as an
    // error, which gives the same four below.
    EXPECT_EQ(failingCalls, 4) << "Ended and idle, for both taps";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "handler broke"));
    // The second recognizer misses nothing, and both have gone back to Possible after the first
    // tap, ready for the next.
    EXPECT_EQ(nextReports, (std::vector<GestureState>{GestureState::Ended, GestureState::Possible, GestureState::Ended,
                                                      GestureState::Possible}));
}

TEST(TouchService, ShownTouchesAreHandedToTheDrawer) {
    engine::Engine engine;
    engine::TouchService touches(engine);
    std::vector<std::string> drawn;
    // Called with the touches that are down; nothing is written when the list has none.
    touches.SetTouchDrawer([&](const std::vector<engine::Touch>& list) {
        for (const auto& t : list) drawn.push_back(Point(t.position));
    });
    const int id = touches.InjectDown({7, 8});
    engine.Frame(Frame);
    EXPECT_TRUE(drawn.empty()) << "off by default";
    touches.SetShowTouches(true);
    engine.Frame(Frame);
    touches.InjectUp(id);
    engine.Frame(Frame);
    // Three frames, one line: in the first the showing is off, in the second the held touch is
    // drawn, and in the third it has been lifted.
    EXPECT_EQ(drawn, std::vector<std::string>{"7,8"});
}

// The running touch service is the running engine's: a new engine starts without one, and one
// made for an engine that is not running is never the one a gesture reaches.
TEST(TouchService, BelongsToItsEngine) {
    engine::Engine first;
    engine::TouchService touches(first);
    EXPECT_EQ(&engine::TouchService::Instance(), &touches);
    {
        // Making a second engine makes it the running one, so the first engine's service is out of
        // reach although it still exists.
        engine::Engine second;
        EXPECT_FALSE(engine::TouchService::HasInstance());
        EXPECT_THROW(engine::TouchService::Instance(), engine::NullReferenceError);
        // Destroyed before its engine, as locals go in reverse order. The end of this block then
        // hands the running place back to the first engine.
        engine::TouchService own(second);
        EXPECT_EQ(&engine::TouchService::Instance(), &own);
    }
    EXPECT_EQ(&engine::TouchService::Instance(), &touches) << "the first engine runs again, with its own";
}

}  // namespace
