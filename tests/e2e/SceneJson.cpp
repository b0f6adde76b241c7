/*
 * Edits a scene file as one document, with the pieces it includes written into it. Edit parses the
 * file, has InlineList expand "templates" and "objects", hands the result to the caller's change
 * and writes it all back to the scene file; the pieces' own files stay untouched. Inside the
 * change, ObjectAt, ComponentOf and ComponentsOfType give references and pointers into that same
 * document, so they must not be used after an array that holds their target has grown or shrunk.
 */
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
        // The search has no break, so of several siblings with one name the last is taken.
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

namespace {
// A piece's "." and "./Part" name its own object wherever it is included: written in place, they
// become the paths they stand for.
void Relative(json& j, const std::string& self) {
    // For self "Canvas/Hud", "./Track" becomes "Canvas/Hud/Track": substr(1) drops the dot and
    // keeps the slash. Only values are rewritten, never keys.
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == ".")
            j = self + "/.";  // "Path/." is the object at Path, and a copy re-points it as any other
        else if (s.rfind("./", 0) == 0)
            j = self + s.substr(1);
    } else if (j.is_array() || j.is_object()) {
        for (auto& x : j) Relative(x, self);
    }
}

std::string PathOf(const json& object, const std::string& parent, bool templates) {
    const std::string name = object.is_object() ? object.value("name", "") : "";
    // Only a root gets the "$", and its descendants carry it on through parent: a child B of
    // template A is "$A/B".
    if (parent.empty()) return (templates ? "$" : "") + name;
    return parent + "/" + name;
}

// Writes the pieces a list includes in its place, so an edit reaches an object wherever it is written.
void InlineList(json& list, const std::filesystem::path& scenesFolder, const std::string& parent, bool templates) {
    if (!list.is_array()) return;
    json out = json::array();
    for (json& item : list) {
        // An entry counts as an include only when that is its single key. The path starts at the
        // scenes folder, also for a piece included by another piece.
        if (item.is_object() && item.size() == 1 && item.contains("include")) {
            json items = json::parse(std::ifstream(scenesFolder / item.at("include").get<std::string>()));
            if (!items.is_array()) items = json::array({std::move(items)});
            // Pieces nested in this one are still bare include entries here; the recursive call
            // below reads them and resolves their "." against their own objects.
            for (json& p : items) Relative(p, PathOf(p, parent, templates));
            InlineList(items, scenesFolder, parent, templates);
            for (json& o : items) out.push_back(std::move(o));
            continue;
        }
        if (item.is_object() && item.contains("children"))
            InlineList(item["children"], scenesFolder, PathOf(item, parent, templates), templates);
        out.push_back(std::move(item));
    }
    list = std::move(out);
}
}  // namespace

void Edit(const std::filesystem::path& file, const std::function<void(json&)>& change) {
    json scene = json::parse(std::ifstream(file));
    for (const char* list : {"templates", "objects"})
        if (scene.contains(list)) InlineList(scene[list], file.parent_path(), "", std::string(list) == "templates");
    change(scene);
    std::ofstream(file) << scene.dump(1);
}

}  // namespace e2e::scenejson
