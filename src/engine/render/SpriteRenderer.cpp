/*
 * Registers SpriteRenderer and its fields by name, and works out its size before scaling.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/FieldCodecs.h"

namespace engine {

template <>
struct EnumNames<SpriteRenderer::DrawMode> {
    // The numbers follow the order of DrawMode's enumerators and must change with it.
    static constexpr std::pair<const char*, int> values[] = {{"Simple", 0}, {"Tiled", 1}};
};

namespace {
Registration<SpriteRenderer> reg("SpriteRenderer", [](auto& t) {
    t.Field("Sprite", &SpriteRenderer::Sprite)
        .Field("Color", &SpriteRenderer::Color)
        .Unit("0..1 per channel")
        .Field("SortingOrder", &SpriteRenderer::SortingOrder)
        .Unit("draw order")
        .Field("Size", &SpriteRenderer::Size)
        .Unit("world units")
        .Field("Mode", &SpriteRenderer::Mode)
        .Field("FlipX", &SpriteRenderer::FlipX)
        .Field("FlipY", &SpriteRenderer::FlipY)
        .Repeatable();
});
}  // namespace

Vector2 SpriteRenderer::LocalSize() const {
    // One non-zero side is enough for Size to be taken whole, so (2, 0) stays (2, 0). Otherwise a
    // picture of 250 by 100 pixels gives 2.5 by 1 units, and no picture gives (0, 0).
    if (Size.x != 0.0f || Size.y != 0.0f) return Size;
    return {static_cast<float>(Sprite.Width()) / engine::Sprite::PixelsPerUnit,
            static_cast<float>(Sprite.Height()) / engine::Sprite::PixelsPerUnit};
}

}  // namespace engine
