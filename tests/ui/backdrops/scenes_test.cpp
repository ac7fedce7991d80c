// The two console scenes in the headless fixture: argument rules, the
// camera, the tower field against a table built here, face counts, the
// straddling and shadow rules, orb sizes, the recolouring that keeps alpha,
// the crystal's size and bob, and no allocation per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_backdrop_gc.h"
#include "launcher/ui/ui_backdrop_ps2.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/alloc_count.h"
#include "tests/ui/imgui_headless.h"

namespace {

using namespace ps2_backdrop;

// Holds copies of the vertices, because ImGui reuses the draw list's memory for the next frame.
struct Drawn {
    std::vector<ImDrawVert> v;
    int clip_before = 0, clip_after = 0;
};

// The vertices one call adds to the background list, and its clip depth.
template <class F>
Drawn draw(ImguiHeadless& gui, F&& body) {
    Drawn d;
    gui.frame([&] {
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        // The list may already hold vertices in this frame, so the copy starts at the size found
        // before the call.
        const int first = list->VtxBuffer.Size;
        d.clip_before = list->_ClipRectStack.Size;
        body(list);
        d.clip_after = list->_ClipRectStack.Size;
        for (int i = first; i < list->VtxBuffer.Size; ++i) d.v.push_back(list->VtxBuffer[i]);
    });
    return d;
}

// Compares position and colour exactly, without a tolerance; texture coordinates are left out.
bool same(const std::vector<ImDrawVert>& a, const std::vector<ImDrawVert>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].pos.x != b[i].pos.x || a[i].pos.y != b[i].pos.y || a[i].col != b[i].col) return false;
    return true;
}

TEST(Ps2Scene, NothingForANullListOrAnEmptySize) {
    ImguiHeadless gui;
    // A zero, a negative and a NaN size. NaN makes every ordered comparison false, so a plain test
    // for "less than or equal to zero" would let it through.
    const ImVec2 sizes[] = {ImVec2(0, 10), ImVec2(10, -1), ImVec2(NAN, 10)};
    for (ImVec2 s : sizes) {
        Drawn d = draw(gui, [&](ImDrawList* l) { draw_ps2_startup_background(l, ImVec2(0, 0), s, 1.0f); });
        EXPECT_TRUE(d.v.empty()) << s.x << "x" << s.y;
        // An early return must not leave a clip rectangle pushed, or later drawing in the frame
        // would be clipped by it.
        EXPECT_EQ(d.clip_after, d.clip_before);
    }
    draw_ps2_startup_background(nullptr, ImVec2(0, 0), ImVec2(100, 100), 1.0f); // must not crash
    Drawn full = draw(gui, [](ImDrawList* l) { draw_ps2_startup_background(l, ImVec2(0, 0), ImVec2(640, 360), 1.0f); });
    EXPECT_GT(full.v.size(), 1000u);
    EXPECT_EQ(full.clip_after, full.clip_before) << "the clip is popped";
}

TEST(Ps2Scene, TimeThatIsNotFiniteDrawsTimeZero) {
    ImguiHeadless gui;
    auto at = [&](float t) {
        return draw(gui, [&](ImDrawList* l) { draw_ps2_startup_background(l, ImVec2(5, 7), ImVec2(1100, 880), t); }).v;
    };
    // The baseline is drawn once and then drawn again at the same time, which shows that equality
    // means something. The check at 2 s shows that time does change the picture, so the other
    // matches are not trivial.
    const auto zero = at(0.0f);
    EXPECT_TRUE(same(at(0.0f), zero)) << "frames repeat exactly";
    EXPECT_TRUE(same(at(NAN), zero));
    EXPECT_TRUE(same(at(INFINITY), zero));
    EXPECT_TRUE(same(at(-INFINITY), zero));
    EXPECT_FALSE(same(at(2.0f), zero));
}

