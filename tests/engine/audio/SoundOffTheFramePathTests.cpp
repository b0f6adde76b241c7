// No frame waits for a sound on a device: a clip still decoding when it is played starts once it is
// decoded, at a later frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DecodeQueue.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace frogtest {
namespace {

// A clip whose decode ends only when the test lets it. A frame that waited for it would stand still
// until the decoder gives up (the test has failed by then), never forever.
class HeldClip {
public:
    HeldClip() {
        clip = engine::AudioClip::FromDecoder(
            [gate = _gate](engine::DecodedSound& out) {
            if (gate.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return false;
            out.channels = 1;
            out.sampleRate = 22050;
            out.samples.resize(22050);
            for (std::size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(0.1 * static_cast<double>(i)));
            return true;
            },
            "held");
    }
    ~HeldClip() { Release(); }
    // Lets the decode end, and waits until it has.
    void Release() {
        if (!_released) _release.set_value();
        _released = true;
        clip.Data();
    }

    engine::AudioClip clip;

private:
    std::promise<void> _release;
    std::shared_future<void> _gate = _release.get_future().share();
    bool _released = false;
};

class SoundOffTheFramePath : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.OpenDevice()) << "the tests' null sound backend opens";
        ASSERT_FALSE(audio.IsLoopback());
        engine.AddService(&audio);
        renderer->SetDrawEveryFrame(true);
        engine.AddService(renderer.get());
        engine.RegisterScene("t", [](engine::Scene&) {});
        engine.LoadSceneNow("t");
    }
    void TearDown() override {
        engine.RemoveService(renderer.get());
        engine.RemoveService(&audio);
    }
    engine::AudioSource& Source(const engine::AudioClip& clip) {
        auto& s = engine.ActiveScene().CreateObject("S").AddComponent<engine::AudioSource>();
        s.Clip = clip;
        return s;
    }

    engine::AudioSystem audio;
    engine::Engine engine;
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateHeadless(54, 96);
};

TEST_F(SoundOffTheFramePath, FramesAreDrawnWhileTheMusicDecodesAndTheMusicStartsOnceItIsDecoded) {
    HeldClip music;
    auto& source = Source(music.clip);
    source.Loop = true;
    source.Play();
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(renderer->FramesDrawn(), 2u);
    EXPECT_TRUE(source.IsPlaying()) << "meant to play";
    EXPECT_FALSE(source.IsSounding()) << "nothing to play yet";

    music.Release();
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(source.IsSounding()) << "started at the first frame after its decode";
    EXPECT_EQ(renderer->FramesDrawn(), 3u);
}

// The first tap sound, asked for before its clip is decoded: it still plays, once it can; one that
// was stopped meanwhile stays silent, and one played again plays once.
TEST_F(SoundOffTheFramePath, ASoundAskedForDuringItsDecodePlaysWhenReadyUnlessStopped) {
    HeldClip tap;
    auto& played = Source(tap.clip);
    auto& stopped = Source(tap.clip);
    played.Play();
    stopped.Play();
    engine.Frame(1.0 / 60.0);
    played.Play();  // tapped again
    stopped.Stop();
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(played.IsSounding());

    tap.Release();
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(played.IsSounding());
    EXPECT_FALSE(stopped.IsSounding());
    EXPECT_FALSE(stopped.IsPlaying());
}

// Without decode threads (a page) the clips loaded for later wait in the queue, and each call decodes
// the oldest still to be done: one clip a frame, none twice, the one needed early skipped.
TEST(DecodeQueueWithoutWorkers, DecodesTheOldestClipLeftOneAtATime) {
    std::vector<std::string> decoded;
    const auto clip = [&](std::string name) {
        auto data = std::make_shared<engine::AudioClipData>();
        data->path = name;
        data->decoder = [&decoded, name](engine::DecodedSound& out) {
            decoded.push_back(name);
            out.samples.assign(100, 0);
            return true;
        };
        return data;
    };
    engine::DecodeQueue queue(0);
    EXPECT_FALSE(queue.HasWorkers());
    const auto menu = clip("menu"), play = clip("play"), drama = clip("drama");
    for (const auto& c : {menu, play, drama}) queue.Add(c);
    EXPECT_TRUE(decoded.empty()) << "adding decodes nothing";
    EXPECT_TRUE(queue.DecodeOneHere());
    EXPECT_EQ(decoded, std::vector<std::string>{"menu"});
    play->Decode();  // played before its turn
    EXPECT_TRUE(queue.DecodeOneHere());
    EXPECT_EQ(decoded, (std::vector<std::string>{"menu", "play", "drama"}));
    EXPECT_FALSE(queue.DecodeOneHere()) << "nothing left";
    EXPECT_TRUE(menu->Decoded() && play->Decoded() && drama->Decoded());
}

}  // namespace
}  // namespace frogtest
