#pragma once
#include <vector>

#include <SDL.h>

#include "engine/platform/Screen.h"

namespace engine {

class Camera;
class DrawList;
class LineRenderer;
class ParticleEffect;
class SpriteRenderer;
class TextureCache;
struct GradientStop;

// Buffers kept between frames, so that a steady frame allocates nothing.
struct PaintScratch {
    std::vector<Vector2> points;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
};

// Draws world drawables, as one camera sees them, into a draw list.
class WorldPainter {
public:
    WorldPainter(DrawList& d, TextureCache& cache, const Camera& cam, const PixelRect& view, PaintScratch& scratch,
                 bool gradients);

    // What is drawn at all: the view, or the whole output for what goes on into the bars.
    void SetCull(const PixelRect& area) { _cull = area; }

    void Sprite(const SpriteRenderer& s);
    void Line(const LineRenderer& l);
    // A band of even width through the points, mitred at its corners.
    void Band(const std::vector<Vector2>& pts, float half, SDL_Color col);
    void Particles(const ParticleEffect& e);

private:
    // A picture of coloured rows stretched over dst, as bands of triangles whose colours run from
    // row to row as a smoothed copy's do: the first and last half row are flat. Only the part
    // within the cull area is made.
    void Gradient(const std::vector<GradientStop>& stops, int rows, const SDL_FRect& dst, bool flipY, SDL_Color tint);

    DrawList& _d;
    TextureCache& _cache;
    const Camera& _cam;
    const PixelRect& _view;
    PixelRect _cull;
    float _ppu;
    PaintScratch& _s;
    bool _gradients;
};

}  // namespace engine
