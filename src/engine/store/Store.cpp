#include "engine/store/Store.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace engine {

namespace {

std::unique_ptr<Store>& SharedSlot() {
    static std::unique_ptr<Store> store;
    return store;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Reads the whole file; false with errno set when it cannot be opened or read.
bool ReadAll(const std::filesystem::path& path, std::string& out, int& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FitsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        return i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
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

void Store::SetInt(std::string_view key, std::int32_t value) { _values.insert_or_assign(std::string(key), value); }

bool Store::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Store::DeleteKey(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

void Store::DeleteAll() { _values.clear(); }

void Store::Load() {
    if (_folder.empty()) return;
    std::string text;
    int err = 0;
    if (!ReadAll(FilePath(), text, err)) {
        if (err == ENOENT || err == ENOTDIR) return;  // first run
        SetAside("cannot be read (" + ErrnoText(err) + ")");
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        SetAside("is not valid JSON");
        return;
    }
    if (!doc.is_object()) {
        SetAside("does not hold a JSON object");
        return;
    }
    std::map<std::string, std::int32_t, std::less<>> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!FitsInt32(it.value())) {
            SetAside("holds a value that is not a 32-bit integer under " + nlohmann::json(it.key()).dump());
            return;
        }
        values.emplace(it.key(), static_cast<std::int32_t>(it.value().get<std::int64_t>()));
    }
    _values = std::move(values);
}

void Store::SetAside(const std::string& reason) {
    const std::filesystem::path file = FilePath();
    std::filesystem::path aside = file;
    aside += ".corrupt-" + Timestamp();
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = file;
        aside += ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    }
    if (::rename(file.c_str(), aside.c_str()) == 0)
        Log::Warning("Settings file '" + file.string() + "' " + reason + "; moved it to '" + aside.string() +
                     "' and starting from the defaults");
    else
        Log::Warning("Settings file '" + file.string() + "' " + reason + " and could not be moved aside (" +
                     ErrnoText(errno) + "); starting from the defaults");
}

bool Store::Save() {
    if (_folder.empty()) return true;
    const std::filesystem::path file = FilePath();
    auto fail = [&](const std::string& cause) {
        Log::Error("Could not save settings to '" + file.string() + "': " + cause);
        return false;
    };

    std::string text;
    try {
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [key, value] : _values) doc[key] = value;
        text = doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());  // a key that is not valid UTF-8
    }

    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) return fail(ec.message());

    std::filesystem::path temp = file;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(ErrnoText(errno));
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(ErrnoText(err));
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail(ErrnoText(err));
    }
    // The rename itself is only durable once the folder is flushed.
    const int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail(ErrnoText(errno));
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;  // EINVAL: the file system cannot flush folders
    const int err = errno;
    ::close(dir);
    if (!synced) return fail(ErrnoText(err));
    return true;
}

}  // namespace engine
