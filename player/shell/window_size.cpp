/*
 * Asks the X server for the size of an X11 window and looks on the root window for a sign of a
 * window manager; for other windows it takes SDL's size and leaves managed at 1.
 */
#include "player/shell/window_size.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

static int window_manager_runs(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // With True the atom is looked up, not created; None means no client has named it.
    if (check == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also returns Success, with type None, hence the type test below.
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                       &format, &count, &after, &data);
    const int runs = got == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return runs;
}

int cdi_window_real_size(SDL_Window* window, CdiWindowSize* out) {
    *out = CdiWindowSize{0, 0, 1};
    if (!window) return 0;
    SDL_SysWMinfo info;
    // SDL checks this version, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return 0;
        out->width = a.width;
        out->height = a.height;
        out->managed = window_manager_runs(info.info.x11.display);
        return 1;
    }
    SDL_GetWindowSize(window, &out->width, &out->height);
    return out->width > 0 && out->height > 0;
}
