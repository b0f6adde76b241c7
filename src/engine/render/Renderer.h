#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/PixelBuffer.h"

union SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine {

class Window;
class RasterCache;
class TextureCache;
class DrawList;
class FrameCache;

// How a window's frames are drawn.
enum class RenderBackend {
    Software,     // the same software renderer as headless runs, copied to the window: the same pixels
    Accelerated,  // the platform's GPU renderer (OpenGL); far cheaper on large windows, pixels may differ slightly
};

struct WindowRenderOptions {
    // Accelerated unless the platform has no such renderer: then software, with an information line.
    RenderBackend backend = RenderBackend::Accelerated;
    bool vsync = true;  // wait for the display's refresh when presenting (accelerated only)
    std::shared_ptr<RasterCache> rasters = nullptr;  // SVG rasters kept from run to run; none: always rasterised
};

// Draws the active and the kept scene: the world through every live camera (by depth), world
// drawables by sorting order, then the UI canvases; all inside the portrait game view letterboxed
// into the output. As an engine service it draws and presents once per frame.
//
//   auto r = engine::Renderer::CreateHeadless(540, 960);   // no window, no display needed
//   engine.AddService(r.get());
//   engine.Advance(3.0);
//   r->Screenshot("shot.png");
class Renderer : public EngineService {
public:
    // Draws into a picture in memory. It draws only when asked (DrawFrame, Screenshot, ReadPixels),
    // unless SetDrawEveryFrame(true).
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
    // Draws into an open window and presents every frame. Throws std::runtime_error when SDL cannot.
    static std::unique_ptr<Renderer> CreateWindowed(Window& window, WindowRenderOptions options = {});

    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Engine frame step: draws and presents (windowed; a frame just like the one shown is neither), or
    // nothing unless drawing every frame.
    void Render() override;
    void SetDrawEveryFrame(bool on) { _drawEveryFrame = on; }

    // Draws the scenes as they stand now into the back buffer.
    void DrawFrame();
    // Shows the last drawn frame in the window (nothing headless).
    void Present();
    // The last drawn frame (drawn now if none was).
    PixelBuffer ReadPixels();
    // Draws the scenes as they stand and writes a PNG. False (and an error line) when it cannot write.
    bool Screenshot(const std::string& path);

    // Output size in pixels.
    int Width() const;
    int Height() const;
    PixelRect GameView() const { return Screen::GameViewFor(Width(), Height()); }
    bool IsWindowed() const { return _window != nullptr; }
    // Windowed through the platform's GPU renderer (not the software fallback).
    bool IsAccelerated() const { return _window != nullptr && !_software && _sdl != nullptr; }
    SDL_Renderer* Handle() const { return _sdl; }
    std::uint64_t FramesDrawn() const { return _framesDrawn; }
    // Windowed frames that were the same as the one shown, so neither drawn nor presented.
    std::uint64_t FramesReused() const { return _framesReused; }
    // Textures made so far: pictures rasterised at a new size, new texts.
    std::uint64_t TexturesMade() const;
    // Pictures being rasterised on threads ahead of their first draw.
    std::size_t TexturesComing() const;
    // Whether the part of a frame that stayed as it was is copied from a texture (on by default).
    void SetKeepStillPart(bool on);
    // Whether a stretched picture whose rows are each one colour (a sky) is drawn as coloured
    // triangles instead of a copy. On for the accelerated renderer, where a GPU that draws on the
    // CPU fills plain colours at about half the cost of a textured copy; off for software drawing,
    // where the copy is the cheaper.
    void SetGradientsAsGeometry(bool on) { _gradientGeometry = on; }
    // What a plain colour (a clear, a fill, coloured triangles) costs against a textured copy of as
    // many pixels, in judging whether the still part of a frame is worth keeping in a texture (whose
    // copy is a textured one). 1 for software drawing; a third for the accelerated renderer, where a
    // GPU that draws on the CPU fills a full-screen plain colour at a third of the cost of a
    // full-screen copy: a sky of coloured rows under a few pictures is cheaper drawn than copied.
    void SetPlainColourShare(double share);
    // Draw calls of the last frame that came from that texture (0: the frame was drawn in full).
    std::size_t CallsKept() const;
    std::size_t CallsInFrame() const;
    // Calls of the last frame left out or cut around an opaque picture drawn over them.
    std::size_t CallsHidden() const;

    struct Scratch;

private:
    Renderer();
    void UpdateScreen();
    bool Record();
    void Play();
    static int WatchWindow(void* self, SDL_Event* e);
    void DrawPass(DrawList& d);
    void DrawWorld(DrawList& d, const PixelRect& view, bool firstCleared);

    SDL_Window* _window = nullptr;
    Window* _owner = nullptr;  // the window whose repaint while paused presents our last frame
    SDL_Renderer* _sdl = nullptr;
    SDL_Surface* _target = nullptr;  // software drawing target (headless, and windowed software)
    std::unique_ptr<TextureCache> _textures;
    std::shared_ptr<RasterCache> _rasters;
    std::unique_ptr<FrameCache> _frames;  // draws each frame, the still part from a texture
    std::unique_ptr<Scratch> _scratch;
    bool _software = false;  // windowed: draws into _target and copies it to the window
    bool _drawEveryFrame = false;
    std::uint64_t _drawnLoads = 0;  // the engine's scene loads when the last picture was drawn
    bool _keepStill = true;
    bool _gradientGeometry = false;
    bool _drawn = false;
    std::uint64_t _framesDrawn = 0;
    std::uint64_t _framesReused = 0;
    bool _onScreen = false;                  // the last drawn frame is the one the window shows
    std::atomic<bool> _exposed = false;      // the window must be drawn again (SDL may tell from another thread)
    std::atomic<bool> _targetsLost = false;  // target textures lost their pixels
};

}  // namespace engine
