#include "engine/render/RenderFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace frogtest {
namespace {

using engine::Rgba8;

// 108 x 192 output pixels: one pixel per 10 canvas units, canvas (0, 0) at pixel (54, 96).
class UiRender : public RenderTest {
protected:
    void LoadUi(const std::string& children) {
        Load(
            R"({"name":"Cam","components":[{"type":"Camera","BackgroundColor":[0,0,0]}]},{"name":"UI","components":[{"type":"Canvas"}],"children":[)" +
            children + "]}");
    }
};

std::string WhiteBox(const char* name) {
    return std::string(R"({"name":")") + name +
           R"(","components":[{"type":"RectTransform","Size":[400,400]},{"type":"Image"}]})";
}

TEST_F(UiRender, GroupAlphaMultipliesDownTheTree) {
    LoadUi(R"({"name":"Panel","components":[{"type":"CanvasGroup","Alpha":0.5}],"children":[)" +
           std::string(WhiteBox("Box")) +
           R"(,{"name":"Inner","position":[0,-600],"components":[{"type":"CanvasGroup","Alpha":0.5}],"children":[)" +
           WhiteBox("Box2") + "]}]}");
    EXPECT_TRUE(Near(Pixel(54, 96), Rgba8{128, 128, 128, 255}));
    EXPECT_TRUE(Near(Pixel(54, 156), Rgba8{64, 64, 64, 255}));
    Get<engine::CanvasGroup>("UI/Panel").Alpha = 0.0f;
    EXPECT_TRUE(Near(Pixel(54, 96), Black));
    EXPECT_TRUE(Near(Pixel(54, 156), Black));
    Get<engine::CanvasGroup>("UI/Panel").Alpha = 1.0f;
    Get<engine::Image>("UI/Panel/Box").Color = {1, 0, 0, 0.5f};  // its own alpha counts too
    EXPECT_TRUE(Near(Pixel(54, 96), Rgba8{128, 0, 0, 255}));
}

TEST_F(UiRender, DisabledImageIsNotDrawnButItsChildrenAre) {
    LoadUi(
        R"({"name":"Box","components":[{"type":"RectTransform","Size":[400,400]},{"type":"Image","enabled":false,"Color":[1,0,0,1]}],
               "children":[{"name":"Dot","components":[{"type":"RectTransform","Size":[40,40]},{"type":"Image","Color":[0,1,0,1]}]}]})");
    EXPECT_TRUE(Near(Pixel(54, 96), Green));
    EXPECT_TRUE(Near(Pixel(54 + 10, 96), Black));
    Get<engine::Image>("UI/Box").SetEnabled(true);
    EXPECT_TRUE(Near(Pixel(54 + 10, 96), Red));
}

struct PlaceCase {
    const char* rect;  // RectTransform fields
    const char* position;
    int insideX, insideY;    // output pixels that must be covered
    int outsideX, outsideY;  // and one just beside the box
};

class UiPlacement : public UiRender, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(UiPlacement, BoxFollowsAnchorPivotPositionAndStretch) {
    const PlaceCase c = GetParam();
    LoadUi(std::string(R"({"name":"Box","position":)") + c.position + R"(,"components":[{"type":"RectTransform",)" +
           c.rect + R"(},{"type":"Image","Color":[1,0,0,1]}]})");
    EXPECT_TRUE(Near(Pixel(c.insideX, c.insideY), Red));
    EXPECT_TRUE(Near(Pixel(c.outsideX, c.outsideY), Black));
}

INSTANTIATE_TEST_SUITE_P(Cases, UiPlacement,
                         ::testing::Values(
                             // centred 200 x 100 box moved 100 right: pixels 59..78 across
                             PlaceCase{R"("Size":[200,100])", "[100,0]", 60, 96, 80, 96},
                             // anchored top left with its top left pivot: pixels 0..9 x 0..9
                             PlaceCase{R"("Size":[100,100],"Anchor":[0,1],"Pivot":[0,1])", "[0,0]", 1, 1, 12, 1},
                             // anchored bottom right, pivot bottom right, moved up 50
                             PlaceCase{R"("Size":[100,100],"Anchor":[1,0],"Pivot":[1,0])", "[0,50]", 106, 185, 106,
                                       190},
                             // stretched over the canvas less 100 units each side
                             PlaceCase{R"("Size":[-200,-200],"Stretch":true)", "[0,0]", 11, 11, 9, 96}));

