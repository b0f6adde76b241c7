/*
 * Answers state questions about an object by walking its transform's parent chain up to the root,
 * and hands changes of active state and newly attached components on to Lifecycle.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::IsGone(const Component& c) { return Lifecycle::Gone(c); }

std::string SceneObject::Path() const {
    std::string path = _name;
    for (Transform* p = _transform.Parent(); p; p = p->Parent()) path = p->Owner().Name() + "/" + path;
    return path;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->Owner()._activeSelf) return false;
    return true;
}

bool SceneObject::DestroyPendingInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (t->Owner()._destroyPending) return true;
    return false;
}

// Compares the effective state before and after the flag flips: under an inactive parent only the
// flag changes and Lifecycle is not called.
void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool wasActive = ActiveInHierarchy();
    _activeSelf = active;
    const bool nowActive = ActiveInHierarchy();
    if (wasActive != nowActive) Lifecycle::RefreshTree(*this, !nowActive);
}

// The reference is taken before the pointer is moved into the list. The owner is set before the
// scene registers the component or a step runs.
Component& SceneObject::Attach(std::unique_ptr<Component> component, bool runSteps) {
    Component& c = *component;
    c._owner = this;
    _components.push_back(std::move(component));
    _scene->Register(c);
    if (runSteps) Lifecycle::Start({&c});
    return c;
}

}  // namespace engine
