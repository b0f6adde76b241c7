#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene;

// Per-scene machinery (the physics world, render lists). Created on first use.
class SceneModule {
public:
    virtual ~SceneModule() = default;
    // After the components' fixed steps: simulate, then report contacts and triggers.
    virtual void AfterFixedStep(float /*dt*/) {}
    // Before an object's memory goes (deferred destruction or scene unload).
    virtual void OnObjectRemoved(SceneObject& /*object*/) {}
    // After an object has moved into another scene (kept across loads): what this module holds of
    // it moves to that scene's module.
    virtual void OnObjectMoved(SceneObject& /*object*/, Scene& /*to*/) {}
    // Around the frame's drawing: what is drawn may differ from the state the game sees
    // (poses between two fixed steps), and is put back right after.
    virtual void BeforeRender() {}
    virtual void AfterRender() {}
};

// The scene objects of one loaded scene, in creation order.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }

    // A new, active, empty object; no step runs.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // By path from the root: "Canvas/Panel/Button".
    SceneObject* Find(std::string_view path) const;
    std::vector<SceneObject*> RootObjects() const;
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return _objects; }
    std::size_t ObjectCount() const { return _objects.size(); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : _objects) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : _objects) {
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            o->template EachComponent<T>([&](T* t) { out.push_back(t); });
        }
        return out;
    }

    template <class M>
    M& Module() {
        if (M* m = FindModule<M>()) return *m;
        auto m = std::make_unique<M>(*this);
        M& ref = *m;
        _moduleOrder.push_back(m.get());
        const std::size_t slot = ModuleSlot<M>();
        if (_bySlot.size() <= slot) _bySlot.resize(slot + 1, nullptr);
        _bySlot[slot] = m.get();
        _modules.emplace(typeid(M), std::move(m));
        return ref;
    }
    // Looked up on hot paths (the one X of a scene, the physics world), so by a number per kind,
    // not by hashing the type's name.
    template <class M>
    M* FindModule() const {
        const std::size_t slot = ModuleSlot<M>();
        return slot < _bySlot.size() ? static_cast<M*>(_bySlot[slot]) : nullptr;
    }
    const std::vector<SceneModule*>& Modules() const { return _moduleOrder; }

    // Components in the order they were attached.
    const std::vector<Component*>& ComponentList() const { return _components; }
    // Those of them whose class has an every-frame step, and those with a fixed step (same order).
    const std::vector<Component*>& EveryFrameList() const { return _everyFrame; }
    const std::vector<Component*>& EveryFixedStepList() const { return _everyFixedStep; }

    // The file an object of the loaded scene was written in (a scene file or a piece), for messages;
    // an object not noted (one made at run time) is its parent's. The text must outlive the scene.
    void NoteSource(const SceneObject& object, const std::string& file) { _sources[&object] = &file; }
    const std::string* SourceOf(const SceneObject& object) const;

private:
    friend class SceneObject;
    friend class Engine;
    friend class Lifecycle;
    friend class SceneFile;

    static std::size_t NextModuleSlot();
    template <class M>
    static std::size_t ModuleSlot() {
        static const std::size_t slot = NextModuleSlot();
        return slot;
    }

    void Register(Component& c);
    void RemoveGone();
    SceneObject& Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    // Takes the objects out as Release would one after the other, in one walk over each list, and
    // deletes them last to first. Allocates nothing.
    void ReleaseAndDestroy(const std::vector<SceneObject*>& objects);

    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _components;
    std::vector<Component*> _everyFrame, _everyFixedStep;
    std::unordered_map<std::type_index, std::unique_ptr<SceneModule>> _modules;
    std::vector<SceneModule*> _moduleOrder;
    std::vector<SceneModule*> _bySlot;  // by ModuleSlot, null where the scene has none of that kind
    std::unordered_map<const SceneObject*, const std::string*> _sources;
};

}  // namespace engine
