#include "engine/render/RenderPasses.h"

#include <vector>

namespace engine {

namespace {
struct Entry {
    int order;
    RenderPasses::Pass pass;
};
// Filled by static initializers, so it is made on first use.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

bool RenderPasses::Add(int order, Pass pass) {
    auto& e = Entries();
    const auto at = std::upper_bound(e.begin(), e.end(), order, [](int o, const Entry& x) { return o < x.order; });
    e.insert(at, {order, pass});
    return true;
}

void RenderPasses::DrawAll(PassContext& context) {
    for (const Entry& e : Entries()) e.pass(context);
}

}  // namespace engine
