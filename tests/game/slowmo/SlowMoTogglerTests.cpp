/*
 * Slow motion is checked here as absolute settings: starting it puts the time scale, the fixed
 * step and the pitch of the known audio sources at a quarter, and stopping it puts back the values
 * noted earlier. SlowMoScene builds a small scene and hands out raw pointers into it, so the tests
 * can call the toggler directly and compare the global time values and the pitches afterwards.
 * Later tests listen to the rendered sound, read the log, and load the real game scene a second
 * time while time is still slow.
 */
#include <gtest/gtest.h>

#include "../audio/SoundFixture.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "game/slowmo/SlowMoToggler.h"

using namespace soundtest;
using tavlo::slowmo::SlowMoToggler;

namespace {

constexpr float NormalStep = 1.0f / 50.0f;

// A base of its own, listed before SoundScene, so these pointers get their null defaults before
// the SoundScene constructor takes the callback that fills them. As plain members of SlowMoScene
// they would be initialised after that base, and the defaults could wipe what the callback stored.
struct SlowScene {
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effect = nullptr;
    engine::AudioSource* hidden = nullptr;
    SlowMoToggler* toggler = nullptr;
};

// Two sources, one on an inactive object, and the toggler; built before the fixed step is changed.
struct SlowMoScene : SlowScene, SoundScene {
    explicit SlowMoScene(bool ignoreAudio = false, bool isLog = false, bool withOutput = false)
        : SoundScene(
              [this, ignoreAudio, isLog](engine::Scene& s) {
        // The step is global, so it is set before the toggler exists; ExpectNormal later compares
        // against exactly this value.
        engine::Time::SetFixedDeltaTime(NormalStep);
        music = &Attach<engine::AudioSource>(s.CreateObject("Music"));
        music->Pitch = 1.0f;
        music->Loop = true;
        effect = &Attach<engine::AudioSource>(s.CreateObject("Effect"));
        // A pitch other than 1 shows that each source gets its own value back and not a common
        // default.
        effect->Pitch = 1.5f;
        auto& off = s.CreateObject("Off");
        off.SetActive(false);
        hidden = &Attach<engine::AudioSource>(off);
        toggler = &Attach<SlowMoToggler>(s.CreateObject("SlowMo"));
        toggler->IgnoreAudio = ignoreAudio;
        toggler->IsLog = isLog;
              },
              withOutput) {}

    void ExpectNormal() {
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_EQ(engine::Time::FixedDeltaTime(), NormalStep);
        EXPECT_EQ(music->Pitch, 1.0f);
        EXPECT_EQ(effect->Pitch, 1.5f);
    }
};

}  // namespace

TEST(SlowMoToggler, SetsAndRestoresAbsolutelyHoweverOftenItIsCalled) {
    SlowMoScene s;
    s.toggler->StopSlowMo();  // without a start
    s.ExpectNormal();
    s.toggler->StartSlowMo();
    s.toggler->StartSlowMo();
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
    // 0.02 s becomes 0.005 s. Scaling by 0.25 only shifts the binary exponent, so exact comparison
    // is sound here.
    EXPECT_EQ(engine::Time::FixedDeltaTime(), NormalStep * 0.25f);
    EXPECT_EQ(s.music->Pitch, 0.25f) << "twice started is no slower than once";
    EXPECT_EQ(s.effect->Pitch, 1.5f * 0.25f);
    EXPECT_EQ(s.hidden->Pitch, 1.0f) << "a source on an inactive object at start-up is not known";
    s.toggler->StopSlowMo();
    s.ExpectNormal();
}

TEST(SlowMoToggler, RestoresThePitchNotedAtStartUpAndKnowsOnlyWhatItWasGiven) {
    SlowMoScene s;
    s.toggler->StartSlowMo();
    s.music->Pitch = 2.0f;  // someone else's change while slow
    auto& late = s.engine.ActiveScene().CreateObject("Late").AddComponent<engine::AudioSource>();
    late.Pitch = 0.8f;
    // The stop writes the noted 1.0 back; it neither keeps the 2.0 nor derives a pitch from it.
    s.toggler->StopSlowMo();
    EXPECT_EQ(s.music->Pitch, 1.0f);
    s.toggler->StartSlowMo();
    EXPECT_EQ(late.Pitch, 0.8f) << "a source made after start-up is not slowed";
    s.toggler->RegisterNewSound(&late);
    late.Pitch = 0.9f;
    s.toggler->RegisterNewSound(&late);  // already known: its noted pitch stays
    // Registering alone does not slow the source, so a further start applies it: 0.8 * 0.25 = 0.2.
    // Had the second registration replaced the note, the result would be 0.225.
    s.toggler->StartSlowMo();
    EXPECT_FLOAT_EQ(late.Pitch, 0.2f);
    // A known source that is gone is skipped.
    engine::Destroy(s.effect->Owner());
    // The frame lets the destruction take effect before the stop walks the known sources. From
    // here on s.effect must not be used, which rules out ExpectNormal.
    s.Frame();
    s.toggler->StopSlowMo();
    EXPECT_FLOAT_EQ(late.Pitch, 0.8f);
}

