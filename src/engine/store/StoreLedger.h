#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/store/Store.h"
#include "engine/store/StoreDisk.h"

namespace engine::store {

// A key the game changed since its last save: its value before the first change and now (none:
// absent). A counter's change is what it grew by, whatever the value seen meanwhile.
struct Change {
    std::optional<std::int32_t> before, after;
};
using Changes = std::map<std::string, Change, std::less<>>;

// One piece of work for the disk, done in the order asked.
struct Job {
    enum class Kind { Save, CopyAside, Reload } kind = Kind::Save;
    std::uint64_t number = 0;  // saves are numbered from 1, in the order asked
    Changes changes;
    bool clearKept = false;  // every entry the store does not read was deleted first
    std::map<std::string, Store::Merge, std::less<>> merge;
    std::string reason;  // CopyAside: why the file is copied

    // Adds a later save's changes to this one's, as if the two were one save.
    void Absorb(Job&& later);
};

// What the disk work since it was last asked came to.
struct Outcome {
    Notes notes;
    bool saved = false;                  // some save reached the disk
    std::optional<bool> lastSaveFailed;  // unset: no save since
    std::uint64_t number = 0;            // the last save that reached the disk ...
    IntMap values;                       // ... and what the file then held
    KeptMap kept;
    // A reload's: the merged settings are in values and kept; the file's values in disk.
    bool reloaded = false;
    bool unsavedHere = false;  // the merged settings differ from the file's
    IntMap disk;

    void Absorb(Outcome&& later);
};

// The settings as the disk side knows them, and the saves themselves: each takes the folder's lock,
// reads the file again and writes back only the keys this store changed, merged by each key's rule.
class Ledger {
public:
    Ledger(std::filesystem::path folder, Contents loaded);
    Outcome Run(Job&& job);

private:
    void Apply(Changes&& changes, bool clearKept);
    Contents MergeWith(const Contents& disk) const;
    Outcome Save();
    Outcome Reload();

    std::filesystem::path _folder;
    IntMap _values;
    IntMap _synced;  // the values as last read from or written to the file
    KeptMap _kept;
    std::map<std::string, Store::Merge, std::less<>> _merge;
};

}  // namespace engine::store
