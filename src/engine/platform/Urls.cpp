/*
 * Hands each address to one shared, replaceable opener and returns its answer. The opener is never
 * null, since Use puts a recording one in its place.
 */
#include "engine/platform/Urls.h"

#include <SDL.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::shared_ptr<UrlOpener>& Current() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    return opener;
}
}  // namespace

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    // A failure is logged and returned, not thrown, so the caller can carry on.
    Log::Warning("cannot open " + url + ": " + SDL_GetError());
    return false;
}

bool Urls::Open(const std::string& url) { return Current()->Open(url); }

UrlOpener& Urls::Opener() { return *Current(); }

void Urls::Use(std::shared_ptr<UrlOpener> opener) {
    Current() = opener ? std::move(opener) : std::make_shared<RecordingUrlOpener>();
}

}  // namespace engine
