#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Assets.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RasterCacheFiles.h"
#include "engine/store/StoreFixture.h"

namespace frogtest {
namespace {

namespace fs = std::filesystem;
using storetest::ReadFile;
using storetest::TempFolder;
using storetest::WriteFile;

// Soft edges and half-transparent paint: any difference in the pixels shows.
constexpr const char* Svg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12"><rect x="1" y="1" width="13" height="7" rx="3" fill="#3a7"/>)"
    R"(<circle cx="14" cy="7" r="5" fill="#f80" fill-opacity="0.5"/></svg>)";
constexpr const char* OtherSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12"><rect width="20" height="12" fill="#00f"/></svg>)";
constexpr const char* ThirdSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="12"><rect width="20" height="12" fill="#0f0"/></svg>)";

// The pixels row after row (4 bytes each), and the surface freed.
std::vector<Uint8> Pixels(SDL_Surface* s) {
    std::vector<Uint8> out;
    if (!s) return out;
    EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        out.insert(out.end(), row, row + 4 * s->w);
    }
    SDL_FreeSurface(s);
    return out;
}

TEST(RasterCache, KeptRasterIsTheRasteriserOwnPixelForPixel) {
    TempFolder dir;
    const std::vector<Uint8> fresh = Pixels(engine::RasteriseSvg(Svg, 40, 24));
    ASSERT_EQ(fresh.size(), 40u * 24u * 4u);
    {
        engine::RasterCache cache(dir.Path());
        EXPECT_EQ(cache.Find(Svg, 40, 24), nullptr);
        EXPECT_EQ(Pixels(cache.Raster(Svg, 40, 24)), fresh);  // made, and written for the next run
        cache.Flush();
        EXPECT_TRUE(fs::exists(cache.FileFor(Svg, 40, 24)));
        EXPECT_EQ(cache.TakeProblem(), "");
    }
    // The next run: from the file, the same bytes.
    engine::RasterCache next(dir.Path());
    EXPECT_EQ(Pixels(next.Find(Svg, 40, 24)), fresh);
    EXPECT_EQ(next.Find(Svg, 41, 24), nullptr) << "another size is another raster";
    EXPECT_EQ(next.Find(OtherSvg, 40, 24), nullptr) << "another picture is another raster";
}

// A picture of the game as it ships, at a size the menu draws it: what the window's first frame takes
// from the cache is what the rasteriser makes.
TEST(RasterCache, GameSpriteFromTheCacheIsTheFreshRaster) {
    TempFolder dir;
    const std::string svg = ReadFile(engine::AssetPath("sprites/play_button.svg"));
    ASSERT_FALSE(svg.empty());
    const std::vector<Uint8> fresh = Pixels(engine::RasteriseSvg(svg, 255, 255));
    {
        engine::RasterCache cache(dir.Path());
        EXPECT_EQ(Pixels(cache.Raster(svg, 255, 255)), fresh);
    }  // written as it goes
    engine::RasterCache next(dir.Path());
    EXPECT_EQ(Pixels(next.Find(svg, 255, 255)), fresh);
}

// A file that is not exactly the raster asked for is never used: the raster is made afresh, the
// same as without a cache, and written again, so the run after finds it whole.
struct Fault {
    const char* name;
    std::function<void(const fs::path& file, const std::string& good, const fs::path& other)> spoil;
};

class RasterCacheFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(RasterCacheFaults, FileIsIgnoredAndMadeAgain) {
    TempFolder dir;
    const std::vector<Uint8> fresh = Pixels(engine::RasteriseSvg(Svg, 40, 24));
    engine::RasterCache cache(dir.Path());
    Pixels(cache.Raster(Svg, 40, 24));
    Pixels(cache.Raster(OtherSvg, 40, 24));
    cache.Flush();
    const fs::path file = cache.FileFor(Svg, 40, 24);
    const std::string good = ReadFile(file);
    GetParam().spoil(file, good, cache.FileFor(OtherSvg, 40, 24));

    EXPECT_EQ(cache.Find(Svg, 40, 24), nullptr);
    EXPECT_EQ(Pixels(cache.Raster(Svg, 40, 24)), fresh);
    cache.Flush();
    EXPECT_EQ(ReadFile(file), good) << "written again, whole";
    EXPECT_EQ(Pixels(cache.Find(Svg, 40, 24)), fresh);
    EXPECT_EQ(cache.TakeProblem(), "");
}

