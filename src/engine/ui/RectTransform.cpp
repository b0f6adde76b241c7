/*
 * Registers the five fields of RectTransform and names its Fit values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldCodecs.h"

namespace engine {

template <>
struct EnumNames<RectTransform::Fit> {
    // These numbers follow the enum's order; the layout passes Fit on as an int, and the UI draw
    // pass indexes its clips with it.
    static constexpr std::pair<const char*, int> values[] = {{"Parent", 0}, {"Window", 1}, {"SafeArea", 2}};
};

namespace {
Registration<RectTransform> reg("RectTransform", [](auto& t) {
    t.Field("Size", &RectTransform::Size)
        .Unit("canvas units")
        .Field("Anchor", &RectTransform::Anchor)
        .Unit("0..1")
        .Field("Pivot", &RectTransform::Pivot)
        .Unit("0..1")
        .Field("Stretch", &RectTransform::Stretch)
        .Field("Area", &RectTransform::Area);
});
}  // namespace
}  // namespace engine
