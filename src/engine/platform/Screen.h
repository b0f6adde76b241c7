#pragma once
#include "engine/math/Vector.h"

namespace engine {

// A rectangle in output pixels (x right, y down).
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

// The surface the game is shown on: the window (in window points, as input events give them), the
// pixels it has (more than its points on high-DPI screens), and the portrait game view letterboxed
// into those pixels. The renderer keeps it current; a run without a renderer sets its size itself.
class Screen {
public:
    // Width / height of the game view: 1080 x 1920, portrait.
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    static constexpr float Aspect = ReferenceWidth / ReferenceHeight;

    // Window size in points and in pixels (the same unless high-DPI).
    static void SetSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    static void SetSize(int width, int height) { SetSize(width, height, width, height); }
    static int WindowWidth();
    static int WindowHeight();
    static int PixelWidth();
    static int PixelHeight();

    // How far a phone's notch, rounded corners and system bars reach into the window, in window
    // points from each edge (the page passes the browser's safe-area insets); 0 on the desktop.
    static void SetSafeAreaInsets(float top, float right, float bottom, float left);
    // The window less those insets, in output pixels.
    static PixelRect SafeArea();
    // The whole window, in output pixels.
    static PixelRect Window() {
        return {0.0f, 0.0f, static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight())};
    }

    // The letterboxed game view, in output pixels.
    static PixelRect GameView();
    static PixelRect GameViewFor(int pixelWidth, int pixelHeight);

    // A window point to output pixels.
    static Vector2 WindowToPixel(Vector2 windowPoint);
    // A window point to the game view's viewport: (0, 0) bottom left, (1, 1) top right.
    static Vector2 WindowToViewport(Vector2 windowPoint);
    // A viewport point to a window point.
    static Vector2 ViewportToWindow(Vector2 viewport);
};

}  // namespace engine
