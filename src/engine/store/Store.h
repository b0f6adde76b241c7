#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace store {
class Writer;
struct Job;
struct Outcome;
}  // namespace store

// The persistent settings: 32-bit integers under text keys, kept in memory and written to one JSON
// file (settings.json) in a folder only when Save is called.
//
// A save writes the new settings into a spare file beside the file (settings.json.tmp), flushes it
// to the disk and swaps the two names, so a process killed at any moment leaves either the old or
// the new settings. The old settings stay behind in the spare, which the next save writes over:
// a save makes no new file, which costs more than the writing on a busy disk. Where names cannot
// be swapped, the spare is renamed over the file. Entries that are
// not 32-bit integers (written by a newer version, or by hand) are kept and written back untouched,
// unless one nests deeper than MaxEntryDepth: that one is dropped with a warning. The file written
// always reads back: near MaxFileBytes it is written on one line, and past it the largest kept
// entries are dropped, with one warning naming them.
// A file that is not a JSON object, or is no regular file of sane size, is moved aside
// (settings.json.corrupt-<time>) with one warning line, and the store starts empty; the newest
// KeptAside of these are kept. An integer asked for under a key whose entry is something else is
// warned about once, and the file copied aside before any save can write over it.
//
// Two processes may share a folder: a save takes a lock, reads the file again and writes back only
// the keys this store changed, merged by each key's rule, so neither undoes the other's progress.
//
// A store opened with Writes::Behind saves on a thread of its own, in the order asked, and tells
// what came of it (Poll) on the main thread, after the fact.
class Store {
public:
    static constexpr const char* FileName = "settings.json";
    static constexpr std::uintmax_t MaxFileBytes = 1 << 20;
    // Writing JSON back recurses once per level, so a file of a megabyte of '[' would overflow the stack.
    static constexpr int MaxEntryDepth = 64;
    static constexpr int KeptAside = 3;

    // Where a save does its disk work: at once, or on the store's writer thread.
    enum class Writes { Here, Behind };

    // How a changed key meets another process's change of it at a save.
    enum class Merge {
        Latest,   // this store's value wins
        Highest,  // the higher value wins (a level never goes down)
        Count,    // this store's increase is added to the other's (a counter, saturating)
    };

    // Reads folder/settings.json; an empty folder keeps the values in memory only.
    explicit Store(std::filesystem::path folder, Writes writes = Writes::Here);
    ~Store();  // waits for the saves asked
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The user's data folder for tavlo/frogclimb, created if missing; empty, with why, when there
    // is no usable one.
    static std::filesystem::path DefaultFolder(std::string* why = nullptr);

    // The store the game reads and writes. Open replaces it with the store of folder (the default
    // folder when empty: `--store DIR` or nothing on the command line). Until one is opened the
    // shared store lives in memory only. Without a usable default folder it lives in memory too,
    // and the player is told that progress will not be kept.
    static Store& Open(const std::filesystem::path& folder = {}, Writes writes = Writes::Here);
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
    // Writing behind, the save is only asked for (true); Poll and Flush tell what came of it.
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
    // Hands on what the saves finished since the last call came to: log lines, the problem handler's
    // lines, the values another game saved meanwhile. Main thread only.
    void Poll();
    // Waits for every save asked, then Poll; false when the last one did not reach the disk.
    bool Flush();
    // Hands on, as Poll, what the work asked before the previous checkpoint came to, waiting for it
    // if need be, and marks the work asked until now for the next one. What a run is told at each
    // checkpoint then depends only on when it asked, not on the disk's speed, and the writer has
    // the time between two checkpoints for each save before anyone waits. Main thread only.
    void Checkpoint();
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

    // The value the settings file holds as far as this store knows (after Flush: the last save's
    // result), which is not the value in memory when a save failed. A memory-only store: GetInt.
    std::int32_t StoredInt(std::string_view key, std::int32_t defaultValue = 0) const;

    const std::filesystem::path& Folder() const { return _folder; }
    // folder/settings.json, or empty for a memory-only store.
    std::filesystem::path FilePath() const;

private:
    using IntMap = std::map<std::string, std::int32_t, std::less<>>;
    using KeptMap = std::map<std::string, std::string, std::less<>>;

    void Touch(std::string_view key);  // before key changes
    store::Job TakeChanges();
    void NotInteger(std::string_view key) const;
    void Adopt(IntMap values, KeptMap kept);
    void Hand(store::Outcome out);

    std::filesystem::path _folder;
    IntMap _values;
    KeptMap _kept;   // serialized JSON of the entries that are not integers
    IntMap _onDisk;  // the values as the file last held them
    std::map<std::string, Merge, std::less<>> _merge;
    std::map<std::string, std::optional<std::int32_t>, std::less<>> _before;  // changed keys' values at the last save
    bool _clearKept = false;                                                  // DeleteAll since the last save
    bool _changed = false;     // a value or a kept entry changed since the file was read or written
    bool _unsaved = false;     // the last save did not reach the disk
    std::uint64_t _asked = 0;  // saves asked for
    mutable std::set<std::string, std::less<>> _toldNotInteger;
    std::unique_ptr<store::Writer> _writer;
};

}  // namespace engine
