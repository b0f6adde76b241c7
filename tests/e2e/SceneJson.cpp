/*
 * Finds and changes parts of a game scene held as JSON. Edit parses the file, replaces includes
 * with what they name, hands the tree to the caller's change and writes the result back. The
 * lookups return references and pointers into that same tree, so writing through them alters what
 * is saved; they last only while the tree lives and the arrays holding them are not resized.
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
        // Each further name searches the children of the object just found: "Vevevod/Crosshair"
        // looks for Vevevod in the scene's list, then for Crosshair below it. No children means a
        // null list and the throw below.
        if (found) list = found->contains("children") ? &found->at("children") : nullptr;
        found = nullptr;
        // The loop runs to the end, so of siblings with the same name the last one is taken.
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

// Gives an empty vector when nothing matches, unlike ComponentOf, which throws; a caller that
// needs a match must check for one.
std::vector<json*> ComponentsOfType(json& scene, const std::string& type) {
    std::vector<json*> out;
    Collect(scene.at("objects"), type, out);
    return out;
}

namespace {
// Writes the pieces a list includes in its place, so an edit reaches an object wherever it is written.
void InlinePieces(json& node, const std::filesystem::path& scenesFolder) {
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) InlinePieces(value, scenesFolder);
        return;
    }
    if (!node.is_array()) return;
    // A new array is built because one include can become several items: [a, include, b] with a
    // piece [p, q] turns into [a, p, q, b].
    json out = json::array();
    for (json& item : node) {
        if (item.is_object() && item.size() == 1 && item.contains("include")) {
            // Nested includes are resolved against the same scenes folder too, and pieces must not
            // include each other in a circle, or the recursion would not end.
            json piece = json::parse(std::ifstream(scenesFolder / item.at("include").get<std::string>()));
            InlinePieces(piece, scenesFolder);
            if (piece.is_array())
                for (json& p : piece) out.push_back(std::move(p));
            else
                out.push_back(std::move(piece));
        } else {
            InlinePieces(item, scenesFolder);
            out.push_back(std::move(item));
        }
    }
    node = std::move(out);
}
}  // namespace

void Edit(const std::filesystem::path& file, const std::function<void(json&)>& change) {
    json scene = json::parse(std::ifstream(file));
    InlinePieces(scene, file.parent_path());
    // The file is opened for writing only after this returns, so a change that throws leaves it as
    // it was.
    change(scene);
    std::ofstream(file) << scene.dump(1);
}

}  // namespace e2e::scenejson
