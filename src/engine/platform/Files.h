#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes a whole file and reports every failure (a full disk, a file size limit, a missing folder),
// so that a caller never takes an empty or cut-short file for success. A regular file is written
// beside the target and renamed over it, so a failed write leaves nothing behind; anything else that
// already exists under the name (a pipe, /dev/stdout) is written into directly.
// Writes every byte to an open file, going on after interrupted or short writes; false with errno set.
bool WriteAllTo(int fd, std::string_view bytes);

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Writes a new file under a name of its own beside the target and renames it over the target,
// without waiting for the disk: for a file that may be lost with the machine (a cache) but is never
// seen half written, also when two programs write it at once.
bool ReplaceFileQuickly(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace engine
