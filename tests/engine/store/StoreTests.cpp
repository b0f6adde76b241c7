/*
 * Exercises an integer key-value store against real folders on disk. Most tests plant or save a
 * settings file in a temporary folder, open a Store on that folder, change values and call Save,
 * then look at the folder's entries, the file's JSON and the captured log lines. A second Store
 * opened on the same folder shows what reached the disk, as opposed to what the first one holds in
 * memory. A LogCapture is created ahead of the step whose messages are counted. The problem
 * handler, the shared store and the environment belong to the whole process, so tests that touch
 * them put them back before asserting.
 */
#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "StoreFixture.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Store;
using storetest::Entries;
using storetest::ReadFile;
using storetest::TempFolder;
using storetest::WriteFile;

TEST(Store, ValuesSurviveAReopenOnlyAfterSave) {
    TempFolder dir;
    // Keys are plain text: none of these may reach the file system as a name.
    const std::vector<std::pair<std::string, std::int32_t>> values = {
        {"LevelKey", 7},
        {"", -1},
        {"../../etc/passwd", 3},
        {"a/b\\c", INT32_MIN},
        {"quote \" and \\ backslash", INT32_MAX},
        {"line\nbreak\ttab", 0},
        {"gr\xc3\xbc\xc3\x9f"
         "e",
         42},
    };
    {
        LogCapture log;
        Store store(dir.Path());
        EXPECT_TRUE(log.Lines().empty()) << "a missing file is a first run, not a fault";
        for (const auto& [key, value] : values) store.SetInt(key, value);
        ASSERT_TRUE(store.Save());
        // Set after the save and never saved, so its absence on reopening shows that neither
        // SetInt nor the destructor writes the file.
        store.SetInt("unsaved", 5);
    }
    // After a first save the settings file is alone in the folder: no settings.json.tmp stays
    // behind and no key has become a file here.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{Store::FileName});
    {
        Store store(dir.Path());
        for (const auto& [key, value] : values) {
            EXPECT_TRUE(store.HasKey(key)) << key;
            // The default 99 equals none of the stored values, so a lost key cannot pass for one
            // that was read.
            EXPECT_EQ(store.GetInt(key, 99), value) << key;
        }
        EXPECT_FALSE(store.HasKey("unsaved"));
        EXPECT_EQ(store.GetInt("unsaved", 99), 99);

        store.DeleteKey("LevelKey");
        // Deleting a key that was never set must neither fail nor disturb the save that follows.
        store.DeleteKey("never there");
        ASSERT_TRUE(store.Save());
    }
    {
        Store store(dir.Path());
        EXPECT_FALSE(store.HasKey("LevelKey"));
        EXPECT_EQ(store.GetInt("", 99), -1);
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    // Clearing the store saves an empty JSON object; it does not remove the file. Text that is not
    // JSON would make parse throw, which fails the test too.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir.Path() / Store::FileName)), nlohmann::json::object());
}

// A save flushes the file and its folder to the disk, so one that would write what the file holds
// already writes nothing; a save that failed is made again by the next one, change or not.
TEST(Store, SavesOnlyWhenSomethingChanged) {
    TempFolder dir;
    const fs::path file = dir.Path() / Store::FileName;
    // Gives the inode behind the file's name, or 0 if stat fails. A new file exists beside the old
    // one until it takes over the name, so a changed number proves a write even when the contents
    // or timestamps look the same.
    auto inode = [&] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    WriteFile(file, R"({"LevelKey": 3, "Name": "frog"})");
    Store store(dir.Path());
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and get the store as
        // an argument.
        void (*change)(Store&);
        bool writes;
    };
    // The steps share one store and run in this order, each starting from what the one before
    // left. The file begins with LevelKey 3, so setting 3 is no change and setting 4 is; Other is
    // new, so even the value 0 has to be written; the second DeleteAll finds nothing left to
    // delete.
    const std::vector<Step> steps = {
        {"nothing", [](Store&) {}, false},
        {"the same value again", [](Store& s) { s.SetInt("LevelKey", 3); }, false},
        {"deleting a missing key", [](Store& s) { s.DeleteKey("Missing"); }, false},
        {"a new value", [](Store& s) { s.SetInt("LevelKey", 4); }, true},
        {"nothing after it", [](Store&) {}, false},
        {"a new key", [](Store& s) { s.SetInt("Other", 0); }, true},
        {"an integer over a kept entry", [](Store& s) { s.SetInt("Name", 1); }, true},
        {"deleting a key", [](Store& s) { s.DeleteKey("Other"); }, true},
        {"deleting everything", [](Store& s) { s.DeleteAll(); }, true},
        {"deleting everything again", [](Store& s) { s.DeleteAll(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const auto before = inode();
        step.change(store);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(inode() != before, step.writes);  // each write renames a new file into place
    }

    // The value changes once, before the failing save. If that failure still marked the store as
    // saved, the next Save would return true without writing and the reopened store would not read
    // 9.
    store.SetInt("LevelKey", 9);
    // The earlier saves may have left a file under this name, and create_directory fails where a
    // regular file stands. Removing a name that does not exist is no error.
    fs::remove(dir.Path() / "settings.json.tmp");
    fs::create_directory(dir.Path() / "settings.json.tmp");  // the new file cannot be written
    {
        LogCapture log;
        EXPECT_FALSE(store.Save());
    }
    fs::remove(dir.Path() / "settings.json.tmp");
    ASSERT_TRUE(store.Save()) << "nothing changed since, but the last save failed";
    EXPECT_EQ(Store(dir.Path()).GetInt("LevelKey", 0), 9);
}

// A save writes the spare in place, so a link found there (or left there when the settings file
// itself was a link and the two were swapped) is replaced by a file of the store's own, never
// written through.
TEST(Store, NeverWritesThroughALinkInTheSparesPlace) {
    const std::vector<std::pair<const char*, void (*)(const fs::path&, const fs::path&)>> cases = {
        {"SpareIsASymlink",
         [](const fs::path& dir, const fs::path& outside) { fs::create_symlink(outside, dir / "settings.json.tmp"); }},
        {"SpareIsAHardLink", [](const fs::path& dir,
                                const fs::path& outside) { fs::create_hard_link(outside, dir / "settings.json.tmp"); }},
        {"FileIsASymlink",
         [](const fs::path& dir, const fs::path& outside) { fs::create_symlink(outside, dir / Store::FileName); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TempFolder dir, elsewhere;
        const fs::path outside = elsewhere.Path() / "other.json";
        WriteFile(outside, R"({"LevelKey": 1})");
        make(dir.Path(), outside);
        Store store(dir.Path());
        // One save would not be enough. When settings.json is the link, the first save can move it
        // to the spare's place, and only a later save would then write through it to the outside
        // file.
        for (std::int32_t level : {2, 3, 4}) {
            store.SetInt("LevelKey", level);
            ASSERT_TRUE(store.Save());
        }
        // Compared as text, not as parsed JSON, so even a rewrite with the same value and other
        // spacing would show.
        EXPECT_EQ(ReadFile(outside), R"({"LevelKey": 1})");
        EXPECT_EQ(Store(dir.Path()).GetInt("LevelKey", 0), 4);
    }
}

struct CorruptCase {
    const char* name;
    // Written to the file exactly as given; not used when asFolder is set.
    std::string bytes;
    bool asFolder = false;  // settings.json is a folder: it cannot be read at all
};

class StoreCorruptFile : public ::testing::TestWithParam<CorruptCase> {};

// The bad file is renamed, not deleted or repaired: the folder must end up with one entry, holding
// the same bytes under a new name that the warning quotes. The store then behaves as if it were
// empty.
TEST_P(StoreCorruptFile, IsSetAsideWithOneWarningAndDefaultsApply) {
    TempFolder dir;
    const fs::path file = dir.Path() / Store::FileName;
    if (GetParam().asFolder)
        fs::create_directory(file);
    else
        WriteFile(file, GetParam().bytes);

    LogCapture log;
    Store store(dir.Path());
    EXPECT_FALSE(store.HasKey("LevelKey"));
    EXPECT_EQ(store.GetInt("LevelKey", 1), 1);

    // An ASSERT, because the lines after it index the first entry and must not run on an empty
    // list.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Lines()[0].text.find(file.string()), std::string::npos) << log.Lines()[0].text;

    const auto names = Entries(dir.Path());
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test; what follows
    // the prefix is left open.
    EXPECT_EQ(names[0].rfind("settings.json.corrupt-", 0), 0u) << names[0];
    EXPECT_NE(log.Lines()[0].text.find(names[0]), std::string::npos) << "the warning names where it went";
    if (!GetParam().asFolder) {
        EXPECT_EQ(ReadFile(dir.Path() / names[0]), GetParam().bytes);
    }

    // Play goes on: the next save writes a sound file beside the one set aside.
    store.SetInt("LevelKey", 2);
    ASSERT_TRUE(store.Save());
    // Drops the first warning, so the check below sees only what the second open logs. That open
    // must read the new file and pay no heed to the one set aside.
    log.Clear();
    Store again(dir.Path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(again.GetInt("LevelKey", 1), 2);
}

// Array, Number and Null are valid JSON but not objects, and are refused as well. Truncated
// contains a complete LevelKey entry, yet the test expects no such key: nothing is salvaged from a
// broken file. OverSizeLimit is a valid object of MaxFileBytes + 15 bytes (14 before the spaces, 1
// after), so its size alone gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreCorruptFile,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Truncated", "{\"LevelKey\": 3, \"Sou"},
                      CorruptCase{"NotJson", "LevelKey=3\n"}, CorruptCase{"Array", "[1, 2]"},
                      CorruptCase{"Number", "3"}, CorruptCase{"Null", "null"},
                      CorruptCase{"BadUtf8", "{\"Level\xff\": 3}"},
                      CorruptCase{"OverSizeLimit", "{\"LevelKey\": 3" + std::string(Store::MaxFileBytes, ' ') + "}"},
                      CorruptCase{"Unreadable", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries the game does not read as integers are somebody's data (a newer version's, a hand edit):
// they stay in the file, and the integers beside them are read as usual.
TEST(Store, KeepsEntriesItDoesNotUnderstand) {
    // Values are JSON text, spliced into the file and parsed again for the comparison. 2147483648
    // is one above INT32_MAX and -2147483649 one below INT32_MIN: whole numbers that do not fit
    // are kept, neither wrapped nor clamped, and 3.5 is not cut to 3.
    const std::vector<std::pair<std::string, std::string>> others = {
        {"Name", "\"frog\""},       {"Fraction", "3.5"},         {"Flag", "true"},    {"Nested", "{\"v\": [1, 2]}"},
        {"TooLarge", "2147483648"}, {"TooSmall", "-2147483649"}, {"Nothing", "null"},
    };
    TempFolder dir;
    std::string text = "{\"LevelKey\": 3";
    for (const auto& [key, json] : others) text += ", \"" + key + "\": " + json;
    WriteFile(dir.Path() / Store::FileName, text + "}");

    LogCapture log;
    Store store(dir.Path());
    // The streamed text is evaluated only when the check fails, and then there is a first line to
    // show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    EXPECT_EQ(store.GetInt("LevelKey", 1), 3);
    // To the game a kept entry looks missing: GetInt gives the default, and HasKey is false.
    EXPECT_EQ(store.GetInt("Name", 7), 7);
    EXPECT_FALSE(store.HasKey("Fraction"));
    store.SetInt("LevelKey", 4);
    store.SetInt("Flag", 1);  // an integer written by the game replaces the entry
    ASSERT_TRUE(store.Save());

    const auto doc = nlohmann::json::parse(ReadFile(dir.Path() / Store::FileName));
    EXPECT_EQ(doc["LevelKey"], 4);
    EXPECT_EQ(doc["Flag"], 1);
    for (const auto& [key, json] : others) {
        // This entry was overwritten with 1 above, so its original text no longer applies.
        if (key == "Flag") continue;
        EXPECT_EQ(doc[key], nlohmann::json::parse(json)) << key;
    }
}

// Writing an entry back recurses once per level, so one nested deeper than the limit is dropped with
// a warning (800 KB of '[' overflowed the stack at the save); the rest of the file is read as usual.
TEST(Store, DropsAnEntryNestedTooDeep) {
    struct Case {
        int depth;
        bool kept;
    };
    // The first two cases pin the limit as inclusive. The third makes 800000 bytes of brackets,
    // which must still fit under MaxFileBytes, or the whole file would be set aside and LevelKey
    // lost with it.
    for (const Case c :
         {Case{Store::MaxEntryDepth, true}, Case{Store::MaxEntryDepth + 1, false}, Case{400000, false}}) {
        SCOPED_TRACE(c.depth);
        TempFolder dir;
        // Depth 2 gives [[]]. The object around the entry is not counted in the depth.
        const std::string deep =
            std::string(static_cast<std::size_t>(c.depth), '[') + std::string(static_cast<std::size_t>(c.depth), ']');
        WriteFile(dir.Path() / Store::FileName, "{\"LevelKey\": 3, \"Deep\": " + deep + ", \"Name\": \"frog\"}");

        LogCapture log;
        Store store(dir.Path());
        EXPECT_EQ(store.GetInt("LevelKey", 0), 3);
        store.SetInt("LevelKey", 4);
        ASSERT_TRUE(store.Save());
        ASSERT_EQ(log.Count(LogLevel::Warning), c.kept ? 0u : 1u) << "said once, not again at the save";
        if (!c.kept) {
            EXPECT_NE(log.Lines()[0].text.find("\"Deep\""), std::string::npos) << log.Lines()[0].text;
        }

        for (const std::string& name : Entries(dir.Path()))
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "nothing is set aside: " << name;
        const auto doc = nlohmann::json::parse(ReadFile(dir.Path() / Store::FileName));
        EXPECT_EQ(doc.contains("Deep"), c.kept);
        EXPECT_EQ(doc["Name"], "frog");
        EXPECT_EQ(doc["LevelKey"], 4);
    }
}

// Something else in the file's place is never read from: no hang on a pipe, no memory eaten by a device.
TEST(Store, SetsAsideWhatIsNoRegularFile) {
    // ASSERT_EQ returns from the function it stands in, so it needs one that returns void, as
    // these lambdas do.
    const std::vector<std::pair<const char*, void (*)(const fs::path&)>> cases = {
        {"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
        {"LinkToDevZero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TempFolder dir;
        const fs::path file = dir.Path() / Store::FileName;
        make(file);
        LogCapture log;
        // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end, so a
        // store that read either would not get past this line.
        Store store(dir.Path());
        EXPECT_EQ(store.GetInt("LevelKey", 1), 1);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("not a regular file"), std::string::npos);
        store.SetInt("LevelKey", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(Store(dir.Path()).GetInt("LevelKey", 0), 2);
    }
}

// A player in a window sees these lines on screen; each problem is handed on as it happens.
TEST(Store, ProblemsAreHandedToTheGame) {
    std::vector<std::string> lines;
    // The handler is set for all stores and holds a reference to lines, so it must be gone before
    // lines is destroyed.
    Store::SetProblemHandler([&](const std::string& line) { lines.push_back(line); });
    TempFolder dir;
    WriteFile(dir.Path() / Store::FileName, "{broken");
    LogCapture log;
    Store store(dir.Path());
    WriteFile(dir.Path() / "blocker", "x");
    // The path runs through a regular file, so the folder can never be created and the save has to
    // fail.
    Store unsavable(dir.Path() / "blocker" / "store");
    unsavable.SetInt("LevelKey", 2);
    EXPECT_FALSE(unsavable.Save());
    // Cleared before the first ASSERT, which could leave the test early with the handler still
    // set.
    Store::SetProblemHandler({});
    // One line comes from opening the broken file and one from the failed save; merely opening the
    // unsavable store reports nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("could not be read"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("could not be saved"), std::string::npos) << lines[1];
    EXPECT_FALSE(Store::FirstProblem().empty());
}

struct UnwritableCase {
    const char* name;
    // Makes saving into folder fail; returns the folder to open. Empty: the case does not apply here.
    fs::path (*prepare)(const fs::path& root);
};

class StoreUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

// A failed save logs one error naming the file, keeps the new value in memory and leaves the disk
// alone. Only NewFileBlocked starts with a saved file, so the last two checks run for it alone:
// memory says 9, a reopened store still says 4.
TEST_P(StoreUnwritable, SaveReportsTheFailureAndKeepsTheValues) {
    TempFolder dir;
    const fs::path folder = GetParam().prepare(dir.Path());
    if (folder.empty()) GTEST_SKIP() << "cannot be set up for this user";
    // For a path that runs through a plain file, exists answers false and does not throw.
    const bool hadFile = fs::exists(folder / Store::FileName);

    Store store(folder);
    const std::int32_t before = store.GetInt("LevelKey", -1);
    store.SetInt("LevelKey", 9);
    // Created after the store is opened, so only messages from the save and later are counted.
    LogCapture log;
    EXPECT_FALSE(store.Save());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find((folder / Store::FileName).string()), std::string::npos)
        << log.Texts(LogLevel::Error)[0];
    EXPECT_EQ(store.GetInt("LevelKey", -1), 9);
    if (hadFile) {
        EXPECT_EQ(Store(folder).GetInt("LevelKey", -1), before) << "the old settings stay as they were";
        // The folder that blocks the name may stay; only a regular file would be a half-written
        // save.
        EXPECT_FALSE(fs::is_regular_file(folder / "settings.json.tmp")) << "no half-made file is left";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnwritable,
                         ::testing::Values(UnwritableCase{"FolderUnderAFile",
                                                          [](const fs::path& root) {
    WriteFile(root / "plain", "x");
    return root / "plain" / "store";
                                                          }},
                                           UnwritableCase{"NewFileBlocked",
                                                          [](const fs::path& root) {
    Store old(root);
    // Saved before the name is blocked, so that there are old settings for the failed save to
    // preserve.
    old.SetInt("LevelKey", 4);
    old.Save();
    fs::create_directory(root / "settings.json.tmp");
    // Makes the blocking folder non-empty, so a plain remove cannot clear it out of the way.
    fs::create_directory(root / "settings.json.tmp" / "keep");
    return root;
                                                          }},
                         UnwritableCase{"ReadOnlyFolder",
                                        [](const fs::path& root) {
    if (geteuid() == 0) return fs::path{};  // root writes anyway
    // Execute permission stays so that names in the folder can still be looked up; only creating
    // and renaming files is refused.
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    return root;
                                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Store, KeyThatIsNotTextCannotBeSaved) {
    TempFolder dir;
    Store store(dir.Path());
    store.SetInt("LevelKey", 3);
    ASSERT_TRUE(store.Save());
    // The byte 0xff never occurs in valid UTF-8, which JSON text must be. One such key fails the
    // whole save, so the file keeps its earlier contents while the value stays readable in memory.
    store.SetInt("bad\xff", 1);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(store.GetInt("bad\xff", 0), 1);
    EXPECT_EQ(Store(dir.Path()).GetInt("LevelKey", 0), 3);
}

TEST(Store, DefaultFolderIsTheUsersDataFolder) {
    TempFolder dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    const fs::path folder = Store::DefaultFolder();
    Store& shared = Store::Open();
    shared.SetInt("LevelKey", 5);
    const bool saved_ok = shared.Save();
    Store::OpenInMemory();
    // A variable that was unset is unset again, since set-but-empty is a different state.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    // Assertions wait until the environment is restored: a failing ASSERT returns at once and
    // would leave later tests with the temporary folder as their data folder.
    ASSERT_FALSE(folder.empty());
    // Compares the folders themselves, not their spelling, so a link within the temporary path
    // does not matter. The folder must exist by now, which is the save's doing.
    EXPECT_TRUE(fs::equivalent(folder, dir.Path() / "tavlo" / "frogclimb"));
    EXPECT_TRUE(saved_ok);
    EXPECT_EQ(Store(folder).GetInt("LevelKey", 0), 5);
}
