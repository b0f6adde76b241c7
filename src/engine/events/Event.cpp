#include "engine/events/Event.h"

#include <vector>

namespace engine::detail {

namespace {
struct RetiredList {
    void* owner;
    void* list;
    void (*recycle)(void*, void*);
};
// Keeps its room between raises: retiring allocates nothing once it has seen the busiest raise.
std::vector<RetiredList>& Retired() {
    static std::vector<RetiredList> retired;
    return retired;
}
}  // namespace

void RaiseScope::FreeRetired() {
    // Recycling raises nothing, so no list is retired while this walks.
    std::vector<RetiredList>& lists = Retired();
    for (const RetiredList& r : lists) r.recycle(r.owner, r.list);
    lists.clear();
    hasRetired = false;
}

void RaiseScope::Retire(void* owner, void* list, void (*recycle)(void*, void*)) {
    Retired().push_back({owner, list, recycle});
    hasRetired = true;
}

void RaiseScope::Forget(void* owner, void (*free)(void* list)) {
    std::vector<RetiredList>& lists = Retired();
    std::erase_if(lists, [&](const RetiredList& r) {
        if (r.owner != owner) return false;
        free(r.list);
        return true;
    });
    hasRetired = !lists.empty();
}

}  // namespace engine::detail
