#include "engine/core/Assets.h"

#include <cstdlib>
#include <system_error>

#ifndef FROG_INSTALL_ASSETS
#define FROG_INSTALL_ASSETS "../share/frogclimb/assets"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& Override() {
    static std::string root;
    return root;
}
}  // namespace

void SetAssetRoot(std::string root) { Override() = std::move(root); }

fs::path InstalledAssetRoot(const fs::path& exe) {
    // Relative to the executable, so an installed tree works wherever its prefix is.
    std::error_code ec;
    const fs::path root = (exe.parent_path() / FROG_INSTALL_ASSETS).lexically_normal();
    if (fs::is_directory(root / "scenes", ec)) return root;
    return {};
}

namespace {
// Beside the installed executable, else the source tree's, else the nearest assets/ above it.
std::string FoundAssetRoot() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const bool exeKnown = !ec;
    if (exeKnown) {
        if (fs::path installed = InstalledAssetRoot(exe); !installed.empty()) return installed.string();
    }
#ifdef FROG_SOURCE_DIR
    if (fs::is_directory(fs::path(FROG_SOURCE_DIR) / "assets", ec))
        return (fs::path(FROG_SOURCE_DIR) / "assets").string();
#endif
    if (exeKnown) {
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::is_directory(p / "assets", ec)) return (p / "assets").string();
    }
    return "assets";
}
}  // namespace

std::string AssetRoot() {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv("FROG_ASSETS"); env && *env) return env;
    // Looked for once: every asset path asks, and the search reads links and folders.
    static const std::string found = FoundAssetRoot();
    return found;
}

std::string AssetPath(std::string_view relative) { return AssetRoot() + "/" + std::string(relative); }

}  // namespace engine
