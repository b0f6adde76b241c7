#include "engine/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
std::string& Override() {
    static std::string root;
    return root;
}
}  // namespace

void SetAssetRoot(std::string root) { Override() = std::move(root); }

std::string AssetRoot() {
    namespace fs = std::filesystem;
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("FROG_ASSETS"); env && *env) return env;
    std::error_code ec;
#ifdef FROG_SOURCE_DIR
    if (fs::is_directory(fs::path(FROG_SOURCE_DIR) / "assets", ec)) return (fs::path(FROG_SOURCE_DIR) / "assets").string();
#endif
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::is_directory(p / "assets", ec)) return (p / "assets").string();
    }
    return "assets";
}

std::string AssetPath(std::string_view relative) { return AssetRoot() + "/" + std::string(relative); }

}  // namespace engine
