/*
 * Turns sprites, lines and particle effects into draw list commands in pixels. Each kind is placed
 * through the camera; sprites and particles outside the cull area are skipped, and the rest become
 * textured copies or triangles. Tiled sprites go on to DrawTiled, and unturned pictures with one
 * colour per row can be drawn as shaded bands without a texture. Lines, particles and gradients
 * build their triangles in the same scratch vectors, cleared at each use, so Geometry must be done
 * with the pointers by the time it returns.
 */
#include "engine/render/WorldPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TiledSprite.h"

namespace engine {

namespace {
bool OffView(Vector2 centre, float halfW, float halfH, const PixelRect& v) {
    return centre.x + halfW < v.x || centre.y + halfH < v.y || centre.x - halfW > v.x + v.w ||
           centre.y - halfH > v.y + v.h;
}
bool OffView(Vector2 centre, float radius, const PixelRect& v) { return OffView(centre, radius, radius, v); }

// Not math::Rotate: that multiplies by a rounded Pi / 180, whose last-bit differences would move
// particle corners and so change the pictures.
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// The cull area starts as the whole view. Pixels per unit is read once here, so a later change of
// the camera's zoom would not reach this painter's sizes.
WorldPainter::WorldPainter(DrawList& d, TextureCache& cache, const Camera& cam, const PixelRect& view,
                           PaintScratch& scratch, bool gradients)
    : _d(d),
      _cache(cache),
      _cam(cam),
      _view(view),
      _cull(view),
      _ppu(cam.PixelsPerUnit(view)),
      _s(scratch),
      _gradients(gradients) {}

void WorldPainter::Sprite(const SpriteRenderer& s) {
    const SpriteSource* src = s.Sprite.Source();
    if (!src || s.Color.a <= 0.0f) return;
    const Transform& t = s.GetTransform();
    const Vector3 pos = t.Position();
    const Vector3 sc = t.LossyScale();
    const float rot = t.Rotation();
    const Vector2 local = s.LocalSize();
    // Sizes ignore the sign of the scale; mirroring is carried by the flip bits below.
    const float w = local.x * std::fabs(sc.x) * _ppu, h = local.y * std::fabs(sc.y) * _ppu;
    if (w <= 0.0f || h <= 0.0f) return;
    const Vector2 centre = _cam.WorldToPixel(pos, _view);
    // The box around the turned picture, a pixel wider for the smoothed edge: a sprite wholly
    // outside it (a wide band below the view) is not drawn, and rasterised on the side while
    // it is within a view's height of coming in.
    const float turn = rot * static_cast<float>(M_PI) / 180.0f;
    const float cs = std::fabs(std::cos(turn)), sn = std::fabs(std::sin(turn));
    // A 100 x 20 sprite turned by 90 degrees gives halfW 11 and halfH 51.
    const float halfW = 0.5f * (w * cs + h * sn) + 1.0f, halfH = 0.5f * (w * sn + h * cs) + 1.0f;
    if (OffView(centre, halfW, halfH, _cull)) {
        // Only Simple mode is prefetched: w and h are the whole sprite's size, while a tiled one
        // needs its texture at the size of a single tile.
        if (!OffView(centre, halfW + _cull.h, halfH + _cull.h, _cull) && s.Mode == SpriteRenderer::DrawMode::Simple)
            _cache.Prefetch(*src, w, h);
        return;
    }
    int flip = SDL_FLIP_NONE;
    // A negative scale mirrors too, so together with FlipX the two cancel out.
    if (s.FlipX != (sc.x < 0.0f)) flip |= SDL_FLIP_HORIZONTAL;
    if (s.FlipY != (sc.y < 0.0f)) flip |= SDL_FLIP_VERTICAL;

    // Must come before the gradient test, which would stretch one picture over the whole sprite
    // instead of repeating it.
    if (s.Mode == SpriteRenderer::DrawMode::Tiled) {
        DrawTiled(_d, _cache, _cam, _view, _cull, _ppu, s, *src, pos, sc, rot, local, flip);
        return;
    }
    const SDL_FRect dst{centre.x - w / 2.0f, centre.y - h / 2.0f, w, h};
    // The gradient is built from level rows, so a turned sprite takes the textured path. A
    // horizontal flip needs no handling there, as each row is one colour.
    if (_gradients && rot == 0.0f)
        if (const auto* stops = _cache.VerticalGradient(*src)) {
            Gradient(*stops, src->height, dst, (flip & SDL_FLIP_VERTICAL) != 0, ToSdl(s.Color));
            return;
        }
    const TextureView tex = _cache.Sprite(*src, w, h);
    if (!tex.texture) return;
    _d.Copy(tex, nullptr, dst, -rot, static_cast<SDL_RendererFlip>(flip), ToSdl(s.Color));
}

void WorldPainter::Line(const LineRenderer& l) {
    if (l.Color.a <= 0.0f || l.Width <= 0.0f) return;
    std::vector<Vector2>& pts = _s.points;
    pts.clear();
    // Wraps round when there are no points, but then the loop that uses it does not run.
    const std::size_t last = l.Positions.size() - 1;
    for (std::size_t i = 0; i < l.Positions.size(); ++i) {
        const Vector3& local = l.Positions[i];
        Vector3 p = l.UseWorldSpace ? local : l.GetTransform().TransformPoint(local);
        // A followed object replaces x and y only; the point keeps its own z.
        const SceneObject* follows = i == 0 ? l.StartFollows.Get() : i == last ? l.EndFollows.Get() : nullptr;
        if (follows) p = {follows->GetTransform().Position().x, follows->GetTransform().Position().y, p.z};
        const Vector2 px = _cam.WorldToPixel(p, _view);
        // Points within 0.01 pixel of the last one kept are dropped, since Band needs a direction
        // between neighbours.
        if (pts.empty() || (px - pts.back()).SqrMagnitude() > 1e-4f) pts.push_back(px);
    }
    if (pts.size() < 2) return;
    // The outline is a wider band under the line, so a pale line reads on a pale sky too.
    if (l.OutlineWidth > 0.0f && l.OutlineColor.a > 0.0f)
        Band(pts, std::max(0.5f, (l.Width / 2.0f + l.OutlineWidth) * _ppu), ToSdl(l.OutlineColor));
    // Drawn after the outline so that it lies on top. At 100 pixels per unit, a Width of 0.1 gives
    // a half width of 5; the floor of 0.5 keeps thin lines one pixel wide.
    Band(pts, std::max(0.5f, l.Width * _ppu / 2.0f), ToSdl(l.Color));
}

// Builds one strip through all the points, which must be at least two. Each point gives two
// vertices, one on either side, shared by the segments that meet there, so joints have no gaps and
// no overlap in a translucent line.
void WorldPainter::Band(const std::vector<Vector2>& pts, float half, SDL_Color col) {
    std::vector<SDL_Vertex>& verts = _s.verts;
    verts.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Vector2 in = i > 0 ? (pts[i] - pts[i - 1]).Normalized() : (pts[1] - pts[0]).Normalized();
        const Vector2 out = i + 1 < pts.size() ? (pts[i + 1] - pts[i]).Normalized() : in;
        const Vector2 nIn{-in.y, in.x};
        Vector2 miter = Vector2{-(in.y + out.y), in.x + out.x}.Normalized();
        if (miter.SqrMagnitude() == 0.0f) miter = nIn;                            // a full turn back
        // The offset grows at a bend so that the sides stay half away from the segments: a right
        // angle gives cosHalf 0.707 and an offset of 1.41 times half. Turns sharper than 120
        // degrees hit the limit, or the spike would grow without end.
        const float cosHalf = std::max(0.5f, miter.x * nIn.x + miter.y * nIn.y);  // at most twice the width
        const Vector2 off = miter * (half / cosHalf);
        verts.push_back({{pts[i].x + off.x, pts[i].y + off.y}, col, {0, 0}});
        verts.push_back({{pts[i].x - off.x, pts[i].y - off.y}, col, {0, 0}});
    }
    std::vector<int>& idx = _s.indices;
    idx.clear();
    for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
        const int a = 2 * i;
        // Point i owns vertices 2i and 2i + 1, so the first segment is the triangles 0, 1, 2 and
        // 1, 3, 2.
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    _d.Geometry(nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

void WorldPainter::Particles(const ParticleEffect& e) {
    const auto& ps = e.Particles();
    if (ps.empty()) return;
    TextureView tex;
    if (const SpriteSource* src = e.Sprite.Source()) {
        // One texture serves the whole effect, asked for at the larger of the two sizes, so that a
        // single Geometry call can draw all the particles.
        const float px = std::max(e.StartSize, e.EndSize) * _ppu;
        tex = _cache.Sprite(*src, px, px);
    }
    std::vector<SDL_Vertex>& verts = _s.verts;
    std::vector<int>& idx = _s.indices;
    verts.clear();
    idx.clear();
    for (const auto& p : ps) {
        const Color c = e.ColorOf(p);
        const float size = e.SizeOf(p) * _ppu;
        if (c.a <= 0.0f || size <= 0.0f) continue;
        const Vector2 centre = _cam.WorldToPixel({p.position.x, p.position.y, p.z}, _view);
        // The full size is used as the radius; a square's corner is only about 0.71 of its side
        // from the centre, so every rotation is covered.
        if (OffView(centre, size, _cull)) continue;
        const SDL_Color col = ToSdl(c);
        const int base = static_cast<int>(verts.size());
        const Vector2 corners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            Vector2 q = corners[k] * size;
            if (p.rotation != 0.0f) q = Rotate(q, p.rotation);
            // Corners are turned with y up, and y is negated only here for the screen.
            verts.push_back({{centre.x + q.x, centre.y - q.y}, col, uv[k]});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Without a texture the particles are drawn as plain coloured squares.
    if (!idx.empty())
        _d.Geometry(tex.texture ? &tex : nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                    static_cast<int>(idx.size()));
}

// Draws the picture as a stack of bands between stops, cut to the cull area, with the renderer
// blending colours from one row of vertices to the next. Needs at least one stop, as the first is
// read unconditionally.
void WorldPainter::Gradient(const std::vector<GradientStop>& stops, int rows, const SDL_FRect& dst, bool flipY,
                            SDL_Color tint) {
    const float x0 = std::max(dst.x, _cull.x), x1 = std::min(dst.x + dst.w, _cull.x + _cull.w);
    const float y0 = std::max(dst.y, _cull.y), y1 = std::min(dst.y + dst.h, _cull.y + _cull.h);
    if (x1 <= x0 || y1 <= y0 || rows <= 0) return;
    const float perRow = dst.h / static_cast<float>(rows);
    const std::size_t n = stops.size();
    // The i-th stop from the top of the drawn picture.
    const auto stop = [&](std::size_t i) -> std::pair<float, SDL_Color> {
        // Flipped, the list is read backwards and rows counted from the other end, so i still runs
        // down the screen: of 100 rows, a stop at 99.5 becomes 0.5.
        const GradientStop& g = flipY ? stops[n - 1 - i] : stops[i];
        return {dst.y + (flipY ? static_cast<float>(rows) - g.row : g.row) * perRow, g.color};
    };
    const auto colourAt = [&](float y) {
        // Finds the stops on either side of y: between stops at 2 and 10, y = 4 gives t = 0.25.
        // Above the first stop or below the last, that stop's own colour holds.
        std::pair<float, SDL_Color> a = stop(0), b = a;
        for (std::size_t i = 1; i < n && b.first < y; ++i) {
            a = b;
            b = stop(i);
        }
        const float t = b.first > a.first ? std::clamp((y - a.first) / (b.first - a.first), 0.0f, 1.0f) : 0.0f;
        const auto mix = [&](Uint8 p, Uint8 q) { return static_cast<float>(p) + (static_cast<float>(q) - p) * t; };
        return std::array<float, 3>{mix(a.second.r, b.second.r), mix(a.second.g, b.second.g),
                                    mix(a.second.b, b.second.b)};
    };
    const auto tinted = [&](float c, Uint8 by) {
        return static_cast<Uint8>(std::lround(c * static_cast<float>(by) / 255.0f));
    };
    std::vector<SDL_Vertex>& verts = _s.verts;
    verts.clear();
    const auto row = [&](float y, const std::array<float, 3>& c) {
        // Alpha comes from the tint alone, because only opaque pictures are kept as gradients.
        const SDL_Color col{tinted(c[0], tint.r), tinted(c[1], tint.g), tinted(c[2], tint.b), tint.a};
        verts.push_back({{x0, y}, col, {0, 0}});
        verts.push_back({{x1, y}, col, {0, 0}});
    };
    row(y0, colourAt(y0));
    // Stops strictly inside the cut area get a row each; one exactly on an edge is already covered
    // by the edge's own row.
    for (std::size_t i = 0; i < n; ++i)
        if (const auto [y, c] = stop(i); y > y0 && y < y1)
            row(y, {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)});
    row(y1, colourAt(y1));
    std::vector<int>& idx = _s.indices;
    idx.clear();
    for (int a = 0; a + 2 < static_cast<int>(verts.size()); a += 2)
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    // With a full tint nothing behind can show through, so blending is turned off.
    const bool opaque = tint.a == 255;
    _d.Geometry(nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()),
                opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, opaque);
}

}  // namespace engine
