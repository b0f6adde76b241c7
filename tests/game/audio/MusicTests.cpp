/*
 * Plays the music components into a loopback output and checks, sample by sample, which clip
 * sounds and from what place in it. MusicScene puts a looping source, a MusicSelector and a
 * MusicTrigger on one object; a test then raises a static game event or calls the selector through
 * its Instance, and the next mixed frame shows the outcome. Playing runs a frame of its own, so
 * each call moves the music on by FrameSamples and counts in the offsets of later checks.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/platform/Log.h"
#include "game/audio/MusicSelector.h"
#include "game/audio/MusicTrigger.h"
#include "game/core/GameEvents.h"

using namespace soundtest;
using io::tavlo::startmenu::StartMenuEvents;

namespace {

// The three tones differ in frequency, so a frame of one fails the comparison with another. The
// pointers are filled while the scene is built and only borrow components that the scene owns.
struct MusicClips {
    engine::AudioClip menu = Tone(300, 2.0, "menu"), normal = Tone(500, 2.0, "normal"), drama = Tone(800, 2.0, "drama");
    engine::AudioSource* source = nullptr;
    MusicSelector* selector = nullptr;
};

// The clips and pointers come first: the scene is built inside the SoundScene constructor.
struct MusicScene : MusicClips, SoundScene {
    explicit MusicScene(bool withMenuClip = true, bool withNormal = true)
        : SoundScene([this, withMenuClip, withNormal](engine::Scene& s) {
              auto& o = s.CreateObject("Music");
              source = &Attach<engine::AudioSource>(o);
              source->Loop = true;
              selector = &Attach<MusicSelector>(o);
              if (withNormal) selector->_normal = normal;
              selector->_dramatic = drama;
              if (withMenuClip) selector->_startMenu = menu;
              Attach<MusicTrigger>(o);
          }) {}

    // The clip that the last frame sounded, played from this place.
    bool Playing(const engine::AudioClip& clip, std::int64_t from) { return Sounds(Frame(), clip, from); }
};

}  // namespace

TEST(Music, EachMomentOfASceneRunPlaysItsClipFromTheStart) {
    MusicScene m;
    EXPECT_TRUE(m.Playing(m.menu, 0)) << "the first frame plays the start-menu piece";
    m.Frames(3);
    StartMenuEvents::OnShow.Raise();
    EXPECT_TRUE(m.Playing(m.menu, 0)) << "the menu showing again restarts it";
    StartMenuEvents::OnHide.Raise();
    EXPECT_TRUE(m.Playing(m.normal, 0));
    m.Frames(2);
    MusicSelector::Instance->Dramatic();
    EXPECT_TRUE(m.Playing(m.drama, 0));
    m.Frames(2);
    MusicSelector::Instance->Dramatic();
    EXPECT_TRUE(m.Playing(m.drama, 0)) << "the same piece again starts over";
    MusicSelector::Instance->Normal();
    EXPECT_TRUE(m.Playing(m.normal, 0));
}

TEST(Music, AGameEndHoldsTheMusicUntilTheNextJump) {
    struct Case {
        const char* end;
        void (*raise)();
    };
    const Case cases[] = {{"run-over", [] { RunOverTriggerEvents::OnRunOver.Raise(); }},
                          {"level complete", [] { LevelTrackerEvents::OnLevelComplete.Raise(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        MusicScene m;
        m.Frame();
        StartMenuEvents::OnHide.Raise();
        m.Frames(10);
        c.raise();
        m.Frames(2);  // the fade
        // Read after the two fade frames, so the comparison below covers only the silent frames:
        // an equal offset shows that the source stands still and is not just quiet.
        const std::int64_t held = m.source->SampleOffset();
        m.Frames(30);
        EXPECT_LT(Peak(m.Frame()), 1e-4f);
        EXPECT_EQ(m.source->SampleOffset(), held);
        FrogMoverEvents::OnJump.Raise({0.0f, 0.0f});
        m.Frame();  // the fade back in
        // Sounds compares with the clip at full volume, so the fade-in frame is run unchecked. It
        // still moves the source on by 367 samples, hence held + FrameSamples.
        EXPECT_TRUE(m.Playing(m.normal, held + FrameSamples)) << "the piece goes on where it was held";
    }
}

TEST(Music, AJumpWithoutAPauseAndANewPieceAfterAPauseBothPlayAtOnce) {
    MusicScene m;
    m.Frame();
    StartMenuEvents::OnHide.Raise();
    m.Frames(4);
    FrogMoverEvents::OnJump.Raise({0.0f, 0.0f});
    // Four frames played samples 0 to 1467, so music left alone continues at 4 * 367 = 1468, while
    // a restart would be heard from 0.
    EXPECT_TRUE(m.Playing(m.normal, 4 * FrameSamples)) << "a jump leaves playing music alone";
    RunOverTriggerEvents::OnRunOver.Raise();
    m.Frames(3);
    MusicSelector::Instance->Dramatic();
    EXPECT_TRUE(m.Playing(m.drama, 0));
}

TEST(Music, ASecondSelectorRemovesItselfAndMissingPiecesAreReported) {
    {
        // Opened before the scene is built, so that errors logged during loading count too.
        engine::LogCapture log;
        MusicScene m;
        auto& second = m.engine.ActiveScene().CreateObject("Second");
        second.AddComponent<engine::AudioSource>();
        second.AddComponent<MusicSelector>();
        StartMenuEvents::OnHide.Raise();  // before the second is gone: only the first one answers
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        m.Frame();
        EXPECT_EQ(MusicSelector::Instance.Get(), m.selector);
        EXPECT_EQ(m.engine.ActiveScene().Find("Second"), nullptr);
        StartMenuEvents::OnShow.Raise();
        EXPECT_TRUE(m.Playing(m.menu, 0)) << "the first selector still plays";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
    {
        engine::LogCapture log;
        MusicScene m(false, false);
        // Both the start-menu and the normal piece are unset here, yet loading logs one error, not
        // two.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        m.Frame();  // no start-menu piece: silence, and no error
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        MusicSelector::Instance->Dramatic();
        EXPECT_TRUE(m.Playing(m.drama, 0)) << "the pieces that are set still play";
    }
}

TEST(Music, ATriggerWithoutASourceIsReported) {
    engine::LogCapture log;
    // Runs without an output, because only the log is read; the error comes while the scene loads,
    // before any frame.
    SoundScene s([](engine::Scene& sc) { Attach<MusicTrigger>(sc.CreateObject("Trigger")); }, false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}
