// The game's own window on a laptop-sized screen (1366 x 768), under a window manager and under none,
// looked at from the X server's side, as a dock or a player sees it.
// Skipped where Xvfb, xdotool or, for its cases, openbox is missing (scripts/setup test installs them).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/TempDir.h"
#include "e2e/XServer.h"

// Xlib last: its macros clash with everything.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {
namespace {

constexpr int ScreenW = 1366, ScreenH = 768;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;                // the client area on the screen, in pixels
    int top = 0, left = 0, bottom = 0, right = 0;  // the window manager's frame around it
    bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::optional<std::vector<long>> LongsOf(Display* d, Window w, const char* name, long most) {
    const Atom atom = XInternAtom(d, name, True);
    if (atom == None) return std::nullopt;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, atom, 0, most, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
            Success ||
        !data || format != 32) {
        if (data) XFree(data);
        return std::nullopt;
    }
    std::vector<long> out(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
    return out;
}

struct Desk {
    const char* name;
    bool windowManager;
};

class DesktopWindow : public ::testing::TestWithParam<Desk> {
protected:
    void SetUp() override {
        if (!InPath("Xvfb") || !InPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        if (GetParam().windowManager && !InPath("openbox")) GTEST_SKIP() << "needs openbox";
        server = std::make_unique<XServer>("1366x768x24");
        ASSERT_FALSE(server->display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", server->display.c_str(), 1);
        // A window may go between two questions about it (the game's renderer makes its window
        // again, the window manager frames it): such a question fails, it does not end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display = XOpenDisplay(server->display.c_str());
        ASSERT_NE(display, nullptr);
        if (GetParam().windowManager) {
            wm = Spawn({"openbox"}, true);
            ASSERT_GT(wm, 0);
            ASSERT_TRUE(WaitFor([&] {
                return LongsOf(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", 1).has_value();
            })) << "openbox did not start";
        }
    }
    void TearDown() override {
        for (pid_t p : {game, wm}) {
            if (p <= 0) continue;
            kill(p, SIGTERM);
            // A game stuck inside SDL's wait for its window to be mapped does not end on SIGTERM.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (waitpid(p, nullptr, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
                    kill(p, SIGKILL);
                    waitpid(p, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (display) XCloseDisplay(display);
        server.reset();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }

    // Until it holds, for at most 20 s of real time (the game and the window manager take their time).
    static bool WaitFor(const std::function<bool()>& holds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!holds()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    void StartGame(std::vector<std::string> args) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        args.insert(args.begin(), {FROG_BINARY, "--store", store.Str()});
        game = Spawn(args, true);
        ASSERT_GT(game, 0);
        if (!WaitFor([&] { return (window = Find(DefaultRootWindow(display))) != 0; })) {
            // Seen once in a few runs on a machine at load 30, with openbox just started: SDL waits
            // for a map that never comes. Said, and tried once more, so that the rest is still checked.
            std::fprintf(stderr, "DesktopWindow: no window after 20 s; starting the game once more\n");
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
            game = Spawn(args, true);
            ASSERT_GT(game, 0);
            ASSERT_TRUE(WaitFor([&] { return (window = Find(DefaultRootWindow(display))) != 0; }))
                << "no window of class io.tavlo.frogclimb";
        }
    }

    // The game's window: the one whose class is the desktop entry's.
    Window Find(Window under) {
        Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
        Window found = 0;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XClassHint hint{};
            XWindowAttributes a;
            if (XGetClassHint(display, children[i], &hint)) {
                const bool ours = std::string(hint.res_class) == "io.tavlo.frogclimb" &&
                                  std::string(hint.res_name) == "io.tavlo.frogclimb";
                XFree(hint.res_name);
                XFree(hint.res_class);
                if (ours && XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
                    found = children[i];
            }
            if (!found) found = Find(children[i]);
        }
        if (children) XFree(children);
        return found;
    }

    // Looked for again each time: the window first found may be one the renderer replaces.
    Box Geometry() {
        Box b;
        XWindowAttributes a;
        XSync(display, False);
        if (const Window now = Find(DefaultRootWindow(display))) window = now;
        if (!XGetWindowAttributes(display, window, &a)) return b;
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &b.x, &b.y, &child);
        b.w = a.width;
        b.h = a.height;
        if (auto f = LongsOf(display, window, "_NET_FRAME_EXTENTS", 4); f && f->size() == 4) {
            b.left = static_cast<int>((*f)[0]);
            b.right = static_cast<int>((*f)[1]);
            b.top = static_cast<int>((*f)[2]);
            b.bottom = static_cast<int>((*f)[3]);
        }
        return b;
    }
    static bool OnScreen(const Box& b) {
        return b.x - b.left >= 0 && b.y - b.top >= 0 && b.x + b.w + b.right <= ScreenW &&
               b.y + b.h + b.bottom <= ScreenH;
    }
    static bool CoversScreen(const Box& b) { return b == Box{0, 0, ScreenW, ScreenH}; }
    void Keys(const std::string& keys) {
        const pid_t p = Spawn({"xdotool", "windowfocus", "--sync", std::to_string(window), "key", keys}, true);
        ASSERT_GT(p, 0);
        int status = 0;
        waitpid(p, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool key " << keys;
    }

    std::unique_ptr<XServer> server;
    Display* display = nullptr;
    pid_t wm = -1, game = -1;
    Window window = 0;
    TempDir store;
};

TEST_P(DesktopWindow, OpensInsideTheScreenInItsShapeWithTheEntrysClassAndTheIcon) {
    StartGame({});
    Box b;
    EXPECT_TRUE(WaitFor([&] { return OnScreen(b = Geometry()) && (!GetParam().windowManager || b.top > 0); }))
        << "at " << b.x << "," << b.y << " " << b.w << "x" << b.h << ", frame top " << b.top;
    EXPECT_NEAR(b.w * 16.0 / b.h, 9.0, 0.05) << b.w << "x" << b.h;
    EXPECT_GE(b.h, ScreenH - 40) << "as tall as the screen lets it be";
    const auto icon = LongsOf(display, window, "_NET_WM_ICON", 2);
    ASSERT_TRUE(icon && icon->size() == 2) << "no _NET_WM_ICON";
    EXPECT_GE((*icon)[0], 48);
    EXPECT_EQ((*icon)[0], (*icon)[1]);
}

TEST_P(DesktopWindow, F11AndAltEnterSwitchFullScreenThatFillsTheScreen) {
    StartGame({});
    Box windowed;
    ASSERT_TRUE(WaitFor([&] { return OnScreen(windowed = Geometry()); }));
    // Settled: the frame-aware place is taken once the frame is known.
    if (GetParam().windowManager) {
        ASSERT_TRUE(WaitFor([&] { return (windowed = Geometry()).top > 0; }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    windowed = Geometry();
    Keys("F11");
    Box b;
    EXPECT_TRUE(WaitFor([&] { return CoversScreen(b = Geometry()); }))
        << "F11: " << b.x << "," << b.y << " " << b.w << "x" << b.h;
    Keys("alt+Return");
    EXPECT_TRUE(WaitFor([&] { return Geometry() == windowed; }))
        << "Alt+Enter: " << b.x << "," << b.y << " " << b.w << "x" << b.h;
}

TEST_P(DesktopWindow, FullscreenFromTheStartFillsTheScreen) {
    StartGame({"--fullscreen"});
    Box b;
    EXPECT_TRUE(WaitFor([&] { return CoversScreen(b = Geometry()); })) << b.x << "," << b.y << " " << b.w << "x" << b.h;
}

INSTANTIATE_TEST_SUITE_P(Desks, DesktopWindow, ::testing::Values(Desk{"NoWindowManager", false}, Desk{"Openbox", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
