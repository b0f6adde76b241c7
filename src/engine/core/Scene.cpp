/*
 * Holds one scene's objects and keeps three flat component lists in step with them: all
 * components, those with an every-frame step and those with a fixed step. The lists hold plain
 * pointers, so a component has to leave them before its object is deleted. An object changes scene
 * by Release from one and Adopt into the other. Lookups go down a path from a root, or up the
 * parents to the file an object was written in.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Lifecycle.h"

namespace engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    // Components may still reach their modules while they go.
    for (auto& o : _objects)
        for (SceneModule* m : _moduleOrder) m->OnObjectRemoved(*o);
    _components.clear();
    _everyFrame.clear();
    _everyFixedStep.clear();
    _objects.clear();
    _moduleOrder.clear();
    // Emptied before _modules, so that FindModule called from a module's destructor gives null and
    // not a module already deleted.
    _bySlot.clear();
    _modules.clear();
}

std::size_t Scene::NextModuleSlot() {
    // Shared by all scenes: a kind of module has the same slot in each. If a scene uses only the
    // kind with slot 1, its _bySlot is {null, module}.
    static std::atomic<std::size_t> next{0};
    return next++;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *o;
    _objects.push_back(std::move(o));
    if (parent) ref.GetTransform().SetParent(&parent->GetTransform(), false);
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    // "Canvas/Panel/Button" gives the root "Canvas", then the rest "Panel/Button" is walked one
    // child at a time. A trailing slash leaves an empty rest, so "Canvas/" finds Canvas itself.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    SceneObject* found = nullptr;
    for (auto& o : _objects)
        if (!o->GetTransform().Parent() && o->Name() == first && !o->IsDestroyPending()) {
            found = o.get();
            break;
        }
    if (!found) return nullptr;
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    while (found && !rest.empty()) {
        const auto s = rest.find('/');
        Transform* child = found->GetTransform().Find(rest.substr(0, s));
        found = child ? &child->Owner() : nullptr;
        rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
    }
    return found;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : _objects)
        if (!o->GetTransform().Parent()) out.push_back(o.get());
    return out;
}

// The step bits must be set by now: a later change to them does not move the component to another
// list.
void Scene::Register(Component& c) {
    _components.push_back(&c);
    if (c._steps & RunsEveryFrame) _everyFrame.push_back(&c);
    if (c._steps & RunsEveryFixedStep) _everyFixedStep.push_back(&c);
}

void Scene::RemoveGone() {
    auto gone = [](Component* c) { return Lifecycle::Gone(*c); };
    std::erase_if(_components, gone);
    std::erase_if(_everyFrame, gone);
    std::erase_if(_everyFixedStep, gone);
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object) {
    SceneObject& ref = *object;
    ref._scene = this;
    // The components join at the back of this scene's lists. Child objects are not brought along;
    // each needs its own Adopt.
    for (auto& c : ref._components) Register(*c);
    _objects.push_back(std::move(object));
    return ref;
}

// Gives null if this scene does not hold the object. Its children stay in the scene's list.
std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    auto owned = [&](Component* c) { return &c->Owner() == &object; };
    std::erase_if(_components, owned);
    std::erase_if(_everyFrame, owned);
    std::erase_if(_everyFixedStep, owned);
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& o) { return o.get() == &object; });
    if (it == _objects.end()) return nullptr;
    auto out = std::move(*it);
    _objects.erase(it);
    return out;
}

void Scene::ReleaseAndDestroy(const std::vector<SceneObject*>& objects) {
    for (SceneObject* o : objects) o->_leaving = true;
    auto leaving = [](Component* c) { return c->Owner()._leaving; };
    std::erase_if(_components, leaving);
    std::erase_if(_everyFrame, leaving);
    std::erase_if(_everyFixedStep, leaving);
    // Those leaving gather at the back (the others keep their order); each is deleted, last to
    // first, once it is off the list, as Release and a delete one after the other would do.
    std::size_t kept = 0;
    // With x and y leaving, [A, x, B, y] becomes [A, B, x, y] and kept ends at 2.
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (!_objects[i]->_leaving) std::swap(_objects[kept++], _objects[i]);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        auto at = std::find_if(_objects.begin() + static_cast<std::ptrdiff_t>(kept), _objects.end(),
                               [&](const auto& o) { return o.get() == *it; });
        // An object listed twice is already deleted here; the search compares addresses only, so
        // it just finds nothing.
        if (at == _objects.end()) continue;
        std::swap(*at, _objects.back());
        _objects.pop_back();
    }
}

const std::string* Scene::SourceOf(const SceneObject& object) const {
    if (_sources.empty()) return nullptr;
    // The nearest noted object wins, starting with the object itself.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto it = _sources.find(&t->Owner()); it != _sources.end()) return it->second;
    return nullptr;
}

}  // namespace engine
