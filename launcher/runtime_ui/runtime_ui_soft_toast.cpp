// The toast of the software renderer: a box of up to eight lines at the top
// of the frame, drawn over everything else.
#include <cstring>

#include "launcher/model/launcher_theme.h"
#include "launcher/runtime_ui/runtime_ui_soft.h"

enum { kToastLines = 8 };

void render_toast_argb(const RecompRuntimeUi* ui, RuntimeUiFrame* f, int32_t s) {
    if (!ui->toast_title[0] && !ui->toast_body[0]) return;
    LauncherTheme theme;
    launcher_theme_for_game(&theme, ui->desc.theme_id);

    // The body is split in a copy so the stored toast stays as it is.
    char body[RECOMP_RUNTIME_UI_TOAST_BODY];
    runtime_ui_copy(body, sizeof body, ui->toast_body);
    const char* lines[kToastLines];
    int count = 0;
    const bool titled = ui->toast_title[0] != 0;
    if (titled) lines[count++] = ui->toast_title;
    for (char* p = body; *p && count < kToastLines;) {
        lines[count++] = p;
        char* lf = strchr(p, '\n');
        if (!lf) break;
        *lf = 0;
        p = lf + 1; // a line feed with nothing after it ends the list
    }

    int32_t longest = 0;
    for (int i = 0; i < count; ++i) {
        int32_t n = runtime_ui_glyph_count(lines[i]);
        if (n > longest) longest = n;
    }
    int64_t w = 6 * (int64_t)s * longest + 8 * s;
    if (w > (int64_t)f->width - 2 * s) w = (int64_t)f->width - 2 * s;
    const int32_t bw = (int32_t)w;
    const int32_t x = (f->width - bw) / 2, y = 4 * s, h = 9 * s * count + 6 * s;
    rect(f, x, y, bw, h, runtime_ui_rgb(theme.panel), (int32_t)(230.0f * ui->opacity));
    outline(f, x, y, bw, h, s / 2 > 1 ? s / 2 : 1, runtime_ui_rgb(theme.accent2));
    for (int i = 0; i < count; ++i) {
        const RezColor& c = i == 0 && titled ? theme.accent2 : theme.text;
        draw_text(f, x + 4 * s, 8 * s + 9 * s * i, s, runtime_ui_rgb(c), lines[i], x + bw - 4 * s);
    }
}
