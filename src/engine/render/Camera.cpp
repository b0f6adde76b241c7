/*
 * Registers the camera's fields by name, picks the main camera and converts points between spaces.
 * The viewport is the hub: window points reach the world through Screen and the viewport, and
 * output pixels come from the viewport and a given rectangle. Position and size are read at each
 * call, so a change takes effect at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/FieldCodecs.h"

namespace engine {

template <>
struct EnumNames<Camera::ClearMode> {
    static constexpr std::pair<const char*, int> values[] = {{"SolidColor", 0}, {"Nothing", 1}};
};

namespace {
Registration<Camera> reg("Camera", [](auto& t) {
    t.Field("OrthographicSize", &Camera::OrthographicSize, Camera::OrthographicSizeRange)
        .Unit("world units")
        .Field("Depth", &Camera::Depth)
        .Unit("draw order")
        .Field("Clear", &Camera::Clear)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Unit("0..1 per channel")
        .Field("CullingMask", &Camera::CullingMask)
        .Unit("layer mask")
        .Field("LetterboxMask", &Camera::LetterboxMask)
        .Unit("layer mask");
});
}  // namespace

Camera* Camera::Main() {
    Camera* best = nullptr;
    // Equal depths: the first made, as the scenes' lists are in creation order each.
    LiveList<Camera>::ForEach([&](Camera* c) {
        if (!best || c->Depth < best->Depth || (c->Depth == best->Depth && c->Sequence() < best->Sequence())) best = c;
    });
    return best;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 c = GetTransform().Position();
    const Vector2 size = ViewSize();
    // With an OrthographicSize of 5 the view is 10 units high, so viewport y 0.75 lies 0.25 * 10 =
    // 2.5 units above the camera.
    return {c.x + (viewport.x - 0.5f) * size.x, c.y + (viewport.y - 0.5f) * size.y, c.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = GetTransform().Position();
    const Vector2 size = ViewSize();
    // Divides by the view's size, so OrthographicSize must not be zero; its registered range
    // starts at 0.01.
    return {(world.x - c.x) / size.x + 0.5f, (world.y - c.y) / size.y + 0.5f, world.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 windowPoint) const {
    const Vector2 v = Screen::WindowToViewport(windowPoint);
    // A distance of 0 puts the result at the camera's own z.
    return ViewportToWorldPoint({v.x, v.y, 0.0f});
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return Screen::ViewportToWindow({v.x, v.y});
}

Vector2 Camera::WorldToPixel(Vector3 world, const PixelRect& view) const {
    const Vector3 v = WorldToViewportPoint(world);
    // Pixels count downwards and the viewport upwards, so y is turned over: viewport y 1 gives
    // view.y, the top row.
    return {view.x + v.x * view.w, view.y + (1.0f - v.y) * view.h};
}

}  // namespace engine
