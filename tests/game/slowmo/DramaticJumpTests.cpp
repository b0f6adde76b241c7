/*
 * Plays out the dramatic jump: platform assignments and falls go in as events, and music samples,
 * colours, time scale and animator state come out. DramaScene builds the toggler with the
 * crosshair, music, slow motion, alert and notice that it drives, on top of SoundScene, whose
 * Frame returns the sound of that frame for comparison with a clip. A horizontal platform must
 * come before a fall for slow motion to start. Slow motion is measured in real seconds, while the
 * alert pulses in game time. The last tests drive RedAlert alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../audio/SoundFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/audio/MusicSelector.h"
#include "game/core/GameEvents.h"
#include "game/player/CrosshairColor.h"
#include "game/slowmo/DramaticJumpToggler.h"
#include "game/slowmo/RedAlert.h"
#include "game/slowmo/SlowMoToggler.h"
#include "game/ui/ExtraHardJumpShower.h"

using namespace soundtest;
using MoveType = PlatformMoveAssignerEvents::MoveType;

namespace {

// A base class and not members of DramaScene, because the scene is built while the SoundScene base
// is being constructed. Members of DramaScene would be initialised after that, and their nullptr
// defaults would wipe out the pointers the builder had just stored.
struct DramaParts {
    engine::AudioClip normal = Tone(500, 4.0, "normal"), drama = Tone(800, 4.0, "drama");
    engine::SpriteRenderer* crosshair = nullptr;
    engine::Image* overlay = nullptr;
    RedAlert* alert = nullptr;
    engine::Animator* notice = nullptr;
    DramaticJumpToggler* toggler = nullptr;
};

// The dramatic jump and everything it calls: crosshair, music, slow motion, red alert.
struct DramaScene : DramaParts, SoundScene {
    static constexpr float SlowMoTime = 1.5f;

    explicit DramaScene(bool isTest = false, bool withCrosshair = true)
        : SoundScene([this, isTest, withCrosshair](engine::Scene& s) {
              auto& cross = s.CreateObject("Crosshair");
              crosshair = &Attach<engine::SpriteRenderer>(cross);
              auto& tint = Attach<CrosshairColor>(cross);
              auto& music = s.CreateObject("Music");
              Attach<engine::AudioSource>(music).Loop = true;
              auto& selector = Attach<MusicSelector>(music);
              selector._normal = normal;
              selector._dramatic = drama;
              auto& red = s.CreateObject("RedAlert");
              overlay = &Attach<engine::Image>(red);
              // Red at zero alpha, so nothing shows before the first alert. The tests expect the
              // alert to change alpha and leave the red channel at 1.
              overlay->Color = engine::Color(1, 0, 0, 0);
              alert = &Attach<RedAlert>(red);
              // This rate and the maximum below are repeated in the pulse formula of the RedAlert
              // test and must change together with it.
              alert->Rate = 4.0f;
              alert->MaxAlpha = 0.4f;
              auto& pop = s.CreateObject("ExtraHardJump");
              notice = &Attach<engine::Animator>(pop);
              // "show" is accepted from any state, and the long length keeps "Shown" running, so
              // its normalized time tells whether the notice was started again.
              notice->States = engine::AnimatorStateMachine::FromJson(
                  R"({"Idle": {"entry": true}, "Shown": {"length": 10}, "*": {"on": {"show": "Shown"}}})");
              Attach<ExtraHardJumpShower>(pop);
              auto& slow = s.CreateObject("SlowMo");
              Attach<tavlo::slowmo::SlowMoToggler>(slow);
              toggler = &Attach<DramaticJumpToggler>(slow);
              toggler->IsTest = isTest;
              toggler->SlowMoTime = SlowMoTime;
              // When left out, the toggler's reference stays unset, which is the case that must be
              // reported.
              if (withCrosshair) toggler->CrosshairColor = &tint;
          }) {}

    static void Assign(MoveType t) { PlatformMoveAssignerEvents::OnAssign.Raise(t); }
    static void Fall() { FrogMoverEvents::OnFall.Raise({0.0f, 0.0f}); }
};

}  // namespace

TEST(DramaticJump, ASidewaysPlatformStagesDramaOnceAndTheNextOtherOneEndsIt) {
    DramaScene d;
    d.Frame();
    MusicSelector::Instance->Normal();
    d.Frames(5);
    DramaScene::Assign(MoveType::Vertical);  // drama off: nothing changes
    // Five frames of the normal piece have been played, so this frame must continue at sample 5 *
    // FrameSamples. A restart would sound from sample 0.
    EXPECT_TRUE(Sounds(d.Frame(), d.normal, 5 * FrameSamples));
    EXPECT_TRUE(d.notice->IsInState("Idle"));
    DramaScene::Assign(MoveType::Horizontal);
    EXPECT_TRUE(Sounds(d.Frame(), d.drama, 0)) << "the dramatic piece from its start";
    EXPECT_TRUE(d.notice->IsInState("Shown")) << "the extra-hard-jump notice pops up";
    d.Frames(3);
    const float shownFor = d.notice->NormalizedTime();
    DramaScene::Assign(MoveType::Horizontal);  // already on: the piece goes on, the notice is not shown again
    // One frame at the switch and three more make four frames of the dramatic piece, so it must go
    // on from there and not begin again.
    EXPECT_TRUE(Sounds(d.Frame(), d.drama, 4 * FrameSamples));
    EXPECT_GT(d.notice->NormalizedTime(), shownFor);
    d.Frames(60);
    // White and red differ in green and blue, so green near 0 means red and green near 1 means
    // white.
    EXPECT_NEAR(d.crosshair->Color.g, 0.0f, 0.02f) << "the crosshair has turned red";
    EXPECT_GT(d.overlay->Color.a, 0.0f);
    DramaScene::Assign(MoveType::None);
    EXPECT_TRUE(Sounds(d.Frame(), d.normal, 0));
    EXPECT_TRUE(d.notice->IsInState("Shown")) << "the end of drama leaves the notice alone";
    d.Frames(60);
    EXPECT_NEAR(d.crosshair->Color.g, 1.0f, 0.02f) << "and back to white";
}

TEST(DramaticJump, AFallInDramaRunsSlowForItsRealSecondsAndOnlyThen) {
    DramaScene d;
    d.Frame();
    DramaScene::Fall();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "no drama, no slow motion";
    DramaScene::Assign(MoveType::Horizontal);
    DramaScene::Fall();
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
    const double gameBefore = engine::Time::GameTime();
    d.engine.Advance(DramaScene::SlowMoTime - 0.05);
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
    // Advance counts real seconds: 1.45 of them at a scale of 0.25 move game time by about 0.36.
    // If the period were measured in game time it would last four times as long.
    EXPECT_NEAR(engine::Time::GameTime() - gameBefore, (DramaScene::SlowMoTime - 0.05) * 0.25, 0.02);
    d.engine.Advance(0.1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The falls come at 0, 0.5 and 1.55 seconds, and each starts a period of 1.5. The stops are
// therefore due at 1.5, 2.0 and 3.05, and a new fall cancels none of those before it.
TEST(DramaticJump, EveryPeriodEndsWithItsOwnStop) {
    DramaScene d;
    d.Frame();
    DramaScene::Assign(MoveType::Horizontal);
    DramaScene::Fall();
    d.engine.Advance(0.5);
    DramaScene::Fall();
    d.engine.Advance(DramaScene::SlowMoTime - 0.5 + 0.05);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the first period's stop is not put off by the second";
    DramaScene::Fall();
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f);
    // This leads to 2.05 seconds, past the stop of the second fall at 2.0 but well before the
    // third fall's own at 3.05.
    d.engine.Advance(0.5);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the second period's own stop, started before, ends this one too";
}

TEST(DramaticJump, TestSwitchAndMissingCrosshairAreReported) {
    {
        // Set up before the scene, because the message is logged while the scene is being created.
        engine::LogCapture log;
        DramaScene d(true);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Disable IsTest before building!"));
        d.Frame();
        DramaScene::Assign(MoveType::None);
        // None would otherwise end drama. Offset 0 shows that the piece starts with this
        // assignment and not with the scene.
        EXPECT_TRUE(Sounds(d.Frame(), d.drama, 0)) << "with the test switch every platform is dramatic";
        DramaScene::Assign(MoveType::Vertical);
        EXPECT_TRUE(Sounds(d.Frame(), d.drama, FrameSamples)) << "and drama never ends";
    }
    {
        engine::LogCapture log;
        DramaScene d(false, false);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
}

TEST(RedAlert, PulsesWhileShownAndOnceHiddenOnlyFadesOut) {
    DramaScene d;
    // The expected alpha: the sine is shifted and halved into 0 to 1, then scaled by 0.4, so a
    // sine of 0 gives 0.2. It reads the current game time, so it has to be called after the frame
    // it is compared with.
    const auto pulse = [&] {
        return 0.4f * (std::sin(static_cast<float>(engine::Time::GameTime()) * 4.0f) + 1.0f) * 0.5f;
    };
    d.Frames(10);
    EXPECT_EQ(d.overlay->Color.a, 0.0f) << "hidden from the start";
    d.alert->Show();
    for (int i = 0; i < 40; ++i) {
        d.Frame();
        EXPECT_NEAR(d.overlay->Color.a, pulse(), 1e-5f);
        EXPECT_EQ(d.overlay->Color.r, 1.0f);
    }
    d.alert->Hide();
    float last = d.overlay->Color.a;
    // The pulse repeats every 2π/4, about 1.57 seconds of game time, so the loop must run long
    // enough to pass a low point. Until then alpha may hold or fall, but not follow the pulse
    // upwards.
    for (int i = 0; i < 120; ++i) {
        d.Frame();
        EXPECT_LE(d.overlay->Color.a, last) << "frame " << i;
        last = d.overlay->Color.a;
    }
    EXPECT_LT(last, 0.01f) << "down to the pulse's lowest point";
    d.alert->Show();
    d.Frames(40);
    // Shown again, the alert must be back on the same pulse, which runs on with game time and does
    // not restart at Show.
    EXPECT_NEAR(d.overlay->Color.a, pulse(), 1e-5f);
}

TEST(RedAlert, ASecondAlertRemovesItself) {
    engine::LogCapture log;
    DramaScene d;
    auto& second = d.engine.ActiveScene().CreateObject("Second");
    second.AddComponent<engine::Image>();
    second.AddComponent<RedAlert>();
    // The second alert is gone after one frame, along with its whole object, while Instance still
    // points to the first. Removing a duplicate is normal behaviour, so it logs no error.
    d.Frame();
    EXPECT_EQ(d.engine.ActiveScene().Find("Second"), nullptr);
    EXPECT_EQ(RedAlert::Instance.Get(), d.alert);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}
