/*
 * Serves SVG rasters from disk and makes the missing ones afresh. Raster asks Find for a file that
 * matches exactly, else calls RasteriseSvg and hands a copy of the pixels to Keep, which queues it
 * for Work on a single background thread. _mutex guards the queue, the flags, the used names and
 * the problem text, and is released during disk work so that callers seldom wait. Flush waits on
 * _idle, while the destructor sets _stop and joins once the queue is drained.
 */
#include "engine/render/RasterCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <system_error>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/Files.h"
#include "engine/platform/UserFolders.h"
#include "engine/render/RasterCacheFiles.h"

namespace engine {

namespace {
constexpr char Magic[8] = {'f', 'r', 'o', 'g', 'r', 'a', 's', 't'};
constexpr std::uint32_t FormatVersion = 1;  // of the file; a new layout gets a new number
constexpr Uint32 PixelFormat = SDL_PIXELFORMAT_ARGB8888;
// The folder is trimmed the first time the writes pause in a run, again after this many bytes more
// are written (about one window's worth), and after the run's last write.
constexpr std::uintmax_t TrimEvery = 16u << 20;
// A temp file this old was left by a run that stopped during its write (a write takes milliseconds).
constexpr std::chrono::seconds TempAge{300};

// What a file starts with; the pixels follow, row after row. All of it must match what is asked.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t rasteriser;  // SDL_image's version: another one may draw other pixels
    std::uint64_t svgHash;
    std::uint64_t svgLength;
    std::uint32_t width, height;
    std::uint32_t pixelFormat;
    std::uint32_t rowBytes;
};
static_assert(sizeof(Header) == 48, "no padding: headers are compared byte for byte");

Header HeaderFor(std::string_view svg, int width, int height) {
    Header h{};
    std::memcpy(h.magic, Magic, sizeof Magic);
    h.format = FormatVersion;
    const SDL_version* v = IMG_Linked_Version();
    // One byte each for minor and patch, so 2.6.3 becomes 0x020603 and any change of version makes
    // the old files unfit.
    h.rasteriser = static_cast<std::uint32_t>(v->major) << 16 | static_cast<std::uint32_t>(v->minor) << 8 | v->patch;
    h.svgHash = std::hash<std::string_view>{}(svg);
    h.svgLength = svg.size();
    h.width = static_cast<std::uint32_t>(width);
    h.height = static_cast<std::uint32_t>(height);
    h.pixelFormat = PixelFormat;
    // Four bytes a pixel without row padding: a width of 540 gives 2160.
    h.rowBytes = static_cast<std::uint32_t>(width) * 4;
    return h;
}

// Loops because read may deliver less than asked or be interrupted by a signal. End of file before
// size bytes counts as failure, so a true result means the buffer is full.
bool ReadFully(int fd, void* out, std::size_t size) {
    auto* at = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

// The stream only points into svg, which must stay alive until it is closed. The caller owns the
// returned surface; a surface in another layout is converted to a new one and the first freed.
SDL_Surface* RasteriseSvg(std::string_view svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s || s->format->format == PixelFormat) return s;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, PixelFormat, 0);
    SDL_FreeSurface(s);
    return argb;
}

std::filesystem::path RasterCache::DefaultFolder() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const std::filesystem::path base = XdgBaseFolder("XDG_CACHE_HOME", ".cache");
    return base.empty() ? base : base / "tavlo" / "frogclimb" / "rasters";
#else
    return {};  // a page has no disk of its own worth keeping pictures on
#endif
}

RasterCache::RasterCache(std::filesystem::path folder, std::uintmax_t maxBytes)
    : _folder(std::move(folder)), _maxBytes(maxBytes) {}

