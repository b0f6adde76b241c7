#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/FrogProcess.h"
#include "e2e/TempDir.h"

using nlohmann::json;

namespace e2e {
namespace {

struct Wav {
    int rate = 0;
    std::vector<float> samples;
};

Wav ReadWav(const std::string& path) {
    Wav w;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return w;
    w.rate = info.samplerate;
    w.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, w.samples.data(), info.frames);
    sf_close(f);
    return w;
}

float Peak(const std::vector<float>& v) {
    float m = 0.0f;
    for (float x : v) m = std::max(m, std::fabs(x));
    return m;
}

TEST(Sound, MuteIsSilence) {
    TempDir dir;
    const std::string wav = (dir.Path() / "mute.wav").string();
    const FrogRun run = RunFrog({"--headless", "--bot", "perfect", "--seed", "1", "--store", dir.Str(), "--levels", "1",
                                 "--record-audio", wav, "--mute"});
    ASSERT_TRUE(run.Exited() && run.exitCode == 0) << run.Describe();
    const Wav w = ReadWav(wav);
    ASSERT_GT(w.samples.size(), 22050u);
    EXPECT_EQ(Peak(w.samples), 0.0f);
}

TEST(Sound, RecordingNeedsHeadlessAndAWritableFile) {
    const FrogRun windowed = RunFrog({"--record-audio", "/tmp/x.wav"});
    EXPECT_EQ(windowed.exitCode, 2) << windowed.Describe();
    EXPECT_NE(windowed.err.find("--record-audio needs --headless"), std::string::npos) << windowed.err;
    TempDir dir;
    const FrogRun run = RunFrog({"--headless", "--bot", "perfect", "--seed", "1", "--store", dir.Str(), "--jumps", "1",
                                 "--record-audio", (dir.Path() / "no" / "such" / "x.wav").string()});
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_NE(run.err.find("cannot write the sound to"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace e2e
