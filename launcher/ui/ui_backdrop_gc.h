// The GameCube and PSP themes' backdrop: a violet gradient and glow behind
// a gently bobbing crystal of shaded octagons.
#pragma once
#include <imgui.h>

#include <array>

// Paints pos .. pos + size for GUI time t; no clipping. A time that is not
// a number counts as 0.
void draw_gamecube_background(ImDrawList* list, ImVec2 pos, ImVec2 size, double t);

namespace gamecube_background {

// The convex octagon filled with `from`, its vertices then shaded towards
// `to` along pts[0] -> pts[4]; each vertex keeps its own alpha.
void glass(ImDrawList* list, const std::array<ImVec2, 8>& pts, ImU32 from, ImU32 to);
// The crystal's octagon of scale k around o.
std::array<ImVec2, 8> octagon(ImVec2 o, float k);
// The crystal's scale for a window size.
float crystal_scale(ImVec2 size);
// The crystal's centre at time t.
ImVec2 crystal_centre(ImVec2 pos, ImVec2 size, double t);

} // namespace gamecube_background
