#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "RenderBenchScene.h"
#include "engine/platform/Log.h"
#include "engine/render/PictureDifference.h"
#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

engine::PixelBuffer PixelsOf(SDL_Surface* s) {
    engine::PixelBuffer out{s->w, s->h, std::vector<std::uint8_t>(static_cast<std::size_t>(s->w) * s->h * 4)};
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                      s->w * 4);
    return out;
}

// The render benchmark's floor is bare SDL drawing the bench scene; its ratio only means something
// while it draws the picture the engine draws. Rotated edges and the burst's quads land a pixel
// apart, so the two agree within a few levels nearly everywhere.
TEST(BenchFloor, DrawsThePictureTheEngineDraws) {
    constexpr int W = 1080, H = 1920;
    engine::LogCapture log;
    renderbench::BenchScene scene;
    auto renderer = engine::Renderer::CreateHeadless(W, H);
    const engine::PixelBuffer ours = renderer->ReadPixels();
    renderbench::Floor floor;
    floor.target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(floor.target, nullptr);
    floor.r = SDL_CreateSoftwareRenderer(floor.target);
    floor.Setup(W, H, scene.Burst());
    floor.Frame();
    const engine::PixelBuffer bare = PixelsOf(floor.target);
    ASSERT_EQ(ours.width, bare.width);
    ASSERT_EQ(ours.height, bare.height);

    const Difference d = Compare(ours, bare, 24);
    const long pixels = static_cast<long>(W) * H;
    const std::string where = ::testing::TempDir() + "bench_floor_";
    // Measured: 27 pixels off, mean 0.19; a floor that drew the turned sprites upright: 3,076.
    EXPECT_LT(d.off, pixels / 2000) << "more than 0.05% of the pixels are off by more than 24 levels; the pictures: "
                                    << where << "{ours,floor}.png";
    EXPECT_LT(d.mean, 1.0);
    if (HasFailure()) {
        renderer->Screenshot(where + "ours.png");
        IMG_SavePNG(floor.target, (where + "floor.png").c_str());
    }
    // Not blank: both drew the scene.
    const engine::PixelBuffer black{W, H, std::vector<std::uint8_t>(ours.rgba.size(), 0)};
    EXPECT_GT(Compare(bare, black, 24).off, pixels / 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace frogtest
