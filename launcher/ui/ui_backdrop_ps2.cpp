// The PlayStation 2 startup scene.
#include "launcher/ui/ui_backdrop_ps2.h"

#include <algorithm>
#include <cmath>

namespace ps2_backdrop {

namespace {

// Projects a 3D scene by hand and paints it into one ImGui draw list. draw_ps2_startup_background
// derives a Camera from time and size, build_faces gathers tower and cube quads in a fixed array,
// and the quads are painted farthest first because there is no depth buffer. A tower's marks and
// shadows follow directly after its top, so nearer faces can still cover them. The tower field
// comes from hashed cell numbers and is shared by all frames; motion comes from the camera, the
// cubes and the orbs.
constexpr float kCam = 1.65f; // camera distance from the look-at axis
constexpr float kLookY = 2.6f;

const float kGroups[4][3] = {{-8.5f, 11.0f, -4.7f}, {7.6f, 11.3f, -4.0f}, {-7.8f, 11.4f, 6.3f}, {-1.0f, 12.1f, -0.3f}};
// Corner numbers follow add_cube: bits 0, 1 and 2 pick the positive side in x, y and z. Row f must
// match kNormals[f]; row 0 has bit 2 clear in all four corners, hence the normal -z.
const int kCubeFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
const float kNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};

// Eases 0..1 with flat ends, so 0.25 gives 0.15625. Callers clamp the input first.
float smooth(float f) {
    return f * f * (3.0f - 2.0f * f);
}

int channel(float v) {
    // Clamping comes before the cast, since a channel above 255 would spill into the neighbouring
    // byte of the packed colour.
    return (int)std::clamp(v, 0.0f, 255.0f);
}

ImU32 rgba(float r, float g, float b, int a) {
    return IM_COL32(channel(r), channel(g), channel(b), a);
}

void set(float v[3], float x, float y, float z) {
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

// The corners must be set before this call, because their mean depth becomes the sort key.
void finish(const Camera& cam, Face& f, ImU32 color, int32_t column, bool gradient) {
    f.color = color;
    f.column = column;
    f.gradient = gradient;
    float sum = 0.0f;
    for (const auto& v : f.v) sum += cam.depth(v);
    f.depth = sum * 0.25f;
}

// Orders the 120 cells of a 12 x 10 grid by hash and keeps the first 90, which leaves 30 gaps. A
// column's position in the result is therefore not its grid position.
std::array<Column, kColumns> make_columns() {
    Cell cells[120];
    for (uint32_t i = 0; i < 120; ++i) cells[i] = {i, U(31 * i + 117)};
    std::sort(cells, cells + 120, [](const Cell& a, const Cell& b) {
        // Keys have only 65536 possible values and can tie; the index then settles the order, as
        // std::sort is not stable.
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    std::array<Column, kColumns> out{};
    for (int k = 0; k < kColumns; ++k) {
        const uint32_t i = cells[k].index;
        Column& c = out[k];
        // Cell 0 lands at x = -12.375, z = -7.74. The spacing of 2.25 by 1.72 exceeds the
        // footprint of 1.58 by 1.36, so towers never touch.
        c.x = ((float)(i % 12) - 5.5f) * 2.25f;
        c.z = ((float)(i / 12) - 4.5f) * 1.72f;
        c.w = 1.58f;
        c.d = 1.36f;
        // The seed differs for each cell and drives the height (3.3 to 11.9), the brightness and
        // the marks.
        c.seed = 47 * i + 809;
        c.height = 3.3f + 8.6f * U(c.seed);
    }
    return out;
}

struct Rotation {
    float ca, sa, cb, sb, cg, sg;
};

// Rotates about x by beta, then y by alpha, then z by gamma, and moves the result to the centre.
// Normals go through it with a zero centre so that they only turn.
void place(const Rotation& r, const float in[3], const float centre[3], float out[3]) {
    const float x = in[0], y = in[1], z = in[2];
    const float y1 = y * r.cb - z * r.sb, z1 = z * r.cb + y * r.sb;
    const float x2 = x * r.ca + z1 * r.sa, z2 = z1 * r.ca - x * r.sa;
    out[0] = x2 * r.cg - y1 * r.sg + centre[0];
    out[1] = x2 * r.sg + y1 * r.cg + centre[1];
    out[2] = z2 + centre[2];
}

// Appends the six faces of a cube with half-side s. Faces turned away are kept, with alpha back_a,
// because they show through the translucent front ones.
int add_cube(const Camera& cam, const float centre[3], float s, float alpha, float beta, float gamma, int facing_a,
             int back_a, Face* faces, int count) {
    const Rotation r{std::cos(alpha), std::sin(alpha), std::cos(beta), std::sin(beta), std::cos(gamma),
                     std::sin(gamma)};
    float corners[8][3];
    for (int i = 0; i < 8; ++i) {
        const float local[3] = {(i & 1) ? s : -s, (i & 2) ? s : -s, (i & 4) ? s : -s};
        place(r, local, centre, corners[i]);
    }
    const float zero[3] = {0, 0, 0};
    // The camera sits kCam sideways along the yaw and hc above the look-at point (0, kLookY, 0).
    const float to_cam[3] = {kCam * cam.sy - centre[0], kLookY + cam.hc - centre[1], kCam * cam.cy - centre[2]};
    for (int f = 0; f < 6 && count < kMaxFaces; ++f) {
        Face& face = faces[count++];
        for (int k = 0; k < 4; ++k) std::copy(corners[kCubeFaces[f][k]], corners[kCubeFaces[f][k]] + 3, face.v[k]);
        float n[3];
        place(r, kNormals[f], zero, n);
        // Light from a fixed direction, mostly above. A face pointing straight up gets w = 0.93
        // and red 61 + 57.66, cut to 118.
        const float w = std::max(0.0f, 0.93f * n[1] - 0.31f * n[0] + 0.17f * n[2]);
        const bool facing = n[0] * to_cam[0] + n[1] * to_cam[1] + n[2] * to_cam[2] > 0.0f;
        finish(cam, face, rgba(61 + 62 * w, 71 + 62 * w, 97 + 71 * w, facing ? facing_a : back_a), -1, false);
    }
    return count;
}

void paint_marks(ImDrawList* list, const Camera& cam, const Column& c) {
    const float x0 = c.x - c.w * 0.5f, z0 = c.z - c.d * 0.5f, y = c.height;
    for (uint32_t k = 0; k < 24; ++k) {
        const uint32_t q = c.seed + 173 * k;
        // A mark starts at 0.92 of the side at most and is at most 0.05 long, so it stays on the
        // top. The offsets hang on the seed, so marks do not flicker between frames.
        const float mx = x0 + (0.04f + 0.88f * U(q + 1)) * c.w, mz = z0 + (0.04f + 0.88f * U(q + 2)) * c.d;
        const float ex = (0.018f + 0.032f * U(q + 3)) * c.w, ez = (0.018f + 0.032f * U(q + 4)) * c.d;
        const float a[3] = {mx, y, mz}, b[3] = {mx + ex, y, mz}, d[3] = {mx + ex, y, mz + ez}, e[3] = {mx, y, mz + ez};
        const ImU32 col = (k % 2 == 0) ? IM_COL32(9, 12, 20, 22) : IM_COL32(235, 237, 244, 18);
        paint_quad(list, cam.project(a), cam.project(b), cam.project(d), cam.project(e), col);
    }
}

void paint_shadows(ImDrawList* list, const Camera& cam, const Column& c) {
    float rects[4][4];
    const int n = top_shadows(columns().data(), kColumns, c, rects);
    for (int i = 0; i < n; ++i) {
        const float* r = rects[i];
        const float a[3] = {r[0], c.height, r[1]}, b[3] = {r[2], c.height, r[1]}, d[3] = {r[2], c.height, r[3]},
                    e[3] = {r[0], c.height, r[3]};
        paint_quad(list, cam.project(a), cam.project(b), cam.project(d), cam.project(e), IM_COL32(8, 12, 25, 92));
    }
}

void paint_orbs(ImDrawList* list, const Camera& cam, float t) {
    for (int k = 0; k < 7; ++k) {
        // Orbs with a higher k circle farther out and turn faster.
        const float theta = (0.4f + 0.033f * (float)k) * t + 0.897f * (float)k;
        const float r = 4.0f + 0.38f * (float)k;
        const float p[3] = {r * std::cos(theta), 10.3f + 1.5f * std::sin(1.3f * theta), r * std::sin(theta)};
        const ImVec2 at = cam.project(p);
        const bool warm = k == 1 || k == 5;
        list->AddCircleFilled(at, 7.0f, warm ? IM_COL32(188, 80, 66, 10) : IM_COL32(123, 157, 230, 12), 12);
        list->AddCircleFilled(at, 3.2f, warm ? IM_COL32(220, 108, 87, 35) : IM_COL32(161, 190, 244, 45), 10);
        list->AddCircleFilled(at, 1.3f, IM_COL32(225, 228, 242, 130), 8);
    }
}

void paint_vignette(ImDrawList* list, ImVec2 pos, ImVec2 size) {
    // Colours run clockwise from the upper left corner. Where a side strip crosses a top or bottom
    // strip both darken, so the corners end up darkest.
    const ImU32 dark = IM_COL32(0, 0, 0, 155), clear = IM_COL32(0, 0, 0, 0);
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    const float sx = 0.18f * size.x, sy = 0.16f * size.y;
    list->AddRectFilledMultiColor(pos, ImVec2(pos.x + sx, end.y), dark, clear, clear, dark);
    list->AddRectFilledMultiColor(ImVec2(end.x - sx, pos.y), end, clear, dark, dark, clear);
    list->AddRectFilledMultiColor(pos, ImVec2(end.x, pos.y + sy), dark, dark, clear, clear);
    list->AddRectFilledMultiColor(ImVec2(pos.x, end.y - sy), end, clear, clear, dark, dark);
}

} // namespace

// Each step can be undone (the multipliers are odd), so different inputs never give the same
// result. Zero maps to zero.
uint32_t H(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

float U(uint32_t x) {
    // Both ends, 0 and 1, can occur.
    return (float)(H(x) & 0xFFFFu) / 65535.0f;
}

const std::array<Column, kColumns>& columns() {
    // Built on the first call; the reference stays valid until the program ends, so callers may
    // keep it.
    static const std::array<Column, kColumns> field = make_columns();
    return field;
}

// Distance along the view direction: D at the look-at point, larger for points farther away.
float Camera::depth(const float p[3]) const {
    const float a = sy * p[0] + cy * p[2], yy = p[1] - kLookY;
    return D - kh * a - kv * yy;
}

ImVec2 Camera::project(const float p[3]) const {
    const float a = sy * p[0] + cy * p[2], yy = p[1] - kLookY;
    // The floor of 2 keeps the scale finite and positive for points close to or behind the camera.
    // Screen y grows downwards, hence the minus below.
    const float scale = F / std::max(2.0f, D - kh * a - kv * yy);
    return ImVec2(centre.x + (cy * p[0] - sy * p[2]) * scale, centre.y - (kh * yy - kv * a) * scale);
}

Camera camera(ImVec2 pos, ImVec2 size, float t) {
    if (!std::isfinite(t)) t = 0.0f;
    Camera c;
    const float yaw = 0.025f + 0.035f * std::sin(0.045f * t);
    c.sy = std::sin(yaw);
    c.cy = std::cos(yaw);
    // The camera sinks from 31 to 30 over the first six seconds, passing 30.5 at t = 3.
    c.hc = 31.0f - smooth(std::clamp(t / 6.0f, 0.0f, 1.0f));
    // 2.7225 is kCam squared and must change with it. Only then do kh and kv form a unit
    // direction, as depth() and project() need.
    c.D = std::sqrt(c.hc * c.hc + 2.7225f);
    c.kh = kCam / c.D;
    c.kv = c.hc / c.D;
    c.F = 0.92f * size.y;
    c.centre = ImVec2(pos.x + 0.5f * size.x, pos.y + 0.5f * size.y);
    return c;
}

// Adds only the sides whose plane the camera lies beyond, at most one per axis, and then the top.
int add_tower_faces(const Camera& cam, const Column& c, int index, Face* faces, int count) {
    const float x0 = c.x - c.w * 0.5f, x1 = c.x + c.w * 0.5f, z0 = c.z - c.d * 0.5f, z1 = c.z + c.d * 0.5f;
    const float h = c.height;
    const float dist = std::hypot(c.x, c.z);
    // Towers within 7 units of the middle keep their full brightness; from there it falls to 62%
    // at 16 units.
    const float b = (0.66f + 0.39f * U(c.seed + 5)) * (1.0f - 0.38f * std::clamp((dist - 7.0f) / 9.0f, 0.0f, 1.0f));
    const float g = std::max(0.0f, 1.0f - dist / 14.0f);
    const ImU32 dark = rgba(48 * b, 53 * b, 65 * b + 14 * g, 255);
    const ImU32 light = rgba(69 * b, 74 * b, 87 * b + 15 * g, 255);
    const ImU32 top = rgba(174 * b, 180 * b, 195 * b, 255);
    const float camx = kCam * cam.sy, camz = kCam * cam.cy;
    // The first two corners lie on the ground and the last two at the roof. side_gradient darkens
    // the edge between the first two, so this order matters.
    auto side = [&](float ax, float az, float bx, float bz, ImU32 col) {
        if (count >= kMaxFaces) return;
        Face& f = faces[count++];
        set(f.v[0], ax, 0, az);
        set(f.v[1], bx, 0, bz);
        set(f.v[2], bx, h, bz);
        set(f.v[3], ax, h, az);
        finish(cam, f, col, -1, true);
    };
    if (camx > x1) side(x1, z0, x1, z1, dark);
    else if (x0 > camx) side(x0, z1, x0, z0, light);
    if (camz > z1) side(x1, z1, x0, z1, light);
    else if (z0 > camz) side(x0, z0, x1, z0, dark);
    if (count < kMaxFaces) {
        Face& f = faces[count++];
        set(f.v[0], x0, h, z0);
        set(f.v[1], x1, h, z0);
        set(f.v[2], x1, h, z1);
        set(f.v[3], x0, h, z1);
        // Only tops carry the tower index; it tells the painter whose marks and shadows to add.
        finish(cam, f, top, index, false);
    }
    return count;
}

int build_faces(const Camera& cam, float t, Face (&faces)[kMaxFaces]) {
    if (!std::isfinite(t)) t = 0.0f;
    const auto& field = columns();
    int n = 0;
    // Three faces per tower and twelve per cube pair make at most 90 * 3 + 4 * 12 = 318, just
    // under kMaxFaces. More towers or cubes need a larger limit, or the last faces are dropped
    // silently.
    for (int i = 0; i < kColumns; ++i) n = add_tower_faces(cam, field[i], i, faces, n);
    for (int j = 0; j < 4; ++j) {
        const float fj = (float)j;
        const float centre[3] = {kGroups[j][0], kGroups[j][1] + 0.25f * std::sin(1.6f * fj + 0.5f * t), kGroups[j][2]};
        const float gamma = 0.3f * (1.4f * fj) + 0.11f * t;
        // The larger, fainter cube encloses a denser one with the same centre; the opposite sign
        // of beta makes the two tumble against each other.
        n = add_cube(cam, centre, 1.37f, 0.29f * t + 1.4f * fj, 0.2f * t + 1.4f * fj, gamma, 63, 31, faces, n);
        n = add_cube(cam, centre, 0.86f, 0.21f * t + 1.4f * fj, -0.17f * t + 1.4f * fj, gamma, 104, 56, faces, n);
    }
    return n;
}

int top_shadows(const Column* field, int n, const Column& top, float out[4][4]) {
    const float x0 = top.x - top.w * 0.5f, z0 = top.z - top.d * 0.5f, x1 = x0 + top.w, z1 = z0 + top.d;
    int count = 0;
    for (int i = 0; i < n && count < 4; ++i) {
        const Column& s = field[i];
        if (!(s.height > top.height) || s.seed == top.seed) continue;
        const float delta = s.height - top.height;
        // The caster's footprint slides with the height difference: 2 units of height move it by
        // +0.62 in x and -0.34 in z. The overlap with the top is the shadow.
        const float sx0 = s.x - s.w * 0.5f + 0.31f * delta, sz0 = s.z - s.d * 0.5f - 0.17f * delta;
        const float xlo = std::max(x0, sx0), xhi = std::min(x1, sx0 + s.w);
        const float zlo = std::max(z0, sz0), zhi = std::min(z1, sz0 + s.d);
        // Footprints that merely touch the top give no rectangle.
        if (!(xhi > xlo) || !(zhi > zlo)) continue;
        out[count][0] = xlo;
        out[count][1] = zlo;
        out[count][2] = xhi;
        out[count][3] = zhi;
        ++count;
    }
    return count;
}

void paint_quad(ImDrawList* list, ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, ImU32 col) {
    // Positive means clockwise on screen, where y points down; (0,0), (1,0), (1,1) gives 1.
    // ImGui's anti-aliased fill expects that winding, so a negative result reverses the order.
    const float cross = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (cross < 0.0f) list->AddQuadFilled(p0, p3, p2, p1, col);
    else list->AddQuadFilled(p0, p1, p2, p3, col);
}

void side_gradient(ImDrawList* list, int first, ImVec2 p0, ImVec2 p1, ImVec2 p2, ImVec2 p3, ImU32 col) {
    const ImVec2 q0((p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f), q1((p2.x + p3.x) * 0.5f, (p2.y + p3.y) * 0.5f);
    const ImVec2 axis(q1.x - q0.x, q1.y - q0.y);
    const float len2 = axis.x * axis.x + axis.y * axis.y;
    // A side seen almost edge-on has no usable axis and keeps its flat colour.
    if (!(len2 > 0.001f)) return;
    const float fr = (float)(col & 0xFF), fg = (float)((col >> 8) & 0xFF), fb = (float)((col >> 16) & 0xFF);
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        ImDrawVert& v = list->VtxBuffer[i];
        const float s = std::clamp(((v.pos.x - q0.x) * axis.x + (v.pos.y - q0.y) * axis.y) / len2, 0.0f, 1.0f);
        const float e = smooth(s);
        // The dark end 22, 22, 24 equals the scene's background fill, so the towers' feet melt
        // into it. A red of 62 at e = 0.5 becomes 42.
        const ImU32 rgb = (ImU32)channel(22 + (fr - 22) * e) | (ImU32)channel(22 + (fg - 22) * e) << 8 |
                          (ImU32)channel(24 + (fb - 24) * e) << 16;
        v.col = rgb | (v.col & IM_COL32_A_MASK);
    }
}

} // namespace ps2_backdrop

using namespace ps2_backdrop;

void draw_ps2_startup_background(ImDrawList* list, ImVec2 pos, ImVec2 size, float t) {
    if (!list || !(size.x > 0.0f) || !(size.y > 0.0f)) return;
    // camera and build_faces guard themselves, but paint_orbs uses t as it comes.
    if (!std::isfinite(t)) t = 0.0f;
    const Camera cam = camera(pos, size, t);
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    // Intersects with the clip already set. The pop at the end must match, so an early return may
    // only stand before this line.
    list->PushClipRect(pos, end, true);
    list->AddRectFilled(pos, end, IM_COL32(22, 22, 24, 255));

    const float glow_at[3] = {0.0f, 4.0f, 0.0f};
    const ImVec2 glow = cam.project(glow_at);
    // Radii shrink from 0.376 to 0.152 of the height, and the overlap makes the centre brightest.
    for (int n = 8; n >= 1; --n)
        list->AddCircleFilled(glow, (0.12f + 0.032f * (float)n) * size.y, IM_COL32(29, 45, 102, 5), 32);

    Face faces[kMaxFaces];
    const int count = build_faces(cam, t, faces);
    // Farthest first; equal depths keep face order so frames repeat exactly.
    uint16_t order[kMaxFaces];
    // Sorting 16-bit indices avoids moving whole faces; kMaxFaces fits easily.
    for (int i = 0; i < count; ++i) order[i] = (uint16_t)i;
    std::sort(order, order + count, [&](uint16_t a, uint16_t b) {
        return faces[a].depth != faces[b].depth ? faces[a].depth > faces[b].depth : a < b;
    });

    const auto& field = columns();
    for (int k = 0; k < count; ++k) {
        const Face& f = faces[order[k]];
        ImVec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = cam.project(f.v[i]);
        // Taken before the quad is added, so that side_gradient recolours this quad alone.
        const int first = list->VtxBuffer.Size;
        paint_quad(list, p[0], p[1], p[2], p[3], f.color);
        if (f.gradient) side_gradient(list, first, p[0], p[1], p[2], p[3], f.color);
        if (f.column >= 0) {
            paint_marks(list, cam, field[f.column]);
            paint_shadows(list, cam, field[f.column]);
        }
    }
    // Orbs take no part in the depth sort and lie over every tower and cube; the vignette comes
    // last to darken them too.
    paint_orbs(list, cam, t);
    paint_vignette(list, pos, size);
    list->PopClipRect();
}