TEST(Ps2Scene, CameraSettlesInSixSeconds) {
    const struct {
        float t, height;
    } cases[] = {{0, 31}, {3, 30.5f}, {6, 30}, {60, 30}, {-1, 31}, {NAN, 31}};
    // Height falls from 31 to 30 in six seconds, is half way at 3 s, and then stays. Negative and
    // NaN times count as 0.
    for (const auto& c : cases) {
        const Camera cam = camera(ImVec2(0, 0), ImVec2(800, 600), c.t);
        EXPECT_FLOAT_EQ(cam.hc, c.height) << c.t;
    }
    // sy is the sine of the yaw, so asin gives the angle back: 0.025 radians.
    const Camera still = camera(ImVec2(0, 0), ImVec2(800, 600), NAN);
    EXPECT_FLOAT_EQ(std::asin(still.sy), 0.025f) << "yaw at t 0";
}

// The field as its description builds it, written again here.
uint32_t mix(uint32_t x) {
    // The products rely on unsigned arithmetic wrapping modulo 2^32; a signed type would overflow.
    x = (x ^ (x >> 16)) * 0x7FEB352Du;
    x = (x ^ (x >> 15)) * 0x846CA68Bu;
    return x ^ (x >> 16);
}
// Uses the low 16 bits and divides by 65535, so both 0 and 1 can occur. That is why the height
// bounds 3.3 and 11.9 below are inclusive.
float unit(uint32_t x) {
    return (float)(mix(x) & 0xFFFF) / 65535.0f;
}

