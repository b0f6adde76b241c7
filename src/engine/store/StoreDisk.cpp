#include "engine/store/StoreDisk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/Files.h"
#include "engine/store/Store.h"

namespace engine::store {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

enum class Read { Ok, Missing, Failed, NotRegular, TooLarge };

// Reads the whole file if it is a regular file of at most MaxFileBytes. A FIFO or a device in its
// place is never read from: opening without blocking, then checking what was opened, keeps the game
// from hanging on a pipe or filling memory from /dev/zero.
Read ReadAll(const fs::path& path, std::string& out, int& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT || err == ENOTDIR ? Read::Missing : Read::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Read::NotRegular;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > Store::MaxFileBytes) {
        ::close(fd);
        return Read::TooLarge;
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return Read::Failed;
        }
        out.append(buf, static_cast<std::size_t>(n));
        if (out.size() > Store::MaxFileBytes) {
            ::close(fd);
            return Read::TooLarge;
        }
    }
    ::close(fd);
    return Read::Ok;
}

bool FitsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
    }
    return false;
}

// True when v nests deeper than limit; walked without recursion, whatever the depth.
bool NestsDeeper(const nlohmann::json& v, int limit) {
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&v, 1}};
    while (!todo.empty()) {
        const auto [j, depth] = todo.back();
        todo.pop_back();
        if (depth > limit) return true;
        if (j->is_structured())
            for (const auto& child : *j) todo.emplace_back(&child, depth + 1);
    }
    return false;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A free name file.corrupt-<time>[-n].
fs::path AsideName(const fs::path& file) {
    const std::string stamp = Timestamp();
    fs::path aside = file;
    aside += ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = file;
        aside += ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    return aside;
}

// Keeps the newest few copies set aside: a file that keeps going bad must not fill the disk. Their
// age is when they were set aside, which the rename or the copy stamped on each (its change time).
void PruneAside(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::vector<std::pair<std::pair<std::int64_t, std::string>, fs::path>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        struct stat st {};
        if (name.rfind(prefix, 0) != 0 || ::lstat(entry.path().c_str(), &st) != 0) continue;
        const std::int64_t changed = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
        found.push_back({{changed, name}, entry.path()});
    }
    if (found.size() <= static_cast<std::size_t>(Store::KeptAside)) return;
    std::sort(found.begin(), found.end());
    for (std::size_t i = 0; i + Store::KeptAside < found.size(); ++i) fs::remove(found[i].second, ec);
}

const char* const SetAsideLine =
    "Your saved settings could not be read; the game starts from the defaults (the old file was kept).";

}  // namespace

ReadResult ReadSettings(const fs::path& file, Contents& out, Notes& notes) {
    std::string text;
    int err = 0;
    switch (ReadAll(file, text, err)) {
        case Read::Ok: break;
        case Read::Missing: return ReadResult::Missing;  // first run
        case Read::Failed:
            MoveAside(file, "cannot be read (" + ErrnoText(err) + ")", notes);
            return ReadResult::SetAside;
        case Read::NotRegular: MoveAside(file, "is not a regular file", notes); return ReadResult::SetAside;
        case Read::TooLarge:
            MoveAside(file, "is larger than " + std::to_string(Store::MaxFileBytes) + " bytes", notes);
            return ReadResult::SetAside;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        MoveAside(file, "is not valid JSON", notes);
        return ReadResult::SetAside;
    }
    if (!doc.is_object()) {
        MoveAside(file, "does not hold a JSON object", notes);
        return ReadResult::SetAside;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (FitsInt32(it.value()))
            out.values.emplace(it.key(), static_cast<std::int32_t>(it.value().get<std::int64_t>()));
        else if (NestsDeeper(it.value(), Store::MaxEntryDepth))
            out.dropped.push_back(it.key());
        else
            out.kept.emplace(it.key(), it.value().dump());
    }
    return ReadResult::Read;
}

void MoveAside(const fs::path& file, const std::string& reason, Notes& notes) {
    const fs::path aside = AsideName(file);
    if (::rename(file.c_str(), aside.c_str()) == 0) {
        notes.push_back({LogLevel::Warning,
                         "Settings file '" + file.string() + "' " + reason + "; moved it to '" + aside.string() +
                             "' and starting from the defaults",
                         SetAsideLine});
        PruneAside(file);
    } else {
        notes.push_back({LogLevel::Warning,
                         "Settings file '" + file.string() + "' " + reason + " and could not be moved aside (" +
                             ErrnoText(errno) + "); starting from the defaults",
                         SetAsideLine});
    }
}

void CopyAside(const fs::path& file, const std::string& reason, Notes& notes) {
    const fs::path aside = AsideName(file);
    std::error_code ec;
    fs::copy_file(file, aside, ec);
    const std::string player =
        "A saved setting could not be read; the game uses its default (a copy of the file was kept).";
    if (!ec) {
        notes.push_back({LogLevel::Warning,
                         "Settings file '" + file.string() + "': " + reason +
                             "; reading the default, and kept a copy of the file in '" + aside.string() + "'",
                         player});
        PruneAside(file);
    } else {
        notes.push_back({LogLevel::Warning,
                         "Settings file '" + file.string() + "': " + reason +
                             "; reading the default (no copy made: " + ec.message() + ")",
                         player});
    }
}

