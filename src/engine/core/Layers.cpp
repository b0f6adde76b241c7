/*
 * Keeps one process-wide table of 32 layer names, five of them preset, and translates between a
 * name and its index.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& n = Names();
    // Unnamed slots hold empty strings and are skipped, so an empty name gives -1; if two layers
    // share a name, the lower index wins.
    for (int i = 0; i < Count; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) { return layer >= 0 && layer < Count ? Names()[layer] : std::string(); }

void Layers::Define(int layer, std::string name) {
    if (layer >= 0 && layer < Count) Names()[layer] = std::move(name);
}

}  // namespace engine
