#pragma once
#include "engine/math/Vector.h"
#include "engine/platform/Screen.h"

namespace engine {

class Camera;
class DrawList;
class SpriteRenderer;
class TextureCache;
struct SpriteSource;

// A sprite in Tiled mode: its picture at its own size, repeated over the sprite's size from the
// bottom-left corner, the last tiles cut. Only the tiles that may be in the cull area are looked at,
// however many the sprite has. pos, sc and rot: the sprite's world position, scale and turn
// (degrees); local: its size in its own units; flip: SDL_RendererFlip bits.
void DrawTiled(DrawList& d, TextureCache& cache, const Camera& cam, const PixelRect& view, const PixelRect& cull,
               float pixelsPerUnit, const SpriteRenderer& s, const SpriteSource& src, Vector3 pos, Vector3 sc,
               float rot, Vector2 local, int flip);

}  // namespace engine
