#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A line (or lines) of text in the system font (DejaVu Sans), placed in its box by Alignment.
// Text wider than a box with a width wraps at words.
class Text : public Graphic {
public:
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string Content;                    // the text, UTF-8 ("Text" in scene files)
    float FontSize = 60.0f;                 // canvas units: the font's em height
    bool Bold = false;                      // DejaVu Sans Bold instead of the regular face
    Align Alignment = Align::MiddleCenter;  // where the text sits in its box

    void SetText(std::string text) { Content = std::move(text); }
    const std::string& GetText() const { return Content; }
};

}  // namespace engine
