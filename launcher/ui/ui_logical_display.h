// The GUI's display for a window whose pointer scale is not 1: logical size,
// framebuffer scale and, on drivers with a global mouse, the mouse position.
#pragma once
#include "launcher/model/launcher_platform.h"

struct ImGuiIO;

// What the feed reads from SDL, gathered so the rule runs without a window.
struct UiDisplayFacts {
    bool minimised, focused;
    const char* driver;
    int logical_w, logical_h;
    float ui_scale;
    int global_x, global_y, window_x, window_y;
};
void ui_logical_display_feed(ImGuiIO& io, const UiDisplayFacts& facts);

void apply_logical_display(LauncherPlatform* platform);
// True for the video drivers whose global mouse position the GUI reads
// ("windows", "cocoa", "x11", "DIVE", "VMAN" as a name's beginning).
bool ui_driver_has_global_mouse(const char* driver);
