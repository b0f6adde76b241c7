#pragma once

namespace engine {

// Where a new window goes: the size asked for, scaled down keeping its shape until the window and
// its frame fit inside the usable area of the screen (without panels and docks), centred there.
class WindowPlacement {
public:
    struct Rect {
        int x = 0, y = 0;  // screen points of the top left corner (of the client area, for a window)
        int w = 0, h = 0;  // screen points
        bool operator==(const Rect&) const = default;
    };
    struct Frame {
        int top = 0, left = 0, bottom = 0, right = 0;  // screen points the window manager's frame adds
    };

    static Rect Place(int width, int height, const Rect& usable, const Frame& frame);
};

}  // namespace engine
