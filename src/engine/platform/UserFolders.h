#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The XDG base folders of the user (Linux): the variable's value where it is an absolute path (empty
// or relative counts as unset), else the fallback under $HOME (".local/share", ".cache"). Empty, with
// the reason in why, when neither gives a folder.
std::filesystem::path XdgBaseFolder(const char* variable, const char* underHome, std::string* why = nullptr);

// Makes the folder and every missing one above it, for the user alone; false, with the reason in
// why, when one cannot be made or the folder cannot be written in.
bool MakeUserFolders(const std::filesystem::path& folder, std::string* why = nullptr);

}  // namespace engine
