// The logical display of the launcher window.
#include "launcher/ui/ui_logical_display.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <initializer_list>
#include <imgui.h>

// Replaces ImGui's display size, framebuffer scale and mouse position with values for the launcher
// window. apply_logical_display gathers the facts from SDL, and ui_logical_display_feed turns them
// into ImGuiIO fields without calling SDL itself. Both consult the driver check, so on other
// drivers or without focus the mouse position is left untouched.
bool ui_driver_has_global_mouse(const char* driver) {
    if (!driver) return false;
    for (const char* name : {"windows", "cocoa", "x11", "DIVE", "VMAN"})
        if (strncmp(driver, name, strlen(name)) == 0) return true;
    return false;
}

void ui_logical_display_feed(ImGuiIO& io, const UiDisplayFacts& f) {
    if (f.minimised) {
        // Scale and mouse keep their last values while minimised.
        io.DisplaySize = ImVec2(0, 0);
        return;
    }
    const float scale = f.ui_scale > 0.0f ? f.ui_scale : 1.0f;
    io.DisplaySize = ImVec2((float)f.logical_w, (float)f.logical_h);
    io.DisplayFramebufferScale = ImVec2(scale, scale);
    if (!ui_driver_has_global_mouse(f.driver) || !f.focused) return;
    // Screen position becomes window-relative logical units: pointer at 500, window at 100 and
    // scale 2 give 200.
    io.MousePos = ImVec2((float)(f.global_x - f.window_x) / scale, (float)(f.global_y - f.window_y) / scale);
}

void apply_logical_display(LauncherPlatform* p) {
    if (!p || !p->window) return;
    const Uint32 flags = SDL_GetWindowFlags(p->window);
    UiDisplayFacts f{};
    f.minimised = (flags & SDL_WINDOW_MINIMIZED) != 0;
    f.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    f.driver = SDL_GetCurrentVideoDriver();
    f.logical_w = p->logical_width;
    f.logical_h = p->logical_height;
    f.ui_scale = p->ui_scale;
    if (!f.minimised && f.focused && ui_driver_has_global_mouse(f.driver)) {
        SDL_GetGlobalMouseState(&f.global_x, &f.global_y);
        SDL_GetWindowPosition(p->window, &f.window_x, &f.window_y);
    }
    ui_logical_display_feed(ImGui::GetIO(), f);
}
