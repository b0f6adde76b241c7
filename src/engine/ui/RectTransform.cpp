/*
 * Registers RectTransform with the four values that describe a box: its size, anchor, pivot and
 * stretch flag.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneData.h"

namespace engine {
namespace {
Registration<RectTransform> reg("RectTransform", [](auto& t) {
    t.Field("Size", &RectTransform::Size)
        .Field("Anchor", &RectTransform::Anchor)
        .Field("Pivot", &RectTransform::Pivot)
        .Field("Stretch", &RectTransform::Stretch);
});
}  // namespace
}  // namespace engine
