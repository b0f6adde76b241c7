/*
 * Holds integer settings in memory, passes their changes to a writer as jobs and folds the results
 * back in. Setters note in _before what a key held at the last save. TakeChanges turns those notes
 * into a job, SaveNow pushes it, and Poll, Flush or Checkpoint pass the outcome to Hand, which
 * updates _onDisk and may let Adopt refresh the values. Reload waits for earlier saves, then uses
 * its own job's outcome directly. A store without a folder has no writer, and its saves succeed
 * without doing anything. The shared store, the problem handler and the save hooks are
 * process-wide, so they outlast a change of store.
 */
#include "engine/store/Store.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/store/StoreDisk.h"
#include "engine/store/StoreLedger.h"
#include "engine/store/StoreWriter.h"

namespace engine {

namespace {

// A build for the browser without threads saves where it is asked.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HasThreads = false;
#else
constexpr bool HasThreads = true;
#endif

// A static inside a function is made on first use, so code running during static initialization
// can already reach it. The three functions below rely on the same.
std::unique_ptr<Store>& SharedSlot() {
    static std::unique_ptr<Store> store;
    return store;
}

Store::ProblemHandler& Handler() {
    static Store::ProblemHandler handler;
    return handler;
}

std::string& First() {
    static std::string first;
    return first;
}

std::function<void()>& AfterSave() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& SaveRequest() {
    static std::function<void()> request;
    return request;
}

// The line is recorded before the handler runs, so it is kept even with no handler installed, and
// a handler that asks for FirstProblem already finds it.
void Problem(const std::string& line) {
    if (First().empty()) First() = line;
    if (Handler()) Handler()(line);
}

void Emit(const store::Notes& notes) {
    for (const store::Note& note : notes) {
        Log::Write(note.level, note.log);
        if (!note.player.empty()) Problem(note.player);
    }
}

// The shared store's last saves are waited for, and told of, before another takes its place.
void CloseShared() {
    if (!SharedSlot()) return;
    SharedSlot()->Flush();
    SharedSlot().reset();
}

}  // namespace

Store::Store(std::filesystem::path folder, Writes writes) : _folder(std::move(folder)) {
    if (_folder.empty()) return;
    store::Contents contents;
    store::Notes notes;
    store::ReadSettings(FilePath(), contents, notes);
    for (const std::string& key : contents.dropped)
        notes.push_back({LogLevel::Warning,
                         "Settings file '" + FilePath().string() + "': the entry \"" + key + "\" nests deeper than " +
                             std::to_string(MaxEntryDepth) + " levels; dropped it",
                         {}});
    Emit(notes);
    // These copies must come before contents is moved into the ledger below. Memory and _onDisk
    // start out equal, with nothing marked as changed.
    _values = contents.values;
    _onDisk = contents.values;
    _kept = contents.kept;
    _writer = std::make_unique<store::Writer>(std::make_unique<store::Ledger>(_folder, std::move(contents)),
                                              HasThreads && writes == Writes::Behind);
}

Store::~Store() {
    if (!_writer) return;
    _writer->Wait();
    // The game may be gone: only the log hears of these.
    for (const store::Note& note : _writer->Take().notes) Log::Write(note.level, note.log);
}

Store& Store::Open(const std::filesystem::path& folder, Writes writes) {
    std::filesystem::path where = folder;
    std::string why;
    if (where.empty()) where = DefaultFolder(&why);
    if (where.empty()) {
        OpenInMemory();
        Log::Warning("No folder for the settings (" + why + "); they are kept in memory only");
        Problem("Your progress will not be kept: there is no folder to save it in.");
        return *SharedSlot();
    }
    // The old store finishes its saves before the new one reads its file. In the other order,
    // reopening the same folder could read settings from before those saves.
    CloseShared();
    SharedSlot() = std::make_unique<Store>(std::move(where), writes);
    return *SharedSlot();
}

Store& Store::OpenInMemory() {
    CloseShared();
    SharedSlot() = std::make_unique<Store>(std::filesystem::path{});
    return *SharedSlot();
}

Store& Store::Shared() {
    if (!SharedSlot()) return OpenInMemory();
    return *SharedSlot();
}

std::filesystem::path Store::FilePath() const { return _folder.empty() ? std::filesystem::path{} : _folder / FileName; }

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
    if (auto it = _values.find(key); it != _values.end()) return it->second;
    // _kept is filled only by stores that have a folder, so a memory-only store never reaches
    // NotInteger, which uses the writer without a check.
    if (_kept.find(key) != _kept.end() && _toldNotInteger.find(key) == _toldNotInteger.end()) NotInteger(key);
    return defaultValue;
}

