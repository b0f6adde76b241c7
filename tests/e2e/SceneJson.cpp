#include "e2e/SceneJson.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

using nlohmann::json;

namespace e2e::scenejson {

json& ObjectAt(json& scene, const std::string& path) {
    json* list = &scene.at("objects");
    json* found = nullptr;
    std::stringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        if (found) list = found->contains("children") ? &found->at("children") : nullptr;
        found = nullptr;
        if (list)
            for (json& o : *list)
                if (o.value("name", "") == name) found = &o;
        if (!found) throw std::runtime_error("the game scene has no object " + path);
    }
    return *found;
}

json& ComponentOf(json& object, const std::string& type) {
    if (object.contains("components"))
        for (json& c : object.at("components"))
            if (c.value("type", "") == type) return c;
    throw std::runtime_error("no component " + type + " on " + object.value("name", "?"));
}

namespace {
void Collect(json& objects, const std::string& type, std::vector<json*>& out) {
    for (json& o : objects) {
        if (o.contains("components"))
            for (json& c : o.at("components"))
                if (c.value("type", "") == type) out.push_back(&c);
        if (o.contains("children")) Collect(o.at("children"), type, out);
    }
}
}  // namespace

std::vector<json*> ComponentsOfType(json& scene, const std::string& type) {
    std::vector<json*> out;
    Collect(scene.at("objects"), type, out);
    return out;
}

void Edit(const std::filesystem::path& file, const std::function<void(json&)>& change) {
    json scene = json::parse(std::ifstream(file));
    change(scene);
    std::ofstream(file) << scene.dump(1);
}

}  // namespace e2e::scenejson
