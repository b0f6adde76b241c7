#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// The live (enabled, active) members of one drawable kind, kept in creation order so the draw
// order of equals never depends on when they were switched on. Members add themselves in their
// enabled step and leave in their disabled step, so the list never holds a dead pointer.
template <class T>
class LiveList {
public:
    static void Add(T* item) {
        auto& v = Items();
        auto at = std::lower_bound(v.begin(), v.end(), item, [](T* a, T* b) { return a->Sequence() < b->Sequence(); });
        if (at != v.end() && *at == item) return;
        v.insert(at, item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

// Creation counter shared by every drawable.
inline std::uint64_t NextDrawSequence() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace engine
