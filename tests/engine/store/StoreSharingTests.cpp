// Two stores on one folder: merged saves, reloads, saves asked of the page, and a saving process killed.
#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "StoreFixture.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::Store;
using storetest::ReadFile;
using storetest::TempFolder;

// Two games on one folder: each save writes back only what that game changed, merged by the key's rule.
TEST(Store, TwoStoresOnOneFolderKeepEachOthersProgress) {
    struct Case {
        const char* name;
        Store::Merge rule;
        std::int32_t first, second, expected;  // both start from 10
    };
    const std::vector<Case> cases = {
        {"LatestWins", Store::Merge::Latest, 12, 11, 11},
        {"HighestWins", Store::Merge::Highest, 12, 11, 12},
        {"CountsAdd", Store::Merge::Count, 11, 11, 12},
        {"CountsSaturate", Store::Merge::Count, INT32_MAX, 12, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        {
            Store start(dir.Path());
            start.SetInt("Key", 10);
            start.SetInt("Untouched", 1);
            ASSERT_TRUE(start.Save());
        }
        Store a(dir.Path()), b(dir.Path());
        a.SetMerge("Key", c.rule);
        b.SetMerge("Key", c.rule);
        a.SetInt("Key", c.first);
        a.SetInt("OnlyA", 5);
        ASSERT_TRUE(a.Save());
        b.SetInt("Key", c.second);
        b.DeleteKey("Untouched");
        ASSERT_TRUE(b.Save());
        EXPECT_EQ(b.GetInt("Key", 0), c.expected) << "the saving store sees the merged value";

        Store after(dir.Path());
        EXPECT_EQ(after.GetInt("Key", 0), c.expected);
        after.SetMerge("Key", c.rule);
        after.SetInt("Key", 3);
        ASSERT_TRUE(after.Save());
        EXPECT_EQ(Store(dir.Path()).GetInt("Key", 0), 3) << "alone, a store writes what it was given";
        EXPECT_EQ(after.GetInt("OnlyA", 0), 5) << "a key only the other store set survives";
        EXPECT_FALSE(after.HasKey("Untouched")) << "a key deleted here stays deleted";
    }
}

// A browser tab told that another tab saved reads the file again: what it did not change takes the
// other's values, what it changed is merged by the key's rule and written by its own next save.
TEST(Store, ReloadTakesInAnotherStoresSaveAndKeepsUnsavedChanges) {
    struct Case {
        const char* name;
        Store::Merge rule;
        bool changedHere;
        std::int32_t theirs, mine, expected;  // both start from 10
    };
    const std::vector<Case> cases = {
        {"UnchangedTakesTheirs", Store::Merge::Highest, false, 12, 10, 12},
        {"HighestKeepsTheWonLevel", Store::Merge::Highest, true, 12, 11, 12},
        {"HighestKeepsAHigherOwn", Store::Merge::Highest, true, 12, 13, 13},
        {"CountsAdd", Store::Merge::Count, true, 11, 11, 12},
        {"LatestKeepsOwn", Store::Merge::Latest, true, 12, 11, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        {
            Store start(dir.Path());
            start.SetInt("Key", 10);
            ASSERT_TRUE(start.Save());
        }
        Store a(dir.Path()), b(dir.Path());
        a.SetMerge("Key", c.rule);
        b.SetMerge("Key", c.rule);
        if (c.changedHere) b.SetInt("Key", c.mine);
        a.SetInt("Key", c.theirs);
        a.SetInt("OnlyA", 5);
        ASSERT_TRUE(a.Save());

        b.Reload();
        EXPECT_EQ(b.GetInt("Key", 0), c.expected);
        EXPECT_EQ(b.GetInt("OnlyA", 0), 5);
        EXPECT_EQ(Store(dir.Path()).GetInt("Key", 0), c.theirs) << "a reload writes nothing";
        ASSERT_TRUE(b.Save());
        EXPECT_EQ(Store(dir.Path()).GetInt("Key", 0), c.expected);
        b.Reload();
        EXPECT_EQ(b.GetInt("Key", 0), c.expected) << "a second reload counts nothing twice";
    }
}

// In a browser page a save is asked of the page, which makes it with SaveNow when it may.
TEST(Store, ASaveRequestHoldsTheWriteUntilSaveNow) {
    TempFolder dir;
    int requests = 0;
    Store::SetSaveRequest([&] { ++requests; });
    Store store(dir.Path());
    store.SetInt("LevelKey", 2);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(Store(dir.Path()).HasKey("LevelKey"));
    EXPECT_TRUE(store.SaveNow());
    EXPECT_EQ(Store(dir.Path()).GetInt("LevelKey", 0), 2);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(requests, 1) << "nothing changed: nothing to ask for";
    Store::SetSaveRequest({});
    store.SetInt("LevelKey", 3);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Store(dir.Path()).GetInt("LevelKey", 0), 3);
}

// A child saves a consistent set of values as fast as it can and is killed at random moments;
// the file must always hold one whole set, the one before or the one after (every other round saving
// behind, on a writer thread). FROG_KILL_ROUNDS sets the number of kills (scripts/soak makes 1,000).
TEST(Store, KilledDuringSavesLeavesTheOldOrTheNewSet) {
    const char* roundsText = std::getenv("FROG_KILL_ROUNDS");
    const int rounds = roundsText ? std::atoi(roundsText) : 60;
    ASSERT_GT(rounds, 0) << "FROG_KILL_ROUNDS=" << roundsText;
    TempFolder dir;
    constexpr int Keys = 64;
    auto key = [](int k) { return "setting number " + std::to_string(k) + " with a longer name"; };
    {
        Store store(dir.Path());
        for (int k = 0; k < Keys; ++k) store.SetInt(key(k), 0);
        ASSERT_TRUE(store.Save());
    }
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    std::int32_t last = 0;
    int insideSave = 0;  // kills between the first write of the spare and the swap
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            alarm(30);  // never outlive a test run that lost track of it
            Store store(dir.Path(), round % 2 ? Store::Writes::Behind : Store::Writes::Here);
            std::int32_t v = store.GetInt(key(0), 0);
            if (write(ready[1], "r", 1) != 1) _exit(2);
            for (;;) {
                ++v;
                for (int k = 0; k < Keys; ++k) store.SetInt(key(k), v);
                store.Save();
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayMicros(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child died by itself";
        LogCapture log;
        Store store(dir.Path());
        ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines()[0].text;
        const std::int32_t v = store.GetInt(key(0), -1);
        // The spare holds the set before the last one, unless the kill came inside a save: then it
        // is half written, or already holds the set being saved (newer than the file's).
        const fs::path spare = dir.Path() / (std::string(Store::FileName) + ".tmp");
        if (fs::exists(spare)) {
            const auto doc = nlohmann::json::parse(ReadFile(spare), nullptr, false);
            const bool whole = doc.is_object() && doc.size() == static_cast<std::size_t>(Keys);
            insideSave += !whole || doc.value(key(0), -1) > v;
        }
        for (int k = 0; k < Keys; ++k) ASSERT_EQ(store.GetInt(key(k), -1), v) << "round " << round << ", key " << k;
        ASSERT_GE(v, last);
        last = v;
    }
    EXPECT_GT(last, 0) << "no save ever completed: the kills proved nothing";
    std::printf("%d kills, %d inside a save, %d saves completed\n", rounds, insideSave, last);
}
