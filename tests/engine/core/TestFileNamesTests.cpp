#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// One suffix, so a test file is found by its name: a file with tests in it ends in "Tests.cpp"; helpers
// (fixtures, process runners) are named after what they hold.
TEST(TestFiles, EveryFileWithTestsEndsInTests) {
    const std::filesystem::path root = std::filesystem::path(FROG_SOURCE_DIR) / "tests";
    std::string wrong;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        const bool hasTests = s.find("\nTEST(") != std::string::npos || s.find("\nTEST_F(") != std::string::npos ||
                              s.find("\nTEST_P(") != std::string::npos;
        if (!hasTests) continue;
        ++files;
        if (name.size() < 9 || name.compare(name.size() - 9, 9, "Tests.cpp") != 0)
            wrong += std::filesystem::relative(entry.path(), root).generic_string() + "\n";
    }
    ASSERT_GT(files, 0) << "no test files under " << root;
    EXPECT_EQ(wrong, "") << "rename these to end in Tests.cpp";
}

}  // namespace
