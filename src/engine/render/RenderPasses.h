#pragma once
#include <algorithm>
#include <cmath>

#include <SDL_render.h>

#include "engine/math/Vector.h"
#include "engine/platform/Screen.h"

namespace engine {

class TextureCache;

// What a drawing pass draws with: the renderer's SDL target, its texture cache and the game view in
// output pixels. Blending and the clip to the view are set.
struct PassContext {
    SDL_Renderer* sdl;
    TextureCache& textures;
    PixelRect view;
};

// Passes drawn over the world, each frame, in increasing order (ties in the order they were added).
// A room above render adds its own from a static initializer, so render never includes it:
//
//   const bool g_uiPass = engine::RenderPasses::Add(100, &DrawUi);
class RenderPasses {
public:
    using Pass = void (*)(PassContext&);
    static bool Add(int order, Pass pass);
    static void DrawAll(PassContext& context);
};

// Colour helpers shared by the renderer and its passes.
inline Uint8 ColorByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
inline SDL_Color ToSdl(const Color& c, float alpha = 1.0f) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a * alpha)};
}
inline void Modulate(SDL_Texture* t, const Color& c, float alpha = 1.0f) {
    SDL_SetTextureColorMod(t, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
    SDL_SetTextureAlphaMod(t, ColorByte(c.a * alpha));
}

}  // namespace engine
