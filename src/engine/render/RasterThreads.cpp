/*
 * Picks a thread count from the window's pixels and passes it to the driver through the
 * environment while the renderer is created.
 */
#include "engine/render/RasterThreads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <SDL.h>

namespace engine {

int RasterThreadsFor(int pixelWidth, int pixelHeight) {
    constexpr long PerThread = 540L * 960L;  // pixels one thread keeps at 60 fps
    constexpr long Most = 4;
    const long pixels = static_cast<long>(std::max(pixelWidth, 1)) * static_cast<long>(std::max(pixelHeight, 1));
    // Rounds up: 720 x 1280 is 921,600 pixels, about 1.8 shares, so two threads.
    return static_cast<int>(std::clamp((pixels + PerThread - 1) / PerThread, 1L, Most));
}

SDL_Renderer* CreateRendererSizedThreads(SDL_Window* window, std::uint32_t flags) {
    bool set = false;
#ifndef __EMSCRIPTEN__
    if (!std::getenv("LP_NUM_THREADS")) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        // Must precede SDL_CreateRenderer, during which the driver starts. set records success, so
        // only a value put here is removed.
        set = setenv("LP_NUM_THREADS", std::to_string(RasterThreadsFor(w, h)).c_str(), 0) == 0;
    }
#endif
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
#ifndef __EMSCRIPTEN__
    if (set) unsetenv("LP_NUM_THREADS");
#endif
    return renderer;
}

}  // namespace engine
