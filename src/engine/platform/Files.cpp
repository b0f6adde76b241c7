/*
 * Writes byte strings to files so that a regular target is replaced by a rename only once its new
 * content is complete. Both path functions write a temporary file beside the target through
 * WriteAllTo(), close it and rename it; the first failure skips the rename, fills in the error
 * text and removes the temporary.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

bool WriteAllTo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write goes on from where it stopped: if 4 of 10 bytes were taken, the next turn
        // offers the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    struct stat st {};
    // A failed stat, as for a new file, leaves this false and takes the rename path.
    const bool special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    std::filesystem::path target = path;
    if (!special) target += ".part";
    const int fd = special ? ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)
                           : ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAllTo(fd, bytes);
    // Saved at once, since the close below may overwrite errno.
    int err = errno;
    // Flushed before the rename, so the name is not moved to data the disk has yet to take.
    if (ok && !special && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Close can report a late write error; an earlier error is kept in preference.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && !special && ::rename(target.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = std::strerror(err);
        if (!special) ::unlink(target.c_str());
    }
    return ok;
}

bool ReplaceFileQuickly(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::string temp = path.string() + ".XXXXXX";
    // Fills in the X's in place, so temp then holds the real name for the rename.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAllTo(fd, bytes);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        error = std::strerror(err);
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace engine
