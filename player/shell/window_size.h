// The size the window really has on the display, which SDL's own idea of it
// can miss: a desktop-fullscreen switch on an X display without a window
// manager changes only SDL's idea.
#pragma once
#include <SDL.h>

struct CdiWindowSize {
    int width, height;  // the window's size on the display
    int managed;        // a window manager runs (X11: _NET_SUPPORTING_WM_CHECK); 1 on other systems
};
// From the X server for an X11 window, else SDL's size. 0 when unknown.
int cdi_window_real_size(SDL_Window* window, CdiWindowSize* out);
