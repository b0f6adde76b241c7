// A picture whose rows are each one colour (the backdrop's skies) can be drawn as coloured triangles
// instead of a stretched copy; both must give the same picture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/render/PictureDifference.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

namespace {

// An RGBA picture from a colour for each pixel.
struct Strip {
    engine::SpriteSource source;
    Strip(int w, int h, const std::function<SDL_Color(int x, int y)>& at) {
        source.width = w;
        source.height = h;
        // RGBA32 names the byte order in memory, so the four bytes written below are r, g, b, a on
        // little and big endian machines alike.
        source.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Color c = at(x, y);
                // Rows are stepped by pitch, since SDL may pad them beyond 4 * w bytes.
                auto* p = static_cast<Uint8*>(source.surface->pixels) + y * source.surface->pitch + 4 * x;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
    }
};

// Gives each test a texture cache on a small software renderer. The cache sits in a pointer so
// that TearDown can drop it while its renderer still exists, then the renderer, then the surface
// it draws into.
class VerticalGradient : public ::testing::Test {
protected:
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    std::unique_ptr<engine::TextureCache> cache = std::make_unique<engine::TextureCache>(sdl);
    void TearDown() override {
        cache.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
};

TEST_F(VerticalGradient, AStraightRampKeepsOnlyItsEnds) {
    Strip ramp(4, 256, [](int, int y) { return SDL_Color{Uint8(y), Uint8(255 - y), 90, 255}; });
    const auto* stops = cache->VerticalGradient(ramp.source);
    ASSERT_NE(stops, nullptr);
    ASSERT_EQ(stops->size(), 2u);
    // Stops sit at the centres of pixel rows: the first of 256 rows is at 0.5 and the last at
    // 255.5.
    EXPECT_FLOAT_EQ((*stops)[0].row, 0.5f);
    EXPECT_FLOAT_EQ((*stops)[1].row, 255.5f);
    EXPECT_EQ((*stops)[1].color.r, 255);
    EXPECT_EQ((*stops)[1].color.g, 0);
}

TEST_F(VerticalGradient, EveryRowIsWithinALevelOfTheLineThroughTheKeptRows) {
    // Up, then down, with rounding along the way: the bend must be kept.
    auto level = [](int y) { return Uint8(y < 100 ? 20 + y * 2 : 220 - (y - 100) * 7 / 5); };
    // Red bends at row 100, where it reaches 220, and falls to 3 at row 255. Green and blue are
    // straight apart from integer division, whose steps must not each cost a stop.
    Strip bent(2, 256, [&](int, int y) { return SDL_Color{level(y), Uint8(y / 3), Uint8(255 - y / 2), 255}; });
    const auto* stops = cache->VerticalGradient(bent.source);
    ASSERT_NE(stops, nullptr);
    // Two ends and the bend need three stops; the upper bound shows that rounding does not keep
    // row after row.
    EXPECT_GE(stops->size(), 3u);
    EXPECT_LE(stops->size(), 8u);
    for (int y = 0; y < 256; ++y) {
        const float row = static_cast<float>(y) + 0.5f;
        // Finds the pair of stops around this row. Starting at 1 keeps i - 1 valid, and the last
        // stop ends the search, so row 0.5 uses stops 0 and 1 with t = 0.
        std::size_t i = 1;
        while (i + 1 < stops->size() && (*stops)[i].row < row) ++i;
        const auto& a = (*stops)[i - 1];
        const auto& b = (*stops)[i];
        const float t = (row - a.row) / (b.row - a.row);
        // Red carries the bend, so it is the channel held against the line between the stops.
        EXPECT_NEAR(a.color.r + (b.color.r - a.color.r) * t, level(y), 1.0f) << "row " << y;
    }
}

TEST_F(VerticalGradient, OtherPicturesAreNotGradients) {
    // Each picture breaks one condition: colours that differ along a row, a single row (30) that
    // is not opaque, and a width of 128 where strips of 4 pass. A null result means there is no
    // gradient to draw.
    Strip columns(4, 64, [](int x, int y) { return SDL_Color{Uint8(x * 60), Uint8(y), 0, 255}; });
    Strip seeThrough(4, 64, [](int, int y) { return SDL_Color{10, Uint8(y), 0, Uint8(y == 30 ? 128 : 255)}; });
    Strip wide(128, 64, [](int, int y) { return SDL_Color{10, Uint8(y), 0, 255}; });
    EXPECT_EQ(cache->VerticalGradient(columns.source), nullptr);
    EXPECT_EQ(cache->VerticalGradient(seeThrough.source), nullptr);
    EXPECT_EQ(cache->VerticalGradient(wide.source), nullptr) << "a full-size picture is copied";
    engine::SpriteSource svg;  // not yet rasterised
    svg.isSvg = true;
    EXPECT_EQ(cache->VerticalGradient(svg), nullptr);
}

// A sky strip stretched in the view as the game draws it, copied and as triangles.
struct SkyCase {
    const char* name;
    const char* sprite;
    // The top and bottom are y plus and minus half the height. For y = -12 and height 20 that is
    // -2 and -22, so the upper edge falls inside the view, which spans -9.6 to 9.6.
    float y;            // centre, world units (the view is 10.8 x 19.2 around 0)
    float height;       // world units
    const char* color;  // tint
    bool flipY;
};

// GoogleTest finds this overload by the argument's namespace and prints the name instead of the
// struct's raw bytes.
void PrintTo(const SkyCase& c, std::ostream* os) { *os << c.name; }

class SkyAsTriangles : public frogtest::RenderTest, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(SkyAsTriangles, DrawsWhatTheCopyDraws) {
    const SkyCase& c = GetParam();
    // A width of 7.6 around x = 0.3 puts the sides at -3.5 and 4.1, inside the view, so the side
    // edges are compared as well as the colours.
    const std::string sky = R"({"name":"Sky","position":[0.3,)" + std::to_string(c.y) +
                            R"(],"components":[{"type":"SpriteRenderer","Sprite":")" + c.sprite + R"(","Size":[7.6,)" +
                            std::to_string(c.height) + R"(],"Color":)" + c.color + R"(,"FlipY":)" +
                            (c.flipY ? "true" : "false") + "}]}";
    Load(std::string(frogtest::BlueCamera) + "," + sky);
    renderer->DrawFrame();
    const engine::PixelBuffer copied = renderer->ReadPixels();
    // One texture made proves that this picture really came from the copy; otherwise the
    // comparison would set triangles against triangles.
    ASSERT_EQ(renderer->TexturesMade(), 1u);

    // A new renderer starts its own texture count, so the zero expected below speaks for the
    // triangles alone.
    MakeRenderer(108, 192);
    renderer->SetGradientsAsGeometry(true);
    renderer->DrawFrame();
    const engine::PixelBuffer drawn = renderer->ReadPixels();
    EXPECT_EQ(renderer->TexturesMade(), 0u) << "the strip is drawn without its texture";

    // Colours interpolated between stops may round differently from a stretched texture, so 2
    // levels are allowed, but not for a single pixel more, and the mean must stay below half a
    // level.
    const frogtest::Difference d = frogtest::Compare(drawn, copied, 2);
    EXPECT_EQ(d.off, 0) << "pixels off by more than 2 levels";
    EXPECT_LT(d.mean, 0.5);
}

// The cases vary which edges show, the flip, the tint and the alpha. The lambda turns each name
// into part of the test's name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Skies, SkyAsTriangles,
    ::testing::Values(SkyCase{"TallerThanTheView", "sprites/bg_day_0.png", 3.0f, 35.0f, "[1,1,1,1]", false},
                      SkyCase{"EndsInTheView", "sprites/bg_sunset_0.png", -12.0f, 20.0f, "[1,1,1,1]", false},
                      SkyCase{"Short", "sprites/bg_dusk_1.png", 1.0f, 6.0f, "[1,1,1,1]", false},
                      SkyCase{"Flipped", "sprites/bg_day_0.png", -8.0f, 24.0f, "[1,1,1,1]", true},
                      SkyCase{"Tinted", "sprites/bg_sunset_0.png", 0.0f, 30.0f, "[1,0.5,0.8,1]", false},
                      SkyCase{"SeeThrough", "sprites/bg_space_0.png", 4.0f, 12.0f, "[1,1,1,0.5]", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawn opaque, the triangles paint over what is under them, so that is left out as under an opaque
// copy; seen through, nothing is.
using SkyOverOthers = frogtest::RenderTest;

TEST_F(SkyOverOthers, AnOpaqueOneOfTrianglesHidesWhatIsUnderIt) {
    // Sorting order puts the sky (-100) between Under (-200) and Over, and its 10 x 30 units cover
    // the 8 x 8 of Under completely.
    const std::string sky = R"({"name":"Sky","components":[{"type":"SpriteRenderer","Sprite":"sprites/bg_day_0.png",)"
                            R"("Size":[10,30],"SortingOrder":-100}]})";
    Load(std::string(frogtest::BlueCamera) + "," + frogtest::Square("Under", 0, 0, 8, "[1,0,0,1]", -200) + "," + sky +
             "," + frogtest::Square("Over", 1, 1, 2, "[0,1,0,1]"),
         216, 384);
    for (float alpha : {1.0f, 0.5f}) {
        SCOPED_TRACE(alpha);
        Get<engine::SpriteRenderer>("Sky").Color.a = alpha;
        MakeRenderer(216, 384);
        renderer->SetGradientsAsGeometry(true);
        // This picture is the reference, drawn without keeping a still part; the second renderer
        // below leaves keeping on.
        renderer->SetKeepStillPart(false);
        renderer->DrawFrame();
        const engine::PixelBuffer full = renderer->ReadPixels();
        MakeRenderer(216, 384);  // its first frame keeps nothing, so the occluder is looked for
        renderer->SetGradientsAsGeometry(true);
        renderer->DrawFrame();
        EXPECT_TRUE(renderer->ReadPixels() == full);
        // Calls may be hidden only at alpha 1. At 0.5 the red square shows through the sky, so
        // leaving it out would change the picture.
        EXPECT_EQ(renderer->CallsHidden() > 0, alpha == 1.0f) << renderer->CallsHidden();
    }
}

}  // namespace
