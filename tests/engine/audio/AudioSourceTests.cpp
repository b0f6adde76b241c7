/*
 * Plays generated tones through audio sources and checks the samples that the output mixes. Most
 * tests mix a counted number of frames by hand, so the place in the clip is known exactly and the
 * output can be compared with the clip sample by sample. Changes that fade are given 256 frames,
 * during which the clip moves on, before the exact comparison. To find clicks, the pieces are
 * joined and their largest step is held against the clip's own. The tests of device opening stand
 * apart and look at states and log lines instead.
 */
#include <gtest/gtest.h>

#include <utility>

#include "LoopbackFixture.h"
#include "engine/platform/Log.h"

using namespace audiotest;

namespace {

// How far the output is from the clip played from this frame on.
float DistanceFrom(const std::vector<float>& out, const engine::AudioClip& clip, std::int64_t from) {
    // The result is the largest difference at a single sample, so one wrong sample is enough to
    // fail. An empty output gives 0, so callers must have mixed something.
    float d = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i)
        d = std::max(d, std::fabs(out[i] - At(clip, from + static_cast<std::int64_t>(i))));
    return d;
}

constexpr float Exact = 1e-4f;  // an unscaled, unresampled mix reproduces the clip's samples

// An engine on an empty scene, with one source playing clip.
engine::AudioSource& PlayInNewScene(engine::Engine& engine, const engine::AudioClip& clip) {
    // The source belongs to a scene of this engine, so the returned reference is good only while
    // the engine lives and keeps that scene.
    engine.RegisterScene("t", [](engine::Scene&) {});
    engine.LoadSceneNow("t");
    auto& s = engine.ActiveScene().CreateObject("S").AddComponent<engine::AudioSource>();
    s.Clip = clip;
    s.Play();
    return s;
}

}  // namespace

using AudioSourceTest = Loopback;

TEST_F(AudioSourceTest, TheClipThatPlaysIsTheOneHeardFromItsFirstSample) {
    const engine::AudioClip low = Sine(300, 1.0), high = Sine(1200, 1.0);
    auto& s = Source(low);
    EXPECT_LT(Peak(audio.Mix(512)), Exact) << "nothing plays before Play";
    s.Play();
    std::vector<float> out = audio.Mix(2000);
    EXPECT_LT(DistanceFrom(out, low, 0), Exact);
    // The other clip must be clearly different, which shows that the comparison can tell the two
    // apart.
    EXPECT_GT(DistanceFrom(out, high, 0), 0.1f);
    // A new clip plays from its start, cutting the old one, in the very next mix.
    s.Clip = high;
    s.Play();
    out = audio.Mix(2000);
    EXPECT_LT(DistanceFrom(out, high, 0), Exact);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAClipThatIsStillPlaying) {
    const engine::AudioClip clip = Sine(300, 1.0);
    auto& s = Source(clip);
    s.Play();
    audio.Mix(3000);
    // At normal pitch one mixed frame uses one sample of the clip, so 3000 frames leave the offset
    // at 3000.
    EXPECT_EQ(s.SampleOffset(), 3000);
    s.Play();
    EXPECT_LT(DistanceFrom(audio.Mix(1000), clip, 0), Exact);
}

TEST_F(AudioSourceTest, PauseIsSilentAndResumeGoesOnFromTheSameSampleWithoutAClick) {
    const engine::AudioClip clip = Sine(440, 2.0);
    auto& s = Source(clip);
    s.Play();
    std::vector<float> heard = audio.Mix(1000);
    s.Pause();
    EXPECT_TRUE(s.IsPaused());
    Append(heard, audio.Mix(256));  // the fade
    const std::int64_t held = s.SampleOffset();
    // The clip moves on while it fades out: 1000 frames before the pause and 256 of fade make
    // 1256.
    EXPECT_EQ(held, 1256);
    std::vector<float> pause = audio.Mix(4000);
    EXPECT_LT(Peak(pause), Exact);
    EXPECT_EQ(s.SampleOffset(), held) << "a paused source keeps its place";
    Append(heard, pause);
    s.UnPause();
    EXPECT_TRUE(s.IsPlaying());
    Append(heard, audio.Mix(256));  // the fade back in
    const std::vector<float> after = audio.Mix(2000);
    // The fade in uses up clip samples too, so full volume is reached 256 samples after the held
    // place, at 1512.
    EXPECT_LT(DistanceFrom(after, clip, held + 256), Exact) << "the clip goes on where it was held";
    Append(heard, after);
    // A click is a jump between neighbouring samples that the clip itself does not have; the one
    // per cent leaves room for rounding.
    EXPECT_LE(LargestStep(heard), LargestStep(clip) * 1.01f);
}

