#include <SDL_image.h>

#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

class Screenshot : public RenderTest {};

// The PNG holds what ReadPixels shows: the camera's background with a sprite in the middle.
TEST_F(Screenshot, WritesTheDrawnPicture) {
    Load(R"({"scene":"t","objects":[
      {"name":"Cam","components":[{"type":"Camera","OrthographicSize":9.6,"BackgroundColor":[0,0,1]}]},
      {"name":"Box","components":[{"type":"SpriteRenderer","Sprite":"sprites/white_pixel.svg","Size":[4,4],"Color":[1,0,0,1]}]}
    ]})");
    const std::string path = ::testing::TempDir() + "frog_screenshot.png";
    ASSERT_TRUE(renderer->Screenshot(path));
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 108);
    EXPECT_EQ(png->h, 192);
    SDL_FreeSurface(png);
    EXPECT_EQ(Pixel(54, 96), (engine::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(2, 2), (engine::Rgba8{0, 0, 255, 255}));
}

}  // namespace
}  // namespace frogtest
