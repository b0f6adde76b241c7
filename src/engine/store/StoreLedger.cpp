/*
 * Applies the game's changes to the settings held here and merges them with the file's three ways:
 * _values is this side, the file the other, and _synced the base both are compared with. A save
 * moves the base on only once its text is in the file's place, so after a failure the same changes
 * still differ from it and go into the next save. Nothing here locks the members, so two jobs must
 * not run at once.
 */
#include "engine/store/StoreLedger.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

namespace engine::store {

namespace {

// Sums are made in 64 bits and clamped here: 2147483647 grown by 1 stays 2147483647.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void Job::Absorb(Job&& later) {
    for (auto& [key, change] : later.changes) {
        auto [it, added] = changes.try_emplace(key, change);
        // With 3 to 5 here and 5 to 9 later, the joined change is 3 to 9, so a counter still grows
        // by 6.
        if (!added) it->second.after = change.after;  // the first change's value before stays
    }
    if (later.clearKept) clearKept = true;
    merge = std::move(later.merge);
    number = later.number;
}

void Outcome::Absorb(Outcome&& later) {
    for (Note& note : later.notes) notes.push_back(std::move(note));
    // Tests that the value is set, not what it is: a later success (false) replaces an earlier
    // failure, while an unset one changes nothing.
    if (later.lastSaveFailed) lastSaveFailed = later.lastSaveFailed;
    if (later.saved) {
        saved = true;
        number = later.number;
        values = std::move(later.values);
        kept = std::move(later.kept);
    }
}

Ledger::Ledger(std::filesystem::path folder, Contents loaded)
    : _folder(std::move(folder)),
      _values(loaded.values),
      _synced(std::move(loaded.values)),
      _kept(std::move(loaded.kept)) {}

Outcome Ledger::Run(Job&& job) {
    const std::filesystem::path file = _folder / Store::FileName;
    if (job.kind == Job::Kind::CopyAside) {
        Outcome out;
        CopyAside(file, job.reason, out.notes);
        return out;
    }
    _merge = std::move(job.merge);
    Apply(std::move(job.changes), job.clearKept);
    if (job.kind == Job::Kind::Reload) return Reload();
    Outcome out = Save();
    if (out.saved) out.number = job.number;
    return out;
}

void Ledger::Apply(Changes&& changes, bool clearKept) {
    if (clearKept) _kept.clear();
    for (auto& [key, change] : changes) {
        if (auto it = _kept.find(key); it != _kept.end()) _kept.erase(it);
        if (!change.after) {
            if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
            continue;
        }
        const auto rule = _merge.find(key);
        const auto now = _values.find(key);
        if (rule != _merge.end() && rule->second == Store::Merge::Count && now != _values.end()) {
            // What the game added, onto what this side holds (it may know of another game's counts).
            const std::int64_t grew = std::int64_t{*change.after} - change.before.value_or(0);
            // With a change from 5 to 8 and 10 held here, the result is 13.
            now->second = Saturate(std::int64_t{now->second} + grew);
        } else {
            _values.insert_or_assign(key, *change.after);
        }
    }
}

Contents Ledger::MergeWith(const Contents& disk) const {
    Contents result = disk;
    for (const auto& [key, value] : _values) {
        const auto was = _synced.find(key);
        const auto theirs = disk.values.find(key);
        const bool changed = was == _synced.end() || was->second != value;
        if (!changed && theirs != disk.values.end()) continue;  // the file's value is the newer one
        std::int32_t merged = value;
        const bool changedThere =
            theirs != disk.values.end() && (was == _synced.end() || theirs->second != was->second);
        // The rules matter only when both sides moved: a Highest key lowered here from 9 to 0
        // becomes 0 while the file still says 9, but 12 if the file went to 12.
        if (changed && changedThere) {
            const auto rule = _merge.find(key);
            const Store::Merge how = rule == _merge.end() ? Store::Merge::Latest : rule->second;
            if (how == Store::Merge::Highest) merged = std::max(value, theirs->second);
            if (how == Store::Merge::Count) {
                const std::int64_t base = was == _synced.end() ? 0 : was->second;
                // With a base of 10, 13 here and 12 in the file, this gives 12 + 3 = 15, so the
                // growth on both sides counts.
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

Outcome Ledger::Reload() {
    Outcome out;
    Contents disk;
    if (ReadSettings(_folder / Store::FileName, disk, out.notes) != ReadResult::Read) {
        out.unsavedHere = _values != _synced;
        return out;
    }
    Contents merged = MergeWith(disk);
    out.reloaded = true;
    out.unsavedHere = merged.values != disk.values || merged.kept != disk.kept;
    _values = merged.values;
    _kept = merged.kept;
    // The base is the file's values, not the merged ones, so what the merge kept from this side
    // still counts as changed at the next save.
    _synced = disk.values;
    out.values = std::move(merged.values);
    out.kept = std::move(merged.kept);
    out.disk = std::move(disk.values);
    return out;
}

Outcome Ledger::Save() {
    const std::filesystem::path file = _folder / Store::FileName;
    Outcome out;
    out.lastSaveFailed = true;
    auto fail = [&](const std::string& detail, const std::string& cause) {
        out.notes.push_back(
            {LogLevel::Error, "Could not save settings to '" + file.string() + "': " + detail,
             "Your progress could not be saved (" + cause + "); it is kept only until the game closes."});
        return out;
    };

    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) return fail("cannot make the folder '" + _folder.string() + "': " + ec.message(), ec.message());

    // Held from before the read until the return, so another save that takes this lock cannot
    // write in between and have its changes overwritten. The folder must exist by now, as the lock
    // opens it.
    FolderLock lock(_folder);
    Contents disk;
    ReadSettings(file, disk, out.notes);
    Contents merged = MergeWith(disk);
    std::string text, error;
    if (!Compose(file, merged, text, error, out.notes)) return fail(error, error);
    WriteFailure failure;
    const bool written = WriteDurably(lock, _folder, file, text, failure);
    // Text in place but not yet flushed must count as synced, though the save is reported as
    // failed. Otherwise a counter that went from 5 to 8 would meet 8 in the file with a base of 5,
    // and add its 3 again to make 11.
    if (written || failure.placed) {
        _values = merged.values;
        _synced = std::move(merged.values);
        _kept = std::move(merged.kept);
    }
    if (!written) return fail(failure.detail, failure.cause);
    out.lastSaveFailed = false;
    out.saved = true;
    out.values = _synced;
    out.kept = _kept;
    return out;
}

}  // namespace engine::store
