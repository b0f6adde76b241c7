#pragma once
// A loopback sound output that mixes only when asked, a scene with sources on it, and the
// measures the audio tests listen with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace audiotest {

constexpr int Rate = 22050;

// A sine of whole periods, so it loops without a seam.
inline engine::AudioClip Sine(double hz, double seconds, double amplitude = 0.5) {
    const int n = static_cast<int>(seconds * Rate);
    std::vector<std::int16_t> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / Rate)));
    return engine::AudioClip::FromSamples(std::move(s), Rate, 1, "sine");
}

// The clip's sample as the output gives it.
inline float At(const engine::AudioClip& c, std::int64_t frame) {
    return c.Data()->samples[static_cast<std::size_t>(frame % c.Frames())] / 32768.0f;
}

inline float Peak(const std::vector<float>& v) {
    float m = 0.0f;
    for (float x : v) m = std::max(m, std::fabs(x));
    return m;
}

// The largest step between neighbouring samples: a click shows as a step far above the sound's own.
inline float LargestStep(const std::vector<float>& v) {
    float m = 0.0f;
    for (std::size_t i = 1; i < v.size(); ++i) m = std::max(m, std::fabs(v[i] - v[i - 1]));
    return m;
}

inline float LargestStep(const engine::AudioClip& c) {
    std::vector<float> v(static_cast<std::size_t>(c.Frames()));
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = At(c, static_cast<std::int64_t>(i));
    return LargestStep(v);
}

// Zero crossings upward per second: a sine's frequency.
inline double Frequency(const std::vector<float>& v) {
    int up = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] < 0.0f && v[i] >= 0.0f) ++up;
    return up * static_cast<double>(Rate) / static_cast<double>(v.size());
}

inline void Append(std::vector<float>& to, const std::vector<float>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

class Loopback : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AudioListener::SetVolume(1.0f);
        ASSERT_TRUE(audio.OpenLoopback(Rate));
        engine.RegisterScene("t", [](engine::Scene&) {});
        engine.LoadSceneNow("t");
    }
    void TearDown() override { engine::AudioListener::SetVolume(1.0f); }

    engine::AudioSource& Source(const engine::AudioClip& clip, bool loop = false) {
        auto& s = engine.ActiveScene().CreateObject("Source").AddComponent<engine::AudioSource>();
        s.Clip = clip;
        s.Loop = loop;
        return s;
    }

    engine::Engine engine;
    engine::AudioSystem audio;
};

}  // namespace audiotest
