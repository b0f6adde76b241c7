#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The raster cache's own files in its folder: "<16 hex digits>-<W>x<H>.argb" (the SVG text's hash
// and the raster's size), and while one is being written "<that>.XXXXXX" (six letters or digits).
std::string RasterFileName(std::uint64_t svgHash, int width, int height);
bool IsRasterFileName(std::string_view name);
bool IsRasterTempName(std::string_view name);

struct RasterPrune {
    std::uintmax_t maxBytes = 0;  // the cache's own files hold no more than this after a prune
    // A temp file older than this was left by a run that crashed; a younger one may be another
    // game's write under way.
    std::chrono::seconds tempAge{300};
};

// Trims the cache's folder: removes its own temp files older than tempAge, then its own files least
// recently used first (the oldest modification time: a read marks use) until they hold at most
// maxBytes, never one named in keep. Nothing else is touched: no other name, no symlink, nothing in
// a subfolder. A file or the folder gone meanwhile is no fault; false, with why, when the folder
// cannot be read or a file cannot be removed (the rest is still done).
bool PruneRasterFolder(const std::filesystem::path& folder, const RasterPrune& rules,
                       const std::set<std::string, std::less<>>& keep, std::string& why);

}  // namespace engine
