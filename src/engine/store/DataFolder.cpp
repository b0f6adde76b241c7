#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/store/Store.h"

namespace engine {

namespace {

std::filesystem::path NoFolder(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return {};
}

}  // namespace

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The XDG base directories: $XDG_DATA_HOME, where it is set to an absolute path (empty or relative
// counts as unset), else $HOME/.local/share. Missing folders are made for the user alone.
std::filesystem::path Store::DefaultFolder(std::string* why) {
    std::filesystem::path base;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return NoFolder(why, "HOME is not set to a folder");
        base = std::filesystem::path(home) / ".local" / "share";
    }
    const std::filesystem::path folder = base / "tavlo" / "frogclimb";
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return NoFolder(why, "cannot make '" + made.string() + "': " + std::strerror(errno));
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return NoFolder(why, "cannot write in '" + folder.string() + "': " + std::strerror(errno));
    return folder;
}
#else
// SDL's preference path: the browser's mounted storage, or the system's place for user data.
std::filesystem::path Store::DefaultFolder(std::string* why) {
    char* pref = SDL_GetPrefPath("tavlo", "frogclimb");
    if (!pref) return NoFolder(why, SDL_GetError());
    std::filesystem::path folder(pref);
    SDL_free(pref);
    return folder;
}
#endif

}  // namespace engine
