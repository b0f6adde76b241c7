/*
 * Keeps one entry per type in a scene's SceneOnes and looks a type up in the active scene first,
 * then in the persistent one.
 */
#include "engine/core/TheOne.h"

#include <algorithm>

namespace engine::detail {

Component* SceneOnes::Find(std::type_index type) const {
    for (const auto& [t, holder] : _ones)
        if (t == type) return holder.Get();
    return nullptr;
}

void SceneOnes::Set(std::type_index type, Component& holder) {
    for (auto& [t, h] : _ones)
        if (t == type) {
            // Overwriting in place lets a new holder take over the entry a destroyed one left
            // behind.
            h = &holder;
            return;
        }
    _ones.emplace_back(type, &holder);
}

void SceneOnes::OnObjectMoved(SceneObject& object, Scene& to) {
    std::erase_if(_ones, [&](const auto& one) {
        Component* holder = one.second.Get();
        if (!holder || &holder->Owner() != &object) return false;
        // Set writes to the destination's list while this one is being filtered, so the two scenes
        // must differ.
        to.Module<SceneOnes>().Set(one.first, *holder);
        return true;
    });
}

Component* FindOne(std::type_index type) {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    if (engine.HasActiveScene())
        if (const SceneOnes* ones = engine.ActiveScene().FindModule<SceneOnes>())
            if (Component* c = ones->Find(type)) return c;
    const SceneOnes* kept = engine.PersistentScene().FindModule<SceneOnes>();
    return kept ? kept->Find(type) : nullptr;
}

}  // namespace engine::detail
