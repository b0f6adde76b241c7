/*
 * Drives the gesture component of a small game scene with injected touches and compares the events
 * it raises with a string of letters. The fixture subscribes a recorder to the three static
 * events, loads the scene and steps it in fixed frames; a scripted step injects its touch action,
 * runs its frames and takes the log. The last group needs no scene: it calls the two handlers
 * directly with a recognizer put in a chosen state. The events outlive a single test, so what a
 * test subscribes it also has to take off.
 */
#include "game/player/TouchGesture.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Log.h"
#include "support/TouchScript.h"

using engine::GestureState;
using engine::Vector2;

namespace {

constexpr double Frame = 1.0 / 60.0;

// Writes "T" for OnTouch, "G" for OnTouching and "R" for OnRelease, with the reporting recognizer.
struct Recorder {
    // Take empties this but leaves gestures alone, so letter i belongs to gestures[i] only as long
    // as Take has not been called.
    std::string log;
    std::vector<engine::GestureRecognizer*> gestures;
    void Touch(engine::GestureRecognizer* g) { Note('T', g); }
    void Touching(engine::GestureRecognizer* g) { Note('G', g); }
    void Release(engine::GestureRecognizer* g) { Note('R', g); }
    void Note(char c, engine::GestureRecognizer* g) {
        log += c;
        gestures.push_back(g);
    }
    std::string Take() { return std::exchange(log, {}); }
};

class TouchGestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        TouchGestureEvents::OnTouch.Subscribe<&Recorder::Touch>(&rec);
        TouchGestureEvents::OnTouching.Subscribe<&Recorder::Touching>(&rec);
        TouchGestureEvents::OnRelease.Subscribe<&Recorder::Release>(&rec);
    }
    // The events hold the address of rec, which dies with the fixture, so the subscriptions must
    // be gone before that.
    void TearDown() override {
        TouchGestureEvents::OnTouch.Unsubscribe<&Recorder::Touch>(&rec);
        TouchGestureEvents::OnTouching.Unsubscribe<&Recorder::Touching>(&rec);
        TouchGestureEvents::OnRelease.Unsubscribe<&Recorder::Release>(&rec);
    }
    // The game scene's input object, from a scene file, after its first frame.
    void Load(bool showTouches = false) {
        const std::string text = std::string(R"({"scene": "game", "objects": [{"name": "Input", "components": [)") +
                                 R"({"type": "TouchGesture", "ShowTouches": )" + (showTouches ? "true" : "false") +
                                 "}]}]}";
        auto file = engine::SceneFile::Parse(text, "fixture");
        // The builder stays registered after Load returns, so it captures the parsed file by
        // value; each load then builds new objects from it.
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("game");
        engine.Frame(Frame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Frame);
    }

    // touches is constructed from engine, so engine must be declared first; it is then also
    // destroyed after touches.
    engine::Engine engine;
    engine::TouchService touches{engine};
    Recorder rec;
};

using touchtest::Op;
struct Step {
    Op op;
    int finger;
    Vector2 position;
    int frames;
    std::string expect;  // events raised during the step
};
Step Down(int finger, Vector2 at, std::string expect) { return {Op::Down, finger, at, 1, std::move(expect)}; }
Step Move(int finger, Vector2 to, std::string expect) { return {Op::Move, finger, to, 1, std::move(expect)}; }
Step Up(int finger, std::string expect) { return {Op::Up, finger, {}, 1, std::move(expect)}; }
// Inside a test body the name Frames finds the fixture's method, which runs frames; this function
// builds a script step and is used in the case table.
Step Frames(int n, std::string expect) { return {Op::Frames, 0, {}, n, std::move(expect)}; }

struct GestureCase {
    const char* name;
    std::vector<Step> steps;
    float timeScale = 1.0f;
};

class TouchGestureScript : public TouchGestureTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(TouchGestureScript, RaisesTheseEvents) {
    Load();
    // The scale is global, so it is set for each case, also when it is the default 1; otherwise
    // the frozen case's 0 could reach another case.
    engine::Time::SetTimeScale(GetParam().timeScale);
    // Lives across the steps, so that a Move or Up can refer to the finger that an earlier Down
    // brought in.
    std::map<int, int> ids;
    const auto& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        touchtest::Inject(touches, ids, s.op, s.finger, s.position);
        Frames(s.frames);
        // Taking the log empties it, so a step is compared with its own events alone and a late
        // event fails the step in which it arrives.
        EXPECT_EQ(rec.Take(), s.expect) << "step " << i;
    }
}

const Vector2 Mid{540, 960};

