#pragma once
// Helpers shared by the tests that play scripted touches.
#include <map>

#include "engine/input/TouchService.h"
#include "engine/math/Vector.h"
#include "engine/platform/Screen.h"

namespace touchtest {

// The recognizers measure in hundredths of the window's shorter side, and fingers and the space key
// are placed in the window: fix its size for a test, and put the old one back after.
class WindowSize {
public:
    WindowSize(int w, int h)
        : _w(engine::Screen::WindowWidth()),
          _h(engine::Screen::WindowHeight()),
          _pw(engine::Screen::PixelWidth()),
          _ph(engine::Screen::PixelHeight()) {
        engine::Screen::SetSize(w, h);
    }
    ~WindowSize() { engine::Screen::SetSize(_w, _h, _pw, _ph); }
    WindowSize(const WindowSize&) = delete;
    WindowSize& operator=(const WindowSize&) = delete;

private:
    int _w, _h, _pw, _ph;
};

// One step of a touch script; fingers are the script's numbers, ids the service's.
enum class Op { Down, Move, Up, Frames };

inline void Inject(engine::TouchService& touches, std::map<int, int>& ids, Op op, int finger, engine::Vector2 at) {
    switch (op) {
        case Op::Down: ids[finger] = touches.InjectDown(at); break;
        case Op::Move: touches.InjectMove(ids.at(finger), at); break;
        case Op::Up: touches.InjectUp(ids.at(finger)); break;
        case Op::Frames: break;
    }
}

}  // namespace touchtest
