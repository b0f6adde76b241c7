#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace frogtest {

// The middle of the named control as drawn now, in window points (a test failure when none shows).
inline engine::Vector2 ControlPoint(const std::string& name) {
    for (const auto& e : engine::UiLayout::Build()) {
        if (e.object->Name() != name || !e.object->GetComponent<engine::Button>()) continue;
        const engine::Vector2 pixel =
            engine::UiLayout::CanvasToPixel(e.min + e.size * 0.5f, engine::Screen::GameView());
        return {pixel.x * engine::Screen::WindowWidth() / engine::Screen::PixelWidth(),
                pixel.y * engine::Screen::WindowHeight() / engine::Screen::PixelHeight()};
    }
    ADD_FAILURE() << "no control " << name << " on screen";
    return {};
}

}  // namespace frogtest
