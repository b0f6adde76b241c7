#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

// Edits of a copy of the game scene file, as a level designer would make them.
namespace scenejson {

// The scene object at a path of names ("Vevevod/Crosshair"); throws when there is none.
nlohmann::json& ObjectAt(nlohmann::json& scene, const std::string& path);
// The object's component of this type; throws when there is none.
nlohmann::json& ComponentOf(nlohmann::json& object, const std::string& type);
// Every component of this type, on any object of the scene.
std::vector<nlohmann::json*> ComponentsOfType(nlohmann::json& scene, const std::string& type);
// Reads the file, changes it, writes it back.
void Edit(const std::filesystem::path& file, const std::function<void(nlohmann::json&)>& change);

}  // namespace scenejson
}  // namespace e2e
