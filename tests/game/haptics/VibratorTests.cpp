/*
 * Drives the vibration components by raising the game's events by hand and reading back what
 * reached a recording haptics backend. A small scene with a vibrator and its trigger is parsed
 * from text, loaded and run for one frame, after which each event raised should leave its calls in
 * the recorder. The backend is process-wide, so it is installed before the engine exists and
 * replaced only after the engine is gone, which lets the recorder also see the release made at
 * teardown. Most tests clear the recorder first, because the opening frame has already recorded an
 * initialize call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"
#include "game/core/GameEvents.h"
#include "game/haptics/Vibrator.h"
#include "game/haptics/VibratorTrigger.h"

namespace {

constexpr double Dt = 1.0 / 60.0;
constexpr int Light = static_cast<int>(engine::HapticType::LightImpact);
// The recorder reports taps as plain integers, so the two strengths compared most are cast once
// here.
constexpr int Heavy = static_cast<int>(engine::HapticType::HeavyImpact);
using Op = engine::RecordingHaptics::Op;

// Installs a recording backend for one test and puts the silent one back after the engine is gone.
struct Recorder {
    // Shared with the backend slot, so a test can still read the calls while the engine uses the
    // same object.
    std::shared_ptr<engine::RecordingHaptics> rec = std::make_shared<engine::RecordingHaptics>();
    Recorder() { engine::Haptics::Use(rec); }
    ~Recorder() { engine::Haptics::Use(nullptr); }
};

const char* HapticsScene = R"({"scene": "game", "objects": [
  {"name": "Haptics", "components": [{"type": "Vibrator"}, {"type": "VibratorTrigger"}]}]})";

// Member order matters here: the recorder is built before the engine and destroyed after it, so
// the scene's first and last device calls both land in it. The rec reference is bound from the
// recorder and must stay declared below it.
struct HapticsGame {
    Recorder recorder;
    engine::Engine engine;
    engine::RecordingHaptics& rec = *recorder.rec;

    explicit HapticsGame(const std::string& scene = HapticsScene) {
        auto file = engine::SceneFile::Parse(scene, "game.json");
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("game");
        // The vibrator initializes on its first frame, not while loading, so without this frame
        // the tests would start before that call was made.
        engine.Frame(Dt);
    }
};

void Jump() { FrogMoverEvents::OnJump.Raise({0.0f, 1.0f}); }
void Fall() { FrogMoverEvents::OnFall.Raise({0.5f, 2.0f}); }
void Bounce() { FrogMoverEvents::OnBounce.Raise(); }
void RunOver() { RunOverTriggerEvents::OnRunOver.Raise(); }
// The trigger needs no platform to tap for a landing: the object passed here is null.
void Land() { FrogLandDetectorEvents::OnLand.Raise({0.5f, 2.0f}, nullptr, false); }
void LevelDone() { LevelCompleteEffectsEvents::OnShow.Raise(); }
void Switch(bool on) { settings::SettingsVibrationsEvents::OnToggleVibrations.Raise(on); }

struct TapCase {
    const char* name;
    std::function<void()> raise;
    int code;
};

class Taps : public ::testing::TestWithParam<TapCase> {};

// Clearing drops the initialize call, so the count of one covers only what the event caused. The
// last check makes sure the request does not ask for a plain vibration on devices without haptics.
TEST_P(Taps, EachMomentGivesItsOneTapWithoutAPlainVibration) {
    HapticsGame game;
    game.rec.Clear();
    GetParam().raise();
    ASSERT_EQ(game.rec.Calls().size(), 1u);
    EXPECT_EQ(game.rec.Calls()[0].op, Op::Haptic);
    EXPECT_EQ(game.rec.Calls()[0].typeCode, GetParam().code);
    EXPECT_FALSE(game.rec.Calls()[0].vibrateIfUnsupported);
}

INSTANTIATE_TEST_SUITE_P(Moments, Taps,
                         ::testing::Values(TapCase{"Jump", Jump, Light}, TapCase{"Fall", Fall, Light},
                                           TapCase{"Bounce", Bounce, Light}, TapCase{"RunOver", RunOver, Light},
                                           TapCase{"Land", Land, Heavy}, TapCase{"LevelComplete", LevelDone, Heavy}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vibrator, InitializesOnItsFirstFrameAndReleasesWhenTheSceneGoes) {
    HapticsGame game;
    ASSERT_EQ(game.rec.Calls().size(), 1u);
    EXPECT_EQ(game.rec.Calls()[0].op, Op::Initialize);
    game.engine.LoadSceneNow("game");  // a new run of the scene: release, then a new vibrator
    game.engine.Frame(Dt);
    // The three calls in order are initialize from the constructor's frame, release from the old
    // scene and initialize from the new one. A release arriving after the new initialize would
    // break this order.
    ASSERT_EQ(game.rec.Calls().size(), 3u);
    EXPECT_EQ(game.rec.Calls()[1].op, Op::Release);
    EXPECT_EQ(game.rec.Calls()[2].op, Op::Initialize);
}

TEST(Vibrator, SwitchedOffNothingReachesTheDeviceAndOnAgainCountsFromTheNextEvent) {
    HapticsGame game;
    game.rec.Clear();
    Switch(false);
    Jump();
    Fall();
    Land();
    LevelDone();
    RunOver();
    EXPECT_TRUE(game.rec.Calls().empty()) << "not even the heavy landing tap";
    // Switching on is checked before any new event, so a tap caused by the toggle itself or by the
    // five muted events would show up here.
    Switch(true);
    EXPECT_TRUE(game.rec.Calls().empty()) << "nothing is replayed";
    Jump();
    Land();
    EXPECT_EQ(game.rec.HapticCodes(), (std::vector<int>{Light, Heavy}));
}

TEST(Vibrator, AJumpGivesTwoLightTapsThenTheLandingAHeavyOne) {
    HapticsGame game;
    game.rec.Clear();
    Jump();
    Fall();
    Land();
    EXPECT_EQ(game.rec.HapticCodes(), (std::vector<int>{Light, Light, Heavy}));
}

// The engine lives in an inner block so that its teardown, and the release that comes with it,
// happens while the recorder and the log capture are still there to be read.
TEST(Vibrator, DeviceErrorsAreSwallowedSilentlyAndEveryRequestIsStillMade) {
    Recorder recorder;
    // Set before the scene loads, so the initialize call fails too, not just the taps.
    recorder.rec->FailEveryCall = true;
    engine::LogCapture log;
    {
        engine::Engine engine;
        auto file = engine::SceneFile::Parse(HapticsScene, "game.json");
        engine.RegisterScene("game", [file](engine::Scene& s) { file->Build(s); });
        engine.LoadSceneNow("game");
        engine.Frame(Dt);
        EXPECT_NO_THROW(Jump());
        EXPECT_NO_THROW(Land());
        Vibrator::Instance->SuccessHapticFeedback();
        Vibrator::Instance->WarningHapticFeedback();
        Vibrator::Instance->FailureHapticFeedback();
        Vibrator::Instance->SelectionHapticFeedback();
        Vibrator::Instance->VibrateMedium();
    }
    // The failing backend still records each request. After the jump and landing, the codes follow
    // the five direct calls above: success 1, warning 2, failure 3, selection 0, medium 5.
    EXPECT_EQ(recorder.rec->HapticCodes(), (std::vector<int>{Light, Heavy, 1, 2, 3, 0, 5}));
    EXPECT_EQ(recorder.rec->Calls().front().op, Op::Initialize);
    EXPECT_EQ(recorder.rec->Calls().back().op, Op::Release);
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST(Vibrator, ASecondVibratorRemovesItsOwnObjectAndNeverTouchesTheDevice) {
    HapticsGame game(R"({"scene": "game", "objects": [
      {"name": "Haptics", "components": [{"type": "Vibrator"}, {"type": "VibratorTrigger"}]},
      {"name": "Spare", "components": [{"type": "Vibrator"}]}]})");
    EXPECT_EQ(game.engine.ActiveScene().Find("Spare"), nullptr);
    // The instance must still be the first vibrator: the spare has to remove itself without taking
    // over or clearing the shared reference.
    EXPECT_EQ(Vibrator::Instance.Get(), game.engine.ActiveScene().Find("Haptics")->GetComponent<Vibrator>());
    game.rec.Clear();
    Jump();
    // One tap, not two, shows that the spare does not answer the event as well.
    EXPECT_EQ(game.rec.HapticCodes(), (std::vector<int>{Light}));
    game.engine.LoadSceneNow("game");
    const auto& calls = game.rec.Calls();
    // Unloading the scene releases the device once, for the vibrator that held it. A second
    // release would mean the removed spare had also claimed the device.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](auto& c) { return c.op == Op::Release; }), 1);
}

TEST(Vibrator, TriggerWithoutAVibratorFailsEachEventWithANullReferenceError) {
    HapticsGame game(R"({"scene": "game", "objects": [
      {"name": "Haptics", "components": [{"type": "VibratorTrigger"}]}]})");
    // The error leaves through Raise to whoever raised the event, so the trigger neither hides it
    // nor falls back to calling the device itself.
    engine::LogCapture log;
    EXPECT_THROW(Jump(), engine::NullReferenceError);
    EXPECT_THROW(Switch(false), engine::NullReferenceError);
    EXPECT_TRUE(game.rec.Calls().empty());
}

TEST(Vibrator, RealGameSceneHasOneVibratorThatTapsOnAJump) {
    Recorder recorder;
    engine::Engine engine;
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    engine.Frame(Dt);
    ASSERT_TRUE(Vibrator::Instance);
    EXPECT_EQ(engine.FindObjectsOfType<Vibrator>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<VibratorTrigger>().size(), 1u);
    ASSERT_FALSE(recorder.rec->Calls().empty());
    EXPECT_EQ(recorder.rec->Calls()[0].op, Op::Initialize);
    // Drops the calls made while the real scene started, so the list below holds only the tap of
    // the event raised next.
    recorder.rec->Clear();
    Bounce();
    EXPECT_EQ(recorder.rec->HapticCodes(), (std::vector<int>{Light}));
}

}  // namespace
