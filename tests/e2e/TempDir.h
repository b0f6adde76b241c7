#pragma once
#include <filesystem>
#include <string>

namespace e2e {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }
    std::string Str() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

}  // namespace e2e
