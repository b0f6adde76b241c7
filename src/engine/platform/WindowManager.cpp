/*
 * Reads the property by which a window manager announces itself on the X root window. Without X11
 * support, without a window or on another video system there is nothing to ask, and the answer is
 * true.
 */
#include "engine/platform/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef FROG_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

bool WindowManager::Runs([[maybe_unused]] SDL_Window* window) {
#ifdef FROG_HAVE_X11
    SDL_SysWMinfo info;
    // SDL compares this version with its own to know the layout of info, so it is filled in before
    // the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager that follows the desktop's rules names its own window on the root window.
    Display* display = info.info.x11.display;
    // With True the atom is looked up and not created: None means no client has ever used the
    // name, so the property cannot exist.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool named = status == Success && type == XA_WINDOW && count == 1 && data;
    if (data) XFree(data);
    return named;
#else
    return true;
#endif
}

}  // namespace engine
