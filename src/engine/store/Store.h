#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The persistent settings: 32-bit integers under text keys, kept in memory and written to one JSON
// file (settings.json) in a folder only when Save is called.
//
// A save writes the new settings into a spare file beside the file (settings.json.tmp), flushes it
// to the disk and swaps the two names, so a process killed at any moment leaves either the old or
// the new settings. The old settings stay behind in the spare, which the next save writes over:
// a save makes no new file, which costs more than the writing on a busy disk. Where names cannot
// be swapped, the spare is renamed over the file. Entries that are
// not 32-bit integers (written by a newer version, or by hand) are kept and written back untouched,
// unless one nests deeper than MaxEntryDepth: that one is dropped with a warning.
// A file that is not a JSON object, or is no regular file of sane size, is moved aside
// (settings.json.corrupt-<time>) with one warning line, and the store starts empty.
//
// Two processes may share a folder: a save takes a lock, reads the file again and writes back only
// the keys this store changed, merged by each key's rule, so neither undoes the other's progress.
class Store {
public:
    static constexpr const char* FileName = "settings.json";
    static constexpr std::uintmax_t MaxFileBytes = 1 << 20;
    // Writing JSON back recurses once per level, so a file of a megabyte of '[' would overflow the stack.
    static constexpr int MaxEntryDepth = 64;

    // How a changed key meets another process's change of it at a save.
    enum class Merge {
        Latest,   // this store's value wins
        Highest,  // the higher value wins (a level never goes down)
        Count,    // this store's increase is added to the other's (a counter, saturating)
    };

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
    // the file and the cause, and the result is false. A memory-only store has nothing to write, and
    // neither has a store whose values did not change since it was read or last saved (true).
    // With a save request set, Save only hands the write to it (true) and SaveNow makes it.
    bool Save();
    bool SaveNow();
    // A browser page's folder is a copy of the page's storage, which other tabs write too: there a
    // save is only asked for, and the page calls SaveNow once it holds the storage's lock and has
    // copied the other tabs' writes into the folder. An empty function writes at once again.
    static void SetSaveRequest(std::function<void()> request);
    // Takes in the file as another program left it: keys not changed here take the file's values,
    // keys changed here are merged by their rules and stay unsaved until the next save.
    void Reload();
    // Runs after every save that reached the disk (the web build then copies the folder to the
    // browser's storage, which is not written by the save itself).
    static void SetAfterSave(std::function<void()> hook);

    void SetMerge(std::string_view key, Merge rule);

    // Called with a line for the player whenever the settings file is set aside or cannot be saved
    // (the log has the details), so that a game in a window can say so on screen, not only on stderr.
    using ProblemHandler = std::function<void(const std::string&)>;
    static void SetProblemHandler(ProblemHandler handler);
    // The first such line since the program started (empty: none), for a handler installed late.
    static const std::string& FirstProblem();
    // Every integer value, by key.
    const std::map<std::string, std::int32_t, std::less<>>& Values() const { return _values; }

    const std::filesystem::path& Folder() const { return _folder; }
    // folder/settings.json, or empty for a memory-only store.
    std::filesystem::path FilePath() const;

private:
    using IntMap = std::map<std::string, std::int32_t, std::less<>>;
    struct Contents {
        IntMap values;
        std::map<std::string, std::string, std::less<>> kept;  // serialized JSON of other entries
        std::vector<std::string> dropped;                      // keys of entries nested too deep
    };
    enum class ReadResult { Read, Missing, SetAside };

    void Load();
    ReadResult ReadFile(Contents& out);
    void SetAside(const std::string& reason);
    Contents MergeWith(const Contents& disk) const;

    std::filesystem::path _folder;
    IntMap _values;
    IntMap _synced;  // the values as last read from or written to the file
    std::map<std::string, std::string, std::less<>> _kept;
    std::map<std::string, Merge, std::less<>> _merge;
    bool _changed = false;  // a value or a kept entry changed since the file was read or written
};

}  // namespace engine
