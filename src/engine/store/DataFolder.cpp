#include <SDL.h>

#include "engine/platform/UserFolders.h"
#include "engine/store/Store.h"

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The XDG base directories: $XDG_DATA_HOME, else $HOME/.local/share. Missing folders are made for the user alone.
std::filesystem::path Store::DefaultFolder(std::string* why) {
    const std::filesystem::path base = XdgBaseFolder("XDG_DATA_HOME", ".local/share", why);
    if (base.empty()) return {};
    const std::filesystem::path folder = base / "tavlo" / "frogclimb";
    if (!MakeUserFolders(folder, why)) return {};
    return folder;
}
#else
// SDL's preference path: the browser's mounted storage, or the system's place for user data.
std::filesystem::path Store::DefaultFolder(std::string* why) {
    char* pref = SDL_GetPrefPath("tavlo", "frogclimb");
    if (!pref) {
        if (why) *why = SDL_GetError();
        return {};
    }
    std::filesystem::path folder(pref);
    SDL_free(pref);
    return folder;
}
#endif

}  // namespace engine
