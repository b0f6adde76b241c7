// The settings file as the game meets it: read, changed, saved and read again from a folder of its
// own. Beyond crashes and sanitizer reports it checks what the store promises: a JSON object is
// never set aside, a save is read back as written, and entries it does not understand survive.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "JsonMutator.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"

namespace fs = std::filesystem;

namespace {

fs::path g_folder;

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "settings fuzz: %s\n", what.c_str());
    std::abort();
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool SetAsideHappened() {
    for (const auto& e : fs::directory_iterator(g_folder))
        if (e.path().filename().string().rfind(engine::Store::FileName + std::string(".corrupt"), 0) == 0) return true;
    return false;
}

bool Warned(const engine::LogCapture& log, const std::string& key) {
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning && line.text.find("\"" + key + "\"") != std::string::npos)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A memory-backed folder when there is one: every save flushes to the disk.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "frog-settings-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Broken("cannot make a folder");
    g_folder = pattern;
    std::atexit([] {
        std::error_code e;
        fs::remove_all(g_folder, e);
    });
    engine::Log::SetEcho(std::getenv("FROG_FUZZ_LOG") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& e : fs::directory_iterator(g_folder)) fs::remove_all(e.path());
    const fs::path file = g_folder / engine::Store::FileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const nlohmann::json input = nlohmann::json::parse(data, data + size, nullptr, false);
    const bool isObject = !input.is_discarded() && input.is_object() && size <= engine::Store::MaxFileBytes;

    std::int32_t level = 0, played = 0;
    bool saved = false;
    engine::LogCapture log;
    {
        engine::Store store(g_folder);
        if (isObject && SetAsideHappened()) Broken("a JSON object was set aside");
        store.SetMerge("LevelKey", engine::Store::Merge::Highest);
        store.SetMerge("GamesPlayed", engine::Store::Merge::Count);
        level = store.GetInt("LevelKey", 0);
        played = store.GetInt("GamesPlayed", 0);
        if (level < std::numeric_limits<std::int32_t>::max()) ++level;
        if (played < std::numeric_limits<std::int32_t>::max()) ++played;
        store.SetInt("LevelKey", level);
        store.SetInt("GamesPlayed", played);
        store.DeleteKey("SoundOff");
        saved = store.Save();
    }
    if (!saved) return 0;  // said with an error line (a key that is no text, say)

    for (const auto& e : fs::directory_iterator(g_folder))
        if (e.path().filename() != engine::Store::FileName) fs::remove_all(e.path());
    engine::Store again(g_folder);
    if (SetAsideHappened()) Broken("a file the store wrote was set aside");
    if (again.GetInt("LevelKey", -1) != level || again.GetInt("GamesPlayed", -1) != played || again.HasKey("SoundOff"))
        Broken("the saved values did not read back");
    if (isObject) {
        const nlohmann::json written = nlohmann::json::parse(ReadText(file), nullptr, false);
        if (written.is_discarded() || !written.is_object()) Broken("the store wrote no JSON object");
        for (auto it = input.begin(); it != input.end(); ++it)
            if (it.key() != "SoundOff" && !written.contains(it.key()) && !Warned(log, it.key()))
                Broken("the entry \"" + it.key() + "\" was lost without a word");
    }
    return 0;
}
