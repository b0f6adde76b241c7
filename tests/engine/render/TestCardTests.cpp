#include "RenderFixture.h"

namespace frogtest {
namespace {

class TestCard : public RenderTest {};

// The test card through the whole picture pipeline: SVG file, raster at its drawn size, sprite, camera,
// PNG-ready pixels. 10 output pixels per world unit: a 10-unit card covers x 4..104, y 46..146.
TEST_F(TestCard, BarsArriveInOrderAndTheRightWayUp) {
    Load(
        std::string(BlueCamera) +
        R"(,{"name":"Card","components":[{"type":"SpriteRenderer","Sprite":"sprites/test_card.svg","Size":[10,10]}]})");
    const engine::Rgba8 bars[] = {{255, 255, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}, {0, 255, 0, 255},
                                  {255, 0, 255, 255},   {255, 0, 0, 255},   {0, 0, 255, 255},   {0, 0, 0, 255}};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Near(Pixel(4 + i * 25 / 2 + 6, 60), bars[i], 6)) << "bar " << i;
    // The grid's dark ground below the bars, and the arrow that marks the top-left side.
    EXPECT_TRUE(Near(Pixel(40, 105), {32, 32, 32, 255}, 8));
    EXPECT_TRUE(Near(Pixel(16, 96), White, 40));
    // Outside the card: the camera's background.
    EXPECT_TRUE(Near(Pixel(54, 20), Blue));
}

}  // namespace
}  // namespace frogtest