// Differs from GetInt while a change is unsaved: with 5 in the file and SetInt to 8, this gives 5
// until a save succeeds.
std::int32_t Store::StoredInt(std::string_view key, std::int32_t defaultValue) const {
    if (_folder.empty()) return GetInt(key, defaultValue);
    auto it = _onDisk.find(key);
    return it == _onDisk.end() ? defaultValue : it->second;
}

// The game asks for an integer where the file holds something else (9.0, "9", a number past the
// 32-bit range): the default is all it can get, but the next save of that key would write over what
// may be the player's progress, so a copy of the file is kept first.
void Store::NotInteger(std::string_view key) const {
    _toldNotInteger.emplace(key);
    std::string value = _kept.find(key)->second;
    // A value of 41 characters or more is cut to 37 plus three dots, which makes 40, so a long
    // array or text does not swamp the log line.
    if (value.size() > 40) value = value.substr(0, 37) + "...";
    const std::string reason = "\"" + std::string(key) + "\" is " + value + ", not a whole number from " +
                               std::to_string(INT32_MIN) + " to " + std::to_string(INT32_MAX);
    // On the thread, the copy queues like a save, so it is made before any save asked later can
    // replace the entry.
    if (_writer->OnThread()) {
        store::Job job;
        job.kind = store::Job::Kind::CopyAside;
        job.reason = reason;
        _writer->Push(std::move(job));
    } else {
        store::Notes notes;
        store::CopyAside(FilePath(), reason, notes);
        Emit(notes);
    }
}

// Must run before the value changes. Only the first call for a key since the last save counts:
// going from 5 to 6 to 8 keeps 5, so the job carries the whole step from 5 to 8. An empty optional
// means the key held no integer.
void Store::Touch(std::string_view key) {
    if (_before.find(key) != _before.end()) return;
    const auto it = _values.find(key);
    _before.emplace(std::string(key), it == _values.end() ? std::nullopt : std::optional<std::int32_t>(it->second));
}

void Store::SetInt(std::string_view key, std::int32_t value) {
    const auto it = _values.find(key);
    const auto kept = _kept.find(key);
    // Setting the value already held leaves the store unchanged, so a following Save has nothing
    // to do. A kept entry under the key counts as a change, because the integer replaces it.
    if (it == _values.end() || it->second != value || kept != _kept.end()) {
        Touch(key);
        _changed = true;
    }
    if (kept != _kept.end()) _kept.erase(kept);
    if (it == _values.end())
        _values.emplace(std::string(key), value);
    else
        it->second = value;
}

void Store::SetMerge(std::string_view key, Merge rule) { _merge.insert_or_assign(std::string(key), rule); }

bool Store::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void Store::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    const auto kept = _kept.find(key);
    if (it == _values.end() && kept == _kept.end()) return;
    Touch(key);
    _changed = true;
    if (it != _values.end()) _values.erase(it);
    if (kept != _kept.end()) _kept.erase(kept);
}

void Store::DeleteAll() {
    _changed = _changed || !_values.empty() || !_kept.empty();
    // Touch reads _values, so this comes before the clear. Kept entries have no integer to note;
    // _clearKept tells the save that they go too.
    for (const auto& [key, value] : _values) Touch(key);
    _values.clear();
    _kept.clear();
    _clearKept = true;
}