TEST(SlowMoToggler, IgnoreAudioChangesTimeOnly) {
    SlowMoScene s(true);
    s.toggler->StartSlowMo();
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), NormalStep * 0.25f);
    EXPECT_EQ(s.music->Pitch, 1.0f);
    EXPECT_EQ(s.effect->Pitch, 1.5f);
}

TEST(SlowMoToggler, PhysicsStepsPerRealSecondStayTheSameInSlowMotion) {
    SlowMoScene s;
    const auto stepsInASecond = [&] {
        const std::uint64_t before = engine::Time::FixedStepCount();
        const double game = engine::Time::GameTime();
        s.engine.Advance(1.0);
        return std::pair{engine::Time::FixedStepCount() - before, engine::Time::GameTime() - game};
    };
    const auto [normal, normalGame] = stepsInASecond();
    s.toggler->StartSlowMo();
    const auto [slow, slowGame] = stepsInASecond();
    // At normal speed a second holds 1 / 0.02 = 50 steps; slowed, 0.25 s of game time / 0.005 is
    // 50 again. One step of tolerance covers a step falling on either side of the boundary.
    EXPECT_NEAR(static_cast<double>(slow), static_cast<double>(normal), 1.0);
    EXPECT_NEAR(slowGame, normalGame * 0.25, 0.02);
}

TEST(SlowMoToggler, SlowMotionIsHeardAQuarterAsHigh) {
    engine::AudioClip tone = Tone(880, 4.0);
    SlowMoScene s(false, false, true);
    s.music->Clip = tone;
    s.music->Play();
    s.Frames(10);
    s.toggler->StartSlowMo();
    s.Frame();  // the pitch applies at the end of the frame
    std::vector<float> slow;
    for (int i = 0; i < 60; ++i) {
        const auto f = s.Frame();
        slow.insert(slow.end(), f.begin(), f.end());
    }
    int up = 0;
    // A tone crosses zero upwards once per period, so crossings per second give its frequency: 880
    // * 0.25 = 220. Pairing "below" with "at or above" counts a sample of exactly zero once.
    for (std::size_t i = 1; i < slow.size(); ++i) up += slow[i - 1] < 0.0f && slow[i] >= 0.0f;
    EXPECT_NEAR(up * static_cast<double>(Rate) / slow.size(), 220.0, 4.0);
}

TEST(SlowMoToggler, ASecondTogglerRemovesItselfAndIsLogReportsEverySwitch) {
    // Capturing starts before the scene is built, because the first expected line comes ahead of
    // both switches.
    engine::LogCapture log;
    SlowMoScene s(false, true);
    auto& second = s.engine.ActiveScene().CreateObject("Second");
    second.AddComponent<SlowMoToggler>();
    s.Frame();
    EXPECT_EQ(s.engine.ActiveScene().Find("Second"), nullptr);
    EXPECT_EQ(SlowMoToggler::Instance.Get(), s.toggler);
    s.toggler->StartSlowMo();
    s.toggler->StopSlowMo();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"IsLog flag is on", "Starting SlowMo", "Stoping SlowMo"}));
}

// The real game: a new game that starts during slow motion plays at normal speed, and its toggler
// comes back to the normal step, not to the slow one it would have found.
TEST(SlowMoInTheGameScene, ANewGameStartedInSlowMotionPlaysAtNormalSpeed) {
    engine::Store::OpenInMemory();
    engine::LogCapture log;
    engine::Engine engine;
    engine::TouchService touches{engine};
    engine::RegisterSceneFile(engine, engine::AssetPath("scenes/game.json"));
    engine.LoadSceneNow("game");
    engine.Frame(1.0 / 60.0);
    const float normalStep = engine::Time::FixedDeltaTime();
    ASSERT_TRUE(SlowMoToggler::Instance);
    SlowMoToggler::Instance->StartSlowMo();

    engine.LoadScene("game");
    // Checked with no frame in between: the load call itself must already have ended slow motion.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::Time::FixedDeltaTime(), normalStep);
    engine.Advance(2.0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // Instance is read anew, since the load replaced the scene. A toggler that had noted the
    // slowed step would come back to a quarter of normalStep.
    SlowMoToggler::Instance->StartSlowMo();
    SlowMoToggler::Instance->StopSlowMo();
    EXPECT_EQ(engine::Time::FixedDeltaTime(), normalStep);
    for (auto& e : log.Texts(engine::LogLevel::Error)) ADD_FAILURE() << e;
}
