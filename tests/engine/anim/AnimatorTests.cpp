/*
 * Runs the animator inside a real engine on small scenes written as JSON, and checks the poses,
 * states and messages that come out. Each test builds a scene text, loads it, then drives it with
 * triggers or Play and moves time on with Frame or Advance. Poses are read back from the
 * transforms and from a test component's colour, so the way from scene file to written property is
 * covered. The last tests go no further than loading and check the error that a bad description
 * raises.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/AnimProperties.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/platform/Log.h"

namespace {

using engine::Animator;
using engine::AnimatorUpdateMode;

// A component with one animatable colour, standing in for the drawing components.
class AnimTestPaint : public engine::Component {
public:
    engine::Color Tint;  // drawn colour
};
const engine::Registration<AnimTestPaint> g_paintReg("AnimTestPaint");
// Tracks can name "tint" only because of this registration; the lambda is what puts a track's
// colour into the component.
const bool g_paintProps = engine::AnimProperties::Register<AnimTestPaint, engine::Color>(
    "AnimTestPaint", "tint", [](AnimTestPaint& p, const engine::Color& c) { p.Tint = c; });

// The frog with an animator, and below it Wings/Left (painted, at z 3).
std::string SceneText(const std::string& animatorFields) {
    // The fields are pasted in after "type" inside the Animator's JSON object, so they must be
    // whole members separated by commas, with none at the end.
    return R"({"scene": "t", "objects": [{"name": "Frog",
        "components": [{"type": "Animator", )" +
           animatorFields + R"(}],
        "children": [{"name": "Wings", "children": [
            {"name": "Left", "position": [5, 5, 3], "components": [{"type": "AnimTestPaint"}]}]}]}]})";
}

// Parses a scene text, registers it as "t" and loads it at once, so the objects exist when the
// constructor returns. A text that is refused throws out of the constructor, which the scene file
// tests rely on.
class AnimScene {
public:
    explicit AnimScene(const std::string& text) {
        auto file = engine::SceneFile::Parse(text, "anim.json");
        // The file is captured by value, since a reference would point at a local that is gone
        // when the constructor returns.
        engine.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("t");
    }
    // The result of Find is dereferenced unchecked, so the path must name an object of the active
    // scene.
    engine::SceneObject& Object(const std::string& path) { return *engine.ActiveScene().Find(path); }
    Animator& Anim(const std::string& path = "Frog") { return *Object(path).GetComponent<Animator>(); }
    engine::Vector3 LeftPosition() { return Object("Frog/Wings/Left").GetTransform().LocalPosition(); }

    engine::Engine engine;
};

// Idle does nothing; "hop" plays Hop once: Wings/Left from (0, 0) to (2, 4) in one second.
const char* HopStates = R"("States": {
    "Idle": {"entry": true, "on": {"hop": "Hop"}},
    "Hop": {"tracks": [{"path": "Wings/Left", "property": "position", "keys": [[0, [0, 0]], [1, [2, 4]]]}]}})";

TEST(Animator, TriggerPlaysClipOverTimeAndHoldsItsEnd) {
    AnimScene s(SceneText(HopStates));
    s.engine.Advance(0.5);
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(5, 5, 3)) << "no state writes the position before the trigger";

    s.Anim().SetTrigger("hop");
    // A frame of zero length takes the trigger without moving the clip on, so the pose read next
    // is exactly the first key.
    s.engine.Frame(0.0);
    EXPECT_TRUE(s.Anim().IsInState("Hop"));
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(0, 0, 3));

    struct Step {
        double advance;
        engine::Vector2 position;
        bool done;
    };
    // The steps add up on one scene: 0.5 s is halfway to (2, 4), 1.0 s is the end, and 2.0 s is
    // well past it with the pose unchanged.
    for (const Step& step : {Step{0.5, {1, 2}, false}, Step{0.5, {2, 4}, true}, Step{1.0, {2, 4}, true}}) {
        s.engine.Advance(step.advance);
        const engine::Vector3 p = s.LeftPosition();
        EXPECT_NEAR(p.x, step.position.x, 1e-3);
        EXPECT_NEAR(p.y, step.position.y, 1e-3);
        EXPECT_FLOAT_EQ(p.z, 3.0f) << "a 2D track keeps the z the scene gave";
        EXPECT_EQ(s.Anim().IsDone(), step.done) << "at normalized time " << s.Anim().NormalizedTime();
    }
    EXPECT_TRUE(s.Anim().IsInState("Hop")) << "a clip played once holds its last pose";
}

// A pose held at its clip's end is written once: what the game puts there afterwards stays, until
// the state is entered again. A looping clip goes on writing.
TEST(Animator, AHeldPoseIsWrittenOnceAndAgainOnlyOnTheNextEntry) {
    // The last character of HopStates is the brace that closes "States", so inserting just before
    // it adds Flap as one more state beside Idle and Hop.
    AnimScene s(SceneText(std::string(HopStates).insert(std::strlen(HopStates) - 1,
                                                        R"(, "Flap": {"loop": true, "length": 1, "tracks": [
        {"path": "Wings/Left", "property": "position", "keys": [[0, [7, 7]], [1, [7, 7]]]}]})")));
    engine::Transform& left = s.Object("Frog/Wings/Left").GetTransform();
    s.Anim().SetTrigger("hop");
    // One and a half seconds run past the end of the one second clip, so the final pose has been
    // written before the game moves the wing.
    s.engine.Advance(1.5);
    ASSERT_TRUE(s.Anim().IsDone());
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(2, 4, 3));
    left.SetLocalPosition({9, 9, 3});
    s.engine.Advance(0.5);
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(9, 9, 3)) << "a held pose is not written again";

    // No frame runs between Play and the check, so entering a state has to write its first pose
    // itself.
    s.Anim().Play("Hop");
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(0, 0, 3)) << "entered again, it plays from its start";
    s.engine.Advance(1.5);
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(2, 4, 3));

    s.Anim().Play("Flap");
    // Both keys of Flap hold (7, 7), so the expected pose is the same at whatever time the loop
    // has reached, and only a new write can replace the (9, 9) set here.
    left.SetLocalPosition({9, 9, 3});
    s.engine.Advance(0.25);
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(7, 7, 3)) << "a looping clip writes every frame";
}

// A --x--> B --y--> C, and z leads back to A from any state.
TEST(Animator, TriggersMoveOnlyFromTheirStateAndAreTakenOnce) {
    const std::string states = R"("States": {
        "A": {"entry": true, "on": {"x": "B"}},
        "B": {"on": {"y": "C"}},
        "C": {},
        "*": {"on": {"z": "A"}}})";
    // One script of inputs and the state it must end in. Triggers with no "|" between them are
    // given before the same frame.
    struct Case {
        const char* steps;  // triggers; "|" runs a frame; "@S" plays state S; a frame runs at the end
        const char* state;
    };
    // In "x | @A | |" the first frame moves to B, Play puts A back, and the frames after it would
    // lead to B again if x were still pending.
    const Case cases[] = {
        {"y", "A"},                               // y leads on only from B
        {"x", "B"},         {"x y", "C"},         // triggers of one frame are taken in order
        {"x | y", "C"},     {"x x", "B"},         // the second x has no way on from B
        {"x | z", "A"},                           // from any state
        {"z", "A"},         {"x | @A | |", "A"},  // x moved once and is gone
        {"y | x | |", "B"},                       // y, useless in A, is not kept for B
    };
    for (const Case& c : cases) {
        // Each case gets a new scene, so no trigger or state is left over from the one before.
        AnimScene s(SceneText(states));
        std::istringstream in(c.steps);
        for (std::string word; in >> word;) {
            if (word == "|")
                s.engine.Frame(1.0 / 60.0);
            else if (word[0] == '@')
                s.Anim().Play(word.substr(1));
            else
                s.Anim().SetTrigger(word);
        }
        // Triggers at the end of a script have had no frame yet; this one lets them act before the
        // state is read.
        s.engine.Frame(1.0 / 60.0);
        EXPECT_EQ(s.Anim().CurrentState(), c.state) << "steps: " << c.steps;
    }
}

TEST(Animator, UpdateModeChoosesTheClock) {
    // Spin turns 90 degrees per second of its clock, looping every 4 seconds.
    const std::string states =
        R"("States": {"Spin": {"loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [4, 360]]}]}})";
    // The angle expected is 90 times the seconds the chosen clock has counted: at time scale 0.25,
    // one real second is 22.5 degrees in game time and 90 in real time.
    struct Case {
        AnimatorUpdateMode mode;
        float timeScale;
        float degreesAfterOneRealSecond;
        // Rows that leave this out run at 60 frames a second; the two rows with 1.0 cover the
        // whole second in a single frame.
        double frameSeconds = 1.0 / 60.0;
    };
    const Case cases[] = {
        {AnimatorUpdateMode::Normal, 1.0f, 90.0f},
        {AnimatorUpdateMode::Normal, 0.0f, 0.0f},     // frozen with the game
        {AnimatorUpdateMode::Normal, 0.25f, 22.5f},   // slow motion
        {AnimatorUpdateMode::RealTime, 0.0f, 90.0f},  // plays on while the game is frozen
        {AnimatorUpdateMode::RealTime, 0.25f, 90.0f},
        {AnimatorUpdateMode::Normal, 1.0f, 22.5f, 1.0},    // one stalled frame: a quarter second of game time
        {AnimatorUpdateMode::RealTime, 1.0f, 90.0f, 1.0},  // the wall clock in full
    };
    for (const Case& c : cases) {
        AnimScene s(SceneText(states));
        s.Anim().UpdateMode = c.mode;
        // The time scale is static and not tied to this engine, so each row sets its own; the last
        // row leaves it at 1 for the tests that follow.
        engine::Time::SetTimeScale(c.timeScale);
        s.engine.Advance(1.0, c.frameSeconds);
        EXPECT_NEAR(s.Object("Frog").GetTransform().LocalRotation(), c.degreesAfterOneRealSecond, 0.05)
            << "mode " << static_cast<int>(c.mode) << " at time scale " << c.timeScale << ", frames of "
            << c.frameSeconds << " s";
    }
}

TEST(Animator, DisabledAnimatorPlaysNothingAndEnablingStartsItFromEntry) {
    const std::string states = R"("enabled": false, "States": {
        "Rise": {"entry": true, "on": {"hop": "Hop"},
                 "tracks": [{"path": "Wings/Left", "property": "position", "keys": [[0, [0, 0]], [1, [0, 10]]]}]},
        "Hop": {}})";
    AnimScene s(SceneText(states));
    Animator& a = s.Anim();
    // Either of these calls would lead to Hop if it were remembered, so finding Rise after
    // enabling shows that both were dropped.
    a.SetTrigger("hop");
    a.Play("Hop");
    s.engine.Advance(1.0);
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(5, 5, 3)) << "a disabled animator writes nothing";

    a.SetEnabled(true);
    EXPECT_TRUE(a.IsInState("Rise")) << "the trigger and Play given while disabled are dropped";
    // Read before any frame has run, so SetEnabled itself must have entered the state and written
    // the first key.
    EXPECT_EQ(s.LeftPosition(), engine::Vector3(0, 0, 3)) << "starting writes the entry pose at once";
    s.engine.Advance(0.5);
    EXPECT_NEAR(s.LeftPosition().y, 5.0f, 1e-3);

    // Stopping and starting again, by the flag or by the object, starts over.
    for (bool byObject : {false, true}) {
        // The first pass stops at 5.0. Going on from there would give 7.5 after another quarter
        // second, while a fresh start gives 10 * 0.25 = 2.5.
        const float stoppedAt = s.LeftPosition().y;
        if (byObject)
            s.Object("Frog").SetActive(false);
        else
            a.SetEnabled(false);
        // Time goes on while the animator is stopped, and none of it may show up in the pose, now
        // or after the restart.
        s.engine.Advance(0.25);
        EXPECT_FLOAT_EQ(s.LeftPosition().y, stoppedAt) << "stands still while stopped";
        if (byObject)
            s.Object("Frog").SetActive(true);
        else
            a.SetEnabled(true);
        s.engine.Advance(0.25);
        EXPECT_NEAR(s.LeftPosition().y, 2.5f, 1e-3) << (byObject ? "object" : "flag");
    }
}

TEST(Animator, ClipEndsLeadOnLoopOrHold) {
    // Land plays 0.5 s then hands over to Blink, which switches the wing off for the second half of
    // each second; Fade blends the tint once over 2 s.
    const std::string states = R"("States": {
        "Land": {"entry": true, "next": "Blink", "length": 0.5},
        "Blink": {"loop": true, "tracks": [{"path": "Wings", "property": "active", "keys": [[0, true], [0.5, false]]}],
                  "length": 1, "on": {"fade": "Fade"}},
        "Fade": {"tracks": [{"path": "Wings/Left", "property": "tint", "keys": [[0, [1, 0, 0, 1]], [2, "#0000ff00"]]}]}})";
    AnimScene s(SceneText(states));
    Animator& a = s.Anim();
    engine::SceneObject& wings = s.Object("Frog/Wings");
    // The times add up across the steps. Blink at 1.25 has wrapped to 0.25, so the wing is on
    // again, and done stays false because a looping state does not end.
    struct Step {
        double advance;
        const char* state;
        bool wingsActive;
        bool done;
    };
    // Advances from the start: 0.4 -> Land; 0.75 -> Blink at 0.25; 1.25 -> Blink at 0.75; 1.75 -> Blink at 1.25.
    for (const Step& step : {Step{0.4, "Land", true, false}, Step{0.35, "Blink", true, false},
                             Step{0.5, "Blink", false, false}, Step{0.5, "Blink", true, false}}) {
        s.engine.Advance(step.advance);
        EXPECT_EQ(a.CurrentState(), step.state);
        EXPECT_EQ(wings.ActiveSelf(), step.wingsActive) << "in " << step.state << " at " << a.NormalizedTime();
        EXPECT_EQ(a.IsDone(), step.done);
    }

    a.SetTrigger("fade");
    // Fade is two seconds long, so after one second red has gone from 1 to 0.5, blue from 0 to 0.5
    // and alpha from 1 to 0.5.
    s.engine.Advance(1.0);
    const engine::Color half = s.Object("Frog/Wings/Left").GetComponent<AnimTestPaint>()->Tint;
    EXPECT_NEAR(half.r, 0.5f, 1e-3);
    EXPECT_NEAR(half.b, 0.5f, 1e-3);
    EXPECT_NEAR(half.a, 0.5f, 1e-3);
    EXPECT_FALSE(a.IsDone());
    // This makes 2.5 s in Fade, past its last key, so the tint must equal that key exactly and not
    // just come near it.
    s.engine.Advance(1.5);
    EXPECT_TRUE(a.IsDone());
    EXPECT_EQ(s.Object("Frog/Wings/Left").GetComponent<AnimTestPaint>()->Tint, engine::Color(0, 0, 1, 0));
}

TEST(Animator, EachTemplateCopyAnimatesItsOwnChildren) {
    const std::string text = R"({"scene": "t", "templates": [{"name": "Pad",
        "components": [{"type": "Animator", "States": {
            "Rest": {"entry": true, "on": {"land_normal": "Bounce"}},
            "Bounce": {"tracks": [{"path": "Cap", "property": "scale", "keys": [[0, [1, 1]], [1, [3, 0.5]]]}]}}}],
        "children": [{"name": "Cap"}]}]})";
    // The scene made here gives the copies a place to live; it has no objects of its own, only the
    // template.
    AnimScene s(text);
    // AnimScene does not hand out its parsed file, so the same text is parsed again to reach the
    // template.
    auto file = engine::SceneFile::Parse(text, "anim.json");
    engine::SceneObject& first = file->GetTemplate("Pad").Instantiate({0, 0, 0});
    engine::SceneObject& second = file->GetTemplate("Pad").Instantiate({0, 5, 0});
    // Only the second copy gets the trigger. Were the path "Cap" resolved to a child shared by
    // both, the first copy's scale would change as well.
    second.GetComponent<Animator>()->SetTrigger("land_normal");
    s.engine.Advance(1.0);
    auto capScale = [](engine::SceneObject& pad) { return pad.GetTransform().Find("Cap")->LocalScale(); };
    EXPECT_EQ(capScale(first), engine::Vector3(1, 1, 1));
    // One second is the whole clip, so the scale has gone from (1, 1) to its last key, (3, 0.5).
    EXPECT_NEAR(capScale(second).x, 3.0f, 1e-3);
    EXPECT_NEAR(capScale(second).y, 0.5f, 1e-3);
}

TEST(Animator, StatesGivenInCodeReplaceThePlayingOnes) {
    engine::Engine engine;
    engine.RegisterScene("t", [](engine::Scene& s) { s.CreateObject("Frog"); });
    engine.LoadSceneNow("t");
    engine::SceneObject& frog = *engine.ActiveScene().Find("Frog");
    Animator& a = frog.AddComponent<Animator>();
    // An animator added in code has no states yet, and its current state is then the empty string.
    EXPECT_EQ(a.CurrentState(), "");
    // FromJson takes the object of states itself, without the "States" key around it. Grow is not
    // marked as entry, but as the only state it is the one that starts.
    a.SetStates(engine::AnimatorStateMachine::FromJson(
        R"({"Grow": {"tracks": [{"property": "scale", "keys": [[0, [1, 1]], [1, [2, 2]]]}]}})"));
    engine.Advance(0.5);
    EXPECT_TRUE(a.IsInState("Grow"));
    EXPECT_NEAR(frog.GetTransform().LocalScale().x, 1.5f, 1e-3);

    // The capture starts only now, so it holds just what the next two calls log. No frame runs
    // after them, so both must report at once.
    engine::LogCapture log;
    a.SetTrigger("shrink");
    a.Play("Shrink");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"shrink\"")) << "a trigger no transition takes is reported";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Shrink\""));
    // A Play that names no state leaves the current one running.
    EXPECT_TRUE(a.IsInState("Grow"));
}

TEST(AnimatorSceneFile, BadDescriptionIsRefusedNamingFileObjectAndField) {
    // One faulty set of Animator fields, the path of the field that the error must name, and a
    // piece of the reason it must give.
    struct Case {
        const char* fields;
        const char* where;  // the field the message names
        const char* what;
    };
    // The path points at the exact element: with keys at times 1 and 0.5 it is the second that
    // breaks the order, so the error names keys[1].
    const Case cases[] = {
        {R"("States": {"A": {"entry": true, "on": {"x": "B"}}})", "States.A.on.x", "no state \"B\""},
        {R"("States": {"A": {"next": "Nowhere"}})", "States.A.next", "no state"},
        {R"("States": {"A": {"loop": true, "next": "B"}, "B": {"entry": true}})", "States.A.next", "looping"},
        {R"("States": {"A": {}, "B": {}})", "States", "entry"},
        {R"("States": {"A": {"entry": true}, "B": {"entry": true}})", "States", "only one"},
        {R"("States": {})", "States", "at least one state"},
        {R"("States": {"A": {"lop": true}})", "States.A.lop", "unknown state field"},
        {R"("States": {"*": {"loop": true}, "A": {}})", "States.*.loop", "any state"},
        {R"("States": {"A": {"tracks": [{"property": "colour", "keys": [[0, 1]]}]}})", "States.A.tracks[0].property",
         "unknown property \"colour\""},
        {R"("States": {"A": {"tracks": [{"property": "position", "keys": [[0, [0, 0]], [1, 7]]}]}})",
         "States.A.tracks[0].keys[1]", "expected [x, y]"},
        {R"("States": {"A": {"tracks": [{"property": "rotation", "keys": [[1, 0], [0.5, 90]]}]}})",
         "States.A.tracks[0].keys[1]", "must not go down"},
        {R"("States": {"A": {"tracks": [{"property": "rotation", "keys": []}]}})", "States.A.tracks[0].keys",
         "list of keys"},
        {R"("States": {"A": {"tracks": [{"property": "rotation"}]}})", "States.A.tracks[0].keys", "needs \"keys\""},
        {R"("States": {"A": {"tracks": [{"path": "Wings/Right", "property": "scale", "keys": [[0, [1, 1]]]}]}})",
         "States.A.tracks[0].path", "no object \"Wings/Right\""},
        {R"("States": {"A": {"tracks": [{"path": "Wings", "property": "tint", "keys": [[0, [1, 1, 1]]]}]}})",
         "States.A.tracks[0].property", "'Frog/Wings' has nothing that carries \"tint\""},
        {R"("States": {"A": {"tracks": [{"property": "sprite", "keys": [[0, "sprites/no_such.svg"]]}]}})",
         "States.A.tracks[0].keys[0]", "no_such.svg"},
        {R"("UpdateMode": "Fast", "States": {"A": {}})", "UpdateMode", "unknown value \"Fast\""},
    };
    for (const Case& c : cases) {
        // The constructor is expected to throw, so reaching the line after it means that the fault
        // was accepted. An exception of another type is not caught here and fails the test.
        try {
            AnimScene s(SceneText(c.fields));
            ADD_FAILURE() << "accepted: " << c.fields;
        } catch (const engine::SceneFileError& e) {
            const std::string message = e.what();
            // The closing quote after the field is part of the match, so an error that names a
            // deeper field than expected does not pass.
            EXPECT_NE(
                message.find("anim.json: object 'Frog', component 'Animator', field '" + std::string(c.where) + "'"),
                std::string::npos)
                << message;
            EXPECT_NE(message.find(c.what), std::string::npos) << message;
        }
    }
}

TEST(AnimatorSceneFile, TemplateWithBadTrackTargetIsRefusedAtLoad) {
    const std::string text = R"({"scene": "t", "templates": [{"name": "Pad",
        "components": [{"type": "Animator", "States": {
            "Rest": {"tracks": [{"path": "Lid", "property": "active", "keys": [[0, false]]}]}}}],
        "children": [{"name": "Cap"}]}]})";
    try {
        // No copy of Pad is ever made, so the missing "Lid" has to be found while the scene loads
        // and not at the first Instantiate.
        AnimScene s(text);
        ADD_FAILURE() << "a template whose track names no object was accepted";
    } catch (const engine::SceneFileError& e) {
        EXPECT_NE(std::string(e.what()).find("object 'Pad', component 'Animator', field 'States.Rest.tracks[0].path'"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
