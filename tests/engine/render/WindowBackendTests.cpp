#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/SceneFile.h"
#include "engine/input/TouchService.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/PictureDifference.h"
#include "engine/render/RasterThreads.h"
#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

// SDL's offscreen video driver has OpenGL (through EGL) without a display, so the window's
// accelerated renderer can be drawn and read back headless.
class OffscreenVideo {
public:
    OffscreenVideo() {
        if (const char* v = std::getenv("SDL_VIDEODRIVER")) _old = v, _had = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~OffscreenVideo() {
        if (_had)
            setenv("SDL_VIDEODRIVER", _old.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::string _old;
    bool _had = false;
};

// A fixture of every kind of drawing: plain and rotated sprites, a line, a burst, a tinted
// full-screen image, pictures and text on the canvas.
const char* Fixture = R"({"scene": "t", "objects": [
  {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera", "OrthographicSize": 9.6, "BackgroundColor": [0.2, 0.3, 0.45]}]},
  {"name": "Frog", "position": [-2, -3], "components": [{"type": "SpriteRenderer", "Sprite": "sprites/frog_idle.svg"}]},
  {"name": "Turned", "position": [2, 1], "rotation": 30, "components": [{"type": "SpriteRenderer", "Sprite": "sprites/vevevod_body.svg", "Color": [1, 1, 1, 0.8]}]},
  {"name": "Platform", "position": [0, -5], "scale": [3, 1], "components": [{"type": "SpriteRenderer", "Sprite": "sprites/platform_middle.svg"}]},
  {"name": "Line", "components": [{"type": "LineRenderer", "Positions": [[-3, -5, 0], [2, 0, 0], [0, 6, 0]], "Width": 0.12, "Color": [1, 1, 1, 0.8]}]},
  {"name": "Burst", "position": [1, 3], "components": [{"type": "ParticleEffect", "Sprite": "sprites/poof.svg", "Count": 20, "Lifetime": 100, "Fade": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Tint", "components": [{"type": "RectTransform", "Stretch": true}, {"type": "Image", "Sprite": "sprites/white_pixel.svg", "Color": [0.05, 0.1, 0.2, 0.4]}]},
    {"name": "Title", "position": [0, 600], "components": [{"type": "Image", "Sprite": "sprites/title.svg"}]},
    {"name": "Play", "position": [0, -300], "components": [{"type": "Image", "Sprite": "sprites/play_button.svg"}]},
    {"name": "Words", "position": [0, 200], "components": [{"type": "RectTransform", "Size": [900, 150]}, {"type": "Text", "Text": "LEVEL 12", "FontSize": 90, "Bold": true}]}
  ]}
]})";

struct Case {
    const char* what;
    const char* scene;  // scene file text, or null for the game scene
};

class WindowBackends : public ::testing::TestWithParam<Case> {};

// The same frame drawn by the software renderer and by the accelerated one: GPU sampling and
// blending round differently, and edges of rotated pictures fall a pixel apart, so the pictures
// agree within a few levels nearly everywhere.
TEST_P(WindowBackends, AcceleratedFrameLooksLikeTheSoftwareOne) {
    OffscreenVideo offscreen;
    engine::LogCapture log;
    engine::Engine e;
    engine::TouchService touches(e);
    if (GetParam().scene) {
        auto file = engine::SceneFile::Parse(GetParam().scene, "t.json");
        e.RegisterScene("t", [file](engine::Scene& s) { file->Build(s); });
        e.LoadSceneNow("t");
    } else {
        engine::RegisterSceneFile(e, engine::AssetPath("scenes/game.json"));
        e.LoadSceneNow("game");
    }
    e.Advance(1.0);  // the menu settled, the burst spread
    engine::Window window;
    window.Open({.width = 270, .height = 480, .pauseWhenInactive = false});
    auto software =
        engine::Renderer::CreateWindowed(window, {.backend = engine::RenderBackend::Software, .vsync = false});
    const engine::PixelBuffer soft = software->ReadPixels();
    software.reset();
    auto accelerated =
        engine::Renderer::CreateWindowed(window, {.backend = engine::RenderBackend::Accelerated, .vsync = false});
    if (!accelerated->IsAccelerated()) GTEST_SKIP() << "no accelerated renderer here";
    const engine::PixelBuffer gpu = accelerated->ReadPixels();
    ASSERT_EQ(gpu.width, soft.width);
    ASSERT_EQ(gpu.height, soft.height);
    const Difference d = Compare(gpu, soft, 24);
    const long pixels = static_cast<long>(soft.width) * soft.height;
    EXPECT_LT(d.off, pixels / 100) << "more than 1% of the pixels are off by more than 24 levels";
    EXPECT_LT(d.mean, 4.0);
    // Not blank: the frame is the scene, not a cleared window.
    EXPECT_GT(
        Compare(gpu, engine::PixelBuffer{soft.width, soft.height, std::vector<std::uint8_t>(soft.rgba.size(), 0)}, 24)
            .off,
        pixels / 2);
    // Nothing moves: the next frames are copied from the kept texture, drawn on the GPU into a
    // texture rather than into the window, and look like the one drawn in full. (Plain colours
    // count in full here, so that this frame is worth keeping whatever its make-up.)
    accelerated->SetPlainColourShare(1.0);
    accelerated->ReadPixels();
    const engine::PixelBuffer kept = accelerated->ReadPixels();
    EXPECT_EQ(accelerated->CallsKept(), accelerated->CallsInFrame());
    const Difference k = Compare(kept, gpu, 8);
    EXPECT_LT(k.off, pixels / 1000);
    EXPECT_LT(k.mean, 0.5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowBackends, ::testing::Values(Case{"fixture", Fixture}, Case{"game", nullptr}),
                         [](const auto& info) { return std::string(info.param.what); });

// A GL driver that rasterises on the CPU (llvmpipe here) allocates each frame's binned commands, in
// blocks of 64 KB, megabytes at phone resolution, and frees them when the frame is out. Those pages
// stay with the process: handed back, each frame faulted them in again (2 ms of the main thread at
// 1080 x 1920). glibc starts handing back anything above 128 KB.
TEST(WindowHeap, AnAcceleratedRendererKeepsTheFreedHeapTop) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "glibc's heap only";
#else
    OffscreenVideo offscreen;
    engine::LogCapture log;
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    engine::Window window;
    window.Open({.width = 270, .height = 480, .pauseWhenInactive = false});
    auto r = engine::Renderer::CreateWindowed(window, {.backend = engine::RenderBackend::Accelerated, .vsync = false});
    if (!r->IsAccelerated()) GTEST_SKIP() << "no accelerated renderer here";
    // Read through the program break rather than the top chunk: another thread's block above ours
    // keeps the top small without anything being handed back.
    std::vector<void*> blocks(128);
    for (void*& b : blocks) b = std::malloc(64 * 1024);
    const char* before = static_cast<const char*>(sbrk(0));
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    const char* after = static_cast<const char*>(sbrk(0));
    EXPECT_EQ(before - after, 0) << "bytes handed back at the heap's top";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
#endif
}

TEST(RasterThreads, FollowTheWindowsPixelsUpToFour) {
    struct Size {
        int w, h, threads;
    };
    for (const Size s : {Size{270, 480, 1}, Size{540, 960, 1}, Size{541, 960, 2}, Size{720, 1280, 2},
                         Size{1080, 1920, 4}, Size{2160, 3840, 4}, Size{0, 0, 1}, Size{-5, 100, 1}})
        EXPECT_EQ(engine::RasterThreadsFor(s.w, s.h), s.threads) << s.w << " x " << s.h;
}

// The driver is told only while the renderer starts, and never against the user's own choice.
TEST(RasterThreads, TheUsersSettingStaysAndNoneIsLeftBehind) {
    OffscreenVideo offscreen;
    engine::LogCapture log;
    for (const char* users : {static_cast<const char*>(nullptr), "3"}) {
        if (users)
            setenv("LP_NUM_THREADS", users, 1);
        else
            unsetenv("LP_NUM_THREADS");
        engine::Window window;
        window.Open({.width = 270, .height = 480, .pauseWhenInactive = false});
        auto r =
            engine::Renderer::CreateWindowed(window, {.backend = engine::RenderBackend::Accelerated, .vsync = false});
        const char* after = std::getenv("LP_NUM_THREADS");
        if (users) {
            ASSERT_NE(after, nullptr);
            EXPECT_STREQ(after, users);
        } else {
            EXPECT_EQ(after, nullptr) << after;
        }
    }
    unsetenv("LP_NUM_THREADS");
}

}  // namespace
}  // namespace frogtest
