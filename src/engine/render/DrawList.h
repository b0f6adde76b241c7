#pragma once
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
    // The clip of the calls that follow; null: the whole target.
    void SetClip(const SDL_Rect* clip);
    // Fills the whole target, ignoring the clip (as SDL_RenderClear does).
    void Clear(SDL_Color color);
    void Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend);
    // The texture tinted by color (colour and alpha modulation). An opaque texture at full alpha is
    // copied without blending: it looks the same and saves reading the target.
    void Copy(const TextureView& texture, const SDL_Rect* source, const SDL_FRect& dest, double angle,
              SDL_RendererFlip flip, SDL_Color color);
    // Triangles, blended, with the texture (or none) tinted white.
    void Geometry(const TextureView* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount);

    std::size_t Size() const { return _commands.size(); }
    const DrawCommand& operator[](std::size_t i) const { return _commands[i]; }

    // How many commands from the start draw exactly the same in both lists.
    std::size_t CommonPrefix(const DrawList& other) const;
    // True when the first n commands of both lists draw exactly the same.
    bool SamePrefix(const DrawList& other, std::size_t n) const;
    // Target pixels the first n commands cover, counted once per command (an estimate of their cost).
    double Area(std::size_t n, int targetWidth, int targetHeight) const;

    // Makes the calls of commands [from, to) on the renderer's current target.
    void Play(SDL_Renderer* renderer, std::size_t from, std::size_t to) const;

private:
    bool Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const;
    DrawCommand& Add(DrawCommand::Kind kind);

    std::vector<DrawCommand> _commands;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    bool _clipped = false;
    SDL_Rect _clip{};
};

}  // namespace engine
