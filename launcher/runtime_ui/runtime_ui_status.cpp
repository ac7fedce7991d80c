// The status line, two-press confirmations, the toast and the backdrop.
#include "launcher/runtime_ui/runtime_ui_internal.h"

void runtime_ui_put_status(RecompRuntimeUi* ui, const char* text, int32_t ticks) {
    runtime_ui_copy(ui->status_text, sizeof ui->status_text, text);
    ui->status_ticks = ui->status_text[0] ? ticks : 0;
    ui->status_carry = 0;
}

static float clamp_unit(float v) {
    if (!(v > 0)) return 0; // NaN included
    return v > 1 ? 1 : v;
}

void recomp_runtime_ui_set_backdrop(RecompRuntimeUi* ui, float dim, float opacity) {
    if (!ui) return;
    ui->dim = clamp_unit(dim);
    ui->opacity = clamp_unit(opacity);
}

void recomp_runtime_ui_set_status(RecompRuntimeUi* ui, const char* text) {
    if (!ui) return;
    runtime_ui_put_status(ui, text, kRuntimeUiStatusLong);
    ui->pending_confirm = nullptr;
}

// The status line is the confirmation window: the second press counts only
// while the first one's prompt is still up.
int recomp_runtime_ui_confirm(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* text) {
    if (!ui || !item) return 0;
    if (ui->pending_confirm && ui->status_ticks != 0 && runtime_ui_keys_equal(ui->pending_confirm->key, item->key)) {
        ui->pending_confirm = nullptr;
        return 1;
    }
    runtime_ui_put_status(ui, text ? text : "Press again to confirm", kRuntimeUiStatusLong);
    ui->pending_confirm = item;
    return 0;
}

void recomp_runtime_ui_set_toast(RecompRuntimeUi* ui, const char* title, const char* body) {
    if (!ui) return;
    runtime_ui_copy(ui->toast_title, sizeof ui->toast_title, title);
    runtime_ui_copy(ui->toast_body, sizeof ui->toast_body, body);
}

int recomp_runtime_ui_toast_visible(const RecompRuntimeUi* ui) {
    return ui && (ui->toast_title[0] || ui->toast_body[0]);
}
