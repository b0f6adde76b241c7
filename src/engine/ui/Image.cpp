/*
 * Registers Image with its own two fields and the two inherited from Graphic, which AsFieldOf
 * converts to members of Image.
 */
#include "engine/ui/Image.h"

#include "engine/core/FieldCodecs.h"

namespace engine {
namespace {
Registration<Image> reg("Image", [](auto& t) {
    t.Field("Color", detail::AsFieldOf<Image>(&Graphic::Color))
        .Field("RaycastTarget", detail::AsFieldOf<Image>(&Graphic::RaycastTarget))
        .Field("Sprite", &Image::Sprite)
        .Field("PreserveAspect", &Image::PreserveAspect);
});
}  // namespace
}  // namespace engine