// LongHold counts frames: Down runs frame 1 and gives "T", frames 2 to 12 are silent, and frame 13
// gives the first "G", 12/60 = 0.2 s after frame 1. From then on each held frame adds a "G".
// FrozenGame expects the same count at time scale 0, so the hold must not be measured in scaled
// time.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchGestureScript,
    ::testing::Values(
        GestureCase{"QuickTap", {Down(0, Mid, "T"), Frames(5, ""), Up(0, "R")}},
        // The tap's ended report raises nothing; the idle report right after it raises OnRelease.
        GestureCase{"LongHold",
                    {Down(0, Mid, "T"), Frames(11, ""), Frames(1, "G"), Frames(4, "GGGG"), Up(0, "R"), Frames(5, "")}},
        GestureCase{"SlideAcrossTheScreen",
                    {Down(0, {0, 0}, "T"), Move(0, {1080, 1920}, ""), Move(0, {0, 1920}, ""), Up(0, "R")}},
        GestureCase{"SecondFingerRaisesNothing",
                    {Down(0, Mid, "T"), Down(1, Mid, ""), Up(0, "R"), Up(1, ""), Down(2, Mid, "T"), Up(2, "R")}},
        GestureCase{"FrozenGame", {Down(0, Mid, "T"), Frames(11, ""), Frames(2, "GG"), Up(0, "R")}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchGestureTest, EventsCarryTheRecognizerThatReported) {
    Load();
    const int id = touches.InjectDown(Mid);
    // One frame more than the first "G" needs: "T", eleven silent frames, then "G" on frames 13
    // and 14. With the release this makes "TGGR", the indexes used below.
    Frames(14);
    touches.InjectUp(id);
    Frames(1);
    ASSERT_EQ(rec.log, "TGGR");
    engine::GestureRecognizer* tap = rec.gestures[0];
    engine::GestureRecognizer* press = rec.gestures[1];
    EXPECT_NE(tap, press);
    EXPECT_EQ(rec.gestures[2], press);
    EXPECT_EQ(rec.gestures[3], tap);
    EXPECT_EQ(tap->State(), GestureState::Possible);
    EXPECT_TRUE(dynamic_cast<engine::TapRecognizer*>(tap));
    EXPECT_TRUE(dynamic_cast<engine::LongPressRecognizer*>(press));
}

TEST_F(TouchGestureTest, ShowTouchesIsHandedToTheService) {
    // True comes first, so the false of the second pass has to be written by the load and cannot
    // be a value left untouched.
    for (bool show : {true, false}) {
        Load(show);
        EXPECT_EQ(touches.ShowTouches(), show);
    }
}

TEST_F(TouchGestureTest, AReloadedSceneStillRaisesOneTouchPerTouch) {
    Load();
    // If the first scene's recognizers still reported after this load, the single touch below
    // would log "T" and "R" twice.
    Load();
    touches.InjectUp(touches.InjectDown(Mid));
    Frames(1);
    EXPECT_EQ(rec.log, "TR");
}

void BrokenTouch(engine::GestureRecognizer*) { throw std::runtime_error("subscriber broke"); }

TEST_F(TouchGestureTest, AFailingSubscriberIsLoggedAndTheNextTouchStillWorks) {
    Load();
    TouchGestureEvents::OnTouch.Subscribe<&BrokenTouch>();
    engine::LogCapture log;
    touches.InjectUp(touches.InjectDown(Mid));
    Frames(1);
    // Taken off before the second touch, so exactly one error is expected, and the static event
    // does not keep a throwing subscriber for later tests.
    TouchGestureEvents::OnTouch.Unsubscribe<&BrokenTouch>();
    touches.InjectUp(touches.InjectDown(Mid));
    Frames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(rec.log, "TRTR");
}

// A recognizer whose state a test sets by hand.
class FixedState : public engine::GestureRecognizer {
public:
    // The cast also lets through numbers that are no single state, such as 0 or 3, which the
    // refusal cases need.
    explicit FixedState(int state) { SetState(static_cast<GestureState>(state)); }
};

struct StateCase {
    int state;
    const char* tap;    // raised by HandleTap, or "!" for an out-of-range error
    const char* press;  // raised by HandleLongPress
};

class HandlersByState : public TouchGestureTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(HandlersByState, RaiseOrRefuse) {
    FixedState gesture(GetParam().state);
    auto run = [&](void (*handler)(engine::GestureRecognizer*)) {
        try {
            handler(&gesture);
        } catch (const engine::ArgumentOutOfRangeError&) {
            return std::string("!");
        }
        // No frame runs between the call and this, so the letters are those raised inside the
        // handler itself.
        return rec.Take();
    };
    EXPECT_EQ(run(&TouchGesture::HandleTap), GetParam().tap);
    EXPECT_EQ(run(&TouchGesture::HandleLongPress), GetParam().press);
}

// The powers of two from 1 to 32 are accepted, even where they raise nothing. 0, the combination 3
// and the next bit, 64, must be refused by both handlers.
INSTANTIATE_TEST_SUITE_P(States, HandlersByState,
                         ::testing::Values(StateCase{1, "R", ""}, StateCase{2, "T", "G"}, StateCase{4, "", "G"},
                                           StateCase{8, "", ""}, StateCase{16, "", ""}, StateCase{32, "", ""},
                                           StateCase{0, "!", "!"}, StateCase{3, "!", "!"}, StateCase{64, "!", "!"}),
                         [](const auto& info) { return "State" + std::to_string(info.param.state); });

}  // namespace