constexpr std::size_t HeaderBytes = 48;

INSTANTIATE_TEST_SUITE_P(
    Spoiled, RasterCacheFaults,
    ::testing::Values(
        Fault{"Garbage",
              [](const fs::path& f, const std::string& good, const fs::path&) {
                  WriteFile(f, std::string(good.size(), '\x5a'));
              }},
        Fault{"CutShort", [](const fs::path& f, const std::string& good,
                             const fs::path&) { WriteFile(f, good.substr(0, good.size() - 1)); }},
        Fault{"HeaderOnly", [](const fs::path& f, const std::string& good,
                               const fs::path&) { WriteFile(f, good.substr(0, HeaderBytes)); }},
        Fault{"Empty", [](const fs::path& f, const std::string&, const fs::path&) { WriteFile(f, ""); }},
        Fault{"TooLong", [](const fs::path& f, const std::string& good,
                            const fs::path&) { WriteFile(f, good + std::string(4, '\0')); }},
        // Another picture's raster under this one's name (a hash that met another): its key says so.
        Fault{"AnotherPicture",
              [](const fs::path& f, const std::string&, const fs::path& other) {
                  WriteFile(f, ReadFile(other));
              }},
        // The same pixels from an older file format or another version of the rasteriser.
        Fault{"OtherFormatVersion",
              [](const fs::path& f, const std::string& good, const fs::path&) {
                  std::string b = good;
                  b[8] = static_cast<char>(b[8] + 1);
                  WriteFile(f, b);
              }},
        Fault{"OtherRasteriser",
              [](const fs::path& f, const std::string& good, const fs::path&) {
                  std::string b = good;
                  b[12] = static_cast<char>(b[12] + 1);
                  WriteFile(f, b);
              }},
        // Sizes swapped in the header: the same length, another shape.
        Fault{"OtherShape",
              [](const fs::path& f, const std::string& good, const fs::path&) {
                  std::string b = good;
                  std::swap_ranges(b.begin() + 32, b.begin() + 36, b.begin() + 36);
                  WriteFile(f, b);
              }}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// No folder can be made: the pictures are still right, nothing is kept, and one line tells it.
TEST(RasterCache, UnwritableFolderCostsOnlyTheRasterAndOneLine) {
    TempFolder dir;
    WriteFile(dir.Path() / "a-file", "x");
    const std::vector<Uint8> fresh = Pixels(engine::RasteriseSvg(Svg, 40, 24));
    engine::RasterCache cache(dir.Path() / "a-file" / "rasters");
    EXPECT_EQ(Pixels(cache.Raster(Svg, 40, 24)), fresh);
    EXPECT_EQ(Pixels(cache.Raster(OtherSvg, 40, 24)).size(), fresh.size());
    EXPECT_EQ(Pixels(cache.Raster(Svg, 40, 24)), fresh);
    cache.Flush();
    const std::string problem = cache.TakeProblem();
    EXPECT_NE(problem.find("not kept"), std::string::npos) << problem;
    EXPECT_NE(problem.find("a-file"), std::string::npos) << problem;
    EXPECT_EQ(cache.TakeProblem(), "") << "told once";
    EXPECT_EQ(storetest::Entries(dir.Path()), std::vector<std::string>{"a-file"});
}

constexpr std::uintmax_t RasterBytes = 48 + 40 * 24 * 4;  // a file of a 40 x 24 raster

// Over its cap the folder loses the rasters used longest ago, never one this run has read (which a
// read marks as used now, for the runs after) or written; a temp file a crash left goes too.
TEST(RasterCache, TrimAfterTheWritesDropsTheLeastRecentlyUsed) {
    TempFolder dir;
    fs::path used, old, newer, made;
    {
        engine::RasterCache first(dir.Path());
        Pixels(first.Raster(Svg, 40, 24));
        Pixels(first.Raster(OtherSvg, 40, 24));
        used = first.FileFor(Svg, 40, 24);
        old = first.FileFor(OtherSvg, 40, 24);
        newer = dir.Path() / engine::RasterFileName(0xa1, 40, 24);
        made = first.FileFor(ThirdSvg, 40, 24);
    }
    WriteFile(newer, std::string(RasterBytes, 'p'));
    WriteFile(used.string() + ".Crash0", "half a raster");
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(used, now - std::chrono::hours(3));
    fs::last_write_time(old, now - std::chrono::hours(2));
    fs::last_write_time(newer, now - std::chrono::hours(1));
    fs::last_write_time(used.string() + ".Crash0", now - std::chrono::hours(1));

    // Room for three rasters of the four there will be.
    engine::RasterCache next(dir.Path(), 3 * RasterBytes);
    EXPECT_NE(Pixels(next.Find(Svg, 40, 24)).size(), 0u);
    EXPECT_EQ(storetest::Entries(dir.Path()).size(), 4u) << "a read alone trims nothing";
    Pixels(next.Raster(ThirdSvg, 40, 24));
    next.Flush();
    std::vector<std::string> left = {used.filename().string(), newer.filename().string(), made.filename().string()};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(storetest::Entries(dir.Path()), left);
    EXPECT_GT(fs::last_write_time(used), now - std::chrono::minutes(1)) << "marked as used by the read";
    EXPECT_EQ(next.TakeProblem(), "");
}

// A folder whose files can be written but not listed: the rasters are kept as ever, and one line
// says that old ones are not cleared. As root (who lists any folder) the player is the user nobody
// for the while.
TEST(RasterCache, FolderThatCannotBeListedCostsOneLine) {
    constexpr uid_t Nobody = 65534;
    TempFolder dir;
    const fs::path folder = dir.Path() / "rasters";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(dir.Path().c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(::chown(folder.c_str(), Nobody, Nobody), 0);
    }
    std::string problem, again;
    {
        struct Player {  // root again at the end of the scope, whatever happens in it
            bool was = false;
            ~Player() {
                if (was) {
                    EXPECT_EQ(::seteuid(0), 0);
                }
            }
        } player;
        if (root) {
            ASSERT_EQ(::seteuid(Nobody), 0);
            player.was = true;
        }
        engine::RasterCache cache(folder);
        Pixels(cache.Raster(Svg, 40, 24));
        cache.Flush();
        problem = cache.TakeProblem();
        Pixels(cache.Raster(OtherSvg, 40, 24));
        cache.Flush();
        again = cache.TakeProblem();
    }
    EXPECT_NE(problem.find("not cleared"), std::string::npos) << problem;
    EXPECT_NE(problem.find("cannot read '" + folder.string() + "'"), std::string::npos) << problem;
    EXPECT_EQ(again, "") << "told once";
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(storetest::Entries(folder).size(), 2u) << "both rasters written";
}

// No cache folder at all (no HOME): rasters are made as without a cache.
TEST(RasterCache, NoFolderKeepsNothing) {
    const std::vector<Uint8> fresh = Pixels(engine::RasteriseSvg(Svg, 40, 24));
    engine::RasterCache cache({});
    EXPECT_EQ(Pixels(cache.Raster(Svg, 40, 24)), fresh);
    cache.Flush();
    EXPECT_EQ(cache.TakeProblem(), "");
}

// The player's cache folder, after the XDG rules: an empty or relative XDG_CACHE_HOME counts as unset.
TEST(RasterCache, DefaultFolderFollowsTheXdgRules) {
    const char* oldHome = std::getenv("HOME");
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    const std::string home = oldHome ? oldHome : "", cacheHome = oldCache ? oldCache : "";
    struct Case {
        const char* cache;  // nullptr: unset
        const char* home;
        const char* want;
    };
    const Case cases[] = {
        {"/tmp/c", "/h", "/tmp/c/tavlo/frogclimb/rasters"},
        {nullptr, "/h", "/h/.cache/tavlo/frogclimb/rasters"},
        {"", "/h", "/h/.cache/tavlo/frogclimb/rasters"},
        {"relative/c", "/h", "/h/.cache/tavlo/frogclimb/rasters"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        if (c.cache)
            setenv("XDG_CACHE_HOME", c.cache, 1);
        else
            unsetenv("XDG_CACHE_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(engine::RasterCache::DefaultFolder().string(), c.want) << (c.cache ? c.cache : "(unset)");
    }
    setenv("HOME", home.c_str(), 1);
    if (oldCache)
        setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace frogtest
