#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A UI picture filling its box (sprites are in canvas pixels); without a sprite, a plain rectangle.
class Image : public Graphic {
public:
    engine::Sprite Sprite;        // the picture; none draws a rectangle of Color
    bool PreserveAspect = false;  // fit the picture inside the box, keeping its shape

    Vector2 NaturalSize() const override {
        return {static_cast<float>(Sprite.Width()), static_cast<float>(Sprite.Height())};
    }
};

}  // namespace engine
