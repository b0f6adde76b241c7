#pragma once
#include <string>
#include <string_view>

namespace engine {

// The folder that holds scenes/, sprites/, audio/: $FROG_ASSETS, else the source tree's assets/,
// else assets/ beside the executable's folder.
std::string AssetRoot();
std::string AssetPath(std::string_view relative);
void SetAssetRoot(std::string root);

}  // namespace engine
