#pragma once
#include <SDL_rect.h>
#include <SDL_render.h>

namespace engine {

// What of a texture copy to draw on a target of a given size. The software renderer scales a copy
// that goes past the target's edges into a picture of the copy's whole size first, so a sprite drawn
// far larger than the target would take memory without bound: such a copy (larger in area than the
// target) is cut to the part that can be seen, in whole texels, so that it is scaled as before.
class CopyClip {
public:
    enum class Result {
        Whole,    // copy it as it is
        Nothing,  // none of it can be seen
        Part,     // copy Source() to Dest(), same angle and flip
        Texels,   // scaled up so far that whole texels are much larger than the target: copy each texel
                  // of [TexelsFrom(), TexelsTo()) alone, cut to what can be seen (TexelDest)
    };

    // textureWidth x textureHeight: the texture; source: its texels copied (null: all of them);
    // dest and angle (degrees, about dest's centre) as for SDL_RenderCopyExF.
    CopyClip(int textureWidth, int textureHeight, const SDL_Rect* source, const SDL_FRect& dest, double angle,
             SDL_RendererFlip flip, int targetWidth, int targetHeight);

    Result Of() const { return _result; }
    const SDL_Rect& Source() const { return _part; }
    const SDL_FRect& Dest() const { return _partDest; }
    SDL_Point TexelsFrom() const { return {_u0, _v0}; }
    SDL_Point TexelsTo() const { return {_u1, _v1}; }
    // Where the visible part of texel (u, v) goes, unturned about its own centre by the copy's angle.
    SDL_FRect TexelDest(int u, int v) const;

private:
    struct Point {
        double x, y;
    };
    Point ToTarget(Point local) const;
    double TexelX(double localX) const;
    double TexelY(double localY) const;
    double LocalX(double texelX) const;
    double LocalY(double texelY) const;
    // Where [x0, x1] x [y0, y1] of the copy's own frame goes, unturned about its own centre.
    SDL_FRect DestOf(double x0, double y0, double x1, double y1) const;

    Result _result = Result::Whole;
    SDL_Rect _source{};
    SDL_FRect _dest{};
    bool _flipX = false, _flipY = false;
    double _cos = 1.0, _sin = 0.0;
    Point _centre{};
    // The visible part in the copy's own frame (its centre at the origin, unturned), target pixels.
    double _x0 = 0.0, _y0 = 0.0, _x1 = 0.0, _y1 = 0.0;
    int _u0 = 0, _v0 = 0, _u1 = 0, _v1 = 0;  // whole texels around it
    SDL_Rect _part{};
    SDL_FRect _partDest{};
};

}  // namespace engine
