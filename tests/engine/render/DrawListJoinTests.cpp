/*
 * Checks when a draw list merges neighbouring triangle calls into one, and that merging leaves the
 * pixels alone. Each case records a clear and a first quad, then adds a second quad that differs
 * in one respect or none, and the list's size tells whether the two were joined. A joined list is
 * then played on a software renderer and compared byte for byte with the same quads drawn by two
 * direct SDL calls.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"

namespace frogtest {
namespace {

// Two particles: turned quads of one picture, overlapping, translucent, tinted apart.
std::vector<SDL_Vertex> Quad(float x, float y, float turn, SDL_Color c) {
    // The turn is in radians, and cs and sn already include the half side of 9, so each corner is
    // the centre plus or minus both. With turn 0 the first corner is (x - 9, y - 9).
    const float s = 9.0f, cs = SDL_cosf(turn) * s, sn = SDL_sinf(turn) * s;
    return {{{x - cs + sn, y - sn - cs}, c, {0, 0}},
            {{x + cs + sn, y + sn - cs}, c, {1, 0}},
            {{x + cs - sn, y + sn + cs}, c, {1, 1}},
            {{x - cs - sn, y - sn + cs}, c, {0, 1}}};
}
// Two triangles that share the diagonal from corner 0 to corner 2.
const int QuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The renderer draws straight into the surface, so target must be declared, and so created, before
// sdl, and must outlive it in the destructor.
struct Software {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ~Software() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
    std::vector<Uint8> Pixels() const {
        const auto* p = static_cast<const Uint8*>(target->pixels);
        return {p, p + static_cast<std::size_t>(target->pitch) * target->h};
    }
};

// Triangles that follow others of the same texture, blend and clip join their call, and draw the
// pixels of separate calls; any difference keeps them apart.
TEST(DrawListJoin, TrianglesOfOnePictureInARowAreOneCallWithTheSamePixels) {
    Software sw;
    ASSERT_NE(sw.sdl, nullptr);
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // Alpha 0xc0 keeps the picture translucent, so where the quads overlap the result depends on
    // both being blended in order.
    SDL_FillRect(dot, nullptr, 0xc0ffffffu);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sw.sdl, dot);
    SDL_FreeSurface(dot);
    // Its pixels are never filled in, since the cases that use it only count calls.
    SDL_Texture* other = SDL_CreateTexture(sw.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    const engine::TextureView a{tex, 4, 4, false, 1}, b{other, 4, 4, false, 2};
    const SDL_Rect clip{2, 2, 40, 40}, otherClip{0, 0, 30, 30};
    const auto first = Quad(20, 20, 0.3f, {255, 80, 40, 200}), second = Quad(26, 24, 1.1f, {40, 200, 255, 160});

    using Second = std::function<void(engine::DrawList&)>;
    struct Case {
        const char* what;
        Second second;
        // The clear counts too: 2 is the clear and one joined call, 3 is the clear and two
        // separate ones.
        std::size_t calls;
    };
    const Case cases[] =
        {
            {"the same picture", [&](auto& l) { l.Geometry(&a, second.data(), 4, QuadIndices, 6); }, 2},
            {"another picture", [&](auto& l) { l.Geometry(&b, second.data(), 4, QuadIndices, 6); }, 3},
            {"no picture", [&](auto& l) { l.Geometry(nullptr, second.data(), 4, QuadIndices, 6); }, 3},
            {"another blend", [&](auto& l) { l.Geometry(&a, second.data(), 4, QuadIndices, 6, SDL_BLENDMODE_ADD); }, 3},
            {"another clip",
             [&](auto& l) {
        l.SetClip(&otherClip);
        l.Geometry(&a, second.data(), 4, QuadIndices, 6);
             },
             3},
            {"a band that fills its box",
             [&](auto& l) { l.Geometry(&a, second.data(), 4, QuadIndices, 6, SDL_BLENDMODE_BLEND, true); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::DrawList l;
        l.Clear({10, 20, 30, 255});
        l.SetClip(&clip);
        l.Geometry(&a, first.data(), 4, QuadIndices, 6);
        c.second(l);
        EXPECT_EQ(l.Size(), c.calls);
        if (c.calls == 2) {
            // Call 0 is the clear, so call 1 holds both quads: 4 + 4 vertices and 6 + 6 indices.
            EXPECT_EQ(l[1].vertexCount, 8u);
            EXPECT_EQ(l[1].indexCount, 12u);
            EXPECT_LE(l[1].dest.x, 26.0f - 9.0f);  // the box holds both
        }
        if (c.calls != 2) continue;
        l.Play(sw.sdl, 0, l.Size());
        SDL_RenderFlush(sw.sdl);
        // This has to be a copy, because the comparison below draws over the same surface.
        const std::vector<Uint8> joined = sw.Pixels();
        // The same triangles in two calls.
        SDL_RenderSetClipRect(sw.sdl, nullptr);
        SDL_SetRenderDrawColor(sw.sdl, 10, 20, 30, 255);
        SDL_RenderClear(sw.sdl);
        SDL_RenderSetClipRect(sw.sdl, &clip);
        // Blend mode is state of the texture in SDL, so it is set here rather than left to
        // whatever Play last used.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sw.sdl, tex, first.data(), 4, QuadIndices, 6);
        SDL_RenderGeometry(sw.sdl, tex, second.data(), 4, QuadIndices, 6);
        SDL_RenderFlush(sw.sdl);
        EXPECT_TRUE(sw.Pixels() == joined) << "joined triangles drew other pixels";
        EXPECT_NE(std::memcmp(joined.data() + (24 * sw.target->pitch + 26 * 4), "\x1e\x14\x0a\xff", 4), 0)
            << "the second particle is drawn";
    }
    // Textures go before sw leaves scope, as destroying the renderer frees those it still has.
    SDL_DestroyTexture(other);
    SDL_DestroyTexture(tex);
}

}  // namespace
}  // namespace frogtest