TEST_F(AudioSourceTest, PauseAndResumeOnlyActInTheirOwnState) {
    const engine::AudioClip clip = Sine(440, 1.0);
    auto& s = Source(clip);
    s.UnPause();  // not paused: stays stopped
    EXPECT_LT(Peak(audio.Mix(500)), Exact);
    EXPECT_FALSE(s.IsPlaying());
    s.Pause();  // not playing: nothing to hold
    EXPECT_FALSE(s.IsPaused());
    s.Play();
    audio.Mix(500);
    s.UnPause();  // playing: goes on untouched
    EXPECT_LT(DistanceFrom(audio.Mix(500), clip, 500), Exact);
    // Paused, then played: the new start is heard at once.
    s.Pause();
    // This mix lets the fade out finish. Play then starts at sample 0 with no fade in, so the
    // comparison can be exact from the first frame.
    audio.Mix(256);
    s.Play();
    EXPECT_LT(DistanceFrom(audio.Mix(500), clip, 0), Exact);
}

TEST_F(AudioSourceTest, AQuarterPitchPlaysAQuarterAsFastAndLowWithoutAClick) {
    const engine::AudioClip clip = Sine(880, 4.0);
    auto& s = Source(clip, true);
    s.Play();
    std::vector<float> heard = audio.Mix(Rate / 2);
    EXPECT_NEAR(Frequency(heard), 880.0, 4.0);
    const std::int64_t before = s.SampleOffset();
    s.Pitch = 0.25f;
    const std::vector<float> slow = audio.Mix(Rate);
    EXPECT_NEAR(Frequency(slow), 220.0, 4.0);
    // A second of output at a quarter pitch uses a quarter second of clip. Only 0.75 s of the four
    // have played by then, so the looping offset has not wrapped and the subtraction holds.
    EXPECT_NEAR(static_cast<double>(s.SampleOffset() - before), Rate * 0.25, 2.0);
    Append(heard, slow);
    s.Pitch = 1.0f;
    const std::vector<float> back = audio.Mix(Rate / 2);
    EXPECT_NEAR(Frequency(back), 880.0, 4.0);
    Append(heard, back);
    EXPECT_LE(LargestStep(heard), LargestStep(clip) * 1.01f);
}

TEST_F(AudioSourceTest, ListenerVolumeZeroAndMuteAreSilence) {
    const engine::AudioClip clip = Sine(440, 2.0);
    auto& s = Source(clip, true);
    s.Play();
    std::vector<float> heard = audio.Mix(500);
    // The volume is not cut at once: the next 256 frames ramp down and are kept in heard, so that
    // the step check covers them.
    engine::AudioListener::SetVolume(0.0f);
    Append(heard, audio.Mix(256));
    const std::vector<float> off = audio.Mix(2000);
    EXPECT_LT(Peak(off), Exact);
    Append(heard, off);
    engine::AudioListener::SetVolume(1.0f);
    Append(heard, audio.Mix(256));
    const std::vector<float> on = audio.Mix(2000);
    EXPECT_NEAR(Peak(on), 0.5f, 0.01f);
    Append(heard, on);
    EXPECT_LE(LargestStep(heard), LargestStep(clip) * 1.01f) << "the sound switch fades, it does not click";
    audio.SetMuted(true);
    audio.Mix(256);
    EXPECT_LT(Peak(audio.Mix(2000)), Exact);
    // The sound switch's volume does not undo a mute.
    engine::AudioListener::SetVolume(1.0f);
    EXPECT_LT(Peak(audio.Mix(2000)), Exact);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeScalesTheSource) {
    auto& s = Source(Sine(440, 2.0), true);
    s.Volume = 0.5f;
    s.Play();
    // The tone peaks at 0.5, so half volume gives 0.25.
    EXPECT_NEAR(Peak(audio.Mix(2000)), 0.25f, 0.01f);
}

