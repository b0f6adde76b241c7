#pragma once
#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

// The number of rasteriser threads a software OpenGL driver (Mesa's llvmpipe) is given for a
// window of that many pixels: by default it starts one per core, which at a phone-sized window
// costs more CPU than it saves (one thread draws 540 x 960 at 60 fps, four draw 1080 x 1920).
int RasterThreadsFor(int pixelWidth, int pixelHeight);

// SDL_CreateRenderer with LP_NUM_THREADS set for the window's size while the driver starts,
// unless the user set it; taken away again afterwards, so that programs started later do not
// inherit it.
SDL_Renderer* CreateRendererSizedThreads(SDL_Window* window, std::uint32_t flags);

}  // namespace engine
