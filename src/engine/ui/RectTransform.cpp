#include "engine/ui/RectTransform.h"

#include "engine/core/SceneData.h"

namespace engine {
namespace {
Registration<RectTransform> reg("RectTransform", [](auto& t) {
    t.Field("Size", &RectTransform::Size)
        .Unit("canvas units")
        .Field("Anchor", &RectTransform::Anchor)
        .Unit("0..1")
        .Field("Pivot", &RectTransform::Pivot)
        .Unit("0..1")
        .Field("Stretch", &RectTransform::Stretch);
});
}  // namespace
}  // namespace engine