// What changed since the last save, as a job for the disk; the store then holds no changes.
store::Job Store::TakeChanges() {
    store::Job job;
    for (const auto& [key, before] : _before) {
        // The job takes the value as it is now, not each step on the way. A deleted key that held
        // 3 goes out as 3 to nothing, a new key set to 4 as nothing to 4.
        const auto now = _values.find(key);
        job.changes.emplace(
            key, store::Change{before, now == _values.end() ? std::nullopt : std::optional<std::int32_t>(now->second)});
    }
    job.clearKept = _clearKept;
    job.merge = _merge;
    _before.clear();
    _clearKept = false;
    _changed = false;
    return job;
}

bool Store::Save() {
    // After a failed save _changed is already false, since TakeChanges reset it; _unsaved is what
    // lets a later call try again.
    if (_folder.empty() || (!_changed && !_unsaved)) return true;
    if (SaveRequest()) {
        SaveRequest()();
        return true;
    }
    return SaveNow();
}

bool Store::SaveNow() {
    // Nothing to make durable: a save costs two flushes to the disk (the file and its folder).
    if (_folder.empty() || (!_changed && !_unsaved)) return true;
    store::Job job = TakeChanges();
    // Hand compares this number with the outcome's to tell whether a newer save has been asked
    // since.
    job.number = ++_asked;
    _writer->Push(std::move(job));
    if (_writer->OnThread()) return true;
    Poll();
    return !_unsaved;
}

void Store::Reload() {
    if (_folder.empty()) return;
    Flush();
    // Read before TakeChanges resets it. The changes stay unsaved after a reload, so the flag is
    // put back, or the next Save would skip them.
    const bool changed = _changed;
    store::Job job = TakeChanges();
    job.kind = store::Job::Kind::Reload;
    store::Outcome out = _writer->RunHere(std::move(job));
    Emit(out.notes);
    _changed = changed || out.unsavedHere;
    if (!out.reloaded) return;  // nothing readable there: the changes wait in the writer for the next save
    _values = std::move(out.values);
    _kept = std::move(out.kept);
    _onDisk = std::move(out.disk);
}

void Store::Poll() {
    if (_writer) Hand(_writer->Take());
}

void Store::Checkpoint() {
    if (_writer) Hand(_writer->Checkpoint());
}

// An outcome older than the newest save updates only _onDisk. Say save 1 wrote 5 and save 2, still
// under way, carries 6: TakeChanges has emptied _before, so adopting the first result would put 5
// back in memory.
void Store::Hand(store::Outcome out) {
    Emit(out.notes);
    // An empty lastSaveFailed leaves the earlier verdict standing.
    if (out.lastSaveFailed) _unsaved = *out.lastSaveFailed;
    if (!out.saved) return;
    _onDisk = out.values;
    // Only the newest save asked says what every key ends as; keys changed since keep their values.
    if (out.number == _asked) Adopt(std::move(out.values), std::move(out.kept));
    if (AfterSave()) AfterSave()();
}

// Makes memory match the saved result except for keys in _before. With a saved a=1, b=2 and a
// memory of a=1, b=3, c=4 where only b changed since, c is dropped and b stays 3. A key deleted
// since is in _before too, so it does not come back.
void Store::Adopt(IntMap values, KeptMap kept) {
    for (auto it = _values.begin(); it != _values.end();) {
        if (_before.find(it->first) == _before.end() && values.find(it->first) == values.end())
            it = _values.erase(it);
        else
            ++it;
    }
    for (auto& [key, value] : values)
        if (_before.find(key) == _before.end()) _values.insert_or_assign(key, value);
    // After a DeleteAll since that save, the file's kept entries must not return. Otherwise, only
    // those under keys changed since are left out.
    if (_clearKept) return;
    for (const auto& [key, before] : _before) kept.erase(key);
    _kept = std::move(kept);
}

bool Store::Flush() {
    if (!_writer) return true;
    _writer->Wait();
    Poll();
    return !_unsaved;
}

void Store::SetProblemHandler(ProblemHandler handler) { Handler() = std::move(handler); }

const std::string& Store::FirstProblem() { return First(); }

void Store::SetAfterSave(std::function<void()> hook) { AfterSave() = std::move(hook); }

void Store::SetSaveRequest(std::function<void()> request) { SaveRequest() = std::move(request); }

}  // namespace engine
