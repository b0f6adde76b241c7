/*
 * Reads the includes of the game's source folders into a graph of each folder and the folders it
 * uses, and fails when a depth-first search finds a cycle in it. One test runs the search on small
 * made-up graphs; the other builds the graph from the sources on disk and shows a cycle as a chain
 * joined by arrows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

// Game folders may use each other only one way; a cycle means a piece used by both belongs in core.
namespace {

using Graph = std::map<std::string, std::set<std::string>>;

// The folders of one cycle, first folder repeated at the end; empty when there is none.
std::vector<std::string> FindCycle(const Graph& graph) {
    std::map<std::string, int> state;  // 1 on the current path, 2 finished
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    // Takes itself as an argument because a lambda cannot name itself. It returns true once cycle
    // is filled, which ends the whole search.
    auto visit = [&](auto& self, const std::string& node) -> bool {
        state[node] = 1;
        path.push_back(node);
        if (auto it = graph.find(node); it != graph.end()) {
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    // The path may lead into the cycle from outside, so only the part from next on
                    // is kept: d, a, b, c with next a gives a, b, c, a.
                    auto from = std::find(path.begin(), path.end(), next);
                    cycle.assign(from, path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (state[next] == 0 && self(self, next)) return true;
            }
        }
        path.pop_back();
        // Finished nodes are not walked again: in a diamond, the second way to the shared node
        // finds it finished, which is no cycle.
        state[node] = 2;
        return false;
    };
    for (const auto& [node, _] : graph)
        if (state[node] == 0 && visit(visit, node)) return cycle;
    return {};
}

std::string Join(const std::vector<std::string>& parts) {
    std::string s;
    for (const std::string& p : parts) s += (s.empty() ? "" : " -> ") + p;
    return s;
}

TEST(GameFolderCycles, FindsACycleOnlyWhereThereIsOne) {
    struct Case {
        Graph graph;
        std::string cycle;
    } cases[] = {
        {{{"player", {"core"}}, {"platforms", {"core", "player"}}}, ""},
        {{{"player", {"platforms"}}, {"platforms", {"player"}}}, "platforms -> player -> platforms"},
        {{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}}, "a -> b -> c -> a"},
        {{{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}}, ""},  // a diamond is no cycle
    };
    for (const Case& c : cases) EXPECT_EQ(Join(FindCycle(c.graph)), c.cycle);
}

TEST(GameFolderCycles, TheGameFoldersIncludeEachOtherOneWayOnly) {
    const std::filesystem::path root = std::filesystem::path(FROG_SOURCE_DIR) / "src" / "game";
    const std::regex include(R"re(#include\s+"game/([A-Za-z0-9_]+)/)re");
    Graph graph;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string folder = std::filesystem::relative(entry.path(), root).begin()->string();
        std::ifstream in(entry.path());
        ++files;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            // A folder's includes of itself are left out, since they would count as a cycle of
            // one.
            if (std::regex_search(line, m, include) && m[1] != folder) graph[folder].insert(m[1]);
        }
    }
    // Without files the graph is empty and the check below would pass.
    ASSERT_GT(files, 0) << "no game sources under " << root;
    EXPECT_EQ(Join(FindCycle(graph)), "");
}

}  // namespace
