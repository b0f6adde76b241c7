#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentSteps.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

namespace detail {
// dynamic_cast for component look-ups by type, answered after its first time from a table per
// target type indexed by the component's type index (a small number per class, see
// Component::TypeIndex): a look-up on a hot path is two loads instead of a walk of the class tree
// with type-name compares.
template <class T>
struct CastTable {
    static constexpr std::size_t Size = 1024;  // more classes than that fall back to dynamic_cast
    static inline std::uint8_t known[Size];    // 0 not asked yet, 1 is a T, 2 is not
};
template <class T, class C>
T* CastComponent(C* c) {
    if constexpr (std::is_base_of_v<C, T>) {
        const std::size_t index = c->TypeIndex();
        if (index >= CastTable<std::remove_cv_t<T>>::Size) return dynamic_cast<T*>(c);
        std::uint8_t& known = CastTable<std::remove_cv_t<T>>::known[index];
        if (known == 1) return static_cast<T*>(c);
        if (known == 2) return nullptr;
        T* t = dynamic_cast<T*>(c);
        known = t ? 1 : 2;
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

// A named object in a scene: active flag, layer, transform and components.
class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Path from the scene root, names joined by '/'.
    std::string Path() const;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Runs the enabled / disabled steps of the components below at once. Deactivation stops
    // every delayed step of those components.
    void SetActive(bool active);

    bool IsDestroyPending() const { return _destroyPending; }
    // This object or one above it is to be destroyed at the end of the frame: it no longer acts,
    // is drawn, laid out or given a body.
    bool DestroyPendingInHierarchy() const;

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = detail::CastComponent<T>(c.get()); t && !IsGone(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        EachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls fn(T*) for each of its components of that type, as GetComponents lists them, without
    // making the list.
    template <class T, class F>
    void EachComponent(F&& fn) const {
        for (auto& c : _components)
            if (auto* t = detail::CastComponent<T>(c.get()); t && !IsGone(*c)) fn(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Creates a component and runs its creation and enabled steps at once.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->_steps = StepsOf<T>();
        T& ref = *c;
        Attach(std::move(c), true);
        return ref;
    }
    // Attaches without running any step (the scene loader runs them once the scene is built).
    Component& Attach(std::unique_ptr<Component> component, bool runSteps);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;
    static bool IsGone(const Component& c);

    Scene* _scene;
    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _leaving = false;  // being taken out of its scene with others (Scene::ReleaseTree)
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
        if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : _transform.Children())
        for (T* t : child->Owner().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

}  // namespace engine

#include "engine/core/Component.h"
