#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

struct SDL_Surface;

namespace engine {

// An SVG rasterised at w x h pixels, in ARGB8888 (the layout textures are made from); null on failure.
// Thread-safe.
SDL_Surface* RasteriseSvg(std::string_view svg, int width, int height);

// Rasters of SVG pictures kept on disk from one run to the next, so that a window's first frame
// takes them from a file instead of waiting for the rasteriser. A file is found by the SVG text's
// hash and the raster's size, and holds them with the cache's format and the rasteriser's version;
// a file whose header, size or length is not exactly what is asked for is never used, and the
// raster is made afresh and written again. Writes go to a thread of the cache's own, each into a
// file of its own that is then renamed into place; a write that fails costs nothing but the
// picture being rasterised again next time (TakeProblem tells the first such failure).
// The folder is kept to MaxBytes on the same thread once the writes pause (RasterCacheFiles.h): the
// least recently used files go first, never one this run has read or written, and temp files
// that a crash left behind go too.
class RasterCache {
public:
    // About four windows' worth at the default size (12-15 MB each, measured), or that and one
    // full-HD full screen (38 MB): the sizes a player moves between stay, and a resize through many
    // sizes or many updates of the pictures cannot fill the disk.
    static constexpr std::uintmax_t MaxBytes = 64u << 20;

    // $XDG_CACHE_HOME/tavlo/frogclimb/rasters (else ~/.cache/...); empty where there is none.
    static std::filesystem::path DefaultFolder();

    explicit RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes = MaxBytes);
    ~RasterCache();  // writes what is still to be written
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // The raster from its file, or made (and written for the next run). Thread-safe.
    SDL_Surface* Raster(std::string_view svg, int width, int height);
    // The raster from its file, or null when there is no fit file; a file used is marked as used
    // now, for the trim. Thread-safe.
    SDL_Surface* Find(std::string_view svg, int width, int height) const;
    // The file that holds (or would hold) the raster.
    std::filesystem::path FileFor(std::string_view svg, int width, int height) const;

    // Waits until every raster handed over so far is written (or has failed), and the folder trimmed
    // when it was due.
    void Flush();
    // The first write or trim that failed, once, for the log of the caller's thread; else empty.
    std::string TakeProblem();

private:
    struct Write {
        std::filesystem::path file;
        std::string bytes;
    };
    void Keep(std::string_view svg, const SDL_Surface& raster);
    void Work();
    void Tell(std::string problem);  // with the lock held

    const std::filesystem::path _folder;
    const std::uintmax_t _maxBytes;
    mutable std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Write> _writes;
    mutable std::set<std::string, std::less<>> _used;  // file names read or written this run: never trimmed
    bool _writing = false;                             // a write or a trim is under way
    bool _stop = false;
    bool _failed = false;  // a failure was told (or is waiting to be)
    std::string _problem;
    std::thread _thread;  // started at the first write
};

}  // namespace engine
