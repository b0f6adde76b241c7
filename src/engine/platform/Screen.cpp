/*
 * Keeps the window's size, its pixel size and the safe-area insets in function-local statics, and
 * converts points between window, output pixels and the game view's viewport. The setters clamp
 * what they store. The game view and the safe area are worked out afresh on each call, so a new
 * size counts at once. Until SetSize is called, a 540 x 960 window with as many pixels is assumed.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct Sizes {
    int windowW = 540, windowH = 960, pixelW = 540, pixelH = 960;
};
struct Insets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;  // window points
};
Insets& SafeInsets() {
    static Insets i;
    return i;
}
Sizes& S() {
    static Sizes s;
    return s;
}
}  // namespace

void Screen::SetSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // At least 1 each, because the conversions divide by these sizes and GameViewFor by the
    // height.
    S() = {std::max(1, windowWidth), std::max(1, windowHeight), std::max(1, pixelWidth), std::max(1, pixelHeight)};
}

int Screen::WindowWidth() { return S().windowW; }
int Screen::WindowHeight() { return S().windowH; }
int Screen::PixelWidth() { return S().pixelW; }
int Screen::PixelHeight() { return S().pixelH; }

PixelRect Screen::GameViewFor(int pixelWidth, int pixelHeight) {
    const float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    // Whole pixels, so the picture does not depend on sub-pixel offsets of the bars.
    float vw, vh;
    // A surface wider than the view's shape gets bars left and right, otherwise above and below:
    // 1000 x 960 gives a 540 x 960 view at x = 230.
    if (w / h > Aspect) {
        vh = h;
        vw = std::round(h * Aspect);
    } else {
        vw = w;
        vh = std::round(w / Aspect);
    }
    return {std::floor((w - vw) / 2.0f), std::floor((h - vh) / 2.0f), vw, vh};
}

void Screen::SetSafeAreaInsets(float top, float right, float bottom, float left) {
    // Negative or non-finite insets (a page that could not read them) count as none.
    auto clean = [](float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; };
    SafeInsets() = {clean(top), clean(right), clean(bottom), clean(left)};
}

PixelRect Screen::SafeArea() {
    // Insets are distances, not points, but WindowToPixel only scales, so it serves for both: 20
    // points become 40 pixels at double density.
    const Vector2 topLeft = WindowToPixel({SafeInsets().left, SafeInsets().top});
    const Vector2 bottomRight = WindowToPixel({SafeInsets().right, SafeInsets().bottom});
    const float w = static_cast<float>(S().pixelW), h = static_cast<float>(S().pixelH);
    // Insets wider than the window leave an empty area in its middle, never a negative one.
    const float x = std::min(topLeft.x, w / 2.0f), y = std::min(topLeft.y, h / 2.0f);
    return {x, y, std::max(0.0f, w - x - bottomRight.x), std::max(0.0f, h - y - bottomRight.y)};
}

PixelRect Screen::GameView() { return GameViewFor(S().pixelW, S().pixelH); }

Vector2 Screen::WindowToPixel(Vector2 p) {
    const Sizes& s = S();
    return {p.x * static_cast<float>(s.pixelW) / static_cast<float>(s.windowW),
            p.y * static_cast<float>(s.pixelH) / static_cast<float>(s.windowH)};
}

Vector2 Screen::WindowToViewport(Vector2 windowPoint) {
    const Vector2 px = WindowToPixel(windowPoint);
    const PixelRect v = GameView();
    // Viewport y runs upwards, hence the flip: at 540 x 960 the point (270, 240) gives (0.5,
    // 0.75). Points on the bars fall outside 0..1.
    return {(px.x - v.x) / v.w, 1.0f - (px.y - v.y) / v.h};
}

Vector2 Screen::ViewportToWindow(Vector2 viewport) {
    const Sizes& s = S();
    const PixelRect v = GameView();
    const Vector2 px{v.x + viewport.x * v.w, v.y + (1.0f - viewport.y) * v.h};
    return {px.x * static_cast<float>(s.windowW) / static_cast<float>(s.pixelW),
            px.y * static_cast<float>(s.windowH) / static_cast<float>(s.pixelH)};
}

}  // namespace engine
