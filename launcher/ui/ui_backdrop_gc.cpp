// The GameCube-style crystal.
#include "launcher/ui/ui_backdrop_gc.h"

#include <algorithm>
#include <cmath>

namespace gamecube_background {

namespace {

// Paints a gradient, a still glow and a bobbing crystal of nested octagons.
// draw_gamecube_background takes the scale and centre from crystal_scale and crystal_centre,
// builds each layer with octagon() and has glass() fill and shade it. The layers are translucent
// and painted back to front, so their order decides the final colours.
const ImVec2 kShape[4] = {{-0.7277f, -1.07565f}, {0.9277f, -0.92435f}, {1.019f, -0.805f}, {0.841f, 0.975f}};

void outline(ImDrawList* list, const std::array<ImVec2, 8>& pts, ImU32 col) {
    list->AddPolyline(pts.data(), 8, col, ImDrawFlags_Closed, 1.0f);
}

} // namespace

// Each stored corner gives two vertices opposite each other through o, at i and i + 4. That makes
// pts[0] and pts[4] the ends of a diagonal, which glass() uses as its shading axis.
std::array<ImVec2, 8> octagon(ImVec2 o, float k) {
    std::array<ImVec2, 8> pts;
    for (int i = 0; i < 4; ++i) {
        pts[i] = ImVec2(o.x + k * kShape[i].x, o.y + k * kShape[i].y);
        pts[i + 4] = ImVec2(o.x - k * kShape[i].x, o.y - k * kShape[i].y);
    }
    return pts;
}

float crystal_scale(ImVec2 size) {
    // For 1280 x 720 the larger term is 512, times 0.7 is 358.4, and the height cap brings it down
    // to 302.4.
    return std::min(0.7f * std::max(0.46f * size.y, 0.4f * size.x), 0.42f * size.y);
}

ImVec2 crystal_centre(ImVec2 pos, ImVec2 size, double t) {
    if (std::isnan(t)) t = 0.0; // a NaN bob would put every vertex at NaN
    // The sine is taken in double, so the motion stays smooth when t has grown large.
    const float bob = (float)std::sin(0.9 * t);
    return ImVec2(pos.x + 0.5f * size.x, pos.y + 0.5f * size.y + 0.017f * size.y * bob);
}

void glass(ImDrawList* list, const std::array<ImVec2, 8>& pts, ImU32 from, ImU32 to) {
    // Vertices before this index belong to earlier shapes and must keep their colours.
    const int first = list->VtxBuffer.Size;
    list->AddConvexPolyFilled(pts.data(), 8, from);
    const ImVec2 e0 = pts[0];
    const ImVec2 axis(pts[4].x - e0.x, pts[4].y - e0.y);
    const float len2 = axis.x * axis.x + axis.y * axis.y;
    // With no axis to shade along, the flat fill stays and the division below is avoided.
    if (!(len2 > 0.0f)) return;
    const ImVec4 a = ImGui::ColorConvertU32ToFloat4(from), b = ImGui::ColorConvertU32ToFloat4(to);
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        ImDrawVert& v = list->VtxBuffer[i];
        const float s = std::clamp(((v.pos.x - e0.x) * axis.x + (v.pos.y - e0.y) * axis.y) / len2, 0.0f, 1.0f);
        const ImVec4 c(a.x + s * (b.x - a.x), a.y + s * (b.y - a.y), a.z + s * (b.z - a.z), 1.0f);
        // The anti-aliased fill has fringe vertices with zero alpha; overwriting that would harden
        // the edge. The alpha of `to` is therefore unused.
        v.col = (ImGui::ColorConvertFloat4ToU32(c) & ~IM_COL32_A_MASK) | (v.col & IM_COL32_A_MASK);
    }
}

} // namespace gamecube_background

using namespace gamecube_background;

void draw_gamecube_background(ImDrawList* list, ImVec2 pos, ImVec2 size, double t) {
    const float w = size.x, h = size.y;
    list->AddRectFilledMultiColor(pos, ImVec2(pos.x + w, pos.y + h), IM_COL32(13, 10, 29, 255),
                                  IM_COL32(28, 18, 56, 255), IM_COL32(17, 12, 37, 255), IM_COL32(9, 7, 20, 255));
    const ImVec2 c(pos.x + 0.5f * w, pos.y + 0.5f * h);
    const float a = crystal_scale(size);
    // Sixteen faint discs, with radii from 0.364a to 1.324a, overlap most in the middle and so
    // form a soft glow.
    for (int i = 1; i <= 16; ++i)
        list->AddCircleFilled(c, (0.3f + 0.064f * (float)i) * a, IM_COL32(84, 64, 166, 4), 64);
    const ImVec2 o = crystal_centre(pos, size, t);

    const auto back = octagon(ImVec2(o.x + 0.053f * a, o.y - 0.069f * a), a);
    glass(list, back, IM_COL32(56, 94, 112, 122), IM_COL32(33, 28, 81, 122));
    outline(list, back, IM_COL32(114, 141, 176, 154));
    const auto body = octagon(o, a);
    glass(list, body, IM_COL32(89, 126, 126, 190), IM_COL32(36, 27, 100, 190));
    const auto rim = octagon(o, 0.975f * a);
    glass(list, rim, IM_COL32(139, 167, 172, 149), IM_COL32(66, 56, 147, 149));
    glass(list, octagon(o, 0.936f * a), IM_COL32(34, 53, 76, 220), IM_COL32(23, 17, 61, 220));
    const auto inner = octagon(o, 0.905f * a);
    glass(list, inner, IM_COL32(77, 113, 110, 185), IM_COL32(33, 23, 82, 185));
    outline(list, body, IM_COL32(181, 181, 228, 145));
    outline(list, inner, IM_COL32(149, 161, 201, 92));
    list->AddLine(rim[0], rim[1], IM_COL32(210, 236, 226, 162), 2.0f);
    list->AddLine(rim[7], rim[0], IM_COL32(194, 221, 219, 140), 1.7f);
    list->AddLine(rim[4], rim[5], IM_COL32(133, 114, 224, 147), 2.0f);
}
