#pragma once
#include <cstddef>

#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws a frame's recorded calls, keeping the part at its start that stayed the same as in the
// frame before (the sky, the backdrop, a menu standing still) in a texture of the target's size: in
// the frames after, that part is one opaque copy of the texture instead of all its calls.
//
// A frame starts with a clear, so whatever part of it is kept is opaque: copied without blending it
// gives exactly the pixels its calls would have. A part is kept once it has stood for two frames and
// covers more than a screenful, so a moving camera costs nothing extra; a kept part grows when more
// of the frame stands still. What a later opaque picture (a panel at full alpha) paints over is not
// drawn under it.
class FrameCache {
public:
    explicit FrameCache(SDL_Renderer* renderer);
    ~FrameCache();
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // The list to record this frame's calls into (emptied).
    DrawList& Begin();
    // Draws the recorded frame onto the renderer's current target, which must be the default one.
    void Draw(int targetWidth, int targetHeight);
    // Calls of the last drawn frame that came from the texture (0: all were made).
    std::size_t KeptCalls() const { return _shown; }
    // Calls of the last drawn frame.
    std::size_t Calls() const { return _last.Size(); }
    // Calls of the last drawn frame (the kept copy among them) left out or cut around an opaque
    // picture drawn over them.
    std::size_t HiddenCalls() const { return _hidden; }
    // True when the recorded frame makes exactly the calls of the one drawn last (never while off).
    bool SameAsLast() const;
    // The recorded frame is not drawn, since it is the last one: counts it as kept whole.
    void Reuse() { _shown = _last.Size(); }
    // Drops the texture and what it holds (the renderer's textures are going).
    void Forget();

    void SetEnabled(bool on) { _enabled = on; }
    // What a plain colour (a clear, a fill, coloured triangles) costs against a textured copy of as
    // many pixels, in judging whether a still part is worth its copy (1 unless set).
    void SetPlainShare(double share) { _plainShare = share; }

private:
    bool Keep(std::size_t from, std::size_t to, int width, int height);

    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    int _width = 0, _height = 0;
    DrawList _frame;  // being recorded, then drawn
    DrawList _last;   // the frame before
    DrawList _kept;   // the frame whose first _keptCount commands the texture holds
    std::size_t _keptCount = 0;
    std::size_t _shown = 0;
    std::size_t _hidden = 0;
    bool _enabled = true;
    double _plainShare = 1.0;
    bool _failed = false;  // no target textures here: everything is drawn
};

}  // namespace engine
