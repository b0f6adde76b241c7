// The floor for startup.window.sdl: a bare SDL program that opens a window (540 x 960, or the
// width and height given) on the default renderer (the accelerated one, as the game's window) and
// presents one frame. Prints "presented <CLOCK_MONOTONIC nanoseconds>" once the frame is
// presented, then exits.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <SDL.h>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 540, height = argc > 2 ? std::atoi(argv[2]) : 960;
    if (width <= 0 || height <= 0) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return 1;
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("presented %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
