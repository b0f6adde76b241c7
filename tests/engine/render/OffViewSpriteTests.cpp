#include <string>

#include "engine/render/RenderFixture.h"

namespace frogtest {
namespace {

// A sprite of 4 x 4 world units; the test picture shows 10 pixels a unit, 19.2 units high.
std::string Picture(const std::string& name, float y, const std::string& file) {
    return R"({"name":")" + name + R"(","position":[0,)" + std::to_string(y) +
           R"(],"components":[{"type":"SpriteRenderer","Sprite":"sprites/)" + file + R"(","Size":[4,4]}]})";
}

class OffViewSprite : public RenderTest, public ::testing::WithParamInterface<int> {};

// A sprite just below the view is not rasterised for the first frame; it is rasterised on the
// side meanwhile, and once it comes into view it is drawn as if it had been there all along,
// from the one raster. The parameter: frames drawn before it comes in (0: until its texture is made).
TEST_P(OffViewSprite, IsRasterisedOnTheSideAndDrawnFromThatRasterWhenItComesIn) {
    Load(std::string(BlueCamera) + "," + Picture("Here", 0, "frog_idle.svg") + "," +
         Picture("Below", -14, "bg_sun.svg"));
    renderer->DrawFrame();
    EXPECT_EQ(renderer->TexturesMade(), 1u) << "only the sprite in view is rasterised for the first frame";
    if (GetParam() > 0)
        for (int i = 1; i < GetParam(); ++i) renderer->DrawFrame();
    else {
        for (int i = 0; i < 100000 && renderer->TexturesMade() < 2; ++i) renderer->DrawFrame();
        EXPECT_EQ(renderer->TexturesMade(), 2u) << "not rasterised before it came in";
    }

    Find("Cam").GetTransform().SetLocalPosition({0, -14, -10});
    renderer->DrawFrame();
    const engine::PixelBuffer shown = renderer->ReadPixels();
    for (int i = 0; i < 10; ++i) renderer->DrawFrame();
    EXPECT_EQ(renderer->TexturesMade(), 2u) << "the sprite below was rasterised once";
    MakeRenderer(108, 192);
    EXPECT_TRUE(renderer->ReadPixels() == shown) << "not the picture of a renderer that drew it at once";
}

INSTANTIATE_TEST_SUITE_P(FramesBefore, OffViewSprite, ::testing::Values(1, 2, 3, 0));

// Further away than a view's height: nothing is done for it.
TEST_F(RenderTest, ASpriteFarOutsideTheViewIsNeverRasterised) {
    Load(std::string(BlueCamera) + "," + Picture("Here", 0, "frog_idle.svg") + "," + Picture("Far", -40, "bg_sun.svg"));
    for (int i = 0; i < 300; ++i) renderer->DrawFrame();
    EXPECT_EQ(renderer->TexturesMade(), 1u);
}

}  // namespace
}  // namespace frogtest
