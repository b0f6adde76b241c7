/*
 * Draws a repeated picture as one textured copy per tile. DrawTiled sizes a tile in units and in
 * pixels, takes a single texture for all of them from the cache, lets VisibleTiles cut the tile
 * range down to the cull area, then places, trims and draws what is left. Positions stay in the
 * sprite's own units, y up from its centre, until scale, turn and camera take them to pixels,
 * where y runs down.
 */
#include "engine/render/TiledSprite.h"

#include <algorithm>
#include <cmath>

#include <SDL_render.h>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool OffView(Vector2 centre, float radius, const PixelRect& v) {
    return centre.x + radius < v.x || centre.y + radius < v.y || centre.x - radius > v.x + v.w ||
           centre.y - radius > v.y + v.h;
}

// Narrows [i0, i1) x [j0, j1) to the tiles that the box around the cull area, seen in the sprite's
// own units, meets, and one more on each side.
void VisibleTiles(const Camera& cam, const PixelRect& view, const PixelRect& cull, float ppu, Vector3 pos, Vector3 sc,
                  float rot, Vector2 local, float tileW, float tileH, int& i0, int& i1, int& j0, int& j1) {
    // Returning here leaves the caller's full range in place; going on would divide by zero.
    if (sc.x == 0.0f || sc.y == 0.0f || ppu <= 0.0f) return;
    const Vector2 centre = cam.WorldToPixel(pos, view);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Vector2 corner : {Vector2{cull.x, cull.y}, Vector2{cull.x + cull.w, cull.y},
                                 Vector2{cull.x, cull.y + cull.h}, Vector2{cull.x + cull.w, cull.y + cull.h}}) {
        // Undoes the drawing steps in reverse: pixels to units with y turned up, then the turn,
        // then the scale. A negative scale swaps the sides, hence the min and max over all four
        // corners.
        const Vector2 turned = Rotate({(corner.x - centre.x) / ppu, (centre.y - corner.y) / ppu}, -rot);
        const double x = turned.x / sc.x, y = turned.y / sc.y;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    const auto tile = [](double v, float from, float size, double more, int lo, int hi) {
        // Clamped while still a double, because casting a value outside int's range is undefined.
        return static_cast<int>(std::clamp(std::floor((v - from) / size) + more, double(lo), double(hi)));
    };
    // With a sprite 10 wide, tiles 1 wide and x from -2.3 to 1.2, the offsets from the left edge
    // are 2.7 and 6.2, so a is 2 - 1 = 1 and b is 6 + 2 = 8, one past the last tile taken.
    const int a = tile(x0, -local.x / 2.0f, tileW, -1.0, i0, i1), b = tile(x1, -local.x / 2.0f, tileW, 2.0, i0, i1);
    const int c = tile(y0, -local.y / 2.0f, tileH, -1.0, j0, j1), e = tile(y1, -local.y / 2.0f, tileH, 2.0, j0, j1);
    i0 = a;
    i1 = b;
    j0 = c;
    j1 = e;
}

}  // namespace

void DrawTiled(DrawList& d, TextureCache& cache, const Camera& cam, const PixelRect& view, const PixelRect& cull,
               float ppu, const SpriteRenderer& s, const SpriteSource& src, Vector3 pos, Vector3 sc, float rot,
               Vector2 local, int flip) {
    const float tileW = static_cast<float>(src.width) / engine::Sprite::PixelsPerUnit;
    const float tileH = static_cast<float>(src.height) / engine::Sprite::PixelsPerUnit;
    if (tileW <= 0.0f || tileH <= 0.0f) return;
    const float pxW = tileW * std::fabs(sc.x) * ppu, pxH = tileH * std::fabs(sc.y) * ppu;
    const TextureView tex = cache.Sprite(src, pxW, pxH);
    if (!tex.texture) return;
    const SDL_Color tint = ToSdl(s.Color);
    // A width of 2.5 tiles gives 3, the last one cut. The small subtraction keeps a rounding error
    // such as 3.00001 from adding a fourth tile.
    const int nx = static_cast<int>(std::ceil(local.x / tileW - 1e-4f));
    const int ny = static_cast<int>(std::ceil(local.y / tileH - 1e-4f));
    // Tile edges in the sprite's own units, the last one at its end.
    const auto edgeX = [&](int i) {
        return i >= nx ? local.x / 2.0f : -local.x / 2.0f + static_cast<float>(i) * tileW;
    };
    const auto edgeY = [&](int j) {
        return j >= ny ? local.y / 2.0f : -local.y / 2.0f + static_cast<float>(j) * tileH;
    };
    int i0 = 0, i1 = nx, j0 = 0, j1 = ny;
    VisibleTiles(cam, view, cull, ppu, pos, sc, rot, local, tileW, tileH, i0, i1, j0, j1);
    for (int j = j0; j < j1; ++j) {
        for (int i = i0; i < i1; ++i) {
            const float x0 = -local.x / 2.0f + static_cast<float>(i) * tileW;
            const float y0 = -local.y / 2.0f + static_cast<float>(j) * tileH;
            // For 2.5 tiles of width 1 the third starts at 0.75 and the sprite ends at 1.25, so fw
            // is 0.5.
            const float fw = std::min(tileW, local.x / 2.0f - x0) / tileW;  // part of the tile shown
            const float fh = std::min(tileH, local.y / 2.0f - y0) / tileH;
            const Vector2 c{(x0 + fw * tileW / 2.0f) * sc.x, (y0 + fh * tileH / 2.0f) * sc.y};
            const Vector2 wc = Rotate(c, rot);
            const Vector2 centre = cam.WorldToPixel({pos.x + wc.x, pos.y + wc.y, pos.z}, view);
            const float w = fw * pxW, h = fh * pxH;
            // Half the diagonal reaches the tile's corners at every turn, so nothing that shows is
            // dropped.
            if (OffView(centre, 0.5f * std::hypot(w, h), cull)) continue;
            // The tile's bottom-left part: texture rows are counted from the top.
            const SDL_Rect srcRect{0, static_cast<int>(std::lround((1.0f - fh) * static_cast<float>(tex.height))),
                                   std::max(1, static_cast<int>(std::lround(fw * static_cast<float>(tex.width)))),
                                   std::max(1, static_cast<int>(std::lround(fh * static_cast<float>(tex.height))))};
            SDL_FRect dst{centre.x - w / 2.0f, centre.y - h / 2.0f, w, h};
            if (rot == 0.0f) {
                // Neighbours share their edge pixel: each tile rounded on its own leaves a one-pixel
                // seam between some of them.
                const Vector2 a = cam.WorldToPixel({pos.x + edgeX(i) * sc.x, pos.y + edgeY(j) * sc.y, pos.z}, view);
                // Both corners come from edgeX and edgeY, so one tile's right edge and the next
                // one's left are the same number and round alike.
                const Vector2 b =
                    cam.WorldToPixel({pos.x + edgeX(i + 1) * sc.x, pos.y + edgeY(j + 1) * sc.y, pos.z}, view);
                const float left = std::round(std::min(a.x, b.x)), top = std::round(std::min(a.y, b.y));
                dst = {left, top, std::round(std::max(a.x, b.x)) - left, std::round(std::max(a.y, b.y)) - top};
                // A tile thinner than a pixel can have both edges round to the same one.
                if (dst.w <= 0.0f || dst.h <= 0.0f) continue;
            }
            // The world turns counter-clockwise with y up, SDL clockwise on the screen, so the
            // sign changes.
            d.Copy(tex, &srcRect, dst, -rot, static_cast<SDL_RendererFlip>(flip), tint);
        }
    }
}

}  // namespace engine
