/*
 * Registers Text with the two fields inherited from Graphic and its own four, and names the nine
 * alignments.
 */
#include "engine/ui/Text.h"

#include "engine/core/FieldCodecs.h"

namespace engine {

template <>
struct EnumNames<Text::Align> {
    // Each value is row * 3 + column, which the draw pass undoes with / 3 and % 3: MiddleRight, 5,
    // is row 1, column 2.
    static constexpr std::pair<const char*, int> values[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                                             {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                                             {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};

namespace {
Registration<Text> reg("Text", [](auto& t) {
    t.Field("Color", detail::AsFieldOf<Text>(&Graphic::Color))
        .Field("RaycastTarget", detail::AsFieldOf<Text>(&Graphic::RaycastTarget))
        .Field("Text", &Text::Content)
        .Field("FontSize", &Text::FontSize)
        .Unit("canvas units")
        .Field("Bold", &Text::Bold)
        .Field("Alignment", &Text::Alignment);
});
}  // namespace

}  // namespace engine
