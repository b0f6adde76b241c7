/*
 * Copies the assets into a folder of the test's own and changes files there. EditJson rewrites the
 * whole file from its parsed form, while ReplaceText touches only the matched characters and so
 * can also write text that is not valid JSON. ObjectIn finds the object to change inside a parsed
 * list.
 */
#include "e2e/SceneCopy.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "e2e/FrogProcess.h"

namespace e2e {

SceneCopy::SceneCopy() { std::filesystem::copy(SourceAssets(), _dir.Path(), std::filesystem::copy_options::recursive); }

void SceneCopy::EditJson(const std::string& name, const std::function<void(nlohmann::json&)>& change) const {
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(File(name)));
    change(doc);
    std::ofstream(File(name)) << doc.dump(1);
}

void SceneCopy::ReplaceText(const std::string& name, const std::string& from, const std::string& to) const {
    std::stringstream text;
    text << std::ifstream(File(name)).rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    // A text that has gone from the scene stops the test here, instead of letting it run on an
    // unchanged copy.
    if (at == std::string::npos) throw std::runtime_error(name + " has no \"" + from + "\"");
    s.replace(at, from.size(), to);
    std::ofstream(File(name)) << s;
}

nlohmann::json& ObjectIn(nlohmann::json& objects, const std::string& path) {
    nlohmann::json* list = &objects;
    nlohmann::json* found = nullptr;
    std::stringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        // The first name is sought in the given list, each later one among the children of the
        // object just found.
        if (found) list = found->contains("children") ? &found->at("children") : nullptr;
        found = nullptr;
        if (list)
            for (nlohmann::json& o : *list)
                if (o.value("name", "") == name) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
    }
    return *found;
}

}  // namespace e2e
