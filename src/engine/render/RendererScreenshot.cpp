/*
 * Turns the scenes as they stand into a PNG on disk. The frame is drawn and read back as pixels,
 * SDL_image encodes those into a string through a custom stream, and the string then goes to the
 * file in one write, so an encoding that fails never touches the path.
 */
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// An SDL stream that appends to a string, so the PNG is encoded in memory and written (and its
// failure seen) in one checked write.
SDL_RWops* StringSink(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    // Every position asked for is answered with the end, as writes can only append.
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return c->size(c); };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

}  // namespace

bool Renderer::Screenshot(const std::string& path) {
    DrawFrame();
    PixelBuffer px = ReadPixels();
    // The surface borrows the pixels of px, so px has to outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.rgba.data(), px.width, px.height, 32, px.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    std::string png;
    SDL_RWops* sink = s ? StringSink(png) : nullptr;
    std::string error;
    // The 1 makes the save close the stream, which frees it; the string stays with this function.
    bool ok = sink && IMG_SavePNG_RW(s, sink, 1) == 0;
    if (!ok) error = SDL_GetError();
    if (ok) ok = WriteWholeFile(path, png, error);
    if (!ok) Log::Error("Cannot write the screenshot '" + path + "': " + error);
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
