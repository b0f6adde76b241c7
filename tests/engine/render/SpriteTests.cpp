#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Assets.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace frogtest {
namespace {

TEST(Sprite, LoadsSvgAndKeepsOneCopyPerFile) {
    const engine::Sprite a = engine::Sprite::Load("sprites/frog_idle.svg");
    const engine::Sprite b = engine::Sprite::Load("sprites/frog_idle.svg");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Width(), 80);  // its width / height attributes
    EXPECT_EQ(a.Height(), 70);
    EXPECT_THROW(engine::Sprite::Load("sprites/no_such_file.svg"), engine::SpriteLoadError);
    EXPECT_FALSE(engine::Sprite());
}

TEST(Sprite, SceneFileRefusesAMissingSpriteNamingTheField) {
    auto file = engine::SceneFile::Parse(
        R"({"scene":"t","objects":[{"name":"Frog","components":[{"type":"SpriteRenderer","Sprite":"sprites/nope.svg"}]}]})",
        "bad.json");
    engine::Scene scene("t");
    try {
        file->Build(scene);
        FAIL() << "built";
    } catch (const engine::SceneFileError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("bad.json: object 'Frog', component 'SpriteRenderer', field 'Sprite'"), std::string::npos)
            << m;
        EXPECT_NE(m.find("nope.svg"), std::string::npos) << m;
    }
}

// SVG pictures are rasterised at about the size they are drawn: never smaller, never more than 1.42x,
// and the same texture serves sizes close to each other.
TEST(TextureCache, RasterisesSvgAtTheDrawnSize) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        engine::TextureCache cache(r);
        const engine::Sprite s = engine::Sprite::Load("sprites/crosshair.svg");  // 64 x 64
        for (float size : {10.0f, 64.0f, 100.0f, 640.0f, 1000.0f}) {
            const engine::TextureView t = cache.Sprite(*s.Source(), size, size);
            ASSERT_NE(t.texture, nullptr);
            EXPECT_GE(t.width, static_cast<int>(size) - 1) << size;
            EXPECT_LE(t.width, static_cast<int>(size * 1.42f) + 1) << size;
        }
        EXPECT_EQ(cache.Sprite(*s.Source(), 600, 600).texture, cache.Sprite(*s.Source(), 620, 620).texture);
        EXPECT_LE(cache.Sprite(*s.Source(), 100000, 100000).width, 4096);  // capped
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A frame notes the pictures it lacks; they are rasterised together, then found at their sizes.
TEST(TextureCache, DeferredMissesAreRasterisedTogether) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        engine::TextureCache cache(r);
        const engine::Sprite a = engine::Sprite::Load("sprites/crosshair.svg");
        const engine::Sprite b = engine::Sprite::Load("sprites/frog_idle.svg");
        cache.SetDeferMisses(true);
        EXPECT_EQ(cache.Sprite(*a.Source(), 300, 300).texture, nullptr);
        EXPECT_EQ(cache.Sprite(*b.Source(), 40, 35).texture, nullptr);
        EXPECT_EQ(cache.Sprite(*a.Source(), 300, 300).texture, nullptr);
        EXPECT_TRUE(cache.ResolvePending());
        EXPECT_FALSE(cache.ResolvePending());
        const engine::TextureView ta = cache.Sprite(*a.Source(), 300, 300), tb = cache.Sprite(*b.Source(), 40, 35);
        ASSERT_NE(ta.texture, nullptr);
        ASSERT_NE(tb.texture, nullptr);
        EXPECT_GE(ta.width, 300);
        EXPECT_LE(ta.width, 427);
        EXPECT_GE(tb.width, 40);
        EXPECT_LE(tb.width, 57);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// In a window a sprite growing into a size not rasterised yet is drawn from its nearest raster for
// the frames its new raster takes on a thread; the new one then serves. Off, it is made at once.
TEST(TextureCache, AGrowingSpriteIsDrawnFromItsNearestRasterUntilItsNewOneIsMade) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        engine::TextureCache cache(r);
        const engine::Sprite s = engine::Sprite::Load("sprites/crosshair.svg");  // 64 x 64
        cache.SetStandIns(true);
        const engine::TextureView small = cache.Sprite(*s.Source(), 100, 100);
        ASSERT_NE(small.texture, nullptr);
        EXPECT_EQ(cache.TexturesMade(), 1u) << "with nothing to stand in, made at once";

        EXPECT_EQ(cache.Sprite(*s.Source(), 300, 300).id, small.id);
        // Asked again, the new raster may already be in (its thread is not waited for): the stand-in
        // or that one, never a third made on the spot.
        const engine::TextureView again = cache.Sprite(*s.Source(), 300, 300);
        EXPECT_TRUE(again.id == small.id || cache.TexturesMade() == 2u) << cache.TexturesMade();
        for (int i = 0; i < 100000 && cache.TexturesMade() < 2; ++i) cache.EndFrame();
        const engine::TextureView large = cache.Sprite(*s.Source(), 300, 300);
        EXPECT_EQ(cache.TexturesMade(), 2u);
        EXPECT_NE(large.id, small.id);
        EXPECT_GE(large.width, 300);
        EXPECT_EQ(cache.Sprite(*s.Source(), 250, 250).id, large.id) << "the nearer of the two stands in";

        cache.SetStandIns(false);
        const engine::TextureView huge = cache.Sprite(*s.Source(), 1000, 1000);
        EXPECT_GE(huge.width, 1000);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// The opaque body of a large picture is found (a panel inside its rounded corners), and none in a
