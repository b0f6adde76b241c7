#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL_blendmode.h>
#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include "engine/render/TextureCache.h"

namespace engine {

// One draw call of a frame, with everything that decides what it puts on the target.
struct DrawCommand {
    enum class Kind : std::uint8_t { Clear, Fill, Copy, Geometry };
    Kind kind = Kind::Clear;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool clipped = false;  // clip holds; the whole target otherwise
    bool hasSource = false;
    SDL_Color color{255, 255, 255, 255};  // clear and fill colour, or a copy's colour and alpha tint
    SDL_Rect clip{};
    SDL_Rect source{};  // texture pixels copied (when hasSource)
    SDL_FRect dest{};   // target pixels; for geometry the vertices' bounds
    double angle = 0.0;
    SDL_Texture* texture = nullptr;
    std::uint64_t textureId = 0;  // tells a new texture from an old one made at the same address
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_Rect cover{};  // target pixels this call paints over whole, whatever was under them (or empty)
};

// The draw calls of one frame, recorded instead of made at once, so that a frame can be compared with
// the one before and only what changed be drawn again (FrameCache). Play makes the same SDL calls in
// the same order as drawing directly would have.
//
//   list.Reset();
//   list.SetClip(&viewRect);
//   list.Copy(view, nullptr, dst, 0.0, SDL_FLIP_NONE, tint);
//   list.Play(renderer, 0, list.Size());
class DrawList {
public:
    // Empties the list, keeping its memory.
    void Reset();
    // Memory for this many commands and geometry vertices (indices: one and a half per vertex).
    void Reserve(std::size_t commands, std::size_t vertices);
    // The clip of the calls that follow; null: the whole target.
    void SetClip(const SDL_Rect* clip);
    // Fills the whole target, ignoring the clip (as SDL_RenderClear does).
    void Clear(SDL_Color color);
    void Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend);
    // The size of the target the list is played on (0: not known): a copy larger than it is cut to
    // what can be seen (CopyClip).
    void SetTargetSize(int width, int height);
    // The texture tinted by color (colour and alpha modulation). An opaque texture at full alpha is
    // copied without blending: it looks the same and saves reading the target.
    void Copy(const TextureView& texture, const SDL_Rect* source, const SDL_FRect& dest, double angle,
              SDL_RendererFlip flip, SDL_Color color);
    // Triangles with the texture (or none) tinted white. fillsBounds: they fill the box around them
    // (a band of coloured rows); drawn without blending, that box is then painted over whole.
    // Triangles right after others of the same texture, blend and clip (the bursts of one effect
    // picture, a line over its outline) join their call: drawn in the same order, one call fewer.
    void Geometry(const TextureView* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount, SDL_BlendMode blend = SDL_BLENDMODE_BLEND, bool fillsBounds = false);

    std::size_t Size() const { return _commands.size(); }
    const DrawCommand& operator[](std::size_t i) const { return _commands[i]; }

    // How many commands from the start draw exactly the same in both lists.
    std::size_t CommonPrefix(const DrawList& other) const;
    // True when the first n commands of both lists draw exactly the same.
    bool SamePrefix(const DrawList& other, std::size_t n) const;
    // Target pixels the first n commands cover, counted once per command (an estimate of their cost);
    // those of a clear and of calls without a texture (plain colours) count plainShare each.
    double Area(std::size_t n, int targetWidth, int targetHeight, double plainShare = 1.0) const;

    // Makes the calls of commands [from, to) on the renderer's current target.
    void Play(SDL_Renderer* renderer, std::size_t from, std::size_t to) const;
    // The same, leaving out what they would draw inside hole (target pixels a later call paints over):
    // a call wholly inside is not made, one that reaches far into it is made around it. Gives the
    // count of calls left out or cut.
    std::size_t Play(SDL_Renderer* renderer, std::size_t from, std::size_t to, const SDL_Rect& hole) const;
    // The command in [from, to) whose cover hides the most of the commands before it on a target of
    // this size, or to when none hides enough to be worth it.
    std::size_t Occluder(std::size_t from, std::size_t to, int targetWidth, int targetHeight) const;

    // Calls fn(piece) for up to four rectangles that make up r less hole.
    template <class F>
    static void ForPiecesAround(const SDL_Rect& r, const SDL_Rect& hole, F fn) {
        const int x1 = r.x + r.w, y1 = r.y + r.h, hx1 = hole.x + hole.w, hy1 = hole.y + hole.h;
        const int top = std::clamp(hole.y, r.y, y1), bottom = std::clamp(hy1, r.y, y1);
        if (top > r.y) fn(SDL_Rect{r.x, r.y, r.w, top - r.y});
        if (y1 > bottom) fn(SDL_Rect{r.x, bottom, r.w, y1 - bottom});
        if (bottom <= top) return;
        const int left = std::clamp(hole.x, r.x, x1), right = std::clamp(hx1, r.x, x1);
        if (left > r.x) fn(SDL_Rect{r.x, top, left - r.x, bottom - top});
        if (x1 > right) fn(SDL_Rect{right, top, x1 - right, bottom - top});
    }

private:
    bool Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const;
    // Adds the triangles to the last call when it can draw them too; false when it cannot.
    bool JoinGeometry(const TextureView* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount, SDL_BlendMode blend, bool fillsBounds);
    void PlayOne(SDL_Renderer* r, const DrawCommand& c) const;
    // Target pixels the command can touch: its box (turned, for a turned copy) and a pixel around.
    SDL_Rect Footprint(const DrawCommand& c, int targetWidth, int targetHeight) const;
    DrawCommand& Add(DrawCommand::Kind kind);
    void AddCopy(const TextureView& texture, const SDL_Rect* source, const SDL_FRect& dest, double angle,
                 SDL_RendererFlip flip, SDL_Color color);
    // Marks [x0, x1) x [y0, y1), cut to the clip, as what the command paints over in full.
    void SetCover(DrawCommand& c, int x0, int y0, int x1, int y1) const;

    std::vector<DrawCommand> _commands;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    bool _clipped = false;
    SDL_Rect _clip{};
    int _targetWidth = 0, _targetHeight = 0;
};

}  // namespace engine
