#pragma once
// A small scene of sound components built in code, with a loopback output that mixes one frame of
// sound per frame, so a test hears exactly what the game plays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace soundtest {

constexpr int Rate = 22050;
constexpr double Dt = 1.0 / 60.0;
constexpr int FrameSamples = Rate / 60;  // 367 (a little under a frame of 1/60 s)

// A clip of a steady tone: each test clip is told apart by its frequency.
inline engine::AudioClip Tone(double hz, double seconds = 2.0, const char* name = "tone") {
    const int n = static_cast<int>(seconds * Rate);
    std::vector<std::int16_t> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = static_cast<std::int16_t>(std::lround(12000.0 * std::sin(2.0 * M_PI * hz * i / Rate)));
    return engine::AudioClip::FromSamples(std::move(s), Rate, 1, name);
}

template <class T>
T& Attach(engine::SceneObject& o) {
    return static_cast<T&>(o.Attach(std::make_unique<T>(), false));
}

struct SoundScene {
    engine::Engine engine;
    engine::AudioSystem audio;
    std::vector<float> heard;  // every sample mixed so far

    explicit SoundScene(std::function<void(engine::Scene&)> build, bool withOutput = true) {
        engine::AudioListener::SetVolume(1.0f);
        if (withOutput) {
            EXPECT_TRUE(audio.OpenLoopback(Rate));
        }
        engine.RegisterScene("t", std::move(build));
        engine.LoadSceneNow("t");
    }
    // A frame, then the sound it made.
    std::vector<float> Frame(int samples = FrameSamples) {
        engine.Frame(Dt);
        std::vector<float> out = audio.IsOpen() ? audio.Mix(samples) : std::vector<float>();
        heard.insert(heard.end(), out.begin(), out.end());
        return out;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

// Which of the clips plays in these samples, by its place: -1 for none. A clip heard from place p on
// matches its own samples exactly.
inline bool Sounds(const std::vector<float>& out, const engine::AudioClip& clip, std::int64_t from) {
    const auto& s = clip.Data()->samples;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t j = static_cast<std::size_t>(from) + i;
        const float want = j < s.size() ? s[j] / 32768.0f : 0.0f;
        if (std::fabs(out[i] - want) > 1e-3f) return false;
    }
    return true;
}

inline float Peak(const std::vector<float>& v) {
    float m = 0.0f;
    for (float x : v) m = std::max(m, std::fabs(x));
    return m;
}

}  // namespace soundtest
