#include "engine/events/Event.h"

#include <utility>
#include <vector>

namespace engine::detail {

namespace {
std::vector<std::pair<void*, void (*)(void*)>>& Retired() {
    static std::vector<std::pair<void*, void (*)(void*)>> retired;
    return retired;
}
}  // namespace

void RaiseScope::FreeRetired() {
    auto lists = std::move(Retired());
    Retired().clear();
    hasRetired = false;
    for (auto& [list, deleter] : lists) deleter(list);
}

void RaiseScope::Retire(void* list, void (*deleter)(void*)) {
    Retired().emplace_back(list, deleter);
    hasRetired = true;
}

}  // namespace engine::detail
