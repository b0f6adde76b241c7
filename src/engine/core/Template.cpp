/*
 * Makes live copies of a template and reads facts from its description without copying. Both ways
 * of copying follow one order: build the objects, attach and place the root, then start the new
 * components. An unset template throws NullReferenceError.
 */
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneFile.h"

namespace engine {

SceneObject& Template::Instantiate(Transform* parent) const {
    if (!_file) throw NullReferenceError("The template to copy is not set");
    Scene& scene = parent ? parent->Owner().GetScene() : Engine::Current().ActiveScene();
    // Marks where the new components will begin: with 10 listed before the build and 13 after,
    // entries 10 to 12 belong to the copy.
    const std::size_t first = scene.ComponentList().size();
    SceneObject& root = _file->BuildTemplate(_name, scene, scene);
    if (parent) root.GetTransform().SetParent(parent, false);
    // A separate list, taken before any step runs, so components that a step adds to the scene do
    // not get into it.
    const std::vector<Component*> created(scene.ComponentList().begin() + static_cast<std::ptrdiff_t>(first),
                                          scene.ComponentList().end());
    Lifecycle::Start(created);
    return root;
}

SceneObject& Template::Instantiate(Vector3 position, float rotation, Transform* parent) const {
    if (!_file) throw NullReferenceError("The template to copy is not set");
    Scene& scene = parent ? parent->Owner().GetScene() : Engine::Current().ActiveScene();
    const std::size_t first = scene.ComponentList().size();
    SceneObject& root = _file->BuildTemplate(_name, scene, scene);
    if (parent) root.GetTransform().SetParent(parent, false);
    // Set after parenting, so both values are in world space even under a parent, and before
    // Start, so creation steps already see the final place.
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    const std::vector<Component*> created(scene.ComponentList().begin() + static_cast<std::ptrdiff_t>(first),
                                          scene.ComponentList().end());
    Lifecycle::Start(created);
    return root;
}

const nlohmann::json& Template::Description() const {
    const nlohmann::json* spec = _file ? _file->FindTemplate(_name) : nullptr;
    // Covers both a template without a file and a name the file does not have.
    if (!spec) throw NullReferenceError("The template to read is not set");
    return *spec;
}

Vector3 Template::Scale() const {
    const nlohmann::json& spec = Description();
    const auto it = spec.find("scale");
    if (it == spec.end()) return Vector3::One();
    LoadContext ctx;
    ctx.file = _file->DisplayName();
    ctx.templateName = _name;
    ctx.field = "scale";
    return ReadObjectScale(*it, ctx);
}

}  // namespace engine
