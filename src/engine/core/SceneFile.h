#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodecs.h"
#include "engine/core/Template.h"

namespace engine {

// A parsed scene file: objects, templates, and sections read by the modules ("layers", ...).
class SceneFile : public std::enable_shared_from_this<SceneFile> {
public:
    // Throws SceneFileError naming the file when it cannot be read or parsed.
    static std::shared_ptr<SceneFile> Load(const std::string& path);
    static std::shared_ptr<SceneFile> Parse(const std::string& text, const std::string& displayName);

    const std::string& DisplayName() const { return _name; }
    const std::string& SceneName() const { return _sceneName; }
    const nlohmann::json& Document() const { return _doc; }
    const nlohmann::json* FindTemplate(const std::string& name) const;
    Template GetTemplate(const std::string& name) const;

    // Whether an object of the scene (not a template) holds a component of this registered type,
    // under its name or an alias.
    bool Holds(std::string_view type) const;

    // Builds every object and component into scene (no lifecycle step runs) and checks every
    // template. Throws SceneFileError; the scene is then to be thrown away.
    void Build(Scene& scene) const;

    // Builds one template copy into scene; no lifecycle step runs. Returns its root.
    SceneObject& BuildTemplate(const std::string& name, Scene& scene, Scene& resolveIn) const;

    struct ObjectPlan;
    // The piece that holds an object's description, when it was included from one (else null:
    // the file of the object around it).
    const std::string* FileOf(const nlohmann::json& spec) const;

private:
    std::string _name;
    std::string _sceneName;
    nlohmann::json _doc;
    std::map<std::string, const nlohmann::json*, std::less<>> _templates;  // into _doc, by name
    // What the first build that went through learned of the objects and of each template copied,
    // so later builds skip the checks and look-ups (each field is still read by its codec).
    mutable std::shared_ptr<const std::vector<ObjectPlan>> _plan;
    mutable std::map<std::string, std::shared_ptr<const ObjectPlan>, std::less<>> _templatePlans;
    mutable bool _templatesChecked = false;  // by a build that went through
    // The piece each object description was written in, where that is not this file.
    std::unordered_map<const nlohmann::json*, std::string> _origins;
};

// Handlers for further top-level sections of a scene file.
using SceneSection = std::function<void(const nlohmann::json&, Scene&, LoadContext&)>;
void RegisterSceneSection(std::string key, SceneSection handler);
namespace detail {
// The handler registered for a further section, or null: reading checks the names, building runs them.
const SceneSection* FindSceneSection(std::string_view key);
}  // namespace detail

// Registers the file's scene with the engine under the name the file gives.
std::shared_ptr<SceneFile> RegisterSceneFile(class Engine& engine, const std::string& path);

}  // namespace engine
