#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/Assets.h"
#include "engine/platform/Log.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An asset folder of its own, so that the clip cache holds none of its files yet.
class ClipFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A new folder for every run of the test too: a repeated run must not find the last one's clips.
        static int runs = 0;
        _root = fs::temp_directory_path() /
                ("frog_clips_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(getpid()) + "_" + std::to_string(++runs));
        fs::remove_all(_root);
        fs::create_directories(_root / "audio");
        _previousRoot = engine::AssetRoot();
        engine::SetAssetRoot(_root.string());
    }
    void TearDown() override {
        engine::SetAssetRoot(_previousRoot);
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    fs::path _root;
    std::string _previousRoot;
};

// Clips decode on workers while the game goes on; whatever the order in which they are wanted
// (some before a worker reached them, some while one is at them), each holds what a decode on
// the spot gives.
TEST_F(ClipFolder, ClipsDecodedMeanwhileHoldWhatADecodeOnTheSpotGives) {
    struct Expected {
        std::string path;
        engine::DecodedSound sound;
    };
    std::vector<Expected> expected;
    for (const auto& entry : fs::directory_iterator(fs::path(_previousRoot) / "audio")) {
        if (entry.path().extension() != ".ogg") continue;
        const std::string name = "audio/" + entry.path().filename().string();
        fs::copy_file(entry.path(), _root / name);
        Expected e{name, {}};
        ASSERT_TRUE(engine::DecodeVorbis(Bytes(entry.path()), e.sound)) << name;
        expected.push_back(std::move(e));
    }
    ASSERT_GE(expected.size(), 4u);

    engine::LogCapture log;
    engine::AudioSystem audio;
    ASSERT_TRUE(audio.OpenLoopback(22050));
    std::vector<engine::AudioClip> clips;
    for (const Expected& e : expected) clips.push_back(engine::AudioClip::Load(e.path));
    for (std::size_t i = clips.size(); i-- > 0;) {  // the last added first: the worker has not reached it
        const engine::AudioClipData* d = clips[i].Data();
        EXPECT_EQ(d->channels, expected[i].sound.channels) << expected[i].path;
        EXPECT_EQ(d->sampleRate, expected[i].sound.sampleRate) << expected[i].path;
        EXPECT_EQ(d->samples, expected[i].sound.samples) << expected[i].path;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// A file that looks like OGG but does not decode: the load goes on, and the failure is told once,
// on the game's thread, when the clip is first wanted.
TEST_F(ClipFolder, AClipThatDoesNotDecodeIsToldOnceWhenWanted) {
    {
        std::ofstream out(_root / "audio/broken.ogg", std::ios::binary);
        out << "OggS" << std::string(200, 'x');
    }
    engine::LogCapture log;
    engine::AudioSystem audio;
    ASSERT_TRUE(audio.OpenLoopback(22050));
    const engine::AudioClip clip = engine::AudioClip::Load("audio/broken.ogg");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(clip.Frames(), 0);
    EXPECT_EQ(clip.Seconds(), 0.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot decode audio clip"));
}

}  // namespace