// ring or a small picture.
TEST(TextureCache, FindsTheOpaqueBodyOfAPicture) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        engine::TextureCache cache(r);
        const engine::Sprite panel = engine::Sprite::Load("sprites/panel.svg");  // 900 x 1100, body 880 x 1064
        const engine::TextureView t = cache.Sprite(*panel.Source(), 900, 1100);
        ASSERT_EQ(t.width, 900);
        EXPECT_GE(t.solid.x, 10);
        EXPECT_GE(t.solid.y, 10);
        EXPECT_LE(t.solid.x + t.solid.w, 890);
        EXPECT_LE(t.solid.y + t.solid.h, 1074);
        EXPECT_GT(t.solid.w, 700);
        EXPECT_GT(t.solid.h, 900);
        const engine::Sprite ring = engine::Sprite::Load("sprites/tap_ring.svg");
        EXPECT_EQ(cache.Sprite(*ring.Source(), 400, 400).solid.w, 0);
        EXPECT_EQ(cache.Sprite(*panel.Source(), 40, 50).solid.w, 0);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

TEST(TextureCache, FindsTheSystemFont) {
    EXPECT_FALSE(engine::FindFontFile(false).empty()) << "install fonts-dejavu-core";
    EXPECT_FALSE(engine::FindFontFile(true).empty());
}

// A PNG's size comes from its header at load; its picture is decoded only when it is first drawn, so
// a run that draws nothing never decodes one. One whose body cannot be decoded draws nothing and
// says so in one error line.
TEST(Sprite, PngIsDecodedWhenFirstDrawn) {
    namespace fs = std::filesystem;
    static int runs = 0;  // the sprite cache keeps every file of the process: new names each run
    const std::string tag = std::to_string(getpid()) + "_" + std::to_string(++runs);
    const fs::path root = fs::temp_directory_path() / ("frog_png_" + tag);
    fs::create_directories(root / "sprites");
    const std::string real = engine::AssetPath("sprites/bg_day_0.png");
    std::ifstream in(real, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream(root / "sprites" / ("good" + tag + ".png"), std::ios::binary) << bytes;
    std::ofstream(root / "sprites" / ("broken" + tag + ".png"), std::ios::binary)
        << bytes.substr(0, 33) << std::string(64, '\x42');
    const std::string previous = engine::AssetRoot();
    engine::SetAssetRoot(root.string());
    const engine::Sprite good = engine::Sprite::Load("sprites/good" + tag + ".png");
    const engine::Sprite broken = engine::Sprite::Load("sprites/broken" + tag + ".png");
    engine::SetAssetRoot(previous);

    SDL_Surface* whole = IMG_Load(real.c_str());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(good.Width(), whole->w);
    EXPECT_EQ(good.Height(), whole->h);
    EXPECT_EQ(broken.Width(), whole->w) << "its header is whole";
    EXPECT_TRUE(good.Source()->decodeLater) << "not decoded at load";

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        engine::TextureCache cache(r);
        const engine::TextureView t = cache.Sprite(*good.Source(), 10.0f, 10.0f);
        EXPECT_NE(t.texture, nullptr);
        EXPECT_EQ(t.width, whole->w);
        SDL_Surface* decoded = good.Source()->Surface();
        ASSERT_NE(decoded, nullptr);
        ASSERT_EQ(decoded->format->format, whole->format->format);
        ASSERT_EQ(decoded->pitch, whole->pitch);
        EXPECT_EQ(std::memcmp(decoded->pixels, whole->pixels, static_cast<std::size_t>(whole->pitch) * whole->h), 0);

        engine::LogCapture log;
        EXPECT_EQ(cache.Sprite(*broken.Source(), 10.0f, 10.0f).texture, nullptr);
        EXPECT_EQ(cache.Sprite(*broken.Source(), 10.0f, 10.0f).texture, nullptr);
        const auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("broken" + tag + ".png"), std::string::npos) << errors[0];
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    SDL_FreeSurface(whole);
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace frogtest
