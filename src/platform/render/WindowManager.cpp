#include "platform/render/WindowManager.h"

// Xlib's macros (None, Success, Bool) stay in this file.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace tl {

bool windowManagerPlaces(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A running manager names its own window on the root window (the desktop's common rule).
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                       &format, &count, &after, &data);
    if (data) XFree(data);
    return got == Success && type == XA_WINDOW && count == 1;
}

}  // namespace tl
