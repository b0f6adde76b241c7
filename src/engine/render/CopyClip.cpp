/*
 * Decides in the constructor how much of a texture copy can be seen, and keeps the answer for the
 * getters. The target's corners are turned back into the copy's own frame, where the visible part
 * is an upright box; that box is widened to whole texels and mapped to the target again. An early
 * return leaves the result at Whole.
 */
#include "engine/render/CopyClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Above this size on the target (a share of its shorter side) texels are copied one by one: cut to
// whole texels, the copy would reach far past the target again.
constexpr double TexelsFromShare = 0.25;
}  // namespace

CopyClip::CopyClip(int textureWidth, int textureHeight, const SDL_Rect* source, const SDL_FRect& dest, double angle,
                   SDL_RendererFlip flip, int targetWidth, int targetHeight)
    : _source(source ? *source : SDL_Rect{0, 0, textureWidth, textureHeight}),
      _dest(dest),
      _flipX((flip & SDL_FLIP_HORIZONTAL) != 0),
      _flipY((flip & SDL_FLIP_VERTICAL) != 0) {
    const double target = static_cast<double>(targetWidth) * targetHeight;
    // Compares areas, so a long thin copy may pass an edge and still go whole. The negated test
    // also sends a NaN size this way.
    if (targetWidth <= 0 || targetHeight <= 0 || _source.w <= 0 || _source.h <= 0 ||
        !(static_cast<double>(dest.w) * dest.h > target))
        return;
    const double t = angle * M_PI / 180.0;
    _cos = std::cos(t);
    _sin = std::sin(t);
    _centre = {dest.x + dest.w / 2.0, dest.y + dest.h / 2.0};
    // The target's corners seen from the copy: the box around them holds all that can be seen.
    _x0 = _y0 = 1e300;
    _x1 = _y1 = -1e300;
    for (const Point corner :
         {Point{0, 0}, Point{static_cast<double>(targetWidth), 0}, Point{0, static_cast<double>(targetHeight)},
          Point{static_cast<double>(targetWidth), static_cast<double>(targetHeight)}}) {
        const double dx = corner.x - _centre.x, dy = corner.y - _centre.y;
        // Turns by minus the angle, the inverse of ToTarget.
        const double x = dx * _cos + dy * _sin, y = -dx * _sin + dy * _cos;
        _x0 = std::min(_x0, x);
        _x1 = std::max(_x1, x);
        _y0 = std::min(_y0, y);
        _y1 = std::max(_y1, y);
    }
    const double hw = dest.w / 2.0, hh = dest.h / 2.0;
    if (_x0 <= -hw && _y0 <= -hh && _x1 >= hw && _y1 >= hh) return;  // all of it can be seen
    _x0 = std::max(_x0, -hw);
    _y0 = std::max(_y0, -hh);
    _x1 = std::min(_x1, hw);
    _y1 = std::min(_y1, hh);
    if (_x1 <= _x0 || _y1 <= _y0) {
        _result = Result::Nothing;
        return;
    }
    const double ua = TexelX(_x0), ub = TexelX(_x1), va = TexelY(_y0), vb = TexelY(_y1);
    // Rounded outwards, so that partly visible texels stay in. For 100 texels drawn 1000 wide at x
    // -455 on a target 100 wide, texels 45.5 to 55.5 show: 45 up to 56 are kept and go to x -5 to
    // 105. Min and max are needed because a flip swaps the two ends.
    _u0 = std::max(_source.x, static_cast<int>(std::floor(std::min(ua, ub))));
    _u1 = std::min(_source.x + _source.w, static_cast<int>(std::ceil(std::max(ua, ub))));
    _v0 = std::max(_source.y, static_cast<int>(std::floor(std::min(va, vb))));
    _v1 = std::min(_source.y + _source.h, static_cast<int>(std::ceil(std::max(va, vb))));
    if (_u1 <= _u0 || _v1 <= _v0) {
        _result = Result::Nothing;
        return;
    }
    const double texel = std::min(dest.w / _source.w, dest.h / _source.h);
    if (texel > TexelsFromShare * std::min(targetWidth, targetHeight)) {
        _result = Result::Texels;
        return;
    }
    _result = Result::Part;
    _part = {_u0, _v0, _u1 - _u0, _v1 - _v0};
    _partDest = DestOf(LocalX(_u0), LocalY(_v0), LocalX(_u1), LocalY(_v1));
}

SDL_FRect CopyClip::TexelDest(int u, int v) const {
    // For texels of the kept range only, as these reach into the visible box. Cutting the
    // rectangle while the source stays one whole texel is possible because a single texel has a
    // single colour.
    const double xa = LocalX(u), xb = LocalX(u + 1), ya = LocalY(v), yb = LocalY(v + 1);
    return DestOf(std::max(std::min(xa, xb), _x0), std::max(std::min(ya, yb), _y0), std::min(std::max(xa, xb), _x1),
                  std::min(std::max(ya, yb), _y1));
}

CopyClip::Point CopyClip::ToTarget(Point p) const {
    return {_centre.x + p.x * _cos - p.y * _sin, _centre.y + p.x * _sin + p.y * _cos};
}

// Texel coordinates of a point of the copy's own frame, the texture mirrored where it is flipped.
double CopyClip::TexelX(double x) const {
    const double f = (x + _dest.w / 2.0) / _dest.w;
    return _source.x + (_flipX ? 1.0 - f : f) * _source.w;
}

double CopyClip::TexelY(double y) const {
    const double f = (y + _dest.h / 2.0) / _dest.h;
    return _source.y + (_flipY ? 1.0 - f : f) * _source.h;
}

double CopyClip::LocalX(double u) const {
    const double f = (u - _source.x) / _source.w;
    return (_flipX ? 1.0 - f : f) * _dest.w - _dest.w / 2.0;
}

double CopyClip::LocalY(double v) const {
    const double f = (v - _source.y) / _source.h;
    return (_flipY ? 1.0 - f : f) * _dest.h - _dest.h / 2.0;
}

SDL_FRect CopyClip::DestOf(double x0, double y0, double x1, double y1) const {
    const double w = std::fabs(x1 - x0), h = std::fabs(y1 - y0);
    // SDL turns a rectangle about its own centre. Moving only the piece's centre by the angle, and
    // leaving the turn to SDL, puts the piece where it would lie in the whole turned copy.
    const Point c = ToTarget({(x0 + x1) / 2.0, (y0 + y1) / 2.0});
    return {static_cast<float>(c.x - w / 2.0), static_cast<float>(c.y - h / 2.0), static_cast<float>(w),
            static_cast<float>(h)};
}

}  // namespace engine