TEST_F(UiRender, ScaleGrowsTheBoxAndItsChildrenAroundThePivot) {
    LoadUi(
        R"({"name":"Box","scale":[2,2,2],"components":[{"type":"RectTransform","Size":[100,100]},{"type":"Image","Color":[1,0,0,1]}],
               "children":[{"name":"Kid","position":[150,0],"components":[{"type":"RectTransform","Size":[50,50]},{"type":"Image","Color":[0,1,0,1]}]}]})");
    EXPECT_TRUE(Near(Pixel(54 + 8, 96), Red));     // 200 units wide now
    EXPECT_TRUE(Near(Pixel(54 + 30, 96), Green));  // child at 300 units, 100 wide
    EXPECT_TRUE(Near(Pixel(54 + 36, 96), Black));
}

TEST_F(UiRender, PreserveAspectFitsThePictureInsideItsBox) {
    // play_button.svg is square; in a wide box it keeps its shape, centred.
    LoadUi(
        R"({"name":"Btn","components":[{"type":"RectTransform","Size":[1000,360]},{"type":"Image","Sprite":"sprites/play_button.svg","PreserveAspect":true}]})");
    auto drawn = [](Rgba8 p) { return p.r + p.g + p.b > 30; };
    EXPECT_TRUE(drawn(Pixel(54, 96)));
    EXPECT_FALSE(drawn(Pixel(54 + 25, 96)));  // 250 units out: past the 180 of a square fit
    Get<engine::Image>("UI/Btn").PreserveAspect = false;
    EXPECT_TRUE(drawn(Pixel(54 + 25, 96)));
}

TEST_F(UiRender, TextIsDrawnInItsColourWhereItsAlignmentPutsIt) {
    LoadUi(R"({"name":"Label","components":[{"type":"RectTransform","Size":[1080,300]},
               {"type":"Text","Text":"WWW","FontSize":200,"Bold":true,"Color":[1,1,0,1],"Alignment":"MiddleLeft"}]})");
    auto inkIn = [&](int x0, int x1) {
        const engine::PixelBuffer px = [&] {
            renderer->DrawFrame();
            return renderer->ReadPixels();
        }();
        int ink = 0;
        for (int y = 81; y < 111; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba8 p = px.At(x, y);
                if (p.r > 200 && p.g > 200 && p.b < 60) ++ink;
            }
        return ink;
    };
    EXPECT_GT(inkIn(0, 54), 100);
    EXPECT_EQ(inkIn(80, 108), 0);
    Get<engine::Text>("UI/Label").Alignment = engine::Text::Align::MiddleRight;
    EXPECT_EQ(inkIn(0, 30), 0);
    EXPECT_GT(inkIn(54, 108), 100);
    Get<engine::Text>("UI/Label").SetText("");
    EXPECT_EQ(inkIn(0, 108), 0);
}

TEST_F(UiRender, LongTextWrapsInsideItsBox) {
    LoadUi(R"({"name":"Label","components":[{"type":"RectTransform","Size":[600,1000]},
               {"type":"Text","Text":"one two three four five six","FontSize":100}]})");
    renderer->DrawFrame();
    const engine::PixelBuffer px = renderer->ReadPixels();
    int rows = 0, outside = 0;
    for (int y = 0; y < 192; ++y) {
        bool any = false;
        for (int x = 0; x < 108; ++x) {
            const Rgba8 p = px.At(x, y);
            if (p.r > 128) {
                any = true;
                if (x < 54 - 31 || x > 54 + 31) ++outside;
            }
        }
        rows += any;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(rows, 20);  // three lines of about 8 inked rows each, not one
}

// Columns of the picture with anything but the black background in them.
int LitColumns(const engine::PixelBuffer& px, int y0, int y1) {
    int lit = 0;
    for (int x = 0; x < 108; ++x) {
        bool any = false;
        for (int y = y0; y < y1 && !any; ++y) {
            const Rgba8 p = px.At(x, y);
            any = p.r + p.g + p.b > 60;
        }
        lit += any;
    }
    return lit;
}

// An entrance animation scales a panel from half size past full: its picture and its text are
// made once, at the size the layout gives them, and scaled as they are drawn.
TEST_F(UiRender, AScalingPanelIsDrawnFromPicturesMadeOnce) {
    LoadUi(R"({"name":"Panel","components":[{"type":"RectTransform","Size":[800,1000]}],"children":[
               {"name":"Pic","position":[0,250],"components":[{"type":"RectTransform","Size":[600,400]},
                 {"type":"Image","Sprite":"sprites/play_button.svg","PreserveAspect":true}]},
               {"name":"Label","position":[0,-300],"components":[{"type":"RectTransform","Size":[800,200]},
                 {"type":"Text","Text":"WWWW","FontSize":150,"Bold":true,"Alignment":"MiddleCenter"}]}]})");
    renderer->DrawFrame();
    const engine::PixelBuffer full = renderer->ReadPixels();
    const std::uint64_t made = renderer->TexturesMade();
    const int picWidth = LitColumns(full, 55, 95), textWidth = LitColumns(full, 118, 138);
    ASSERT_GT(picWidth, 30);
    ASSERT_GT(textWidth, 30);

    engine::Transform& panel = Find("UI/Panel").GetTransform();
    for (float s = 0.5f; s <= 1.1f; s += 0.02f) {
        panel.SetLocalScale({s, s, 1.0f});
        renderer->DrawFrame();
    }
    EXPECT_EQ(renderer->TexturesMade(), made) << "rasterised again while it scaled";

    panel.SetLocalScale({0.5f, 0.5f, 1.0f});
    renderer->DrawFrame();
    const engine::PixelBuffer half = renderer->ReadPixels();
    // At half scale the picture sits 125 units up, the text 150 down, each half as wide.
    EXPECT_NEAR(LitColumns(half, 75, 95), picWidth / 2, 2);
    EXPECT_NEAR(LitColumns(half, 106, 116), textWidth / 2, 2);

    panel.SetLocalScale({1.0f, 1.0f, 1.0f});
    renderer->DrawFrame();
    EXPECT_TRUE(renderer->ReadPixels() == full) << "back at full size it looks as it did";
}

