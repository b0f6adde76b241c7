// The real game scene heard through a loopback output while a bot plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"
#include "game/core/PlayedGame.h"

using soundtest::FrameSamples;
using soundtest::Rate;

namespace {

// Opens the output in its constructor, so that a type deriving from it has sound before its own
// members are built.
struct Output {
    engine::AudioSystem audio;
    Output() { EXPECT_TRUE(audio.OpenLoopback(Rate)); }
};

// The output opens before the scene loads, as in the app.
struct HeardGame : Output {
    // Base classes are constructed before members and destroyed after them, so the output is open
    // before this game exists and outlives it.
    played::PlayedGame game;
    // Level 0 keeps whatever level the game starts with. Any other is stored first and the scene
    // is then loaded again, because the game member was already built by the time this body runs.
    explicit HeardGame(app::BotKind kind, std::uint64_t seed, int level = 0) : game(kind, seed) {
        if (level) {
            engine::Store::Shared().SetInt("LevelKey", level);
            game.engine.LoadSceneNow("game");
        }
    }
    // The reference belongs to the current scene, so look the source up again after a load.
    engine::AudioSource& Source(const char* path) {
        engine::SceneObject* o = game.Scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<engine::AudioSource>();
    }
    // Runs one game frame and then mixes one frame's worth of samples, so the result holds what
    // was heard after that frame's changes.
    std::vector<float> Step() {
        game.Step();
        return audio.Mix(FrameSamples);
    }
};

// Allows for tiny mixing residue below 0.0001; an empty buffer also counts as silent.
bool Silent(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(), [](float x) { return std::fabs(x) < 1e-4f; });
}

}  // namespace

TEST(GameSceneSound, ALevelPlaysItsMusicAndItsClimbingLandingsAndHoldsTheMusicAtTheEnd) {
    engine::LogCapture log;
    HeardGame g(app::BotKind::Perfect, 1);
    engine::AudioSource& music = g.Source("Music");
    g.Step();
    EXPECT_EQ(music.Clip.Path(), "audio/music_menu.ogg");
    EXPECT_TRUE(music.IsPlaying());
    std::vector<std::string> landings;
    bool complete = false;
    // The clip's path is read while the event is being delivered, so the landing clip must be
    // chosen by the time this handler runs.
    engine::Listener<engine::Vector2, engine::SceneObject*, bool> land{
        FrogLandDetectorEvents::OnLand,
        [&](auto&, auto&, auto&) { landings.push_back(g.Source("Sounds/Landing").Clip.Path()); }};
    engine::Listener<> done{LevelTrackerEvents::OnLevelComplete, [&] { complete = true; }};
    bool heardPlay = false, heardSound = false;
    // The limit of 3600 frames keeps a bot that never finishes from hanging the test; the
    // assertion after the loop then reports it.
    for (int i = 0; i < 60 * 60 && !complete; ++i) {
        const bool loud = !Silent(g.Step());
        heardSound = heardSound || loud;
        heardPlay = heardPlay || music.Clip.Path() == "audio/music_play.ogg";
    }
    ASSERT_TRUE(complete);
    EXPECT_TRUE(heardPlay) << "the normal piece once the menu hid";
    EXPECT_TRUE(heardSound);
    // Level 1 has three landings; of five clips the last three climb to the last platform.
    EXPECT_EQ(landings, (std::vector<std::string>{"audio/land_2.ogg", "audio/land_3.ogg", "audio/land_4.ogg"}));
    // One more frame after the event, so that the music and the closing sound are checked once the
    // game has had a frame to react.
    g.Step();
    EXPECT_TRUE(music.IsPaused());
    EXPECT_TRUE(g.Source("Sounds/LevelComplete").IsPlaying());
    // The streamed text is evaluated only if the check fails, so element 0 is read only when there
    // is at least one error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Texts(engine::LogLevel::Error)[0];
    // The next load skips the menu on its first frame: the normal piece plays from that frame on.
    g.game.engine.LoadSceneNow("game");
    // The load built the scene anew, so the source is fetched again and not used through the old
    // reference.
    engine::AudioSource& next = g.Source("Music");
    g.Step();
    EXPECT_EQ(next.Clip.Path(), "audio/music_play.ogg");
    EXPECT_TRUE(next.IsPlaying());
}

TEST(GameSceneSound, ARunOverHoldsTheMusicAndBooms) {
    HeardGame g(app::BotKind::Random, 2, 2);
    engine::AudioSource& music = g.Source("Music");
    bool runOver = false;
    engine::Listener<> over{RunOverTriggerEvents::OnRunOver, [&] { runOver = true; }};
    // Stops at the event or after 3600 frames, whichever comes first.
    for (int i = 0; i < 60 * 60 && !runOver; ++i) g.Step();
    ASSERT_TRUE(runOver);
    g.Step();
    EXPECT_TRUE(music.IsPaused());
    EXPECT_TRUE(g.Source("Sounds/Boom").IsPlaying());
}

// The run-over sound is a boom, not a hiss: its energy sits in the bass. Its rough frequency (the
// frequency of a sine with the same ratio of slope to level) stays under 150 Hz; the hiss it
// replaced measured about 800 Hz.
TEST(GameSceneSound, TheRunOverSoundIsABoomThatSitsLow) {
    HeardGame g(app::BotKind::Random, 2, 2);
    const engine::AudioClip clip = g.Source("Sounds/Boom").Clip;
    ASSERT_TRUE(clip);
    engine::AudioSystem audio;
    ASSERT_TRUE(audio.OpenLoopback(Rate));
    engine::Engine engine;
    engine.RegisterScene("t", [](engine::Scene&) {});
    engine.LoadSceneNow("t");
    auto& s = engine.ActiveScene().CreateObject("Boom").AddComponent<engine::AudioSource>();
    s.Clip = clip;
    s.Play();
    const std::vector<float> out = audio.Mix(static_cast<int>(clip.Frames()));
    double level = 0.0, slope = 0.0;
    for (std::size_t i = 1; i < out.size(); ++i) {
        level += double(out[i]) * out[i];
        slope += double(out[i] - out[i - 1]) * (out[i] - out[i - 1]);
    }
    ASSERT_GT(level, 0.0);
    const double rough = Rate * std::sqrt(slope / level) / (2.0 * M_PI);
    EXPECT_LT(rough, 150.0);
}

