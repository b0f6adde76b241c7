// A headless run takes what the saves came to at checkpoints (Store::Checkpoint), so that it plays
// the same whatever the disk's speed.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"

using engine::Store;
using Pace = engine::store::Writer::Pace;
using storetest::TempFolder;
using storetest::WriterPace;

namespace {

// What the store told at each of six checkpoints, with two saves asked right after the second and
// one after the third.
struct Told {
    std::set<int> problems;   // the checkpoints at which a save's failure was told
    std::vector<int> stored;  // the level the store knew the disk to hold, after each checkpoint
    bool operator==(const Told&) const = default;
    friend void PrintTo(const Told& t, std::ostream* os) {
        *os << "problems at";
        for (int c : t.problems) *os << ' ' << c;
        *os << "; stored level";
        for (int v : t.stored) *os << ' ' << v;
    }
};

Told Checkpoints(Pace pace, bool savesFail, bool* waitedForLatest = nullptr) {
    WriterPace paced(pace);
    TempFolder dir;
    if (savesFail) std::filesystem::create_directories(dir.Path() / "settings.json.tmp" / "x");
    Told told;
    int checkpoint = 0;
    Store::SetProblemHandler([&](const std::string&) { told.problems.insert(checkpoint); });
    engine::LogCapture log;
    {
        Store store(dir.Path(), Store::Writes::Behind);
        for (checkpoint = 0; checkpoint < 6; ++checkpoint) {
            store.Checkpoint();
            told.stored.push_back(store.StoredInt("LevelKey", -1));
            if (checkpoint == 2 && waitedForLatest) *waitedForLatest = Store(dir.Path()).HasKey("LevelKey");
            if (checkpoint == 1 || checkpoint == 2) {
                store.SetInt("LevelKey", checkpoint);
                store.Save();
            }
            if (checkpoint == 1) {  // on a slow disk this one joins the one before
                store.SetInt("GamesPlayed", 1);
                store.Save();
            }
        }
        checkpoint = -1;
        EXPECT_EQ(store.Flush(), !savesFail);
    }
    Store::SetProblemHandler({});
    return told;
}

}  // namespace

// Each checkpoint takes the saves asked before the one before it, waiting for them if need be: on
// the fastest disk and on the slowest the same failures are told at the same checkpoints (how many
// lines tell them may differ: saves asked faster than the disk takes them join), and the store
// knows the same of the disk, so nothing the run does hangs on the disk's speed.
TEST(StoreCheckpoint, TellsTheSameAtEachCheckpointWhateverTheDisksSpeed) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "saves fail" : "saves reach the disk");
        const Told fastest = Checkpoints(Pace::Instant, fail);
        const Told slowest = Checkpoints(Pace::WhenWaitedFor, fail);
        EXPECT_EQ(fastest, slowest);
        if (fail) {
            EXPECT_EQ(fastest.problems, (std::set<int>{3, 4})) << "each save told two checkpoints on";
            EXPECT_EQ(fastest.stored, (std::vector<int>(6, -1)));
        } else {
            EXPECT_TRUE(fastest.problems.empty());
            EXPECT_EQ(fastest.stored, (std::vector<int>{-1, -1, -1, 1, 2, 2}));
        }
    }
}

// A save asked since the last checkpoint is not waited for: on the slowest disk it is not even
// written by the next checkpoint (it is at the one after, and every save by Flush).
TEST(StoreCheckpoint, NeverWaitsForASaveAskedSinceTheLastCheckpoint) {
    bool written = true;
    Checkpoints(Pace::WhenWaitedFor, false, &written);
    EXPECT_FALSE(written);
    Checkpoints(Pace::Instant, false, &written);
    EXPECT_TRUE(written) << "a disk that keeps up has written it";
}
