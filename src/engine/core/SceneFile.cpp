/*
 * Loads a scene file into a checked document and answers questions about it. Load tests the file
 * on disk and hands its text to Parse, which expands it, checks its top-level keys and indexes the
 * templates by name. The origins and the template index refer to nodes of _doc by address, so _doc
 * must stay as it is once Parse has filled them. Section handlers live in one table for the whole
 * program and must be registered before a file that uses their key is parsed.
 */
#include <filesystem>
#include <map>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneExpand.h"
#include "engine/core/SceneFile.h"
#include "engine/core/SceneText.h"

namespace engine {

using nlohmann::json;

namespace {
// A local static is built on first use, so other source files can register during their own static
// initialization. std::less<> lets find take a string_view without building a string.
std::map<std::string, SceneSection, std::less<>>& Sections() {
    static std::map<std::string, SceneSection, std::less<>> sections;
    return sections;
}
}  // namespace

std::shared_ptr<SceneFile> SceneFile::Load(const std::string& path) {
    constexpr std::uintmax_t MaxFileBytes = 16u << 20;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw SceneFileError(path + ": cannot be read (" +
                             (ec || !std::filesystem::exists(path, ec) ? std::string("no such file")
                                                                       : std::string("not a regular file")) +
                             ")");
    // A failed file_size returns the largest uintmax_t, so it ends in this error too.
    if (std::filesystem::file_size(path, ec) > MaxFileBytes) throw SceneFileError(path + ": larger than 16 MiB");
    return Parse(ReadSceneText(path, path), path);
}

std::shared_ptr<SceneFile> SceneFile::Parse(const std::string& text, const std::string& displayName) {
    auto file = std::make_shared<SceneFile>();
    file->_name = displayName;
    file->_doc = ParseSceneText(text, displayName);
    // Includes resolve in the folder of the scene file.
    file->_doc =
        ExpandSceneDocument(std::move(file->_doc), displayName, std::filesystem::path(displayName).parent_path());
    // Has to follow the expansion, which builds new nodes; FileOf looks a node up by its address.
    file->_origins = scenetext::TakeOrigins(file->_doc);
    LoadContext ctx;
    ctx.file = displayName;
    if (!file->_doc.is_object()) ctx.Fail("expected a JSON object at the top");
    // An unknown key is an error, so a misspelled section is reported rather than silently
    // skipped.
    for (auto it = file->_doc.begin(); it != file->_doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "scene" || key == "objects" || key == "templates") continue;
        if (!detail::FindSceneSection(key)) {
            ctx.field = key;
            ctx.Fail("unknown section");
        }
    }
    auto scene = file->_doc.find("scene");
    if (scene == file->_doc.end() || !scene->is_string()) {
        ctx.field = "scene";
        ctx.Fail("the file needs a \"scene\" name");
    }
    file->_sceneName = scene->get<std::string>();
    // Both lists may be absent, but one that is present must be an array.
    for (const char* list : {"objects", "templates"}) {
        auto l = file->_doc.find(list);
        if (l != file->_doc.end() && !l->is_array()) {
            ctx.field = list;
            ctx.Fail("expected a list of objects");
        }
    }
    if (auto t = file->_doc.find("templates"); t != file->_doc.end()) {
        for (const json& spec : *t) {
            // operator[] on a const json requires the key to exist, so contains has to come first.
            if (!spec.is_object() || !spec.contains("name") || !spec["name"].is_string()) {
                ctx.field = "templates";
                ctx.Fail("every template needs a \"name\" text");
            }
            // emplace leaves an existing entry alone and returns false in second, which is how a
            // repeated name shows.
            if (!file->_templates.emplace(spec["name"].get<std::string>(), &spec).second) {
                ctx.field = "templates";
                ctx.Fail("two templates are named \"" + spec["name"].get<std::string>() + "\"");
            }
        }
    }
    return file;
}

// Expects a reference to the node inside _doc; a copy of it has another address and gives null.
const std::string* SceneFile::FileOf(const json& spec) const {
    const auto it = _origins.find(&spec);
    return it == _origins.end() ? nullptr : &it->second;
}

bool SceneFile::Holds(std::string_view type) const {
    const ComponentType* wanted = Registry::Find(type);
    const auto objects = _doc.find("objects");
    // Without the test on wanted, an unregistered type would give null and match any component
    // whose type is unregistered too.
    if (!wanted || objects == _doc.end()) return false;
    // A stack of lists still to visit replaces recursion. Templates are not searched, but copies
    // made from them already stand among the objects.
    std::vector<const json*> open{&*objects};
    while (!open.empty()) {
        const json& list = *open.back();
        open.pop_back();
        if (!list.is_array()) continue;
        for (const json& o : list) {
            if (!o.is_object()) continue;
            if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
                for (const json& c : *cs)
                    if (c.is_object() && c.contains("type") && c["type"].is_string() &&
                        Registry::Find(c["type"].get<std::string>()) == wanted)
                        return true;
            if (auto ch = o.find("children"); ch != o.end()) open.push_back(&*ch);
        }
    }
    return false;
}

const json* SceneFile::FindTemplate(const std::string& name) const {
    auto t = _templates.find(name);
    return t == _templates.end() ? nullptr : t->second;
}

// shared_from_this needs the file to be owned by a shared_ptr, as Parse creates it. The name is
// not checked here; ResolveTemplate does that first.
Template SceneFile::GetTemplate(const std::string& name) const { return Template(shared_from_this(), name); }

// Registering a key again replaces its handler.
void RegisterSceneSection(std::string key, SceneSection handler) { Sections()[std::move(key)] = std::move(handler); }

const SceneSection* detail::FindSceneSection(std::string_view key) {
    const auto s = Sections().find(key);
    return s == Sections().end() ? nullptr : &s->second;
}

std::shared_ptr<SceneFile> RegisterSceneFile(Engine& engine, const std::string& path) {
    auto file = SceneFile::Load(path);
    // The lambda holds the shared_ptr, so the document lives as long as the registration does. The
    // file is read once, here, and its errors are thrown at registration; a later build uses the
    // same document.
    engine.RegisterScene(file->SceneName(), [file](Scene& scene) { file->Build(scene); });
    return file;
}

}  // namespace engine
