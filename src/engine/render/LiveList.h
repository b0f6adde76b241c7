#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

// The live (enabled, active) members of one drawable kind in one scene, kept in creation order so
// the draw order of equals never depends on when they were switched on. Members join in their
// enabled step and leave in their disabled step, so the list never holds a dead pointer; an object
// kept across loads takes its place along to the kept scene. Held by the scene:
// scene.Module<LiveList<Camera>>().
template <class T>
class LiveList : public SceneModule {
public:
    explicit LiveList(Scene& /*scene*/) {}

    static void Join(T& item) { item.Owner().GetScene().template Module<LiveList>().Add(&item); }
    static void Leave(T& item) {
        if (auto* list = item.Owner().GetScene().template FindModule<LiveList>()) list->Remove(&item);
    }
    // Every live member of the running scenes (the active one, then the kept one).
    template <class F>
    static void ForEach(F&& f) {
        if (!Engine::HasCurrent()) return;
        Engine& engine = Engine::Current();
        if (engine.HasActiveScene()) Each(engine.ActiveScene(), f);
        Each(engine.PersistentScene(), f);
    }

    void Add(T* item) {
        auto at = std::lower_bound(_items.begin(), _items.end(), item,
                                   [](T* a, T* b) { return a->Sequence() < b->Sequence(); });
        if (at != _items.end() && *at == item) return;
        _items.insert(at, item);
    }
    void Remove(T* item) { std::erase(_items, item); }
    const std::vector<T*>& All() const { return _items; }

    void OnObjectMoved(SceneObject& object, Scene& to) override {
        object.EachComponent<T>([&](T* item) {
            if (std::find(_items.begin(), _items.end(), item) == _items.end()) return;
            Remove(item);
            to.Module<LiveList>().Add(item);
        });
    }

private:
    template <class F>
    static void Each(Scene& scene, F& f) {
        if (auto* list = scene.FindModule<LiveList>())
            for (T* item : list->_items) f(item);
    }

    std::vector<T*> _items;
};

// Creation counter shared by every drawable.
inline std::uint64_t NextDrawSequence() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace engine
