/*
 * Writes float samples to WAV files in the test temp folder and reads them back through SDL, so
 * the writer is checked by a decoder other than itself. One test covers the sample values and the
 * file layout, one the sample rate, and one the failures, where the writer must return false and
 * fill the error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"
#include "support/ReadWav.h"

namespace {

// The same name gives the same path, so a later write replaces the earlier file; a test must read
// a file back before it writes under that name again.
std::string TempWav(const char* name) { return ::testing::TempDir() + "frog_wav_" + name + ".wav"; }

TEST(WavWriter, SDLReadsBackTheSamplesRoundedAndClippedToSixteenBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in, out;
    };
    // Values beyond full scale clip to it, NaN becomes silence, and 1e-6 * 32767 is about 0.03,
    // which rounds to 0.
    const std::vector<Case> cases = {
        {0.0f, 0.0f},   {0.5f, 0.5f}, {-0.5f, -0.5f}, {1.0f, 1.0f},   {-1.0f, -1.0f},     {1.7f, 1.0f},
        {-3.0f, -1.0f}, {nan, 0.0f},  {1e-6f, 0.0f},  {0.25f, 0.25f}, {-0.999f, -0.999f},
    };
    std::vector<float> in;
    for (const Case& c : cases) in.push_back(c.in);
    const std::string path = TempWav("values");
    std::string error;
    ASSERT_TRUE(engine::WriteWav(path, in, 22050, error)) << error;
    const frogtest::Wav w = frogtest::ReadWav(path);
    ASSERT_EQ(w.rate, 22050) << SDL_GetError();
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.format, AUDIO_S16LSB);
    ASSERT_EQ(w.samples.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(w.samples[i], cases[i].out, 1.0f / 32767) << "sample " << i << " written as " << cases[i].in;
    // Eleven samples of two bytes give 44 + 22 = 66 bytes, so an extra chunk or padding would show
    // here.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + 2 * cases.size()) << "a plain 44-byte header, then the data";
}

TEST(WavWriter, RatesOtherThanTheGamesAreKept) {
    for (int rate : {8000, 44100, 48000}) {
        const std::string path = TempWav("rate");
        std::string error;
        ASSERT_TRUE(engine::WriteWav(path, std::vector<float>(rate / 10, 0.1f), rate, error)) << error;
        const frogtest::Wav w = frogtest::ReadWav(path);
        EXPECT_EQ(w.rate, rate) << SDL_GetError();
        EXPECT_EQ(w.samples.size(), static_cast<std::size_t>(rate / 10));
    }
}

TEST(WavWriter, AFileThatCannotBeWrittenIsAFailureWithAReason) {
    struct Case {
        const char* what;
        std::string path;
        int rate;
    };
    const std::vector<Case> cases = {
        {"no such folder", ::testing::TempDir() + "no/such/folder/x.wav", 22050},
        {"a full disk", "/dev/full", 22050},
        {"a folder", ::testing::TempDir(), 22050},
        {"no sample rate", TempWav("rate0"), 0},
    };
    for (const Case& c : cases) {
        // On Linux this device opens normally and refuses the data with "no space", so it tests
        // the write rather than the open. Systems without it skip the case.
        if (c.path == "/dev/full" && !std::filesystem::exists(c.path)) continue;
        std::string error;
        EXPECT_FALSE(engine::WriteWav(c.path, std::vector<float>(1000, 0.2f), c.rate, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
