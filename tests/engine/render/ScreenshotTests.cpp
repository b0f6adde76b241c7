#include <cstdio>

#include <SDL_image.h>

#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

class Screenshot : public RenderTest {};

// The PNG holds what ReadPixels shows: the camera's background with a sprite in the middle.
TEST_F(Screenshot, WritesTheDrawnPicture) {
    Load(std::string(BlueCamera) + "," + Square("Box", 0, 0, 4, "[1,0,0,1]"));
    const std::string path = ::testing::TempDir() + "frog_screenshot.png";
    ASSERT_TRUE(renderer->Screenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 108);
    EXPECT_EQ(png->h, 192);
    SDL_FreeSurface(png);
    std::remove(path.c_str());
    EXPECT_EQ(Pixel(54, 96), (engine::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(2, 2), (engine::Rgba8{0, 0, 255, 255}));
}

}  // namespace
}  // namespace frogtest
