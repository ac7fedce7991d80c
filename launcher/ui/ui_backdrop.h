// The full-window backdrop behind every launcher window, chosen by the
// current theme (`g_th`): the CRT gradient with its accent band, the accent
// spiral of the Dreamcast theme, the console scenes of the PlayStation 2 and
// GameCube themes, and scanlines over everything for the themes that ask.
#pragma once
#include <imgui.h>

// Paints pos .. pos + size (normally the main viewport) for this frame;
// between NewFrame and Render. Nothing is drawn without a theme.
void draw_crt_background(ImVec2 pos, ImVec2 size);
