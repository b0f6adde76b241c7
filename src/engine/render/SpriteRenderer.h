#pragma once
#include "engine/math/Vector.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite in the world, centred on its transform, turned with it and scaled by its world scale.
// The enabled flag switches drawing; the colour tints it (alpha included).
class SpriteRenderer : public Drawable<SpriteRenderer> {
public:
    enum class DrawMode { Simple, Tiled };

    engine::Sprite Sprite;                         // the picture; none draws nothing
    engine::Color Color = engine::Color::White();  // tint and alpha, 0..1
    int SortingOrder = 0;                          // draw order: higher draws over lower, ties by creation
    Vector2 Size;                                  // world units before scale; (0, 0) = the sprite's pixels / 100
    DrawMode Mode = DrawMode::Simple;              // Tiled repeats the sprite at its own size across Size
    bool FlipX = false;                            // mirror left-right
    bool FlipY = false;                            // mirror top-bottom

    // Size in world units before the transform's scale.
    Vector2 LocalSize() const;
};

}  // namespace engine
