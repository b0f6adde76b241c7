#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/TempDir.h"

namespace e2e {

// A copy of the repository's assets in a folder of its own, for a run on scene files a designer
// has changed: one edit, then a run with FROG_ASSETS pointing here.
class SceneCopy {
public:
    SceneCopy();
    std::string Assets() const { return _dir.Str(); }
    std::filesystem::path Scenes() const { return _dir.Path() / "scenes"; }
    // A scene file or piece by its name under scenes/ ("pieces/platform.json").
    std::filesystem::path File(const std::string& name) const { return Scenes() / name; }
    // Reads the file as JSON, changes it, writes it back (its includes stay as they are).
    void EditJson(const std::string& name, const std::function<void(nlohmann::json&)>& change) const;
    // Replaces the first occurrence of a text in the file; throws when it is not there.
    void ReplaceText(const std::string& name, const std::string& from, const std::string& to) const;

private:
    TempDir _dir;
};

// The object at a path of names in a list of objects and their children; throws when there is none.
nlohmann::json& ObjectIn(nlohmann::json& objects, const std::string& path);

}  // namespace e2e
