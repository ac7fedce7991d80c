// Virtual SDL game controllers with every button and axis, standing in for
// real pads in tests and the tools that drive the launcher's poll.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// Each name attached in turn; false, with SDL's error set, at the first that
// cannot be.
inline bool virtual_pads_attach(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = name.c_str();
        if (SDL_JoystickAttachVirtualEx(&d) < 0) return false;
    }
    return true;
}
