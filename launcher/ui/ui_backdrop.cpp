// The CRT backdrop.
#include "launcher/ui/ui_backdrop.h"

#include <algorithm>
#include <cmath>

#include "launcher/ui/ui_backdrop_gc.h"
#include "launcher/ui/ui_backdrop_ps2.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Paints the window backdrop for the current theme. Styles 2 and 1 go to their own scene painters
// and return at once, so they get neither gradient nor scanlines. The other styles get two stacked
// gradients and an accent band, then a spiral for style 3 and scanlines when theme_variant is set.
// Scanlines go to the foreground list and so lie over the windows; the rest goes to the background
// list.
ImU32 col(const RezColor& c) {
    return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a));
}

ImU32 col_alpha(const RezColor& c, float a) {
    return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, a));
}

void draw_spiral(ImDrawList* dl, ImVec2 pos, float w, float h, const RezColor& accent) {
    const float radius = 0.43f * std::min(w, h);
    if (!(radius > 0.0f)) return; // also NaN
    const ImVec2 centre(pos.x + 0.81f * w, pos.y + 0.47f * h);
    const float phi = 0.035f * (float)ImGui::GetTime();
    for (int a = 0; a < 3; ++a) {
        // Later arms are fainter and thinner: alpha factors 0.045, 0.034, 0.023 and widths 10, 8,
        // 6.
        const ImU32 c = col_alpha(accent, accent.a * (0.045f - 0.011f * (float)a));
        const float thickness = 10.0f - 2.0f * (float)a;
        ImVec2 prev;
        for (int i = 0; i <= 160; ++i) {
            const float u = (float)i / 160.0f;
            const float theta = phi + 0.12f * (float)a + 13.4f * u;
            const float r = (0.05f + 0.95f * u) * radius;
            const ImVec2 p(centre.x + std::cos(theta) * r, centre.y + std::sin(theta) * r);
            // The first point has no predecessor; a line there would start at the screen origin.
            if (i > 0) dl->AddLine(prev, p, c, thickness);
            prev = p;
        }
    }
}

void draw_scanlines(ImVec2 pos, float w, float h, const RezColor& scanline) {
    if (!(h > 0.0f) || !(w > 0.0f)) return;
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    const ImU32 c = col(scanline);
    for (float y = pos.y; y < pos.y + h; y += 3.0f) fg->AddLine(ImVec2(pos.x, y), ImVec2(pos.x + w, y), c, 1.0f);
}

} // namespace

void draw_crt_background(ImVec2 pos, ImVec2 size) {
    const LauncherTheme* th = g_th;
    if (!th) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    if (th->theme_style == 2) {
        draw_gamecube_background(dl, pos, size, ImGui::GetTime());
        return;
    }
    if (th->theme_style == 1) {
        draw_ps2_startup_background(dl, pos, size, (float)ImGui::GetTime());
        return;
    }
    const float w = size.x, h = size.y;
    const ImU32 c0 = col(th->background), c1 = col(th->background2);
    // Both gradients share this edge and its colour c1, so no seam shows.
    const float turn = pos.y + 0.42f * h;
    dl->AddRectFilledMultiColor(pos, ImVec2(pos.x + w, turn), c0, c0, c1, c1);
    dl->AddRectFilledMultiColor(ImVec2(pos.x, turn), ImVec2(pos.x + w, pos.y + h), c1, c1, c0, c0);
    // The clear end keeps the accent's own red, green and blue, so only the opacity fades.
    const ImU32 band = col_alpha(th->accent, th->accent.a * 0.1f), clear = col_alpha(th->accent, 0.0f);
    dl->AddRectFilledMultiColor(pos, ImVec2(pos.x + w, pos.y + 90.0f), band, band, clear, clear);
    if (th->theme_style == 3) draw_spiral(dl, pos, w, h, th->accent);
    if (th->theme_variant) draw_scanlines(pos, w, h, th->shadow);
}