// A picture scaled up to stay large (the level-complete pop-up at five times its size) is made at
// the size it is drawn: it looks as one laid out at that size does, not as its small raster blown up.
TEST_F(UiRender, APictureScaledFarUpIsMadeAtItsDrawnSize) {
    const char* pic = R"({"name":"Pic","scale":[5,5,1],"components":[{"type":"RectTransform","Size":[180,120]},
                          {"type":"Image","Sprite":"sprites/level_complete.svg","PreserveAspect":true}]})";
    LoadUi(pic);
    renderer->DrawFrame();
    const engine::PixelBuffer scaled = renderer->ReadPixels();
    LoadUi(R"({"name":"Pic","components":[{"type":"RectTransform","Size":[900,600]},
               {"type":"Image","Sprite":"sprites/level_complete.svg","PreserveAspect":true}]})");
    renderer->DrawFrame();
    const engine::PixelBuffer laidOut = renderer->ReadPixels();
    int differ = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 108; ++x) differ += !Near(scaled.At(x, y), laidOut.At(x, y), 8);
    EXPECT_EQ(differ, 0) << "pixels unlike the picture laid out at that size";
}

// A faded-out panel's pictures are made ahead, on the side, so the frame it shows in does not wait
// for them, and it looks as if it had been made then.
TEST_F(UiRender, AHiddenPanelsPicturesAreMadeBeforeItShows) {
    LoadUi(R"({"name":"Panel","components":[{"type":"CanvasGroup","Alpha":0}],"children":[
               {"name":"Pic","components":[{"type":"RectTransform","Size":[600,600]},
                 {"type":"Image","Sprite":"sprites/play_button.svg"}]}]})");
    renderer->DrawFrame();
    EXPECT_EQ(renderer->TexturesMade(), 0u);
    for (int i = 0; i < 100000 && renderer->TexturesMade() < 1; ++i) renderer->DrawFrame();
    EXPECT_EQ(renderer->TexturesMade(), 1u) << "not made while hidden";

    Get<engine::CanvasGroup>("UI/Panel").Alpha = 1.0f;
    renderer->DrawFrame();
    const engine::PixelBuffer shown = renderer->ReadPixels();
    EXPECT_EQ(renderer->TexturesMade(), 1u) << "made again when it showed";
    EXPECT_GT(LitColumns(shown, 90, 102), 40);
    MakeRenderer(108, 192);
    EXPECT_TRUE(renderer->ReadPixels() == shown) << "not the picture of a renderer that drew it at once";
}

// A tint is drawn as a fill, so a hidden one is not made ahead either: its raster at screen size
// would only be uploaded, in one go, to lie unused.
TEST_F(UiRender, AHiddenTintIsNotMadeAhead) {
    LoadUi(R"({"name":"Shade","components":[{"type":"RectTransform","Size":[1080,1920]},
               {"type":"Image","Sprite":"sprites/white_pixel.svg","Color":[0,0,0,0]}]})");
    for (int i = 0; i < 3; ++i) renderer->DrawFrame();
    EXPECT_EQ(renderer->TexturesMade() + renderer->TexturesComing(), 0u);
    const Rgba8 clear = renderer->ReadPixels().At(54, 96);

    Get<engine::Image>("UI/Shade").Color = {0, 0, 0, 0.5f};
    renderer->DrawFrame();
    EXPECT_EQ(renderer->TexturesMade() + renderer->TexturesComing(), 0u);
    const Rgba8 shaded = renderer->ReadPixels().At(54, 96);
    EXPECT_NEAR(shaded.r, clear.r / 2, 2);
    EXPECT_NEAR(shaded.g, clear.g / 2, 2);
    EXPECT_NEAR(shaded.b, clear.b / 2, 2);
}

}  // namespace
}  // namespace frogtest
