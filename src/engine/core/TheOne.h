#pragma once
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

namespace detail {
// Where a scene keeps its one-of-a-kind components, by type.
class SceneOnes : public SceneModule {
public:
    explicit SceneOnes(Scene& /*scene*/) {}

    // The live holder of that place, or null.
    Component* Find(std::type_index type) const;
    void Set(std::type_index type, Component& holder);
    void OnObjectMoved(SceneObject& object, Scene& to) override;

private:
    std::vector<std::pair<std::type_index, Ref<Component>>> _ones;
};

Component* FindOne(std::type_index type);
}  // namespace detail

// "The one T of this scene", for a kind the game has one of. The first copy to claim the place keeps
// it until it is destroyed; a later copy's object is switched off at once and destroyed at the end of
// the frame, so nothing on it acts, listens or is drawn in between. The scene of
// the claimer holds the place, so it goes with that scene; it is looked up in the active scene, then
// in the one kept across loads. Declared on the class:
//
//   static constexpr engine::TheOne<PlatformCreator> Instance{};
//   void PlatformCreator::AtCreation() { if (!Instance.Claim(*this)) return; ... }
//   PlatformCreator::Instance->CurrWidth();   // throws the null-reference error when there is none
template <class T>
class TheOne {
public:
    // The live one, or null.
    T* Get() const { return static_cast<T*>(detail::FindOne(typeid(T))); }
    explicit operator bool() const { return Get() != nullptr; }
    T& Require() const {
        if (T* t = Get()) return *t;
        throw NullReferenceError("Object reference not set to an instance of an object");
    }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }

    // True when c holds the place (now or already); false when another live T does, and then c's
    // object is switched off and on its way out.
    bool Claim(T& c) const {
        if (T* held = Get()) {
            if (held == &c) return true;
            c.Owner().SetActive(false);
            Destroy(c.Owner());
            return false;
        }
        c.Owner().GetScene().template Module<detail::SceneOnes>().Set(typeid(T), c);
        return true;
    }
};

}  // namespace engine
