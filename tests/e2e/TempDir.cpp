/*
 * Makes a uniquely named folder with mkdtemp and deletes it with its contents on destruction,
 * where removal errors are swallowed rather than thrown.
 */
#include "e2e/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace e2e {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "frog-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name into the pattern itself.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace e2e
