#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

// What the settings store does on the disk: reading the file, setting a bad one aside, writing a new
// one durably. Nothing here logs or talks to the game: it says what happened in notes, which the
// store hands on from the main thread (these steps may run on the store's writer thread).
namespace engine::store {

using IntMap = std::map<std::string, std::int32_t, std::less<>>;
using KeptMap = std::map<std::string, std::string, std::less<>>;  // serialized JSON of other entries

// A log line, and for the player a line on screen (empty: the log only).
struct Note {
    LogLevel level;
    std::string log;
    std::string player;
};
using Notes = std::vector<Note>;

struct Contents {
    IntMap values;
    KeptMap kept;
    std::vector<std::string> dropped;  // keys of entries nested too deep
};

enum class ReadResult { Read, Missing, SetAside };

// Reads file into out; a file that cannot be used is moved aside (see MoveAside).
ReadResult ReadSettings(const std::filesystem::path& file, Contents& out, Notes& notes);

// Moves file to file.corrupt-<time>, or copies it there (the file stays in use), so the player's
// data is never lost; only the newest few such copies are kept.
void MoveAside(const std::filesystem::path& file, const std::string& reason, Notes& notes);
void CopyAside(const std::filesystem::path& file, const std::string& reason, Notes& notes);

// The file's text for contents, never longer than the store reads back: pretty-printed where that
// fits, else on one line, else without the largest entries the store does not read (dropped from
// contents.kept, with one warning naming them). False, with error, when even that does not fit.
bool Compose(const std::filesystem::path& file, Contents& contents, std::string& text, std::string& error,
             Notes& notes);

// Holds an exclusive lock on the settings folder for one save (no lock file to leave behind); the
// kernel drops it if the process dies, so a killed game never blocks the next one.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    int Folder() const { return _fd; }  // the folder, open for reading; -1 if it could not be opened
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int _fd = -1;
};

struct WriteFailure {
    std::string detail;   // names the file or folder that failed, and why
    std::string cause;    // only why, for the player
    bool placed = false;  // the new text is in the file's place, only not yet flushed there
};

// Puts text in file's place so that a process killed at any moment leaves the old or the new text
// (see Store). false, with failure filled in, when it cannot.
bool WriteDurably(const FolderLock& lock, const std::filesystem::path& folder, const std::filesystem::path& file,
                  const std::string& text, WriteFailure& failure);

}  // namespace engine::store