bool Compose(const fs::path& file, Contents& contents, std::string& text, std::string& error, Notes& notes) {
    const std::size_t limit = Store::MaxFileBytes - 1;  // the text ends in a newline
    auto build = [&](int indent) {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [key, json] : contents.kept) doc[key] = nlohmann::json::parse(json);
        for (const auto& [key, value] : contents.values) doc[key] = value;
        return doc.dump(indent);
    };
    try {
        if ((text = build(2)).size() <= limit || (text = build(-1)).size() <= limit) {
            text += "\n";
            return true;
        }
        // On one line, an entry takes its quoted key, a colon, its value and a comma.
        std::size_t size = 1;
        for (const auto& [key, value] : contents.values)
            size += nlohmann::json(key).dump().size() + std::to_string(value).size() + 2;
        std::vector<std::pair<std::size_t, std::string>> others;
        for (const auto& [key, json] : contents.kept) {
            others.emplace_back(nlohmann::json(key).dump().size() + json.size() + 2, key);
            size += others.back().first;
        }
        std::sort(others.begin(), others.end(), std::greater<>());
        std::string names;
        for (const auto& [entrySize, key] : others) {
            if (size <= limit) break;
            size -= entrySize;
            contents.kept.erase(key);
            names += (names.empty() ? "\"" : ", \"") + key + "\"";
        }
        text = build(-1);
        if (text.size() > limit) {
            error = "the settings take more than " + std::to_string(Store::MaxFileBytes) + " bytes";
            return false;
        }
        text += "\n";
        notes.push_back({LogLevel::Warning,
                         "Settings file '" + file.string() + "': the entries " + names + " do not fit in its " +
                             std::to_string(Store::MaxFileBytes) + " bytes; dropped them",
                         {}});
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();  // a key that is not valid UTF-8
        return false;
    }
}

FolderLock::FolderLock(const fs::path& folder) {
    _fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_fd >= 0)
        while (::flock(_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);
}

namespace {

// The spare, opened for writing over. It is written in place, so it must be a plain file of this
// store alone: after a swap it is whatever the settings file was, and writing through a link or into
// a file with other names would change something else. Such a spare is replaced by a new file, and
// so is one the player may not write (left by a run as another user, or a read-only settings file
// swapped out): the folder is the player's, so its names can be replaced.
// size is the spare's length as found (0 for a new one).
int OpenSpare(const fs::path& spare, off_t& size) {
    int fd = ::open(spare.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        size = st.st_size;
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    else if (errno != ELOOP && errno != ENXIO && errno != EACCES && errno != EPERM)
        return -1;
    if (::unlink(spare.c_str()) != 0) return -1;
    size = 0;
    return ::open(spare.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Writes text over the spare from its start and cuts what is left of the old settings. The old
// text is not emptied first: that would give its blocks back only to take them again, and the
// settings rarely change length, so mostly the same blocks are written over and the size stays.
// fdatasync is enough for the swap that follows: it flushes the bytes and the length (what reading
// them needs), only not the times.
bool WriteSpare(int fd, off_t oldSize, const std::string& text) {
    if (!WriteAllTo(fd, text)) return false;
    if (oldSize > static_cast<off_t>(text.size()) && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
        return false;
    return ::fdatasync(fd) == 0;
}

// Puts the flushed spare in the file's place, atomically: the names are swapped, so the old file
// becomes the next spare; without a file yet, or where the file system cannot swap, a rename.
bool SwapInto(const fs::path& spare, const fs::path& file) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    return ::rename(spare.c_str(), file.c_str()) == 0;
}

}  // namespace

bool WriteDurably(const FolderLock& lock, const fs::path& folder, const fs::path& file, const std::string& text,
                  WriteFailure& failure) {
    auto fail = [&](const std::string& what, int err) {
        failure.detail = what + ": " + ErrnoText(err);
        failure.cause = ErrnoText(err);
        return false;
    };
    fs::path spare = file;
    spare += ".tmp";
    off_t spareSize = 0;
    const int fd = OpenSpare(spare, spareSize);
    if (fd < 0) return fail("cannot write '" + spare.string() + "'", errno);
    if (!WriteSpare(fd, spareSize, text)) {
        const int err = errno;
        ::close(fd);
        ::unlink(spare.c_str());
        return fail("cannot write '" + spare.string() + "'", err);
    }
    if (::close(fd) != 0 || !SwapInto(spare, file)) {
        const int err = errno;
        ::unlink(spare.c_str());
        return fail("cannot put '" + spare.string() + "' in its place", err);
    }
    failure.placed = true;
    // The rename itself is only durable once the folder is flushed.
    const int dir = lock.Folder() >= 0 ? lock.Folder() : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("cannot open the folder '" + folder.string() + "'", errno);
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;  // EINVAL: the file system cannot flush folders
    const int err = errno;
    if (dir != lock.Folder()) ::close(dir);
    return synced || fail("cannot flush the folder '" + folder.string() + "'", err);
}

}  // namespace engine::store
