// The store never loses what the player won: whatever the file, the folder or the disk does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/store/Store.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Store;

namespace {

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "frogkeep-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names of the copies set aside, oldest first by name.
std::vector<std::string> SetAside(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A settings object of about `bytes` on one line: the level, the games played, and `entries` kept
// entries of the form "kN": value, filling the rest.
std::string NearlyFull(std::size_t bytes, const std::string& value) {
    std::string text = R"({"LevelKey":5,"GamesPlayed":7)";
    for (int n = 0; text.size() + value.size() + 16 < bytes; ++n) text += ",\"k" + std::to_string(n) + "\":" + value;
    return text + "}";
}

}  // namespace

// A file the store reads is one it can read again after it wrote it back: a save neither makes it
// too large for the next start nor sets it aside again and again.
TEST(StoreKeepsProgress, AFileNearTheReadLimitSurvivesItsSaves) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> dropped;  // kept entries that cannot fit, in the warning
    };
    const std::string big = "[" + std::string("1e5,") + [] {
        std::string s;
        for (std::size_t i = 0; i < Store::MaxFileBytes / 4 - 40; ++i) s += "1e5,";
        return s;
    }() + "1e5]";  // each 1e5 is written back as 100000.0
    const std::vector<Case> cases = {
        {"ManySmallEntriesGrowWhenIndented", NearlyFull(Store::MaxFileBytes - 64, "[1,2,3]"), {}},
        {"OneLongTextJustUnder",
         R"({"LevelKey":5,"GamesPlayed":7,"Name":")" + std::string(Store::MaxFileBytes - 64, 'x') + "\"}",
         {}},
        {"AnEntryThatGrowsOnAnyLine", R"({"LevelKey":5,"GamesPlayed":7,"Small":"frog","Big":)" + big + "}", {"Big"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.file.size(), Store::MaxFileBytes);
        Folder dir;
        const fs::path file = dir.path / Store::FileName;
        Write(file, c.file);
        const auto before = nlohmann::json::parse(c.file);
        for (int save = 1; save <= 3; ++save) {
            LogCapture log;
            Store store(dir.path);
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "start " << save << ": " << log.Lines().at(0).text;
            EXPECT_EQ(store.GetInt("LevelKey", 0), 4 + save);
            EXPECT_EQ(store.GetInt("GamesPlayed", 0), 6 + save);
            store.SetInt("LevelKey", 5 + save);
            store.SetInt("GamesPlayed", 7 + save);
            ASSERT_TRUE(store.Save());
            EXPECT_LE(fs::file_size(file), Store::MaxFileBytes);
            const auto warnings = log.Texts(LogLevel::Warning);
            if (save == 1 && !c.dropped.empty()) {
                ASSERT_EQ(warnings.size(), 1u) << "one warning for all that was dropped";
                for (const auto& key : c.dropped) EXPECT_NE(warnings[0].find('"' + key + '"'), std::string::npos);
            } else {
                EXPECT_TRUE(warnings.empty()) << warnings.at(0);
            }
        }
        EXPECT_TRUE(SetAside(dir.path).empty());
        const auto after = nlohmann::json::parse(Read(file));
        EXPECT_EQ(after["LevelKey"], 8);
        EXPECT_EQ(after["GamesPlayed"], 10);
        for (const auto& [key, value] : before.items()) {
            if (key == "LevelKey" || key == "GamesPlayed") continue;
            const bool dropped = std::find(c.dropped.begin(), c.dropped.end(), key) != c.dropped.end();
            EXPECT_EQ(after.contains(key), !dropped) << key;
        }
    }
}

// A file that keeps going bad leaves a few copies of itself, the newest, not one per start.
TEST(StoreKeepsProgress, KeepsOnlyTheNewestCopiesSetAside) {
    Folder dir;
    LogCapture log;
    for (int n = 1; n <= Store::KeptAside + 3; ++n) {
        Write(dir.path / Store::FileName, "{broken " + std::to_string(n));
        Store store(dir.path);
        store.SetInt("LevelKey", n);
        ASSERT_TRUE(store.Save());
        store.SetInt("LevelKey", n + 1);
        ASSERT_TRUE(store.Save()) << "a save reads the file it wrote, and sets nothing aside";
    }
    std::vector<std::string> kept;
    for (const auto& name : SetAside(dir.path)) kept.push_back(Read(dir.path / name));
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> newest;
    for (int n = 4; n <= Store::KeptAside + 3; ++n) newest.push_back("{broken " + std::to_string(n));
    EXPECT_EQ(kept, newest);
}

