#include "engine/render/FrameCache.h"

#include <string>
#include <utility>

#include <SDL.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {
// A part is kept only when its calls cover this many screenfuls: copying the texture costs about
// one, and keeping the part first costs one more.
constexpr double KeepArea = 1.5;
}  // namespace

FrameCache::FrameCache(SDL_Renderer* renderer) : _renderer(renderer) {
    // Room for a busy frame in each list, so that one a little larger than any before (copied into
    // the kept one) allocates nothing.
    for (DrawList* l : {&_frame, &_last, &_kept}) l->Reserve(256, 4096);
}

FrameCache::~FrameCache() { Forget(); }

DrawList& FrameCache::Begin() {
    _frame.Reset();
    return _frame;
}

bool FrameCache::SameAsLast() const {
    return _enabled && _frame.Size() == _last.Size() && _frame.CommonPrefix(_last) == _last.Size();
}

void FrameCache::Forget() {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _width = _height = 0;
    _keptCount = 0;
    _kept.Reset();
    _last.Reset();
}

bool FrameCache::Keep(std::size_t from, std::size_t to, int width, int height) {
    if (!_texture) {
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!_texture) {
            _failed = true;
            Log::Info(std::string("Every frame is drawn in full: no texture to keep its still part in: ") +
                      SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeNearest);
        _width = width;
        _height = height;
    }
    if (SDL_SetRenderTarget(_renderer, _texture) != 0) {
        _failed = true;
        Log::Info(std::string("Every frame is drawn in full: cannot draw into a texture: ") + SDL_GetError());
        SDL_SetRenderTarget(_renderer, nullptr);
        Forget();
        return false;
    }
    _frame.Play(_renderer, from, to);
    SDL_SetRenderTarget(_renderer, nullptr);
    _kept = _frame;  // reuses the memory of the kept list
    _keptCount = to;
    return true;
}

void FrameCache::Draw(int width, int height) {
    _shown = 0;
    _hidden = 0;
    if (!_enabled || _failed) {
        _frame.Play(_renderer, 0, _frame.Size());
        std::swap(_frame, _last);
        return;
    }
    if (_texture && (width != _width || height != _height)) Forget();
    std::size_t kept = _keptCount > 0 && _frame.SamePrefix(_kept, _keptCount) ? _keptCount : 0;
    const std::size_t still = _frame.CommonPrefix(_last);
    if (kept > 0 && still > kept) {
        // More of the frame stands still: the texture takes it on top of what it holds.
        if (Keep(kept, still, width, height)) kept = still;
    } else if (kept == 0 && still > 0 &&
               _frame.Area(still, width, height, _plainShare) >= KeepArea * static_cast<double>(width) * height) {
        if (Keep(0, still, width, height)) kept = still;
    }
    // What an opaque picture drawn later (a panel at full alpha) paints over is not drawn under it.
    const std::size_t over = _frame.Occluder(kept, _frame.Size(), width, height);
    const SDL_Rect hole = over < _frame.Size() ? _frame[over].cover : SDL_Rect{};
    if (kept > 0) {
        if (hole.w > 0) {
            DrawList::ForPiecesAround(SDL_Rect{0, 0, width, height}, hole, [&](const SDL_Rect& piece) {
                SDL_RenderSetClipRect(_renderer, &piece);
                SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
            });
            ++_hidden;
        } else {
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
        }
        _shown = kept;
    }
    if (hole.w > 0) {
        _hidden += _frame.Play(_renderer, kept, over, hole);
        _frame.Play(_renderer, over, _frame.Size());
    } else {
        _frame.Play(_renderer, kept, _frame.Size());
    }
    std::swap(_frame, _last);
}

}  // namespace engine
