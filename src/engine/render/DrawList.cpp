/*
 * Records draw calls as commands, with vertices and indices in arrays shared by all of them, and
 * plays them on a renderer later. A call takes the clip and target size in force when it is added,
 * so both are set beforehand. Oversized copies are cut by CopyClip, and geometry joins the command
 * before it when their state agrees. The recorded calls can then be compared with another list,
 * weighed by area, or played around a hole; Occluder finds a call whose opaque cover hides enough
 * of the earlier ones.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/CopyClip.h"

namespace engine {

namespace {
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// Widens the box x0..x1, y0..y1 to take in the vertices.
void Grow(const SDL_Vertex* vertices, int count, float& x0, float& y0, float& x1, float& y1) {
    for (int i = 0; i < count; ++i) {
        x0 = std::min(x0, vertices[i].position.x);
        y0 = std::min(y0, vertices[i].position.y);
        x1 = std::max(x1, vertices[i].position.x);
        y1 = std::max(y1, vertices[i].position.y);
    }
}
}  // namespace

// The target size stays as it was, and clearing keeps the arrays' memory for the next recording.
void DrawList::Reset() {
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    _clipped = false;
}

void DrawList::Reserve(std::size_t commands, std::size_t vertices) {
    _commands.reserve(commands);
    _vertices.reserve(vertices);
    // One and a half indices per vertex fits quads, which have 4 vertices and 6 indices: 400
    // vertices reserve 600 indices.
    _indices.reserve(vertices + vertices / 2);
}

// The rectangle is copied, so the caller's need not outlive the call. Null turns clipping off for
// the calls that follow; commands already added keep their own clip.
void DrawList::SetClip(const SDL_Rect* clip) {
    _clipped = clip != nullptr;
    _clip = clip ? *clip : SDL_Rect{};
}

// The reference holds only until the next command is added, since growing the array may move it.
DrawCommand& DrawList::Add(DrawCommand::Kind kind) {
    DrawCommand& c = _commands.emplace_back();
    c.kind = kind;
    c.clipped = _clipped;
    c.clip = _clip;
    return c;
}

void DrawList::Clear(SDL_Color color) {
    DrawCommand& c = Add(DrawCommand::Kind::Clear);
    c.color = color;
    c.blend = SDL_BLENDMODE_NONE;
}

void DrawList::Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend) {
    DrawCommand& c = Add(DrawCommand::Kind::Fill);
    c.dest = rect;
    c.color = color;
    c.blend = blend;
}

// Used by Copy to judge what is oversized. With a width or height of zero or less, CopyClip leaves
// every copy whole.
void DrawList::SetTargetSize(int width, int height) {
    _targetWidth = width;
    _targetHeight = height;
}

void DrawList::Copy(const TextureView& texture, const SDL_Rect* source, const SDL_FRect& dest, double angle,
                    SDL_RendererFlip flip, SDL_Color color) {
    if (!texture.texture) return;
    const CopyClip cut(texture.width, texture.height, source, dest, angle, flip, _targetWidth, _targetHeight);
    // The pieces keep the angle and flip of the full copy, because CopyClip places their
    // rectangles for exactly that turn.
    switch (cut.Of()) {
        case CopyClip::Result::Whole: AddCopy(texture, source, dest, angle, flip, color); return;
        case CopyClip::Result::Nothing: return;
        case CopyClip::Result::Part: AddCopy(texture, &cut.Source(), cut.Dest(), angle, flip, color); return;
        case CopyClip::Result::Texels:
            // One command per texel stays affordable because this case needs texels larger than a
            // quarter of the target's shorter side. On 1920 x 1080 that is over 270 pixels, so an
            // unturned copy shows at most 9 columns and 5 rows.
            for (int v = cut.TexelsFrom().y; v < cut.TexelsTo().y; ++v)
                for (int u = cut.TexelsFrom().x; u < cut.TexelsTo().x; ++u) {
                    const SDL_Rect texel{u, v, 1, 1};
                    if (const SDL_FRect to = cut.TexelDest(u, v); to.w > 0.0f && to.h > 0.0f)
                        AddCopy(texture, &texel, to, angle, flip, color);
                }
            return;
    }
}

void DrawList::AddCopy(const TextureView& texture, const SDL_Rect* source, const SDL_FRect& dest, double angle,
                       SDL_RendererFlip flip, SDL_Color color) {
    DrawCommand& c = Add(DrawCommand::Kind::Copy);
    c.texture = texture.texture;
    c.textureId = texture.id;
    c.hasSource = source != nullptr;
    if (source) c.source = *source;
    c.dest = dest;
    c.angle = angle;
    c.flip = flip;
    c.color = color;
    // With an opaque texture at full alpha there is nothing to mix, so the copy may simply
    // overwrite.
    c.blend = texture.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // At full alpha an opaque part of the texture paints over what is under it. A pixel and a
    // texel in from its edge, so that smoothing between texels never reaches past it.
    const SDL_Rect solid = texture.opaque ? SDL_Rect{0, 0, texture.width, texture.height} : texture.solid;
    // The solid part is given in texels of the full texture and mapped by scale and offset alone,
    // so a turned, flipped or partial copy gets no cover. That includes the pieces cut by
    // CopyClip, which come with a source.
    if (color.a == 255 && angle == 0.0 && flip == SDL_FLIP_NONE && !source && solid.w > 0 && solid.h > 0 &&
        texture.width > 0 && texture.height > 0) {
        const float sx = dest.w / static_cast<float>(texture.width), sy = dest.h / static_cast<float>(texture.height);
        // An opaque texture 100 wide drawn 200 wide at x 10 has scale 2 and margin 3, so its cover
        // runs from 13 to 207. When shrunk, the margin is still 2 pixels.
        const float mx = std::max(sx, 1.0f) + 1.0f, my = std::max(sy, 1.0f) + 1.0f;
        const int x0 = static_cast<int>(std::ceil(dest.x + static_cast<float>(solid.x) * sx + mx));
        const int y0 = static_cast<int>(std::ceil(dest.y + static_cast<float>(solid.y) * sy + my));
        const int x1 = static_cast<int>(std::floor(dest.x + static_cast<float>(solid.x + solid.w) * sx - mx));
        const int y1 = static_cast<int>(std::floor(dest.y + static_cast<float>(solid.y + solid.h) * sy - my));
        SetCover(c, x0, y0, x1, y1);
    }
}

// Outside the clip nothing is painted, so the cover must not reach there either. If nothing is
// left of it, the command's cover stays as it was.
void DrawList::SetCover(DrawCommand& c, int x0, int y0, int x1, int y1) const {
    if (_clipped) {
        x0 = std::max(x0, _clip.x);
        y0 = std::max(y0, _clip.y);
        x1 = std::min(x1, _clip.x + _clip.w);
        y1 = std::min(y1, _clip.y + _clip.h);
    }
    if (x1 > x0 && y1 > y0) c.cover = {x0, y0, x1 - x0, y1 - y0};
}

void DrawList::Geometry(const TextureView* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount, SDL_BlendMode blend, bool fillsBounds) {
    // Past this point there is at least one vertex, which the bounds below start from.
    if (vertexCount <= 0 || indexCount <= 0) return;
    if (JoinGeometry(texture, vertices, vertexCount, indices, indexCount, blend, fillsBounds)) return;
    DrawCommand& c = Add(DrawCommand::Kind::Geometry);
    c.blend = blend;
    if (texture) {
        c.texture = texture->texture;
        c.textureId = texture->id;
    }
    // Positions in the shared arrays are stored, not pointers, because the arrays may move as they
    // grow. The indices count from the command's own first vertex, as PlayOne passes the address
    // of that vertex.
    c.firstVertex = static_cast<std::uint32_t>(_vertices.size());
    c.vertexCount = static_cast<std::uint32_t>(vertexCount);
    c.firstIndex = static_cast<std::uint32_t>(_indices.size());
    c.indexCount = static_cast<std::uint32_t>(indexCount);
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    _indices.insert(_indices.end(), indices, indices + indexCount);
    float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
    Grow(vertices + 1, vertexCount - 1, x0, y0, x1, y1);
    // Geometry has no rectangle of its own; its bounding box goes here for Area and Footprint to
    // use.
    c.dest = {x0, y0, x1 - x0, y1 - y0};
    // The caller vouches that the triangles fill their bounding box. Only without blending do they
    // also hide what is beneath, whatever alpha the vertices have.
    if (fillsBounds && blend == SDL_BLENDMODE_NONE) {
        // A pixel in from the edges, which the rasteriser may leave to a neighbour.
        SetCover(c, static_cast<int>(std::ceil(x0)) + 1, static_cast<int>(std::ceil(y0)) + 1,
                 static_cast<int>(std::floor(x1)) - 1, static_cast<int>(std::floor(y1)) - 1);
    }
}

// Adds the geometry to the last command and returns true, or changes nothing and returns false.
// Only the last command is considered, since joining an earlier one would draw this geometry
// before the calls in between.
bool DrawList::JoinGeometry(const TextureView* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount, SDL_BlendMode blend, bool fillsBounds) {
    if (_commands.empty() || fillsBounds) return false;
    DrawCommand& c = _commands.back();
    const SDL_Texture* tex = texture ? texture->texture : nullptr;
    const std::uint64_t id = texture ? texture->id : 0;
    // One draw call has one texture, blend mode and clip, so these must agree. A command with a
    // cover is left alone, so that the cover speaks for one call. Its vertices and indices must
    // also end the shared arrays, or the appended ones would not follow on from them.
    if (c.kind != DrawCommand::Kind::Geometry || c.blend != blend || c.texture != tex || c.textureId != id ||
        c.cover.w > 0 || c.clipped != _clipped || (_clipped && !SameRect(c.clip, _clip)) ||
        c.firstVertex + c.vertexCount != _vertices.size() || c.firstIndex + c.indexCount != _indices.size())
        return false;
    const int base = static_cast<int>(c.vertexCount);
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    // The new indices count from their own first vertex and are moved past those already there:
    // joined to a quad of 4 vertices, index 2 becomes 6.
    for (int i = 0; i < indexCount; ++i) _indices.push_back(indices[i] + base);
    c.vertexCount += static_cast<std::uint32_t>(vertexCount);
    c.indexCount += static_cast<std::uint32_t>(indexCount);
    float x0 = c.dest.x, y0 = c.dest.y, x1 = c.dest.x + c.dest.w, y1 = c.dest.y + c.dest.h;
    Grow(vertices, vertexCount, x0, y0, x1, y1);
    c.dest = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Compares what would be drawn, not where it is stored: firstVertex and firstIndex may differ when
// the lists diverged earlier, so they only serve to find the data. The cover is not compared.
bool DrawList::Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
    if (a.kind != b.kind || a.blend != b.blend || a.flip != b.flip || a.clipped != b.clipped ||
        a.hasSource != b.hasSource || !SameColor(a.color, b.color) || a.texture != b.texture ||
        a.textureId != b.textureId || a.angle != b.angle || !SameRect(a.dest, b.dest))
        return false;
    // An unused clip or source is left out, as it has no effect on the drawing.
    if (a.clipped && !SameRect(a.clip, b.clip)) return false;
    if (a.hasSource && !SameRect(a.source, b.source)) return false;
    if (a.kind != DrawCommand::Kind::Geometry) return true;
    // Byte for byte: a vertex that differs only in the sign of a zero counts as changed, which is safe.
    return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
           std::memcmp(&_vertices[a.firstVertex], &other._vertices[b.firstVertex],
                       a.vertexCount * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(&_indices[a.firstIndex], &other._indices[b.firstIndex], a.indexCount * sizeof(int)) == 0;
}

// Counts the equal calls from the start: lists that first differ in their third call give 2, and
// an empty list gives 0.
std::size_t DrawList::CommonPrefix(const DrawList& other) const {
    const std::size_t n = std::min(Size(), other.Size());
    std::size_t i = 0;
    while (i < n && Same(_commands[i], other, other._commands[i])) ++i;
    return i;
}

bool DrawList::SamePrefix(const DrawList& other, std::size_t n) const {
    // A prefix longer than either list is a mismatch; n is not cut down as it is in Area.
    if (n > Size() || n > other.Size()) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!Same(_commands[i], other, other._commands[i])) return false;
    return true;
}

// Estimates the painting work of the first n calls in pixels. Overlaps count each time, so the sum
// can exceed the target's area. Boxes are used as they stand, without the turn of a copy. On a 100
// x 100 target with plainShare 0.5, a clear and a 50 x 50 fill give 5000 + 1250 = 6250.
double DrawList::Area(std::size_t n, int targetWidth, int targetHeight, double plainShare) const {
    double sum = 0.0;
    for (std::size_t i = 0; i < std::min(n, Size()); ++i) {
        const DrawCommand& c = _commands[i];
        float x0 = 0.0f, y0 = 0.0f, x1 = static_cast<float>(targetWidth), y1 = static_cast<float>(targetHeight);
        if (c.clipped) {
            x0 = std::max(x0, static_cast<float>(c.clip.x));
            y0 = std::max(y0, static_cast<float>(c.clip.y));
            x1 = std::min(x1, static_cast<float>(c.clip.x + c.clip.w));
            y1 = std::min(y1, static_cast<float>(c.clip.y + c.clip.h));
        }
        // A clear has no rectangle, so it keeps the bounds found so far.
        if (c.kind != DrawCommand::Kind::Clear) {
            x0 = std::max(x0, c.dest.x);
            y0 = std::max(y0, c.dest.y);
            x1 = std::min(x1, c.dest.x + c.dest.w);
            y1 = std::min(y1, c.dest.y + c.dest.h);
        }
        if (x1 <= x0 || y1 <= y0) continue;
        const double share = c.texture ? 1.0 : plainShare;
        sum += share * static_cast<double>(x1 - x0) * static_cast<double>(y1 - y0);
    }
    return sum;
}

// Plays the calls from up to but not including to, which is cut to the list's end. The clip is
// sent only when it changes, and the last one stays set on the renderer.
void DrawList::Play(SDL_Renderer* r, std::size_t from, std::size_t to) const {
    bool first = true, clipped = false;
    SDL_Rect clip{};
    for (std::size_t i = from; i < std::min(to, Size()); ++i) {
        const DrawCommand& c = _commands[i];
        // The clip is set for the first call: a switch of target leaves it unknown.
        if (first || c.clipped != clipped || (c.clipped && !SameRect(c.clip, clip))) {
            SDL_RenderSetClipRect(r, c.clipped ? &c.clip : nullptr);
            clipped = c.clipped;
            clip = c.clip;
            first = false;
        }
        PlayOne(r, c);
    }
}

namespace {
// Pieces of a call reaching this far into a hole are drawn around it; a call that only grazes it
// is drawn whole, which costs less than more calls.
constexpr long long CutArea = 128 * 128;

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    return SDL_IntersectRect(&a, &b, &out) ? out : SDL_Rect{};
}
}  // namespace

// A box around all the pixels the call may touch, cut to the target and the clip; empty if it lies
// outside them. It errs on the large side, so a call is not taken for hidden while an edge still
// shows.
SDL_Rect DrawList::Footprint(const DrawCommand& c, int width, int height) const {
    float x0 = c.dest.x, y0 = c.dest.y, x1 = c.dest.x + c.dest.w, y1 = c.dest.y + c.dest.h;
    if (c.kind == DrawCommand::Kind::Copy && c.angle != 0.0) {
        // Turned about its centre.
        const double t = c.angle * M_PI / 180.0;
        const float cs = static_cast<float>(std::fabs(std::cos(t))), sn = static_cast<float>(std::fabs(std::sin(t)));
        const float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f;
        // Half the extent of the turned rectangle: 100 x 20 turned by 90 degrees gives 10 and 50,
        // so its box is 20 x 100.
        const float hw = 0.5f * (c.dest.w * cs + c.dest.h * sn), hh = 0.5f * (c.dest.w * sn + c.dest.h * cs);
        x0 = cx - hw;
        x1 = cx + hw;
        y0 = cy - hh;
        y1 = cy + hh;
    }
    // Rounded outwards with two pixels to spare on each side, for smoothing and rasterising at the
    // edges.
    const int ix0 = static_cast<int>(std::floor(x0)) - 2, iy0 = static_cast<int>(std::floor(y0)) - 2;
    const int ix1 = static_cast<int>(std::ceil(x1)) + 2, iy1 = static_cast<int>(std::ceil(y1)) + 2;
    SDL_Rect box = Intersect({ix0, iy0, ix1 - ix0, iy1 - iy0}, {0, 0, width, height});
    if (c.clipped) box = Intersect(box, c.clip);
    return box;
}

// Plays the calls but spares the hole where that pays, and returns how many were left out or cut.
// Untouched neighbours are gathered into runs for the plain Play, so their order and clip handling
// stay the same. Pixels in the hole are not dependable afterwards, as calls that only graze it
// still paint there.
std::size_t DrawList::Play(SDL_Renderer* r, std::size_t from, std::size_t to, const SDL_Rect& hole) const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(r, &width, &height);
    std::size_t changed = 0;
    std::size_t run = from;  // start of the calls not yet made as they are
    for (std::size_t i = from; i < std::min(to, Size()); ++i) {
        const DrawCommand& c = _commands[i];
        if (c.kind == DrawCommand::Kind::Clear) continue;  // a clear fills everything, clip or not
        const SDL_Rect box = Footprint(c, width, height);
        const SDL_Rect inside = Intersect(box, hole);
        const long long area = static_cast<long long>(inside.w) * inside.h;
        // The footprint lies entirely in the hole, so the call can be dropped however small it is.
        const bool whole = area > 0 && area == static_cast<long long>(box.w) * box.h;
        // The call stays in the current run. An overlap of 100 x 100 is 10000 pixels, under the
        // limit of 16384, and is drawn as it is; 150 x 150 is 22500 and gets cut.
        if (!whole && area < CutArea) continue;
        // The waiting calls go first, because this one must be painted over them.
        Play(r, run, i);
        run = i + 1;
        ++changed;
        if (whole) continue;
        ForPiecesAround(box, hole, [&](const SDL_Rect& piece) {
            // Replacing the call's own clip loses nothing, as the footprint was already cut to it.
            // The next run sets its clip afresh on its first call, so the piece's clip does not
            // carry over.
            SDL_RenderSetClipRect(r, &piece);
            PlayOne(r, c);
        });
    }
    // Plays what is left after the last changed call, or the entire range in one go if none was
    // changed.
    Play(r, run, to);
    return changed;
}

// Returns the index of the chosen call, or to if none hides at least CutArea pixels. Small covers
// are passed over before the inner loop, which walks all earlier calls for each candidate.
std::size_t DrawList::Occluder(std::size_t from, std::size_t to, int width, int height) const {
    // The one that hides the most of what the calls before it would draw (the sky's opaque copy
    // covers much, but nothing of note comes before it).
    std::size_t best = to;
    long long bestHidden = CutArea;
    for (std::size_t j = from; j < std::min(to, Size()); ++j) {
        const SDL_Rect& cover = _commands[j].cover;
        if (static_cast<long long>(cover.w) * cover.h < CutArea) continue;
        long long hidden = 0;
        // Starts at the list's first call, not at from: the range limits the candidates, not what
        // they may hide. Each call's overlap is added separately, so the sum can be larger than
        // the cover itself.
        for (std::size_t i = 0; i < j; ++i) {
            if (_commands[i].kind == DrawCommand::Kind::Clear) continue;
            const SDL_Rect in = Intersect(Footprint(_commands[i], width, height), cover);
            hidden += static_cast<long long>(in.w) * in.h;
        }
        // On a tie the later call wins.
        if (hidden >= bestHidden) {
            best = j;
            bestHidden = hidden;
        }
    }
    return best;
}

void DrawList::PlayOne(SDL_Renderer* r, const DrawCommand& c) const {
    switch (c.kind) {
        case DrawCommand::Kind::Clear:
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(r);
            break;
        case DrawCommand::Kind::Fill:
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r, &c.dest);
            break;
        case DrawCommand::Kind::Copy:
            // Colour, alpha and blend mode belong to the texture and outlast a call, so they are
            // set each time; the same texture may have been drawn with others just before.
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            if (c.angle == 0.0 && c.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r, c.texture, c.hasSource ? &c.source : nullptr, &c.dest);
            else
                SDL_RenderCopyExF(r, c.texture, c.hasSource ? &c.source : nullptr, &c.dest, c.angle, nullptr, c.flip);
            break;
        case DrawCommand::Kind::Geometry:
            if (c.texture) {
                // Undoes the tint an earlier copy may have left on the texture, as geometry brings
                // its colours in the vertices.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_SetTextureBlendMode(c.texture, c.blend);
            }
            // Geometry without a texture takes the renderer's blend mode, and with one the
            // texture's, so both are set.
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_RenderGeometry(r, c.texture, &_vertices[c.firstVertex], static_cast<int>(c.vertexCount),
                               &_indices[c.firstIndex], static_cast<int>(c.indexCount));
            break;
    }
}

}  // namespace engine
