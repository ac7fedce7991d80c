// The pak card and the Transfer Pak panel.
#include "launcher/ui/launcher_pak_cards.h"

#include <imgui.h>

#include <cstdio>

#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_widgets.h"

// Port 0 reads as player 1. A heading too long for the 64 bytes is cut. Only a to z are raised, so
// the bytes of accented letters in a translation pass unchanged.
void pak_card_heading(int port, int kind, char out[64]) {
    snprintf(out, 64, "%s %d - %s", launcher_i18n_text("PLAYER"), port + 1,
             launcher_i18n_text(pak_kind_row(kind).label));
    for (char* p = out; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
}

// Fits as many columns of at least 300 as there is room for, but no more than there are cards and
// never under one. With 940 available and a gap of 20, four cards get 3 columns of 300, and two
// cards get 2 of 460.
int pak_card_columns(float avail, float gap, int cards, float* card_width) {
    // The extra gap is added because n columns have only n - 1 gaps between them.
    int columns = (int)((gap + avail) / (300.0f + gap));
    if (columns > cards) columns = cards;
    if (columns < 1) columns = 1;
    float w = (avail - (float)(columns - 1) * gap) / (float)columns;
    if (w < 1.0f) w = avail;
    if (card_width) *card_width = w;
    return columns;
}

// The port number is in both panel names and on the id stack, so the same body can be drawn for
// several ports in one frame.
void draw_pak_card(LauncherModel* m, const LauncherTheme& th, int port, float width) {
    char outer[16], inner[16];
    snprintf(outer, sizeof outer, "pk%d", port);
    snprintf(inner, sizeof inner, "pak%d", port);
    ui_begin_panel(outer, width);
    ui_begin_panel(inner, width, true);
    ImGui::PushID(port);
    const int kind = launcher_model_n64_pak_kind(m, port);
    char heading[64];
    pak_card_heading(port, kind, heading);
    eyebrow_tracked(heading);
    const PakKind& row = pak_kind_row(kind);
    // A kind without a body shows just its heading.
    if (row.body) row.body(m, th, port);
    ImGui::PopID();
    ui_end_panel();
    ui_end_panel();
}

void panel_tpak_draw(LauncherModel* m, const LauncherTheme& th) {
    int ports[4];
    int n = 0;
    const int count = launcher_model_pak_ports(m);
    for (int port = 0; port < count && n < 4; ++port)
        if (launcher_model_n64_pak_kind(m, port) == 1) ports[n++] = port;
    if (n == 0) return;
    const float g = th.space_md;
    float w = 0;
    const int columns = pak_card_columns(ImGui::GetContentRegionAvail().x, g, n, &w);
    for (int k = 0; k < n; ++k) {
        if (k > 0) {
            // With three cards in two columns, the second joins the first and the third starts a
            // new row.
            if (k % columns != 0) ImGui::SameLine(0, g);
            else ImGui::Dummy(ImVec2(0, g));
        }
        draw_pak_card(m, th, ports[k], w);
    }
}
