// The software renderer: the open menu drawn straight into the game's frame.
#include <cstring>

#include "launcher/model/launcher_theme.h"
#include "launcher/runtime_ui/runtime_ui_soft.h"

namespace {

// The theme slots the software menu uses, as 0x00RRGGBB.
struct SoftColours {
    uint32_t panel, accent2, border, control_hovered, text, text_muted;
};

// Same order as the buttons array of the layout.
const char* const kButtonLabels[4] = {"Back", "Up", "Down", "Close"};

// Each character takes 6 scaled pixels, the 5 columns of its glyph and one of space.
int32_t text_width(int32_t s, const char* text) {
    return 6 * s * runtime_ui_glyph_count(text);
}

void draw_header(const RecompRuntimeUi* ui, RuntimeUiFrame* f, const RecompRuntimeUiLayout& l, const SoftColours& c,
                 int32_t right) {
    const int32_t s = l.scale, left = l.panel_x + l.pad;
    draw_text(f, left, l.panel_y + l.pad, s, c.accent2, runtime_ui_title(ui), right);
    char subtitle[256];
    runtime_ui_subtitle(ui, subtitle, sizeof subtitle);
    int32_t sx = right - text_width(s, subtitle);
    // A subtitle wider than the panel's inner width starts at the left margin instead of left of
    // the panel.
    if (sx < left) sx = left;
    draw_text(f, sx, l.panel_y + l.pad + l.subtitle_extra, s, c.text_muted, subtitle, right);
    // subtitle_extra moves the rule down along with a subtitle that has its own line.
    rect(f, left, l.panel_y + 24 * s + l.subtitle_extra, l.panel_w - 2 * l.pad, s, c.border, 255);
}

// Draws the k-th visible row. The index into the whole view is k plus first_row, and the selection
// is compared in that numbering.
void draw_row(const RecompRuntimeUi* ui, RuntimeUiFrame* f, const RecompRuntimeUiLayout& l, const SoftColours& c,
              int32_t right, int32_t k) {
    const int32_t s = l.scale, left = l.panel_x + l.pad;
    const size_t index = l.first_row + (size_t)k;
    const int32_t y = l.list_top + k * l.row_height, box = y - s;
    const bool selected = index == (ui->in_section ? ui->selected : ui->section);
    if (selected) rect(f, l.panel_x + l.pad / 2, y - 3 * s, l.panel_w - l.pad, l.row_height, c.control_hovered, 255);

    RecompRuntimeUiRow row;
    recomp_runtime_ui_view_row(ui, index, &row);
    // Sections and folders have no item; they get an arrow where a value would stand.
    if (!row.item) {
        draw_text(f, left, y, s, selected ? c.text : c.text_muted, row.label, right - 12 * s);
        draw_text(f, right - 5 * s, y, s, selected ? c.accent2 : c.text_muted, ">", right);
        return;
    }
    // A disabled item can still be selected and gets the highlight bar, but its text stays muted.
    const bool lit = row.enabled && selected;
    const uint32_t k_colour = lit ? c.text : c.text_muted;
    const int32_t v = text_width(s, row.value);
    if (l.touch && runtime_ui_steppable(row.item)) {
        // These positions mirror hit_target, so the two have to change together. For a value 18
        // wide at scale 1, plus is at right - 22, the value at right - 44 and minus at right - 70.
        const int32_t plus_x = right - 22 * s, minus_x = right - 52 * s - v;
        outline(f, minus_x, box, 22 * s, 22 * s, s, c.border);
        outline(f, plus_x, box, 22 * s, 22 * s, s, c.border);
        draw_text(f, left, y, s, k_colour, row.label, minus_x - 4 * s);
        draw_text(f, right - 26 * s - v, y, s, k_colour, row.value, right - 26 * s);
        // Centres the 7 glyph rows in the box of 22. Multiplying before halving keeps the odd
        // pixel at even scales: 15 at scale 2, not 14.
        const int32_t sign_y = box + (15 * s) / 2;
        draw_text(f, minus_x + 8 * s, sign_y, s, k_colour, "-", right);
        draw_text(f, plus_x + 8 * s, sign_y, s, k_colour, "+", right);
        return;
    }
    draw_text(f, right - v, y, s, lit ? c.accent2 : c.text_muted, row.value, right);
    draw_text(f, left, y, s, k_colour, row.label, right - v - 8 * s);
}

// Help text of the selected item comes first, then the folder hint. The section list, an item
// without help and a selection past the end all get the general hint.
const char* footer_hint(const RecompRuntimeUi* ui) {
    if (ui->in_section) {
        RuntimeUiEntry e;
        if (ui->selected < page_walk(ui, ui->selected, &e)) {
            if (e.item && e.item->help && *e.item->help) return e.item->help;
            if (!e.item) return "ENTER OPEN  ESC BACK";
        }
    }
    return "UP/DOWN SELECT  LEFT/RIGHT CHANGE  ENTER ACCEPT";
}

void draw_footer(RecompRuntimeUi* ui, RuntimeUiFrame* f, const RecompRuntimeUiLayout& l, const SoftColours& c,
                 int32_t right) {
    const int32_t s = l.scale, left = l.panel_x + l.pad;
    rect(f, left, l.list_bottom - 4 * s, l.panel_w - 2 * l.pad, s, c.border, 255);
    if (!l.touch) {
        draw_text(f, left, l.list_bottom + 3 * s, s, c.text_muted, footer_hint(ui), right);
    } else {
        for (int b = 0; b < 4; ++b) {
            const auto& r = l.buttons[b];
            outline(f, r.x, r.y, r.w, r.h, s, c.border);
            const int32_t n = runtime_ui_glyph_count(kButtonLabels[b]);
            // "Close" is 30 wide at scale 1, so in a button of 54 it starts 12 pixels in.
            draw_text(f, r.x + (r.w - 6 * s * n) / 2, r.y + (r.h - 7 * s) / 2, s, c.text, kButtonLabels[b],
                      r.x + r.w);
        }
    }
    if (ui->status_ticks > 0) {
        // The touch buttons end 23 scaled pixels below list_bottom, so the status line starts just
        // under them. Without buttons it is placed from the panel's bottom edge.
        const int32_t y = l.touch ? l.list_bottom + 24 * s : l.panel_y + l.panel_h - 12 * s;
        draw_text(f, right - text_width(s, ui->status_text), y, s, c.accent2, ui->status_text, right);
        --ui->status_ticks; // one rendered frame of its life
    }
}

} // namespace

