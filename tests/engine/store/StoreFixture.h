#pragma once
// A throw-away folder, plain file helpers and the writer's pace, shared by the store's tests.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/store/StoreWriter.h"

namespace storetest {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "frogstore-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// The pace of the store writers made while it lives (the fastest or the slowest disk); the game's after.
class WriterPace {
public:
    explicit WriterPace(engine::store::Writer::Pace pace) { engine::store::Writer::SetPaceForTests(pace); }
    ~WriterPace() { engine::store::Writer::SetPaceForTests(engine::store::Writer::Pace::Free); }
    WriterPace(const WriterPace&) = delete;
    WriterPace& operator=(const WriterPace&) = delete;
};

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace storetest
