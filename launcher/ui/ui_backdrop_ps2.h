// The PlayStation 2 theme's backdrop: a field of dark towers seen almost
// from above, floating cubes, orbs, a blue glow and a vignette, projected by
// hand and painted back to front into one draw list.
#pragma once
#include <imgui.h>

#include <array>
#include <cstdint>

// Paints the scene for GUI time t, clipped to pos .. pos + size. Nothing
// for a null list or a size that is not positive; a time that is not
// finite draws the scene of t = 0.
void draw_ps2_startup_background(ImDrawList* list, ImVec2 pos, ImVec2 size, float t);

namespace ps2_backdrop {

struct Face {
    float v[4][3];
    uint32_t color;
    float depth;
    int32_t column; // tower index for a top, -1 otherwise
    bool gradient;  // tower sides
};

struct Column {
    float x, z, w, d;
    float height;
    uint32_t seed;
};

struct Cell {
    uint32_t index;
    float key;
};

constexpr int kColumns = 90;
constexpr int kMaxFaces = 320;

uint32_t H(uint32_t x);
float U(uint32_t x);
// The tower field, built once.
const std::array<Column, kColumns>& columns();

struct Camera {
    float sy, cy; // sin and cos of the yaw
    float hc;     // height above the look-at point
    float D, kh, kv, F;
    ImVec2 centre;
    float depth(const float p[3]) const;
    ImVec2 project(const float p[3]) const;
};
Camera camera(ImVec2 pos, ImVec2 size, float t);

// Appends the sides and top of one tower; the new face count.
int add_tower_faces(const Camera& cam, const Column& c, int index, Face* faces, int count);
// Every face of the frame (towers, then cubes); the count.
int build_faces(const Camera& cam, float t, Face (&faces)[kMaxFaces]);
// The shadows that taller towers of the field cast on `top`: at most 4
// rectangles {xlo, zlo, xhi, zhi}, in field order; the count.
int top_shadows(const Column* field, int n, const Column& top, float out[4][4]);
// Paints one quad with the scene's winding rule.
void paint_quad(ImDrawList* list, ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, ImU32 col);
// Recolours the vertices from `first` on: dark at the edge p0-p1, `col` at
// the edge p2-p3; each vertex keeps its alpha.
void side_gradient(ImDrawList* list, int first, ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, ImU32 col);

} // namespace ps2_backdrop
