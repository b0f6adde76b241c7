/*
 * Finds a user's base folder from the environment and creates folders one path component at a
 * time; both functions report failure by their return value and fill why only when the caller
 * passed one.
 */
#include "engine/platform/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

std::filesystem::path XdgBaseFolder(const char* variable, const char* underHome, std::string* why) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        if (why) *why = "HOME is not set to a folder";
        return {};
    }
    return std::filesystem::path(home) / underHome;
}

bool MakeUserFolders(const std::filesystem::path& folder, std::string* why) {
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        // For /home/a/.cache this tries /, /home, /home/a, then the whole path; those already
        // there give EEXIST and keep their permissions.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            if (why) *why = "cannot make '" + made.string() + "': " + std::strerror(errno);
            return false;
        }
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        if (why) *why = "cannot write in '" + folder.string() + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
