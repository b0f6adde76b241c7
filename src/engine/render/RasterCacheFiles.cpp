/*
 * Names the cache's files, recognises those names again and trims the folder by them.
 * PruneRasterFolder makes one pass that deletes stale temp files, adds up the sizes of the rest
 * and collects the removable rasters, then deletes from the oldest on until the total fits. The
 * name tests decide what may be deleted, so they must stay in step with RasterFileName.
 */
#include "engine/render/RasterCacheFiles.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view Extension = ".argb";
constexpr std::size_t HashDigits = 16;
constexpr std::size_t TempLetters = 6;  // mkstemp's

bool Digits(std::string_view s) {
    // At most five digits, so a side of up to 99999 is recognised.
    return !s.empty() && s.size() <= 5 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t Nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

struct OwnFile {
    std::int64_t modified;  // ns since the epoch
    std::uintmax_t bytes;
    std::string name;
};
}  // namespace

std::string RasterFileName(std::uint64_t svgHash, int width, int height) {
    char name[64];
    // Hash 0x1a2b at 540 x 960 gives "0000000000001a2b-540x960.argb". Two ints of the greatest
    // length still fit the buffer.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb", static_cast<unsigned long long>(svgHash), width, height);
    return name;
}

bool IsRasterFileName(std::string_view name) {
    // The length test comes first, as it makes the index of the dash valid: a name must be longer
    // than 16 + 1 + 5 = 22 characters.
    if (name.size() <= HashDigits + 1 + Extension.size() || name[HashDigits] != '-' || !name.ends_with(Extension))
        return false;
    if (!std::all_of(name.begin(), name.begin() + HashDigits,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return false;
    // What lies between dash and extension: a 29-character name leaves 29 - 16 - 1 - 5 = 7, such
    // as "540x960".
    const std::string_view size = name.substr(HashDigits + 1, name.size() - HashDigits - 1 - Extension.size());
    const auto x = size.find('x');
    return x != std::string_view::npos && Digits(size.substr(0, x)) && Digits(size.substr(x + 1));
}

bool IsRasterTempName(std::string_view name) {
    // Checks the dot and six-character ending, then requires the rest to be a full raster name, so
    // other programs' temp files are passed over.
    if (name.size() <= TempLetters + 1 || name[name.size() - TempLetters - 1] != '.') return false;
    const std::string_view letters = name.substr(name.size() - TempLetters);
    return std::all_of(
               letters.begin(), letters.end(),
               [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }) &&
           IsRasterFileName(name.substr(0, name.size() - TempLetters - 1));
}

bool PruneRasterFolder(const fs::path& folder, const RasterPrune& rules, const std::set<std::string, std::less<>>& keep,
                       std::string& why) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory) return true;  // deleted: nothing to trim
        why = "cannot read '" + folder.string() + "': " + ec.message();
        return false;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t staleBefore =
        Nanoseconds(now) - std::chrono::duration_cast<std::chrono::nanoseconds>(rules.tempAge).count();
    bool ok = true;
    // A file already gone gives false without an error and is no failure. Only the first error is
    // reported, and the trim carries on after it.
    auto remove = [&](const std::string& name) {
        // Unlinks the name itself: a symlink put there meanwhile is never followed.
        if (std::error_code gone; !fs::remove(folder / name, gone) && gone && ok) {
            ok = false;
            why = "cannot remove '" + (folder / name).string() + "': " + gone.message();
        }
    };
    std::vector<OwnFile> files;
    std::uintmax_t total = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        const bool temp = IsRasterTempName(name);
        struct stat st {};
        // Not followed: a symlink is no file of the cache's, whatever its name.
        if ((!temp && !IsRasterFileName(name)) || ::lstat((folder / name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const std::int64_t modified = Nanoseconds(st.st_mtim);
        if (temp && modified < staleBefore) {
            remove(name);
            continue;
        }
        // Young temp files and files in keep count towards the total though they cannot be removed
        // here, so the other files make room for them.
        total += static_cast<std::uintmax_t>(st.st_size);
        if (!temp && !keep.contains(name)) files.push_back({modified, static_cast<std::uintmax_t>(st.st_size), name});
    }
    // A listing that broke off is reported, but the files seen so far are still trimmed.
    if (ec && ok) {
        ok = false;
        why = "cannot read '" + folder.string() + "': " + ec.message();
    }
    std::sort(files.begin(), files.end(), [](const OwnFile& a, const OwnFile& b) {
        // Equal times fall back to the name, so the order does not depend on how the folder was
        // listed.
        return a.modified != b.modified ? a.modified < b.modified : a.name < b.name;
    });
    // With a limit of 64 MiB and files of 30, 25 and 20, oldest first, the total of 75 drops to 45
    // after one removal and the loop stops.
    for (const OwnFile& f : files) {
        if (total <= rules.maxBytes) break;
        remove(f.name);
        total -= f.bytes;
    }
    return ok;
}

}  // namespace engine
