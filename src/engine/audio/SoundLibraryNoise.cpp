#include "engine/audio/SoundLibraryNoise.h"

#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {
#ifndef __EMSCRIPTEN__
// ALSA's error handler type: file, line, function, error number, printf format and its arguments.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif
}  // namespace

void SoundLibraryNoise::Quiet() {
    static bool done = false;
    if (done) return;
    done = true;
#ifndef __EMSCRIPTEN__
    // OpenAL Soft reads its log level at its first call; 0 writes nothing.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads ALSA itself; the library loaded here is the same one, handler and all. It
    // stays loaded. Without ALSA there is nothing to quieten.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&DropAlsaError);
    }
#endif
}

}  // namespace engine
