// The software menu's geometry: every rectangle derived from the frame size.
#include <cstring>

#include "launcher/runtime_ui/runtime_ui_internal.h"

// Derives the software menu's geometry from the frame size and the handle's state, along with the
// header texts whose length feeds into it. runtime_layout works in multiples of one whole-number
// scale and ends by choosing the first row so that the selection is visible. Drawing and
// hit-testing agree because both call it with the frame size.
const char* runtime_ui_title(const RecompRuntimeUi* ui) {
    return ui->desc.title && *ui->desc.title ? ui->desc.title : "Settings";
}

void runtime_ui_subtitle(const RecompRuntimeUi* ui, char* out, size_t size) {
    if (ui->in_section && ui->folder_path[0]) recomp_runtime_ui_page_title(ui, out, size);
    else runtime_ui_copy(out, size, ui->desc.subtitle);
}

int32_t runtime_ui_glyph_count(const char* text) {
    int32_t n = 0;
    // Read as unsigned, so the bytes of a multi-byte UTF-8 character are 128 or more and add
    // nothing.
    for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; ++p)
        if (*p < 128) ++n;
    return n;
}

bool runtime_ui_steppable(const RecompRuntimeUiItem* item) {
    return item && item->kind != RECOMP_RUNTIME_UI_ACTION && item->kind != RECOMP_RUNTIME_UI_TEXT;
}

void runtime_layout(RecompRuntimeUiLayout* l, const RecompRuntimeUi* ui, int32_t width, int32_t height) {
    memset(l, 0, sizeof *l);
    // A height of 720 gives scale 3; anything below 448 gives 1.
    const int32_t s = height / 224 > 1 ? height / 224 : 1;
    l->scale = s;
    l->pad = 8 * s;
    l->touch = (ui->desc.layout_flags & 1) ? 1 : 0;
    l->panel_w = 244 * s < width - 12 * s ? 244 * s : width - 12 * s;
    if (l->panel_w < 1) l->panel_w = 1;
    l->panel_x = (width - l->panel_w) / 2;
    l->panel_y = 6 * s;
    l->panel_h = height - 12 * s;

    char subtitle[256];
    runtime_ui_subtitle(ui, subtitle, sizeof subtitle);
    int64_t chars = (int64_t)runtime_ui_glyph_count(runtime_ui_title(ui)) + runtime_ui_glyph_count(subtitle);
    // If title and subtitle do not fit side by side, the subtitle gets its own line. At scale 1 a
    // 244 wide panel has room for 37 characters (226 of 228), not 38.
    if ((int64_t)l->panel_w - 16 * s < 4 * s + 6 * s * chars) l->subtitle_extra = 10 * s;

    l->list_top = 38 * s + l->subtitle_extra;
    l->list_bottom = height - (l->touch ? 38 : 34) * s;
    l->row_height = (l->touch ? 26 : 15) * s;
    l->visible_rows = (l->list_bottom - l->list_top) / l->row_height;
    if (l->visible_rows < 1) l->visible_rows = 1;

    // Two margins of 8 and three gaps of 4 make the 28; a 244 wide panel at scale 1 gives buttons
    // of 54.
    const int32_t bw = (l->panel_w - 28 * s) / 4;
    for (int k = 0; k < 4; ++k) {
        l->buttons[k].x = l->panel_x + 8 * s + k * (bw + 4 * s);
        l->buttons[k].y = l->list_bottom + s;
        l->buttons[k].w = bw;
        l->buttons[k].h = 22 * s;
    }

    l->row_count = ui->in_section ? page_walk(ui, 0, nullptr) : ui->section_count;
    size_t current = ui->in_section ? ui->selected : ui->section;
    size_t visible = (size_t)l->visible_rows;
    // Scrolls just far enough to make the selection the last visible row: row 12 with 10 visible
    // starts at 3.
    l->first_row = current >= visible ? current - visible + 1 : 0;
}