namespace {

// Runs step as a player who owns the folder but not what a run as root left in it; as anyone
// else, step runs here, on files made read-only (which the player may not write either).
bool AsThePlayer(const fs::path& folder, const std::function<bool()>& step) {
    if (geteuid() != 0) return step();
    constexpr uid_t Nobody = 65534;
    if (::chown(folder.c_str(), Nobody, Nobody) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(3);
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// What an earlier run left that the player may not write is replaced through the folder, which is
// the player's: the spare of a run as root, a settings file made read-only.
TEST(StoreKeepsProgress, ReplacesFilesThePlayerCannotWrite) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"SpareLeftByRoot", "settings.json.tmp"},
        {"ReadOnlySettings", "settings.json"},
    };
    for (const auto& [name, blocked] : cases) {
        SCOPED_TRACE(name);
        Folder dir;
        {
            Store first(dir.path);
            first.SetInt("LevelKey", 3);
            ASSERT_TRUE(first.Save());
            first.SetInt("LevelKey", 4);
            ASSERT_TRUE(first.Save());  // the spare now holds level 3
        }
        ASSERT_EQ(::chmod((dir.path / blocked).c_str(), 0444), 0);
        const bool saved = AsThePlayer(dir.path, [&] {
            Store store(dir.path);
            for (std::int32_t level : {5, 6, 7}) {
                store.SetInt("LevelKey", level);
                if (!store.Save()) return false;
            }
            return Store(dir.path).GetInt("LevelKey", 0) == 7;
        });
        EXPECT_TRUE(saved);
        EXPECT_EQ(Store(dir.path).GetInt("LevelKey", 0), 7);
    }
}

// A save that cannot reach the disk says which file failed, and the store tells the level the disk
// still holds apart from the one in memory.
TEST(StoreKeepsProgress, AFailedSaveNamesTheFileAndKnowsWhatTheDiskHolds) {
    for (const Store::Writes writes : {Store::Writes::Here, Store::Writes::Behind}) {
        SCOPED_TRACE(writes == Store::Writes::Here ? "here" : "behind");
        Folder dir;
        Write(dir.path / Store::FileName, R"({"LevelKey": 4})");
        fs::create_directories(dir.path / "settings.json.tmp" / "somebody's");
        std::vector<std::string> lines;
        Store::SetProblemHandler([&](const std::string& line) { lines.push_back(line); });
        LogCapture log;
        Store store(dir.path, writes);
        store.SetInt("LevelKey", 5);
        EXPECT_EQ(store.Save(), writes == Store::Writes::Behind) << "behind, a save is only asked for";
        EXPECT_FALSE(store.Flush());
        Store::SetProblemHandler({});
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find((dir.path / "settings.json.tmp").string()), std::string::npos)
            << log.Texts(LogLevel::Error)[0];
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("could not be saved"), std::string::npos) << lines[0];
        EXPECT_EQ(store.GetInt("LevelKey", 0), 5);
        EXPECT_EQ(store.StoredInt("LevelKey", 0), 4);

        fs::remove_all(dir.path / "settings.json.tmp");
        store.Save();
        EXPECT_TRUE(store.Flush()) << "the next save makes up for the failed one";
        EXPECT_EQ(store.StoredInt("LevelKey", 0), 5);
        EXPECT_EQ(Store(dir.path).GetInt("LevelKey", 0), 5);
    }
}

// An entry the game reads as an integer that holds something else is told about, and the file
// copied aside before the game's next save writes over it.
TEST(StoreKeepsProgress, AStoredIntegerThatIsNoPlainIntegerIsKeptAside) {
    for (const char* value : {"9.0", "\"9\"", "99999999999", "-3000000000", "[9]"}) {
        for (const Store::Writes writes : {Store::Writes::Here, Store::Writes::Behind}) {
            SCOPED_TRACE(std::string(value) + (writes == Store::Writes::Here ? " here" : " behind"));
            Folder dir;
            const std::string text = std::string(R"({"GamesPlayed": 3, "LevelKey": )") + value + "}";
            Write(dir.path / Store::FileName, text);
            std::vector<std::string> lines;
            Store::SetProblemHandler([&](const std::string& line) { lines.push_back(line); });
            LogCapture log;
            Store store(dir.path, writes);
            EXPECT_EQ(store.GetInt("LevelKey", 1), 1);
            EXPECT_EQ(store.GetInt("LevelKey", 1), 1);
            EXPECT_EQ(store.GetInt("GamesPlayed", 0), 3);
            store.SetInt("LevelKey", 2);
            store.Save();
            EXPECT_TRUE(store.Flush());
            Store::SetProblemHandler({});

            const auto warnings = log.Texts(LogLevel::Warning);
            ASSERT_EQ(warnings.size(), 1u) << "told once";
            EXPECT_NE(warnings[0].find("\"LevelKey\""), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(value), std::string::npos) << warnings[0];
            EXPECT_EQ(lines.size(), 1u);
            const auto copies = SetAside(dir.path);
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(Read(dir.path / copies[0]), text) << "the copy is the file as it was";
            EXPECT_EQ(Store(dir.path).GetInt("LevelKey", 0), 2);
        }
    }
}