TEST(Ps2Scene, TowerFieldIsFixed) {
    struct Item {
        float key;
        int index;
    };
    std::vector<Item> cells;
    for (int i = 0; i < 120; ++i) cells.push_back({unit(31u * (uint32_t)i + 117u), i});
    // The grid has 12 x 10 cells, ordered by a hash of their index, and the first kColumns of them
    // become towers. Keys have just 16 bits and may tie, so the sort must be stable to keep tied
    // cells in index order.
    std::stable_sort(cells.begin(), cells.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    const auto& field = columns();
    // The same address twice: the table is kept between calls and not returned as a fresh copy.
    EXPECT_EQ(&field, &columns());
    for (int k = 0; k < kColumns; ++k) {
        // The cell index gives the place on the grid. Index 25 is column 1 of row 2, so x = (1 -
        // 5.5) * 2.25 = -10.125 and z = (2 - 4.5) * 1.72 = -4.3. The division i / 12 has to stay
        // an integer one.
        const int i = cells[k].index;
        const Column& c = field[k];
        EXPECT_FLOAT_EQ(c.x, (float)(i % 12 - 5.5) * 2.25f) << k;
        EXPECT_FLOAT_EQ(c.z, (float)(i / 12 - 4.5) * 1.72f) << k;
        EXPECT_EQ(c.seed, 47u * (uint32_t)i + 809u) << k;
        EXPECT_FLOAT_EQ(c.height, 3.3f + 8.6f * unit(c.seed)) << k;
        EXPECT_FLOAT_EQ(c.w, 1.58f);
        EXPECT_FLOAT_EQ(c.d, 1.36f);
        EXPECT_GE(c.height, 3.3f);
        EXPECT_LE(c.height, 11.9f);
    }
    EXPECT_EQ(H(0x12345678u), mix(0x12345678u));
}

TEST(Ps2Scene, FaceCountStaysInTheArray) {
    Face faces[kMaxFaces];
    // Samples times from -5 s to about 62 s, so the camera is tested before, during and after its
    // settling.
    for (int i = 0; i < 50; ++i) {
        const float t = -5.0f + 1.37f * (float)i;
        const int n = build_faces(camera(ImVec2(0, 0), ImVec2(1100, 880), t), t, faces);
        // At most two sides and a top for each of 90 towers, plus 48 other faces: 90 * 3 + 48 =
        // 318. With no sides at all, 90 + 48 remain.
        EXPECT_LE(n, 318) << t;
        EXPECT_GE(n, 90 + 48) << t;
        int tops = 0;
        // Only a top carries its tower's index in column; other faces have a negative value there.
        // The count of 90 shows that no tower loses its top.
        for (int k = 0; k < n; ++k) tops += faces[k].column >= 0;
        EXPECT_EQ(tops, 90);
    }
}

TEST(Ps2Scene, TowerAcrossTheCameraGetsNoSideOnThatAxis) {
    const Camera cam = camera(ImVec2(0, 0), ImVec2(800, 600), 0.0f);
    // The camera's ground position, used to place the towers around it. A tower 0.3 to the side
    // still straddles it, since half its width is 0.79; for z the offset is 0.2 against a half
    // depth of 0.68.
    const float camx = 1.65f * cam.sy, camz = 1.65f * cam.cy;
    Face faces[kMaxFaces];
    // Straddles x (far in z): only the z side and the top.
    Column across_x{camx + 0.3f, 6.0f, 1.58f, 1.36f, 5.0f, 1};
    int n = add_tower_faces(cam, across_x, 7, faces, 0);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(faces[0].gradient);
    EXPECT_EQ(faces[0].v[0][2], faces[0].v[1][2]) << "a z side: constant z";
    // The tower's centre is at z 6 and its half depth is 0.68, so the near side lies at 5.32. The
    // far side would be at 6.68.
    EXPECT_EQ(faces[0].v[0][2], 6.0f - 0.68f) << "the side facing the camera";
    EXPECT_EQ(faces[1].column, 7);
    // Straddles z: only the x side and the top.
    Column across_z{-6.0f, camz - 0.2f, 1.58f, 1.36f, 5.0f, 2};
    n = add_tower_faces(cam, across_z, 8, faces, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(faces[0].v[0][0], faces[0].v[1][0]) << "an x side: constant x";
    // This tower is on the negative side, so the near face is at the centre plus half the width:
    // -6 + 0.79 = -5.21.
    EXPECT_FLOAT_EQ(faces[0].v[0][0], -6.0f + 0.79f);
    // Neither: both sides.
    Column corner{6.0f, 6.0f, 1.58f, 1.36f, 5.0f, 3};
    EXPECT_EQ(add_tower_faces(cam, corner, 9, faces, 0), 3);
    // The array never overflows.
    EXPECT_EQ(add_tower_faces(cam, corner, 9, faces, kMaxFaces - 1), kMaxFaces);
}

TEST(Ps2Scene, AtMostFourShadowsPerTopInFieldOrder) {
    const Column top{0.0f, 0.0f, 1.58f, 1.36f, 4.0f, 100};
    std::vector<Column> field;
    field.push_back({0.0f, 0.0f, 1.58f, 1.36f, 9.0f, 100}); // itself by seed: skipped
    field.push_back({5.0f, 5.0f, 1.58f, 1.36f, 3.0f, 101}); // lower: skipped
    // A caster's footprint moves by 0.31 in x and -0.17 in z for each unit it stands above the
    // top. For k = 2 delta is 3, so x = -0.93 + 0.2, and the shift of 0.93 brings the footprint to
    // 0.2.
    for (int k = 0; k < 5; ++k) {
        const float delta = 1.0f + (float)k;
        // Placed so the shifted footprint lands k * 0.1 right of the top's.
        field.push_back({-0.31f * delta + 0.1f * (float)k, 0.17f * delta, 1.58f, 1.36f, 4.0f + delta,
                         200u + (uint32_t)k});
    }
    float rects[4][4];
    // Five casters qualify after the two skipped ones, and the first four in field order are kept.
    ASSERT_EQ(top_shadows(field.data(), (int)field.size(), top, rects), 4);
    for (int k = 0; k < 4; ++k) {
        // Rectangles hold the low x, low z, high x and high z, clipped to the top. The left edge
        // moves by 0.1 with each caster, while the right edge stays at the top's own 0.79.
        EXPECT_NEAR(rects[k][0], -0.79f + 0.1f * (float)k, 1e-4f) << k;
        EXPECT_NEAR(rects[k][2], 0.79f, 1e-4f) << k;
        EXPECT_NEAR(rects[k][1], -0.68f, 1e-4f) << k;
        EXPECT_NEAR(rects[k][3], 0.68f, 1e-4f) << k;
    }
    // A footprint shifted clear of the top casts nothing.
    const Column away{9.0f, 9.0f, 1.58f, 1.36f, 11.0f, 300};
    // Standing 7 higher, the footprint moves by 2.17 and -1.19 to about (11.17, 7.81), far from a
    // top centred on 0.
    EXPECT_EQ(top_shadows(&away, 1, top, rects), 0);
}

TEST(Ps2Scene, OrbsKeepTheirPixelSizes) {
    ImguiHeadless gui(1920, 1080);
    const ImU32 cool[2] = {IM_COL32(123, 157, 230, 12), IM_COL32(161, 190, 244, 45)};
    const ImU32 warm[2] = {IM_COL32(188, 80, 66, 10), IM_COL32(220, 108, 87, 35)};
    // The same radii are expected at both sizes: orbs are measured in pixels and do not scale with
    // the window.
    for (ImVec2 size : {ImVec2(640, 360), ImVec2(1920, 1080)}) {
        Drawn d = draw(gui, [&](ImDrawList* l) { draw_ps2_startup_background(l, ImVec2(0, 0), size, 4.0f); });
        // Orbs come last before the vignette's 4 rectangles: 7 x (12 + 10 + 8)
        // points, each an inner and an outer (anti-aliased) vertex.
        const size_t end = d.v.size() - 16, start = end - 7 * 60;
        size_t at = start;
        // Walks the vertices in drawing order, so the table must list the circles as they are
        // drawn, from the largest to the smallest. Orbs 1 and 5 have the warm colours.
        for (int k = 0; k < 7; ++k) {
            const bool is_warm = k == 1 || k == 5;
            const struct {
                int points;
                float radius;
                ImU32 col;
            } circles[3] = {{12, 7.0f, is_warm ? warm[0] : cool[0]},
                            {10, 3.2f, is_warm ? warm[1] : cool[1]},
                            {8, 1.3f, IM_COL32(225, 228, 242, 130)}};
            for (const auto& c : circles) {
                ImVec2 centre(0, 0);
                for (int i = 0; i < c.points; ++i) {
                    // Anti-aliasing puts one vertex just inside the outline and its partner just
                    // outside, so their midpoint lies on the outline. The mean over a regular
                    // polygon's corners is its centre.
                    centre.x += (d.v[at + 2 * i].pos.x + d.v[at + 2 * i + 1].pos.x) * 0.5f / (float)c.points;
                    centre.y += (d.v[at + 2 * i].pos.y + d.v[at + 2 * i + 1].pos.y) * 0.5f / (float)c.points;
                }
                for (int i = 0; i < c.points; ++i) {
                    const ImDrawVert& in = d.v[at + 2 * i];
                    const ImDrawVert& out = d.v[at + 2 * i + 1];
                    EXPECT_EQ(in.col, c.col) << k;
                    // The outer vertex has the same colour with alpha 0, which makes the edge fade
                    // out.
                    EXPECT_EQ(out.col, c.col & ~IM_COL32_A_MASK) << k;
                    const float r = std::hypot((in.pos.x + out.pos.x) * 0.5f - centre.x,
                                               (in.pos.y + out.pos.y) * 0.5f - centre.y);
                    EXPECT_NEAR(r, c.radius, 0.01f) << "orb " << k << " at " << size.x;
                }
                // Two vertices were used per point; a wrong step here would misread the circles
                // that follow.
                at += 2 * c.points;
            }
        }
    }
}

TEST(Ps2Scene, SideGradientKeepsAlpha) {
    ImguiHeadless gui;
    const ImU32 col = IM_COL32(120, 130, 150, 255);
    std::vector<ImDrawVert> before;
    Drawn d = draw(gui, [&](ImDrawList* l) {
        // side_gradient takes the index of the first vertex to recolour, so it has to be noted
        // before the quad is added.
        const int first = l->VtxBuffer.Size;
        const ImVec2 p0(100, 300), p1(200, 300), p2(200, 100), p3(100, 100);
        paint_quad(l, p0, p1, p2, p3, col);
        // A snapshot between painting and recolouring, to compare each vertex's alpha with what it
        // was.
        for (int i = first; i < l->VtxBuffer.Size; ++i) before.push_back(l->VtxBuffer[i]);
        side_gradient(l, first, p0, p1, p2, p3, col);
    });
    ASSERT_EQ(d.v.size(), before.size());
    ASSERT_EQ(d.v.size(), 8u) << "4 inner and 4 fringe vertices";
    int fringe = 0;
    for (size_t i = 0; i < d.v.size(); ++i) {
        EXPECT_EQ(d.v[i].col & IM_COL32_A_MASK, before[i].col & IM_COL32_A_MASK) << i;
        fringe += (d.v[i].col & IM_COL32_A_MASK) == 0;
        const ImVec4 c = ImGui::ColorConvertU32ToFloat4(d.v[i].col);
        // Screen y grows downward, so y 300 is the bottom edge. Red runs from 22 there to the full
        // 120 at y 100, with 1 allowed for rounding.
        if (d.v[i].pos.y >= 300.0f) {
            EXPECT_NEAR(c.x * 255, 22, 1) << "dark at the bottom edge";
        }
        if (d.v[i].pos.y <= 100.0f) {
            EXPECT_NEAR(c.x * 255, 120, 1) << "the face colour at the top";
        }
    }
    EXPECT_EQ(fringe, 4);
    // A side seen edge-on keeps the flat colour.
    Drawn flat = draw(gui, [&](ImDrawList* l) {
        // The bottom and top edges coincide here, so the gradient has no length to divide by. The
        // colour must then stay as painted; alpha is masked off because the fringe has none.
        const int first = l->VtxBuffer.Size;
        const ImVec2 p(50, 50), q(90, 50);
        paint_quad(l, p, q, q, p, col);
        side_gradient(l, first, p, q, q, p, col);
    });
    for (const ImDrawVert& v : flat.v) EXPECT_EQ(v.col & ~IM_COL32_A_MASK, col & ~IM_COL32_A_MASK);
}

using gamecube_background::crystal_centre;
using gamecube_background::crystal_scale;
using gamecube_background::glass;
using gamecube_background::octagon;

TEST(GameCubeScene, CrystalFollowsTheWindow) {
    // 0.42 of the height: 720 * 0.42 = 302.4. The tall window gets 386.4, less than the 504 that
    // this factor would give for a height of 1200.
    EXPECT_FLOAT_EQ(crystal_scale(ImVec2(1280, 720)), 302.4f);
    EXPECT_FLOAT_EQ(crystal_scale(ImVec2(600, 1200)), 386.4f);
    EXPECT_EQ(crystal_scale(ImVec2(0, 0)), 0.0f);
    const ImVec2 pos(10, 20), size(1280, 720);
    // At time 0 the bob is zero and the centre is the middle of the window, offset by pos. NaN is
    // treated as time 0.
    const ImVec2 at0 = crystal_centre(pos, size, 0.0);
    EXPECT_EQ(at0.x, 10.0f + 640.0f);
    EXPECT_EQ(at0.y, 20.0f + 360.0f);
    const ImVec2 at_nan = crystal_centre(pos, size, NAN);
    EXPECT_EQ(at_nan.y, at0.y);
    float lo = 1e9f, hi = -1e9f;
    // Steps of 0.01 s over 7 s catch both extremes of the bob. It reaches 0.017 of the height each
    // way, which is 12.24 pixels at 720.
    for (int i = 0; i <= 700; ++i) {
        const float y = crystal_centre(pos, size, 0.01 * i).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_NEAR(hi - at0.y, 0.017f * 720, 0.01f);
    EXPECT_NEAR(at0.y - lo, 0.017f * 720, 0.01f);
    // The drawn body octagon sits on the centre at t 0.
    ImguiHeadless gui(1280, 720);
    Drawn d = draw(gui, [&](ImDrawList* l) { draw_gamecube_background(l, pos, size, 0.0); });
    const auto body = octagon(at0, 302.4f);
    bool found = false;
    // Anti-aliased vertices sit slightly off the true corner, so a match within one pixel is
    // accepted.
    for (const ImDrawVert& v : d.v) found |= std::hypot(v.pos.x - body[3].x, v.pos.y - body[3].y) < 1.0f;
    EXPECT_TRUE(found) << "a vertex at the body's corner 3";
}

TEST(GameCubeScene, GlassKeepsEachVertexAlpha) {
    ImguiHeadless gui;
    const ImU32 from = IM_COL32(77, 113, 110, 185), to = IM_COL32(33, 23, 82, 185);
    const auto pts = octagon(ImVec2(400, 300), 200.0f);
    Drawn d = draw(gui, [&](ImDrawList* l) { glass(l, pts, from, to); });
    // Eight corners with an inner and an outer vertex each. Both colours have alpha 185, so after
    // the blend an alpha other than 185 or 0 would mean the recolouring had touched it.
    ASSERT_EQ(d.v.size(), 16u);
    int clear = 0;
    for (const ImDrawVert& v : d.v) {
        const ImU32 a = v.col >> IM_COL32_A_SHIFT;
        EXPECT_TRUE(a == 185 || a == 0) << a;
        clear += a == 0;
    }
    EXPECT_EQ(clear, 8) << "the fringe stays transparent";
    // Corner 0 takes `from`, corner 4 `to` (inner vertices 0 and 8).
    const ImVec4 c0 = ImGui::ColorConvertU32ToFloat4(d.v[0].col);
    // Inner vertices have even indices, so corner 4 is at index 8. The ends of the blend are
    // compared with a small allowance for rounding.
    EXPECT_NEAR(c0.x * 255, 77, 1);
    EXPECT_NEAR(c0.y * 255, 113, 1);
    const ImVec4 c4 = ImGui::ColorConvertU32ToFloat4(d.v[8].col);
    EXPECT_NEAR(c4.x * 255, 33, 2);
    EXPECT_NEAR(c4.z * 255, 82, 2);
    // E0 = E4: the flat colour.
    std::array<ImVec2, 8> point;
    // With all eight corners on one point the axis from corner 0 to corner 4 has zero length, so
    // no blend position can be computed and `from` stays.
    point.fill(ImVec2(50, 50));
    Drawn flat = draw(gui, [&](ImDrawList* l) { glass(l, point, from, to); });
    for (const ImDrawVert& v : flat.v) EXPECT_EQ(v.col & ~IM_COL32_A_MASK, from & ~IM_COL32_A_MASK);
}

TEST(GameCubeScene, ZeroSizeRecoloursNothing) {
    ImguiHeadless gui;
    // The scene's own colours: with every octagon a point, no vertex may
    // carry a mixed one.
    const ImU32 kept[] = {IM_COL32(13, 10, 29, 0),    IM_COL32(28, 18, 56, 0),    IM_COL32(17, 12, 37, 0),
                          IM_COL32(9, 7, 20, 0),      IM_COL32(84, 64, 166, 0),   IM_COL32(56, 94, 112, 0),
                          IM_COL32(114, 141, 176, 0), IM_COL32(89, 126, 126, 0),  IM_COL32(139, 167, 172, 0),
                          IM_COL32(34, 53, 76, 0),    IM_COL32(77, 113, 110, 0),  IM_COL32(181, 181, 228, 0),
                          IM_COL32(149, 161, 201, 0), IM_COL32(210, 236, 226, 0), IM_COL32(194, 221, 219, 0),
                          IM_COL32(133, 114, 224, 0)};
    Drawn d = draw(gui, [&](ImDrawList* l) { draw_gamecube_background(l, ImVec2(30, 30), ImVec2(0, 0), 1.0); });
    for (const ImDrawVert& v : d.v) {
        // Alpha is masked off because the table lists its colours with alpha 0. A blend of two
        // colours would give a value that is not in the table.
        const ImU32 rgb = v.col & ~IM_COL32_A_MASK;
        EXPECT_NE(std::find(std::begin(kept), std::end(kept), rgb), std::end(kept)) << std::hex << v.col;
    }
}

TEST(BackdropScenes, NoAllocationPerFrame) {
    if (!alloc_count_available()) GTEST_SKIP() << "no allocation counter in this tree";
    // The style numbers of the two scenes; style 0, the gradient, is not tested here.
    for (int kind : {1, 2}) {
        ImguiHeadless gui;
        LauncherTheme t;
        launcher_theme_for_game(&t, "cdi");
        t.theme_style = kind;
        g_th = &t;
        uint64_t after_first = 0;
        // The first frame may grow the draw lists and is not counted; the 100 frames after it must
        // not allocate.
        for (int frame = 0; frame < 101; ++frame) {
            gui.frame([&] {
                // The counter is read right around the draw call, so allocations by the fixture or
                // by ImGui's own frame handling do not count.
                const uint64_t before = alloc_count();
                draw_crt_background(ImVec2(0, 0), ImVec2(1100, 880));
                if (frame >= 1) after_first += alloc_count() - before;
            });
        }
        EXPECT_EQ(after_first, 0u) << kind;
        // The global points at a theme local to this loop pass, so it must be cleared before that
        // theme goes out of scope.
        g_th = nullptr;
    }
}

} // namespace