// From level 3 on a sideways platform comes before each last one.
TEST(GameSceneSound, ASidewaysPlatformStagesTheDramaticJumpInSlowMotion) {
    engine::LogCapture log;
    HeardGame g(app::BotKind::Perfect, 1, 3);
    engine::AudioSource& music = g.Source("Music");
    engine::Image& alert = *g.game.Scene().Find("Canvas/RedAlert")->GetComponent<engine::Image>();
    // The Vevevod and its crosshair go when the level is complete.
    engine::Ref<engine::SpriteRenderer> crosshair =
        g.game.Scene().Find("Vevevod/Crosshair")->GetComponent<engine::SpriteRenderer>();
    bool complete = false;
    engine::Listener<> done{LevelTrackerEvents::OnLevelComplete, [&] { complete = true; }};
    int slowFrames = 0, periods = 0;
    bool wasSlow = false, heardDrama = false;
    // Both keep an extreme over the whole run: the lowest green of the crosshair, which falls as
    // it turns red, and the highest alpha of the alert. They start at the opposite end, so an
    // effect that never happens fails the checks below.
    float reddest = 1.0f, alertTop = 0.0f;
    for (int i = 0; i < 60 * 120 && !complete; ++i) {
        g.Step();
        heardDrama = heardDrama || music.Clip.Path() == "audio/music_drama.ogg";
        // The reference tests false once the crosshair is gone, so its colour is read only while
        // it exists.
        if (crosshair) reddest = std::min(reddest, crosshair->Color.g);
        alertTop = std::max(alertTop, alert.Color.a);
        // 0.25 is exact in binary floating point, so comparing with == is sound here.
        const bool slow = engine::Time::TimeScale() == 0.25f;
        if (slow) {
            ++slowFrames;
            EXPECT_FLOAT_EQ(music.Pitch, 0.25f);
            EXPECT_EQ(music.Clip.Path(), "audio/music_drama.ogg");
        } else {
            EXPECT_FLOAT_EQ(music.Pitch, 1.0f);
        }
        // Counts only the change from normal to slow: frames slow, slow, normal, slow give two
        // periods.
        periods += slow && !wasSlow;
        wasSlow = slow;
    }
    ASSERT_TRUE(complete);
    EXPECT_TRUE(heardDrama);
    EXPECT_GE(periods, 1);
    // A period should last 1.2 x 60 = 72 frames, with two frames of leeway each: two periods must
    // give 144 frames, within 4.
    EXPECT_NEAR(slowFrames, periods * 1.2 * 60, periods * 2.0) << "each period lasts its 1.2 real seconds";
    EXPECT_LT(reddest, 0.2f) << "the crosshair turned red";
    EXPECT_GT(alertTop, 0.2f) << "the red alert pulsed";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// A click is a jump that the wave's own curve does not explain: the second difference at the join
// stays within what the piece shows everywhere else.
TEST(GameSceneSound, EveryMusicPieceLoopsWithoutAClickAndLastsHalfAMinute) {
    for (const char* piece : {"audio/music_menu.ogg", "audio/music_play.ogg", "audio/music_drama.ogg"}) {
        SCOPED_TRACE(piece);
        const engine::AudioClip clip = engine::AudioClip::Load(piece);
        EXPECT_GE(clip.Seconds(), 30.0);
        EXPECT_EQ(clip.Channels(), 1);
        EXPECT_EQ(clip.SampleRate(), Rate);
        engine::AudioSystem audio;
        ASSERT_TRUE(audio.OpenLoopback(Rate));
        engine::Engine engine;
        // An empty scene is enough, as it only has to hold the object with the source.
        engine.RegisterScene("t", [](engine::Scene&) {});
        engine.LoadSceneNow("t");
        auto& s = engine.ActiveScene().CreateObject("Music").AddComponent<engine::AudioSource>();
        s.Clip = clip;
        s.Loop = true;
        s.Play();
        const auto n = static_cast<std::size_t>(clip.Frames());
        // Mixes 2000 frames more than the clip has, so the output runs past the join: out[n] is
        // the first sample of the second pass.
        const std::vector<float> out = audio.Mix(static_cast<int>(n + 2000));
        // The second difference is zero on a straight slope and large at a jump: 0.1, 0.2, 0.3
        // gives 0, while 0, 0, 0.5 gives 0.5.
        const auto bend = [&](std::size_t i) { return std::fabs(out[i + 1] - 2.0f * out[i] + out[i - 1]); };
        float inside = 0.0f, join = 0.0f;
        // Starts at 1 because bend reads both neighbours, and stops 50 samples before the end to
        // keep the join, measured from n - 20 to n + 19, out of the reference value.
        for (std::size_t i = 1; i + 1 < n - 50; ++i) inside = std::max(inside, bend(i));
        for (std::size_t i = n - 20; i < n + 20; ++i) join = std::max(join, bend(i));
        EXPECT_LE(join, inside);
        // Without this a silent output would pass, since 0 is not greater than 0.
        EXPECT_GT(inside, 0.0f);
    }
}
