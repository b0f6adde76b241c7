#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The persistent settings: 32-bit integers under text keys, kept in memory and written to one JSON
// file (settings.json) in a folder only when Save is called.
//
// A save writes a new file beside the old one, flushes it to the disk and renames it over the old
// one, so a process killed at any moment leaves either the old or the new settings. A file that
// cannot be read or is not an object of integers is moved aside (settings.json.corrupt-<time>) with
// one warning line, and the store starts empty, so every GetInt gives its default.
class Store {
public:
    static constexpr const char* FileName = "settings.json";

    // Reads folder/settings.json; an empty folder keeps the values in memory only.
    explicit Store(std::filesystem::path folder);
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The user's data folder (SDL's preference path for tavlo/frogclimb, created if missing);
    // empty when SDL cannot name one.
    static std::filesystem::path DefaultFolder();

    // The store the game reads and writes. Open replaces it with the store of folder (the default
    // folder when empty: `--store DIR` or nothing on the command line). Until one is opened the
    // shared store lives in memory only.
    static Store& Open(const std::filesystem::path& folder = {});
    static Store& OpenInMemory();
    static Store& Shared();

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, std::int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file. On failure the values stay in memory, one error line names
    // the file and the cause, and the result is false. A memory-only store has nothing to write.
    bool Save();

    const std::filesystem::path& Folder() const { return _folder; }
    // folder/settings.json, or empty for a memory-only store.
    std::filesystem::path FilePath() const;

private:
    void Load();
    void SetAside(const std::string& reason);

    std::filesystem::path _folder;
    std::map<std::string, std::int32_t, std::less<>> _values;
};

}  // namespace engine