TEST_F(AudioSourceTest, ALoopJoinsWithoutAClickAndAOneShotStops) {
    const engine::AudioClip clip = Sine(450, 0.1);  // 45 whole periods
    auto& looped = Source(clip, true);
    looped.Play();
    // The clip is 2205 frames long, so three lengths and 100 frames more cross the join three
    // times.
    const std::vector<float> out = audio.Mix(3 * 2205 + 100);
    EXPECT_LT(DistanceFrom(out, clip, 0), Exact);
    EXPECT_LE(LargestStep(out), LargestStep(clip) * 1.01f);
    EXPECT_TRUE(looped.IsPlaying());
    // The looped source has to stop here, or it would still be heard in the silence check at the
    // end.
    looped.Stop();
    auto& once = Source(clip);
    once.Play();
    audio.Mix(3000);
    EXPECT_FALSE(once.IsPlaying()) << "a one-shot clip that ran out is stopped";
    EXPECT_LT(Peak(audio.Mix(500)), Exact);
}

TEST_F(AudioSourceTest, ReopenedOutputCarriesEverySourceOverWhereItWas) {
    const engine::AudioClip clip = Sine(440, 2.0);
    auto& playing = Source(clip, true);
    // The paused source has another frequency, so if it were heard after the reopening, the
    // comparison with the 440 Hz clip would fail.
    auto& paused = Source(Sine(660, 2.0), true);
    paused.Play();
    audio.Mix(1000);
    paused.Pause();
    audio.Mix(256);
    const std::int64_t held = paused.SampleOffset();
    playing.Play();
    audio.Mix(3000);
    ASSERT_TRUE(audio.Reopen());
    EXPECT_EQ(playing.SampleOffset(), 3000);
    audio.Mix(256);  // a voice started inside its clip fades in
    // The playing source stood at 3000 when the output was reopened, and the fade in took 256
    // more.
    EXPECT_LT(DistanceFrom(audio.Mix(1000), clip, 3256), Exact) << "only the playing source is heard, from its place";
    EXPECT_TRUE(paused.IsPaused());
    EXPECT_EQ(paused.SampleOffset(), held);
}

TEST_F(AudioSourceTest, ALostOutputIsOpenedAgainAtTheNextUpdateAndThePlayGoesOn) {
    engine::LogCapture log;
    const engine::AudioClip clip = Sine(440, 2.0);
    auto& s = Source(clip, true);
    s.Play();
    audio.Mix(2000);
    bool lost = true;
    // The exchange returns true once and leaves false behind, so the probe reports a lost
    // connection on its first call and a good one from then on.
    audio.SetConnectionProbe([&] { return !std::exchange(lost, false); });
    const std::uint64_t before = audio.Generation();
    audio.Update();
    EXPECT_GT(audio.Generation(), before) << "a new output";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The sound device went away; opening the default one again"));
    audio.Mix(256);  // fades in where it was
    EXPECT_LT(DistanceFrom(audio.Mix(1000), clip, 2256), Exact);
    audio.Update();
    // The second Update finds the connection good, so there is still just the one warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "a connected output is left alone";
}

TEST_F(AudioSourceTest, SuspendedOutputFadesOutAndComesBackWhereItStopped) {
    const engine::AudioClip clip = Sine(440, 2.0);
    auto& s = Source(clip, true);
    s.Play();
    std::vector<float> heard = audio.Mix(1000);
    audio.SetSuspended(true);
    Append(heard, audio.Mix(256));
    // Read after the fade, this is where the clip stands still; the 3000 frames mixed while
    // suspended must not move it.
    const std::int64_t held = s.SampleOffset();
    const std::vector<float> away = audio.Mix(3000);
    EXPECT_LT(Peak(away), Exact);
    Append(heard, away);
    EXPECT_TRUE(s.IsPlaying()) << "the game still counts it as playing";
    audio.SetSuspended(false);
    Append(heard, audio.Mix(256));
    const std::vector<float> back = audio.Mix(1000);
    EXPECT_LT(DistanceFrom(back, clip, held + 256), Exact);
    Append(heard, back);
    EXPECT_LE(LargestStep(heard), LargestStep(clip) * 1.01f);
}