void recomp_runtime_ui_render_argb8888(RecompRuntimeUi* ui, uint32_t* pixels, int32_t width, int32_t height,
                                       int32_t stride) {
    // stride is in bytes and must hold a full row of 4-byte pixels; the product is 64-bit so that
    // a large width cannot overflow.
    if (!ui || !pixels || width <= 0 || height <= 0 || (int64_t)stride < 4 * (int64_t)width) return;
    RuntimeUiFrame f{(uint8_t*)pixels, width, height, stride};
    // A closed menu still gets its toast, at the scale runtime_layout would choose.
    if (!ui->open) {
        render_toast_argb(ui, &f, height / 224 > 1 ? height / 224 : 1);
        return;
    }
    LauncherTheme theme;
    launcher_theme_for_game(&theme, ui->desc.theme_id);
    const SoftColours c{runtime_ui_rgb(theme.panel),           runtime_ui_rgb(theme.accent2),
                        runtime_ui_rgb(theme.border),          runtime_ui_rgb(theme.control_hovered),
                        runtime_ui_rgb(theme.text),            runtime_ui_rgb(theme.text_muted)};
    RecompRuntimeUiLayout l;
    // Computed once and handed to every drawing step, so header, rows and footer agree within the
    // frame.
    runtime_layout(&l, ui, width, height);
    const int32_t s = l.scale, right = l.panel_x + l.panel_w - l.pad;

    // Single precision on purpose: the default dim must give exactly 130.
    const float default_dim = 150.0f / 255.0f;
    const float dim_alpha = 130.0f * ui->dim / default_dim;
    // Limited before the conversion, so a large dim cannot exceed full alpha; a dim of 1.0 gives
    // about 221.
    rect(&f, 0, 0, width, height, 0, dim_alpha >= 255.0f ? 255 : (int32_t)dim_alpha);

    // Only the panel's fill follows the opacity here: 0.5 gives an alpha of 119.
    rect(&f, l.panel_x, l.panel_y, l.panel_w, l.panel_h, c.panel, (int32_t)(238.0f * ui->opacity));
    outline(&f, l.panel_x, l.panel_y, l.panel_w, l.panel_h, s, c.accent2);
    draw_header(ui, &f, l, c, right);
    for (int32_t k = 0; k < l.visible_rows && l.first_row + (size_t)k < l.row_count; ++k) draw_row(ui, &f, l, c, right, k);
    draw_footer(ui, &f, l, c, right);
    // Drawn last so that the toast lies on top of the menu.
    render_toast_argb(ui, &f, s);
}
