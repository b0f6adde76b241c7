#pragma once
#include <algorithm>
#include <cmath>

#include <SDL_render.h>

#include "engine/math/Vector.h"
#include "engine/platform/Screen.h"

namespace engine {

class DrawList;
class TextureCache;

// What a drawing pass draws with: the frame's list of draw calls (the renderer makes them after the
// passes, keeping what stood still), its texture cache and the game view in output pixels. The clip
// to the view is set.
struct PassContext {
    DrawList& draws;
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

}  // namespace engine