TEST_F(AudioSourceTest, SourcesKeepTheirStateWithoutAnOutput) {
    // With the output closed, Play and Pause can only change what the source remembers, and that
    // is what the next output starts from.
    audio.Close();
    auto& s = Source(Sine(440, 1.0));
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    s.Pause();
    EXPECT_TRUE(s.IsPaused());
    // An output that opens later plays what is meant to play.
    s.UnPause();
    ASSERT_TRUE(audio.OpenLoopback(Rate));
    EXPECT_GT(Peak(audio.Mix(1000)), 0.4f);
}

TEST(AudioSystemTest, NoSoundDeviceMeansSilenceAndOneLogLine) {
    // A fresh process, since the sound library picks its backends once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool onTheSide : {false, true}) {
        SCOPED_TRACE(onTheSide ? "opened on the side" : "opened at once");
        // The block runs in a child process, so its checks cannot report to this test directly;
        // they are joined into one exit code, 0 when all of them hold.
        EXPECT_EXIT(
            {
                setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
                engine::LogCapture log;
                engine::AudioSystem audio;
                bool first = false;
                if (onTheSide) {
                    audio.OpenDeviceSoon();
                    while (audio.IsOpening()) audio.Update();  // until the opening thread has given up
                    // The updates have run until the attempt was over, so this reads its final
                    // result. The second OpenDevice below fails as well but must not add another
                    // warning.
                    first = audio.IsOpen();
                } else {
                    first = audio.OpenDevice();
                }
                const bool second = audio.OpenDevice();
                engine::Engine engine;
                auto& s = PlayInNewScene(engine, Sine(440, 0.5));
                audio.Update();
                const auto lines = log.Texts(engine::LogLevel::Warning);
                std::exit(!first && !second && !audio.IsOpen() && s.IsPlaying() && lines.size() == 1 &&
                                  lines[0] == "No sound device could be opened: the game runs silent"
                              ? 0
                              : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// A device asked for on the side: nothing is open until the first update after it has opened,
// which takes it up and starts what was played meanwhile; the updates before it go on without it.
TEST(AudioSystemTest, ADeviceOpenedOnTheSideIsTakenUpOnceItHasOpened) {
    engine::LogCapture log;
    engine::AudioSystem audio;
    audio.OpenDeviceSoon();
    EXPECT_FALSE(audio.IsOpen());
    engine::Engine engine;
    auto& s = PlayInNewScene(engine, Sine(440, 0.5));
    // How long the opening takes is not known, so the loop updates until it is over and checks
    // each time that the source still counts as playing.
    while (audio.IsOpening()) {
        audio.Update();
        EXPECT_TRUE(s.IsPlaying());
    }
    ASSERT_TRUE(audio.IsOpen()) << "the tests' null sound backend opens";
    EXPECT_TRUE(s.IsPlaying());
    // IsPlaying was already true without an output; IsSounding is checked only now that the device
    // has been taken up.
    EXPECT_TRUE(s.IsSounding());
    audio.Close();
    EXPECT_FALSE(audio.IsOpen());
    // Asked for and closed before it was taken up: nothing is left open.
    audio.OpenDeviceSoon();
    audio.Close();
    // An opening that finished late would be taken up by this update, so the check after it shows
    // that Close called it off.
    audio.Update();
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST(AudioSystemTest, AClipPlayedOnAClosedOutputPlaysOnTheNextOne) {
    const engine::AudioClip clip = Sine(440, 1.0);
    // The clip is made outside the loop and outlives the first output, so the second round shows
    // that nothing it keeps from that one spoils the next.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine::AudioSystem audio;
        ASSERT_TRUE(audio.OpenLoopback(Rate));
        // Declared after audio, the engine and its source are destroyed first, while the output
        // still exists.
        engine::Engine engine;
        PlayInNewScene(engine, clip);
        EXPECT_LT(DistanceFrom(audio.Mix(1000), clip, 0), Exact);
    }
}