// Saves made behind, on the writer thread, end in the same file as saves made at once, and the
// merge with another game's saves counts what each game added, not what it last saw.
TEST(StoreKeepsProgress, SavesBehindEndAsSavesHere) {
    auto play = [](const fs::path& folder, Store::Writes writes) {
        Store store(folder, writes);
        store.SetMerge("GamesPlayed", Store::Merge::Count);
        for (int n = 1; n <= 50; ++n) {
            store.SetInt("LevelKey", n);
            store.SetInt("GamesPlayed", store.GetInt("GamesPlayed", 0) + 1);
            if (n % 7 == 0) store.DeleteKey("LevelKey");
            if (n % 10 == 0) store.SetInt("SoundOffKey", n % 20 == 0);
            store.Save();
        }
        EXPECT_TRUE(store.Flush());
        return store.Values();
    };
    Folder here, behind;
    Write(here.path / Store::FileName, R"({"Name": "frog", "GamesPlayed": 2})");
    Write(behind.path / Store::FileName, R"({"Name": "frog", "GamesPlayed": 2})");
    EXPECT_EQ(play(here.path, Store::Writes::Here), play(behind.path, Store::Writes::Behind));
    EXPECT_EQ(Read(here.path / Store::FileName), Read(behind.path / Store::FileName));

    Folder shared;
    Store a(shared.path, Store::Writes::Behind), b(shared.path);
    a.SetMerge("GamesPlayed", Store::Merge::Count);
    b.SetMerge("GamesPlayed", Store::Merge::Count);
    a.SetInt("GamesPlayed", 1);
    a.Save();
    ASSERT_TRUE(a.Flush());
    b.SetInt("GamesPlayed", b.GetInt("GamesPlayed", 0) + 2);  // b started before a's save: 0 + 2
    ASSERT_TRUE(b.Save());
    a.SetInt("GamesPlayed", a.GetInt("GamesPlayed", 0) + 1);  // a has not seen b's two yet
    a.Save();
    ASSERT_TRUE(a.Flush());
    EXPECT_EQ(Store(shared.path).GetInt("GamesPlayed", 0), 4);
    EXPECT_EQ(a.GetInt("GamesPlayed", 0), 4) << "the saving store sees the merged count";
}

// The user's data folder, as the XDG base directories name it; with none the game says on screen
// that progress will not be kept.
TEST(StoreKeepsProgress, DefaultFolderFollowsTheXdgRules) {
    Folder dir;
    Write(dir.path / "a-file", "x");
    fs::create_directory(dir.path / "locked");
    fs::permissions(dir.path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* name;
        std::optional<std::string> dataHome, home;
        std::optional<fs::path> folder;  // none: no usable folder
        bool asUserOnly = false;         // root writes into a read-only folder anyway
    };
    const std::string root = dir.path.string();
    const std::vector<Case> cases = {
        {"DataHomeSet", root + "/data", root + "/home", dir.path / "data/tavlo/frogclimb"},
        {"DataHomeEmpty", "", root + "/home", dir.path / "home/.local/share/tavlo/frogclimb"},
        {"DataHomeRelative", "data", root + "/home", dir.path / "home/.local/share/tavlo/frogclimb"},
        {"DataHomeUnset", std::nullopt, root + "/home", dir.path / "home/.local/share/tavlo/frogclimb"},
        {"NoHome", std::nullopt, std::nullopt, std::nullopt},
        {"EmptyHome", "", "", std::nullopt},
        {"HomeIsAFile", std::nullopt, root + "/a-file", std::nullopt},
        {"DataHomeIsAFile", root + "/a-file", root + "/home", std::nullopt},
        {"HomeReadOnly", std::nullopt, root + "/locked", std::nullopt, true},
    };
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> savedData = oldData ? std::optional<std::string>(oldData) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        if (c.asUserOnly && geteuid() == 0) continue;
        SCOPED_TRACE(c.name);
        put("XDG_DATA_HOME", c.dataHome);
        put("HOME", c.home);
        std::vector<std::string> lines;
        Store::SetProblemHandler([&](const std::string& line) { lines.push_back(line); });
        LogCapture log;
        Store& shared = Store::Open();
        shared.SetInt("LevelKey", 5);
        shared.Save();
        const bool saved = shared.Flush();
        Store::OpenInMemory();
        Store::SetProblemHandler({});
        if (c.folder) {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(lines.empty()) << lines.at(0);
            EXPECT_EQ(Store(*c.folder).GetInt("LevelKey", 0), 5);
            EXPECT_EQ(fs::status(*c.folder).permissions() & fs::perms::all, fs::perms::owner_all);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("will not be kept"), std::string::npos) << lines[0];
        }
    }
    put("XDG_DATA_HOME", savedData);
    put("HOME", savedHome);
    fs::permissions(dir.path / "locked", fs::perms::owner_all);
    EXPECT_FALSE(fs::exists("data")) << "a relative XDG_DATA_HOME is never used";
}
