/*
 * Reads the engine's sources as text and fails when an include reaches a higher folder or out to
 * game/ or app/. Fault judges one line with the help of Rank, which turns a folder name into its
 * place in RoomOrder. The first test tries Fault on sample lines; the second runs it over each
 * file under src/engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// The engine's folders ("rooms") stand in one order, lowest first; a room includes only itself and
// the rooms below it, and never a game or app header. CONVENTIONS.md gives the same order.
namespace {

// The position is the rule: render is at 8 and ui at 9, so ui may include render but not the
// reverse. A new folder needs a place here, or its engine includes are reported.
const std::vector<std::string> RoomOrder = {"math",  "events", "platform", "store", "core", "physics",
                                            "audio", "input",  "render",   "ui",    "anim"};

// Gives no value for an unlisted name, which keeps it apart from 0, the place of math.
std::optional<std::size_t> Rank(const std::string& room) {
    const auto it = std::find(RoomOrder.begin(), RoomOrder.end(), room);
    if (it == RoomOrder.end()) return std::nullopt;
    return static_cast<std::size_t>(it - RoomOrder.begin());
}

// What is wrong with one line of a file in `room`, or "" when nothing is.
std::string Fault(const std::string& room, const std::string& line) {
    // Anchored at the start of the line, so an include quoted in a comment does not match. The
    // second folder is optional, which lets "app/Bot.h" match with the first alone. Names without
    // a folder, such as <vector>, do not match.
    static const std::regex include(R"re(^\s*#\s*include\s*["<]([A-Za-z0-9_]+)/(?:([A-Za-z0-9_]+)/)?)re");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return "";
    const std::string top = m[1];
    if (top == "game" || top == "app") return "includes a header from " + top + "/";
    if (top != "engine") return "";
    const std::string to = m[2];
    const auto from = Rank(room), target = Rank(to);
    if (!from) return "lies in room '" + room + "', which the room order does not list";
    if (!target) return "includes room '" + to + "', which the room order does not list";
    // Equal places pass, as a room may include itself.
    if (*target > *from) return "includes room '" + to + "', which stands above '" + room + "'";
    return "";
}

TEST(EngineRooms, AnIncludeIsRefusedOnlyWhenItReachesUpOrOutOfTheEngine) {
    struct Case {
        const char* room;
        const char* line;
        const char* fault;
    } cases[] = {
        {"render", R"(#include "engine/render/Sprite.h")", ""},
        {"render", R"(#include "engine/core/Component.h")", ""},
        {"anim", R"(#include "engine/ui/Text.h")", ""},
        {"render", "#include <SDL.h>", ""},
        {"render", "#include <vector>", ""},
        {"render", "// see #include \"engine/ui/Text.h\" in the UI pass", ""},
        {"render", R"(#include "engine/ui/Text.h")", "includes room 'ui', which stands above 'render'"},
        {"platform", R"(  #  include "engine/core/Engine.h")", "includes room 'core', which stands above 'platform'"},
        {"core", R"(#include "game/core/GameEvents.h")", "includes a header from game/"},
        {"input", "#include <app/Bot.h>", "includes a header from app/"},
        {"render", R"(#include "engine/gfx/Thing.h")", "includes room 'gfx', which the room order does not list"},
        {"gfx", R"(#include "engine/core/Scene.h")", "lies in room 'gfx', which the room order does not list"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fault(c.room, c.line), c.fault) << c.room << ": " << c.line;
}

TEST(EngineRooms, NoRoomIncludesOneAboveItOrAGameHeader) {
    const std::filesystem::path root = std::filesystem::path(FROG_SOURCE_DIR) / "src" / "engine";
    // Collects the faults of all files, so one run lists them all.
    std::string faults;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path rel = std::filesystem::relative(entry.path(), root);
        // The first part of the relative path, "render" for render/Sprite.h; deeper folders count
        // as the same room.
        const std::string room = rel.begin()->string();
        std::ifstream in(entry.path());
        ++files;
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            ++n;
            if (const std::string f = Fault(room, line); !f.empty())
                faults +=
                    "src/engine/" + rel.generic_string() + ":" + std::to_string(n) + ": " + line + "  (" + f + ")\n";
        }
    }
    // With no file read the list of faults would be empty and the test would pass without having
    // checked anything.
    ASSERT_GT(files, 0) << "no engine sources under " << root;
    EXPECT_EQ(faults, "");
}

}  // namespace
