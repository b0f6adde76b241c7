#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/RasterCacheFiles.h"
#include "engine/store/StoreFixture.h"

namespace frogtest {
namespace {

namespace fs = std::filesystem;
using storetest::Entries;
using storetest::ReadFile;
using storetest::TempFolder;
using storetest::WriteFile;

const std::string A = engine::RasterFileName(0xa1, 40, 24), B = engine::RasterFileName(0xb2, 40, 24),
                  C = engine::RasterFileName(0xc3, 80, 48), D = engine::RasterFileName(0xd4, 1080, 1920);

TEST(RasterCacheFiles, NamesAreTheCacheOwnAndNothingElse) {
    EXPECT_EQ(A, "00000000000000a1-40x24.argb");
    for (const std::string& own : {A, D}) {
        EXPECT_TRUE(engine::IsRasterFileName(own)) << own;
        EXPECT_FALSE(engine::IsRasterTempName(own)) << own;
        EXPECT_TRUE(engine::IsRasterTempName(own + ".a9XbZ0")) << own;
    }
    for (const char* other : {"notes.txt", "00000000000000a1-40x24.png", "00000000000000A1-40x24.argb",
                              "0000000000000a1-40x24.argb", "00000000000000a1_40x24.argb", "00000000000000a1-40.argb",
                              "00000000000000a1-x24.argb", "00000000000000a1-40x24.argb.part",
                              "00000000000000a1-40x24.argb.a9-bZ0", ".argb", "x00000000000000a1-40x24.argb"}) {
        EXPECT_FALSE(engine::IsRasterFileName(other)) << other;
        EXPECT_FALSE(engine::IsRasterTempName(other)) << other;
    }
}

// What a folder holds before a trim: a file (of these bytes and this age), a symlink to a file
// outside the folder, or a subfolder holding a file of the cache's name.
struct Entry {
    enum Kind { File, Link, Folder } kind;
    std::string name;
    int minutesOld = 0;
    std::size_t bytes = 1000;
};

struct Trim {
    const char* name;
    std::vector<Entry> entries;
    std::uintmax_t maxBytes;
    std::vector<std::string> keep;  // read or written this run
    std::vector<std::string> left;
};

void PrintTo(const Trim& t, std::ostream* os) { *os << t.name; }

class RasterCacheTrim : public ::testing::TestWithParam<Trim> {};

TEST_P(RasterCacheTrim, LeavesWhatItMust) {
    const Trim& t = GetParam();
    TempFolder dir, outside;
    const auto now = fs::file_time_type::clock::now();
    for (const Entry& e : t.entries) {
        const fs::path at = dir.Path() / e.name;
        const fs::path file = e.kind == Entry::File ? at : e.kind == Entry::Link ? outside.Path() / e.name : at / A;
        if (e.kind == Entry::Folder) fs::create_directory(at);
        WriteFile(file, std::string(e.bytes, 'p'));
        fs::last_write_time(file, now - std::chrono::minutes(e.minutesOld));
        if (e.kind == Entry::Link) fs::create_symlink(file, at);
    }
    std::vector<std::string> before = Entries(outside.Path());
    std::string why;
    const std::set<std::string, std::less<>> keep(t.keep.begin(), t.keep.end());
    EXPECT_TRUE(engine::PruneRasterFolder(dir.Path(), {t.maxBytes, std::chrono::minutes(5)}, keep, why)) << why;
    EXPECT_EQ(why, "");
    std::vector<std::string> left = t.left;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries(dir.Path()), left);
    // Nothing a link points at, nothing in a subfolder is touched.
    EXPECT_EQ(Entries(outside.Path()), before);
    for (const std::string& name : before) EXPECT_EQ(ReadFile(outside.Path() / name).size(), 1000u) << name;
    for (const Entry& e : t.entries) {
        if (e.kind == Entry::Folder) {
            EXPECT_TRUE(fs::exists(dir.Path() / e.name / A)) << e.name;
        }
    }
}

// Four rasters of 1000 bytes, the oldest first.
const std::vector<Entry> Four = {
    {Entry::File, A, 300}, {Entry::File, B, 200}, {Entry::File, C, 100}, {Entry::File, D, 1}};

INSTANTIATE_TEST_SUITE_P(
    Folders, RasterCacheTrim,
    ::testing::Values(
        Trim{"UnderTheCapAllStay", Four, 4000, {}, {A, B, C, D}}, Trim{"OverTheCapTheOldestGo", Four, 2500, {}, {C, D}},
        // The two oldest were read this run: the oldest of the others goes in their place.
        Trim{"UsedThisRunStay", Four, 3000, {A, B}, {A, B, D}},
        Trim{"UsedThisRunStayOverTheCap", Four, 0, {A, B, C, D}, {A, B, C, D}}, Trim{"EmptyFolder", {}, 0, {}, {}},
        // A temp file left by a crash goes at any size; a fresh one may be another game's write under way.
        Trim{"OldTempFilesGo",
             {{Entry::File, A, 300}, {Entry::File, A + ".Old000", 6}, {Entry::File, B + ".New000", 4}},
             1 << 20,
             {},
             {A, B + ".New000"}},
        Trim{
            "FreshTempFilesCount", {{Entry::File, A, 300}, {Entry::File, B + ".New000", 1}}, 1500, {}, {B + ".New000"}},
        // Under a cap of nothing only the cache's own files go: no other name, no symlink (nor what it
        // points at), no subfolder.
        Trim{"OnlyItsOwnFiles",
             {{Entry::File, A, 300},
              {Entry::File, "notes.txt", 900, 5000},
              {Entry::File, "00000000000000a1-40x24.png", 900},
              {Entry::File, A + ".part", 900},
              {Entry::Link, B, 900},
              {Entry::Link, C + ".Old000", 900},
              {Entry::Folder, D, 900}},
             0,
             {},
             {"notes.txt", "00000000000000a1-40x24.png", A + ".part", B, C + ".Old000", D}}),
    [](const ::testing::TestParamInfo<Trim>& info) { return std::string(info.param.name); });

// A folder deleted meanwhile has nothing to trim; one that cannot be read says so, and nothing in it
// is touched.
TEST(RasterCacheFiles, FolderThatCannotBeReadIsTold) {
    TempFolder dir;
    std::string why;
    const std::set<std::string, std::less<>> none;
    EXPECT_TRUE(engine::PruneRasterFolder(dir.Path() / "gone", {0}, none, why));
    EXPECT_EQ(why, "");

    WriteFile(dir.Path() / "a-file", "x");
    EXPECT_FALSE(engine::PruneRasterFolder(dir.Path() / "a-file", {0}, none, why));
    EXPECT_NE(why.find("cannot read '" + (dir.Path() / "a-file").string() + "'"), std::string::npos) << why;
}

}  // namespace
}  // namespace frogtest
