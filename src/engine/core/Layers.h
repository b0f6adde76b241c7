#pragma once
#include <string>
#include <string_view>

namespace engine {

// Named layers 0..31. 0 "Default", 2 "Ignore Raycast" (default ray casts skip it), 5 "UI".
class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int Count = 32;

    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void Define(int layer, std::string name);
    static unsigned Mask(int layer) { return layer >= 0 && layer < Count ? (1u << layer) : 0u; }
};

}  // namespace engine
