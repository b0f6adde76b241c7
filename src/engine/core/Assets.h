#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The folder that holds scenes/, sprites/, audio/: $FROG_ASSETS, else the installed assets beside the
// executable (<prefix>/bin/x -> <prefix>/share/frogclimb/assets), else the source tree's assets/, else
// the first assets/ in a folder above the executable's.
std::string AssetRoot();
std::string AssetPath(std::string_view relative);
void SetAssetRoot(std::string root);

// The installed assets folder for an executable at exe, or empty when there is none.
std::filesystem::path InstalledAssetRoot(const std::filesystem::path& exe);

}  // namespace engine
