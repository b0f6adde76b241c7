/*
 * Checks by exact samples what is heard after a game event or a button click: which clip, from
 * what place, or silence. The Effects table pairs a sound component with the event that should
 * trigger it, and one test runs each pair in a scene that holds all of them. The landing tests
 * check the choice of clip first as plain arithmetic and then through the level and landing
 * events. The last two tests leave out the source to see when its absence is noticed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SoundFixture.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "game/audio/BoomSound.h"
#include "game/audio/ButtonTapSound.h"
#include "game/audio/ChompSound.h"
#include "game/audio/ContactSound.h"
#include "game/audio/JumpSound.h"
#include "game/audio/LandingSounds.h"
#include "game/audio/LevelCompleteSound.h"
#include "game/core/GameEvents.h"

using namespace soundtest;

namespace {

struct Effect {
    const char* name;
    void (*attach)(engine::SceneObject&);
    void (*raise)();
};

// Drops the reference that Attach returns, so that every component type gives the same signature
// and fits Effect::attach.
template <class T>
void AttachTo(engine::SceneObject& o) {
    Attach<T>(o);
}

const Effect Effects[] =
    {
        {"JumpSound", AttachTo<JumpSound>,
         [] {
    FrogMoverEvents::OnJump.Raise({0.0f, 0.0f});
         }},
        {"ChompSound", AttachTo<ChompSound>,
         [] {
    FrogMoverEvents::OnFall.Raise({0.0f, 0.0f});
         }},
             {"ContactSound", AttachTo<ContactSound>,
              [] {
    FrogLandDetectorEvents::OnContact.Raise({0.0f, 0.0f}, nullptr, false);
              }},
    {"BoomSound", AttachTo<BoomSound>, [] { RunOverTriggerEvents::OnRunOver.Raise(); }},
    {"LevelCompleteSound", AttachTo<LevelCompleteSound>, [] { LevelTrackerEvents::OnLevelComplete.Raise(); }},
    };

}  // namespace

// Each sound plays its own source on its event, from the start, cutting itself if it still plays;
// the other sounds stay silent.
TEST(SoundEffects, EachEventPlaysItsOwnSoundFromTheStartEveryTime) {
    for (std::size_t k = 0; k < std::size(Effects); ++k) {
        SCOPED_TRACE(Effects[k].name);
        const engine::AudioClip own = Tone(700, 1.0);
        SoundScene s([&](engine::Scene& sc) {
            for (std::size_t j = 0; j < std::size(Effects); ++j) {
                auto& o = sc.CreateObject(Effects[j].name);
                // The tone under test is 700 Hz and the others lie between 200 and 400 Hz (200 +
                // 50 * j, with j up to 4), so a wrong source cannot pass for it.
                Attach<engine::AudioSource>(o).Clip = j == k ? own : Tone(200 + 50.0 * j, 1.0);
                Effects[j].attach(o);
            }
        });
        s.Frame();
        EXPECT_LT(Peak(s.Frame()), 1e-4f) << "nothing before the event";
        Effects[k].raise();
        // The comparison is with the whole mix, so a second effect answering the same event would
        // fail it too.
        EXPECT_TRUE(Sounds(s.Frame(), own, 0)) << "the sound starts within the frame of its event";
        s.Frames(3);
        // Four frames of the clip have been mixed by now, 1468 of its 22050 samples, so it is
        // still playing and the next check can tell a restart from a continuation.
        Effects[k].raise();
        EXPECT_TRUE(Sounds(s.Frame(), own, 0)) << "a sound still playing starts over";
    }
}

TEST(SoundEffects, TheLandingClipOfEachLandingClimbsToTheLastOne) {
    struct Case {
        int clips, size;
        std::vector<int> played;
    };
    // The expected index is landing + clips - size, held within 0 to clips - 1. With 3 clips and
    // size 5, landings 0 to 2 give 0, landing 3 gives 1 and landing 4 the last clip, 2; with 4
    // clips and size 3, landing 0 already gives 1.
    const Case cases[] = {
        {3, 5, {0, 0, 0, 1, 2}}, {4, 3, {1, 2, 3}},  // the lowest clip is never heard
        {2, 5, {0, 0, 0, 0, 1}}, {3, 3, {0, 1, 2}},
        {2, 2, {0, 1, 1, 1}},  // landings past the level's size keep the last clip
        {1, 4, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clips << " clips, size " << c.size);
        for (std::size_t i = 0; i < c.played.size(); ++i)
            EXPECT_EQ(LandingSounds::ClipIndex(static_cast<int>(i), c.clips, c.size), c.played[i]) << "landing " << i;
    }
}

TEST(SoundEffects, LandingsPlayTheSequenceAndANewLevelStartsItAgain) {
    std::vector<engine::AudioClip> clips = {Tone(300, 1.0), Tone(400, 1.0), Tone(500, 1.0), Tone(600, 1.0)};
    SoundScene s([&](engine::Scene& sc) {
        auto& o = sc.CreateObject("Landing");
        Attach<engine::AudioSource>(o);
        Attach<LandingSounds>(o).Sounds = clips;
    });
    s.Frame();
    const auto land = [] { FrogLandDetectorEvents::OnLand.Raise({0.0f, 0.0f}, nullptr, false); };
    for (auto [size, first] : {std::pair{3, 1}, {5, 0}}) {
        LevelTrackerEvents::OnNewLevel.Raise(1, size);
        land();
        EXPECT_TRUE(Sounds(s.Frame(), clips[first], 0)) << "size " << size;
    }
    // A landing while the last one still sounds cuts it and starts its own clip.
    LevelTrackerEvents::OnNewLevel.Raise(1, 4);
    land();
    s.Frame();
    land();
    // The level has as many landings as there are clips, so landing 1 takes clips[1]. Had the
    // count of the two earlier levels carried on, this would be landing 3 and sound clips[3].
    EXPECT_TRUE(Sounds(s.Frame(), clips[1], 0));
}

TEST(SoundEffects, LandingsWithoutClipsPlayNothingAndFailNothing) {
    const auto land = [] { FrogLandDetectorEvents::OnLand.Raise({0.0f, 0.0f}, nullptr, false); };
    SoundScene empty([&](engine::Scene& sc) {
        auto& o = sc.CreateObject("Landing");
        Attach<engine::AudioSource>(o);
        Attach<LandingSounds>(o);
    });
    engine::LogCapture log;
    LevelTrackerEvents::OnNewLevel.Raise(1, 3);
    land();
    EXPECT_LT(Peak(empty.Frame()), 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(SoundEffects, EveryButtonLoadedByTheFirstFrameTapsAlsoHiddenOnes) {
    const engine::AudioClip tap = Tone(1000, 0.2);
    engine::Button* shown = nullptr;
    engine::Button* hidden = nullptr;
    int ownClicks = 0;
    SoundScene s([&](engine::Scene& sc) {
        auto& o = sc.CreateObject("Tap");
        Attach<engine::AudioSource>(o).Clip = tap;
        Attach<ButtonTapSound>(o);
        shown = &Attach<engine::Button>(sc.CreateObject("Shown"));
        auto& panel = sc.CreateObject("Panel");
        panel.SetActive(false);
        hidden = &Attach<engine::Button>(sc.CreateObject("Hidden", &panel));
    });
    shown->AddListener([&] { ++ownClicks; });
    s.Frame();
    for (engine::Button* b : {shown, hidden}) {
        b->Click();
        EXPECT_TRUE(Sounds(s.Frame(), tap, 0));
    }
    EXPECT_EQ(ownClicks, 1) << "the button's own listener still runs";
    // A button made after that first frame has no tap sound.
    auto& late = s.engine.ActiveScene().CreateObject("Late").AddComponent<engine::Button>();
    // The tap lasts 0.2 s, which is 4410 samples or about 12 frames, so 30 frames let the last tap
    // end before the silence is checked.
    s.Frames(30);
    late.Click();
    EXPECT_LT(Peak(s.Frame()), 1e-4f);
}

TEST(SoundEffects, ATapSoundWithoutASourceIsReportedAndAddsNothing) {
    engine::LogCapture log;
    engine::Button* button = nullptr;
    SoundScene s([&](engine::Scene& sc) {
        Attach<ButtonTapSound>(sc.CreateObject("Tap"));
        button = &Attach<engine::Button>(sc.CreateObject("Button"));
    });
    s.Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // A frame has run, by which time a tap sound with a source has joined the loaded buttons; here
    // the button's list stays empty.
    EXPECT_EQ(button->ListenerCount(), 0u);
}

TEST(SoundEffects, ASoundWithoutASourceFailsOnlyWhenItPlays) {
    engine::LogCapture log;
    SoundScene s([](engine::Scene& sc) { Attach<JumpSound>(sc.CreateObject("Jump")); });
    s.Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // Outside a frame step nothing catches it: in play the raising step's error boundary logs it.
    EXPECT_THROW(FrogMoverEvents::OnJump.Raise({0.0f, 0.0f}), engine::NullReferenceError);
}
