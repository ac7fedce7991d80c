// The logical display of the launcher window.
#include "launcher/ui/ui_logical_display.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <initializer_list>
#include <imgui.h>

bool ui_driver_has_global_mouse(const char* driver) {
    if (!driver) return false;
    for (const char* name : {"windows", "cocoa", "x11", "DIVE", "VMAN"})
        if (strncmp(driver, name, strlen(name)) == 0) return true;
    return false;
}

void apply_logical_display(LauncherPlatform* p) {
    if (!p || !p->window) return;
    ImGuiIO& io = ImGui::GetIO();
    const Uint32 flags = SDL_GetWindowFlags(p->window);
    if (flags & SDL_WINDOW_MINIMIZED) {
        io.DisplaySize = ImVec2(0, 0);
        return;
    }
    const float scale = p->ui_scale > 0.0f ? p->ui_scale : 1.0f;
    io.DisplaySize = ImVec2((float)p->logical_width, (float)p->logical_height);
    io.DisplayFramebufferScale = ImVec2(scale, scale);
    if (!ui_driver_has_global_mouse(SDL_GetCurrentVideoDriver()) || !(flags & SDL_WINDOW_INPUT_FOCUS)) return;
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(p->window, &wx, &wy);
    io.MousePos = ImVec2((float)(gx - wx) / scale, (float)(gy - wy) / scale);
}
