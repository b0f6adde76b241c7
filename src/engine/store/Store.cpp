#include "engine/store/Store.h"

#include <SDL.h>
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
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

std::unique_ptr<Store>& SharedSlot() {
    static std::unique_ptr<Store> store;
    return store;
}

std::string ErrnoText(int err) { return std::strerror(err); }

Store::ProblemHandler& Handler() {
    static Store::ProblemHandler handler;
    return handler;
}

std::string& First() {
    static std::string first;
    return first;
}

void Problem(const std::string& line) {
    if (First().empty()) First() = line;
    if (Handler()) Handler()(line);
}

enum class Read { Ok, Missing, Failed, NotRegular, TooLarge };

// Reads the whole file if it is a regular file of at most MaxFileBytes. A FIFO or a device in its
// place is never read from: opening without blocking, then checking what was opened, keeps the game
// from hanging on a pipe or filling memory from /dev/zero.
Read ReadAll(const std::filesystem::path& path, std::string& out, int& err) {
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

std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::function<void()>& AfterSave() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& SaveRequest() {
    static std::function<void()> request;
    return request;
}

// Holds an exclusive lock on the settings folder for one save (no lock file to leave behind); the
// kernel drops it if the process dies, so a killed game never blocks the next one.
class SaveLock {
public:
    explicit SaveLock(const std::filesystem::path& folder) {
        _fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (_fd >= 0)
            while (::flock(_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~SaveLock() {
        if (_fd >= 0) ::close(_fd);
    }
    int Folder() const { return _fd; }  // the folder, open for reading; -1 if it could not be opened
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    int _fd = -1;
};

// The spare, opened for writing over. It is written in place, so it must be a plain file of this
// store alone: after a swap it is whatever the settings file was, and writing through a link or into
// a file with other names would change something else. Such a spare is replaced by a new file.
// size is the spare's length as found (0 for a new one).
int OpenSpare(const std::filesystem::path& spare, off_t& size) {
    int fd = ::open(spare.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        size = st.st_size;
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    else if (errno != ELOOP && errno != ENXIO)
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
bool SwapInto(const std::filesystem::path& spare, const std::filesystem::path& file) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, spare.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    return ::rename(spare.c_str(), file.c_str()) == 0;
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

}  // namespace

Store::Store(std::filesystem::path folder) : _folder(std::move(folder)) { Load(); }

std::filesystem::path Store::DefaultFolder() {
    char* pref = SDL_GetPrefPath("tavlo", "frogclimb");
    if (!pref) return {};
    std::filesystem::path folder(pref);
    SDL_free(pref);
    return folder;
}

Store& Store::Open(const std::filesystem::path& folder) {
    std::filesystem::path where = folder.empty() ? DefaultFolder() : folder;
    if (where.empty()) {
        Log::Warning(std::string("No user data folder (") + SDL_GetError() + "); settings are kept in memory only");
        return OpenInMemory();
    }
    SharedSlot() = std::make_unique<Store>(std::move(where));
    return *SharedSlot();
}

Store& Store::OpenInMemory() {
    SharedSlot() = std::make_unique<Store>(std::filesystem::path{});
    return *SharedSlot();
}

Store& Store::Shared() {
    if (!SharedSlot()) return OpenInMemory();
    return *SharedSlot();
}

std::filesystem::path Store::FilePath() const { return _folder.empty() ? std::filesystem::path{} : _folder / FileName; }

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void Store::SetInt(std::string_view key, std::int32_t value) {
    if (auto it = _values.find(key); it == _values.end()) {
        _values.emplace(std::string(key), value);
        _changed = true;
    } else if (it->second != value) {
        it->second = value;
        _changed = true;
    }
    if (auto it = _kept.find(key); it != _kept.end()) {
        _kept.erase(it);
        _changed = true;
    }
}

void Store::SetMerge(std::string_view key, Merge rule) { _merge.insert_or_assign(std::string(key), rule); }

bool Store::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Store::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        _changed = true;
    }
    if (auto it = _kept.find(key); it != _kept.end()) {
        _kept.erase(it);
        _changed = true;
    }
}

void Store::DeleteAll() {
    _changed = _changed || !_values.empty() || !_kept.empty();
    _values.clear();
    _kept.clear();
}

void Store::Load() {
    if (_folder.empty()) return;
    Contents contents;
    if (ReadFile(contents) != ReadResult::Read) return;
    for (const std::string& key : contents.dropped)
        Log::Warning("Settings file '" + FilePath().string() + "': the entry \"" + key + "\" nests deeper than " +
                     std::to_string(MaxEntryDepth) + " levels; dropped it");
    _values = contents.values;
    _synced = std::move(contents.values);
    _kept = std::move(contents.kept);
}

Store::ReadResult Store::ReadFile(Contents& out) {
    std::string text;
    int err = 0;
    switch (ReadAll(FilePath(), text, err)) {
        case Read::Ok: break;
        case Read::Missing: return ReadResult::Missing;  // first run
        case Read::Failed: SetAside("cannot be read (" + ErrnoText(err) + ")"); return ReadResult::SetAside;
        case Read::NotRegular: SetAside("is not a regular file"); return ReadResult::SetAside;
        case Read::TooLarge:
            SetAside("is larger than " + std::to_string(MaxFileBytes) + " bytes");
            return ReadResult::SetAside;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        SetAside("is not valid JSON");
        return ReadResult::SetAside;
    }
    if (!doc.is_object()) {
        SetAside("does not hold a JSON object");
        return ReadResult::SetAside;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (FitsInt32(it.value()))
            out.values.emplace(it.key(), static_cast<std::int32_t>(it.value().get<std::int64_t>()));
        else if (NestsDeeper(it.value(), MaxEntryDepth))
            out.dropped.push_back(it.key());
        else
            out.kept.emplace(it.key(), it.value().dump());
    }
    return ReadResult::Read;
}

Store::Contents Store::MergeWith(const Contents& disk) const {
    Contents result = disk;
    for (const auto& [key, value] : _values) {
        const auto was = _synced.find(key);
        const auto theirs = disk.values.find(key);
        const bool changed = was == _synced.end() || was->second != value;
        if (!changed && theirs != disk.values.end()) continue;  // the file's value is the newer one
        std::int32_t merged = value;
        const bool changedThere =
            theirs != disk.values.end() && (was == _synced.end() || theirs->second != was->second);
        if (changed && changedThere) {
            const auto rule = _merge.find(key);
            const Merge how = rule == _merge.end() ? Merge::Latest : rule->second;
            if (how == Merge::Highest) merged = std::max(value, theirs->second);
            if (how == Merge::Count) {
                const std::int64_t base = was == _synced.end() ? 0 : was->second;
                merged = Saturate(std::int64_t{theirs->second} + (std::int64_t{value} - base));
            }
        }
        result.values.insert_or_assign(key, merged);
        result.kept.erase(key);
    }
    for (const auto& [key, value] : _synced)
        if (_values.find(key) == _values.end()) result.values.erase(key);  // deleted here
    for (const auto& [key, json] : _kept)
        if (result.values.find(key) == result.values.end()) result.kept.emplace(key, json);
    return result;
}

void Store::SetProblemHandler(ProblemHandler handler) { Handler() = std::move(handler); }

const std::string& Store::FirstProblem() { return First(); }

void Store::SetAside(const std::string& reason) {
    const std::filesystem::path file = FilePath();
    std::filesystem::path aside = file;
    aside += ".corrupt-" + Timestamp();
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = file;
        aside += ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    Problem("Your saved settings could not be read; the game starts from the defaults (the old file was kept).");
    if (::rename(file.c_str(), aside.c_str()) == 0)
        Log::Warning("Settings file '" + file.string() + "' " + reason + "; moved it to '" + aside.string() +
                     "' and starting from the defaults");
    else
        Log::Warning("Settings file '" + file.string() + "' " + reason + " and could not be moved aside (" +
                     ErrnoText(errno) + "); starting from the defaults");
}

bool Store::Save() {
    if (_folder.empty() || !_changed) return true;
    if (SaveRequest()) {
        SaveRequest()();
        return true;
    }
    return SaveNow();
}

void Store::Reload() {
    if (_folder.empty()) return;
    Contents disk;
    if (ReadFile(disk) != ReadResult::Read) return;
    Contents merged = MergeWith(disk);
    _changed = _changed || merged.values != disk.values || merged.kept != disk.kept;
    _values = std::move(merged.values);
    _kept = std::move(merged.kept);
    _synced = std::move(disk.values);
}

bool Store::SaveNow() {
    // Nothing to make durable: a save costs two flushes to the disk (the file and its folder).
    if (_folder.empty() || !_changed) return true;
    const std::filesystem::path file = FilePath();
    auto fail = [&](const std::string& cause) {
        Log::Error("Could not save settings to '" + file.string() + "': " + cause);
        Problem("Your progress could not be saved: " + cause + ".");
        return false;
    };

    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) return fail(ec.message());

    SaveLock lock(_folder);
    Contents disk;
    ReadFile(disk);
    Contents merged = MergeWith(disk);
    std::string text;
    try {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [key, json] : merged.kept) doc[key] = nlohmann::json::parse(json);
        for (const auto& [key, value] : merged.values) doc[key] = value;
        text = doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());  // a key that is not valid UTF-8
    }

    std::filesystem::path temp = file;
    temp += ".tmp";
    off_t spareSize = 0;
    const int fd = OpenSpare(temp, spareSize);
    if (fd < 0) return fail(ErrnoText(errno));
    if (!WriteSpare(fd, spareSize, text)) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(ErrnoText(err));
    }
    if (::close(fd) != 0 || !SwapInto(temp, file)) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(ErrnoText(err));
    }
    // The rename itself is only durable once the folder is flushed.
    const int dir = lock.Folder() >= 0 ? lock.Folder() : ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(ErrnoText(errno));
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;  // EINVAL: the file system cannot flush folders
    const int err = errno;
    if (dir != lock.Folder()) ::close(dir);
    _values = merged.values;
    _synced = std::move(merged.values);
    _kept = std::move(merged.kept);
    if (!synced) return fail(ErrnoText(err));
    _changed = false;
    if (AfterSave()) AfterSave()();
    return true;
}

void Store::SetAfterSave(std::function<void()> hook) { AfterSave() = std::move(hook); }

void Store::SetSaveRequest(std::function<void()> request) { SaveRequest() = std::move(request); }

}  // namespace engine
