/*
 * Plays the game as a child process with a bot and --record-audio, then checks the sound by
 * reading the WAV back and measuring its loudest sample. The exit code is asserted before a
 * recording is read, since the samples mean nothing after a failed run. The last test covers
 * refused recordings, told apart by exit code and stderr text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/TempDir.h"
#include "support/ReadWav.h"

using nlohmann::json;

namespace e2e {
namespace {

using frogtest::ReadWav;
using frogtest::Wav;

// Takes absolute values, so a negative swing counts as much as a positive one; an empty vector
// gives 0.
float Peak(const std::vector<float>& v) {
    float m = 0.0f;
    for (float x : v) m = std::max(m, std::fabs(x));
    return m;
}

// Two levels from level 3: each has a sideways platform before its last one.
TEST(Sound, ARecordedRunSoundsItsWholeLengthAndTheReportCountsTheDrama) {
    TempDir dir;
    const std::string wav = (dir.Path() / "run.wav").string();
    const FrogRun run = RunFrog({"--headless", "--bot", "perfect", "--seed", "1", "--store", dir.Str(), "--start-level",
                                 "3", "--levels", "2", "--record-audio", wav});
    ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    const json r = ReportOf(run);
    ASSERT_TRUE(r.is_object());
    EXPECT_GE(r["drama_switches"].get<int>(), 2) << r.dump();
    EXPECT_GE(r["slowmo_periods"].get<int>(), r["drama_switches"].get<int>())
        << "every dramatic jump drops in slow motion";
    EXPECT_EQ(r["errors_logged"], 0);
    const Wav w = ReadWav(wav);
    // The loop below steps by this rate, so a rate of 0 would never let it end.
    ASSERT_EQ(w.rate, 22050);
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GT(seconds, 5.0);
    EXPECT_GT(Peak(w.samples), 0.1f);
    // Music plays all through: no second of it is silent, except when a level is complete.
    int silentSeconds = 0;
    // Only whole seconds are measured: 121275 samples, 5.5 seconds, give five windows and the last
    // half second is left out.
    for (std::size_t from = 0; from + w.rate <= w.samples.size(); from += w.rate)
        silentSeconds += Peak(std::vector<float>(w.samples.begin() + from, w.samples.begin() + from + w.rate)) < 0.01f;
    EXPECT_LE(silentSeconds, 2);
}

TEST(Sound, MuteIsSilence) {
    TempDir dir;
    const std::string wav = (dir.Path() / "mute.wav").string();
    const FrogRun run = RunFrog({"--headless", "--bot", "perfect", "--seed", "1", "--store", dir.Str(), "--levels", "1",
                                 "--record-audio", wav, "--mute"});
    ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    const Wav w = ReadWav(wav);
    // Peak gives 0 for no samples too, so without this an empty recording would pass as a muted
    // one.
    ASSERT_GT(w.samples.size(), 22050u);
    EXPECT_EQ(Peak(w.samples), 0.0f);
}

TEST(Sound, RecordingNeedsHeadlessAndAWritableFile) {
    const FrogRun windowed = RunFrog({"--record-audio", "/tmp/x.wav"});
    EXPECT_EQ(windowed.exitCode, 2) << windowed.Describe();
    EXPECT_NE(windowed.err.find("--record-audio needs --headless"), std::string::npos) << windowed.err;
    TempDir dir;
    // The folders "no/such" don't exist in the fresh TempDir, so the arguments are valid but the
    // file can't be created: exit code 1, not 2.
    const FrogRun run = RunFrog({"--headless", "--bot", "perfect", "--seed", "1", "--store", dir.Str(), "--jumps", "1",
                                 "--record-audio", (dir.Path() / "no" / "such" / "x.wav").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("cannot write the sound to"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace e2e