RasterCache::~RasterCache() {
    {
        // Set under the lock, so that Work cannot test its wait condition, miss the notification
        // and then sleep for good.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

std::filesystem::path RasterCache::FileFor(std::string_view svg, int width, int height) const {
    return _folder / RasterFileName(std::hash<std::string_view>{}(svg), width, height);
}

SDL_Surface* RasterCache::Find(std::string_view svg, int width, int height) const {
    if (_folder.empty() || width <= 0 || height <= 0) return nullptr;
    const int fd = ::open(FileFor(svg, width, height).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const Header want = HeaderFor(svg, width, height);
    // For 540 x 960 this is 2160 * 960 = 2,073,600 bytes, so with the 48-byte header the file must
    // be 2,073,648 bytes long.
    const auto bytes = static_cast<off_t>(want.rowBytes) * height;
    struct stat st {};
    Header got{};
    SDL_Surface* s = nullptr;
    // The length and header are checked before a surface is allocated, so an unfit file costs no
    // pixel memory.
    if (::fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(sizeof(Header)) + bytes &&
        ReadFully(fd, &got, sizeof got) && std::memcmp(&got, &want, sizeof want) == 0)
        s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, PixelFormat);
    bool ok = s != nullptr;
    // One read does when the surface's rows are packed as in the file; otherwise each row is read
    // to its own pitch offset. With no surface, ok is false and the loop below does not run.
    if (ok && s->pitch == static_cast<int>(want.rowBytes)) {
        ok = ReadFully(fd, s->pixels, static_cast<std::size_t>(bytes));
    } else {
        for (int y = 0; ok && y < height; ++y)
            ok =
                ReadFully(fd, static_cast<char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch, want.rowBytes);
    }
    if (ok) ::futimens(fd, nullptr);  // used now: the trim keeps the files in use longest
    ::close(fd);
    if (!ok && s) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (s) {
        std::lock_guard lock(_mutex);
        _used.insert(FileFor(svg, width, height).filename().string());
    }
    return s;
}

// No lock spans the lookup and the drawing, so two threads that miss the same picture can both
// rasterise it and queue a write.
SDL_Surface* RasterCache::Raster(std::string_view svg, int width, int height) {
    if (SDL_Surface* kept = Find(svg, width, height)) return kept;
    SDL_Surface* s = RasteriseSvg(svg, width, height);
    if (s) Keep(svg, *s);
    return s;
}

// Copies header and pixels into the queued write, so the caller may change or free the surface as
// soon as this returns.
void RasterCache::Keep(std::string_view svg, const SDL_Surface& raster) {
    if (_folder.empty() || raster.format->format != PixelFormat) return;
    const Header h = HeaderFor(svg, raster.w, raster.h);
    Write w{FileFor(svg, raster.w, raster.h), {}};
    w.bytes.reserve(sizeof h + static_cast<std::size_t>(h.rowBytes) * raster.h);
    w.bytes.append(reinterpret_cast<const char*>(&h), sizeof h);
    // Takes rowBytes from each row and leaves out any pitch padding, which is the packed layout
    // Find expects.
    for (int y = 0; y < raster.h; ++y)
        w.bytes.append(static_cast<const char*>(raster.pixels) + static_cast<std::ptrdiff_t>(y) * raster.pitch,
                       h.rowBytes);
    {
        std::lock_guard lock(_mutex);
        // Tested under the lock, so two callers cannot both start a thread. The new thread blocks
        // on the same lock until the write is queued.
        if (!_thread.joinable()) {
            try {
                _thread = std::thread([this] { Work(); });
            } catch (const std::system_error&) {
                return;  // no thread to be had: the picture is rasterised again next time
            }
        }
        // Must come before the move below, which empties w.file.
        _used.insert(w.file.filename().string());
        _writes.push_back(std::move(w));
    }
    _wake.notify_one();
}

void RasterCache::Work() {
    bool folderMade = false;
    bool trimmed = false;
    std::uintmax_t sinceTrim = 0;  // bytes written
    std::unique_lock lock(_mutex);
    // Entered and left with the lock held. The names are copied so that the folder can be trimmed
    // unlocked while Find and Keep go on adding to _used.
    auto trim = [&] {
        const std::set<std::string, std::less<>> keep = _used;
        lock.unlock();
        std::string why;
        const bool ok = PruneRasterFolder(_folder, {_maxBytes, TempAge}, keep, why);
        lock.lock();
        trimmed = true;
        sinceTrim = 0;
        if (!ok) Tell("Old pictures are not cleared from the cache: " + why);
    };
    for (;;) {
        // After a stop the wait no longer blocks, but the loop ends only on an empty queue: three
        // writes pending at shutdown are all attempted first.
        _wake.wait(lock, [this] { return _stop || !_writes.empty(); });
        if (_writes.empty()) {  // stopped, and everything written
            if (sinceTrim > 0) trim();
            return;
        }
        Write w = std::move(_writes.front());
        _writes.pop_front();
        // Set before unlocking: the queue may be empty now, and Flush would otherwise take this
        // write as done.
        _writing = true;
        lock.unlock();
        std::string why;
        // Success is remembered; a failure is tried again with the next write.
        folderMade = folderMade || MakeUserFolders(_folder, &why);
        bool ok = folderMade;
        if (ok && !ReplaceFileQuickly(w.file, w.bytes, why)) {
            why = "cannot write '" + w.file.string() + "': " + why;
            ok = false;
        }
        if (ok) sinceTrim += w.bytes.size();
        lock.lock();
        if (!ok) Tell("Pictures are not kept for the next start: " + why);
        // With 2 MiB written, the first pause trims; later pauses wait until 16 MiB have gathered.
        // _writing is still true here, so Flush waits for the trim too.
        if (_writes.empty() && sinceTrim > 0 && (!trimmed || sinceTrim >= TrimEvery || _stop)) trim();
        _writing = false;
        // Tested again because trim releases the lock, and Keep may have queued more meanwhile.
        if (_writes.empty()) _idle.notify_all();
    }
}

void RasterCache::Tell(std::string problem) {
    // _failed stays set after TakeProblem, so later failures in the run are dropped.
    if (_failed) return;
    _failed = true;
    _problem = std::move(problem);
}

void RasterCache::Flush() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _writes.empty() && !_writing; });
}

std::string RasterCache::TakeProblem() {
    std::lock_guard lock(_mutex);
    return std::exchange(_problem, {});
}

}  // namespace engine
