// Mouse and touch on the software menu: a press and a release on the same
// target make one menu action.
#include "launcher/runtime_ui/runtime_ui_internal.h"

// Turns mouse and touch input on the software menu into menu actions. Each call rebuilds the
// layout for the given frame and finds the target under the point. The first call with a positive
// state stores target and row, and a call with state 0 acts only if it finds the same two again. A
// negative state, a closed menu or an empty frame drops the stored press. The actions run through
// the functions the keys use.
enum {
    kTargetNone = 0,
    kTargetRow = 1,
    kTargetMinus = 2,
    kTargetPlus = 3,
    kTargetBack = 4, // Back, Up, Down, Close follow in layout order
    kTargetClose = 7,
};

// Left and top edges belong to the box, right and bottom do not, so neighbouring rows share no
// pixel. The sums are 64-bit so that they cannot overflow.
static bool hit(int32_t x, int32_t y, int32_t w, int32_t h, int32_t px, int32_t py) {
    return w > 0 && h > 0 && px >= x && (int64_t)px < (int64_t)x + w && py >= y && (int64_t)py < (int64_t)y + h;
}

static int hit_target(const RecompRuntimeUi* ui, const RecompRuntimeUiLayout& l, int32_t px, int32_t py,
                      size_t* row) {
    *row = 0;
    if (!hit(l.panel_x, l.panel_y, l.panel_w, l.panel_h, px, py)) return kTargetNone;
    const int32_t s = l.scale;
    if (l.touch)
        for (int k = 0; k < 4; ++k)
            if (hit(l.buttons[k].x, l.buttons[k].y, l.buttons[k].w, l.buttons[k].h, px, py)) return kTargetBack + k;
    for (int32_t k = 0; k < l.visible_rows && l.first_row + (size_t)k < l.row_count; ++k) {
        // Starts 3 scaled pixels above the text line, like the highlight bar draw_row paints.
        const int32_t top = l.list_top - 3 * s + k * l.row_height;
        if (!hit(l.panel_x + l.pad / 2, top, l.panel_w - l.pad, l.row_height, px, py)) continue;
        const size_t r = l.first_row + (size_t)k;
        *row = r;
        if (!ui->in_section) return kTargetRow;
        RuntimeUiEntry e;
        page_walk(ui, r, &e);
        // With skipping on, a disabled item is no target, so a click cannot select what the keys
        // pass over.
        if (e.item && (ui->desc.nav_flags & 1) && !recomp_runtime_ui_item_enabled(ui, e.item)) return kTargetNone;
        if (l.touch && runtime_ui_steppable(e.item)) {
            char value[RECOMP_RUNTIME_UI_ROW_TEXT];
            item_value(ui, e.item, value, sizeof value);
            const int32_t v = 6 * s * runtime_ui_glyph_count(value);
            const int32_t right = l.panel_x + l.panel_w - l.pad;
            const int32_t box_top = l.list_top - s + k * l.row_height;
            const int32_t plus_x = right - 22 * s;
            // From the right: the plus box of 22, a gap of 4, the value, a gap of 4, the minus box
            // of 22. A three-character value at scale 1 is 18 wide and puts the minus box at right
            // - 70. draw_row must use the same positions.
            const int32_t minus_x = right - 22 * s - 8 * s - v - 22 * s;
            if (hit(minus_x, box_top, 22 * s, 22 * s, px, py)) return kTargetMinus;
            if (hit(plus_x, box_top, 22 * s, 22 * s, px, py)) return kTargetPlus;
        }
        return kTargetRow;
    }
    return kTargetNone;
}

static void act(RecompRuntimeUi* ui, int target, size_t row) {
    switch (target) {
    case kTargetRow:
        if (!ui->in_section) {
            if (row < ui->section_count) recomp_runtime_ui_enter_section(ui, row);
            return;
        }
        // Set first, because recomp_runtime_ui_adjust_current is given no row.
        ui->selected = row;
        {
            RuntimeUiEntry e;
            page_walk(ui, row, &e);
            // A click opens a folder and triggers a toggle or an action; other kinds are only
            // selected.
            if (!e.item) recomp_runtime_ui_enter_folder(ui, row);
            else if (e.item->kind == RECOMP_RUNTIME_UI_TOGGLE || e.item->kind == RECOMP_RUNTIME_UI_ACTION)
                recomp_runtime_ui_adjust_current(ui, 1, 1, 0);
        }
        return;
    case kTargetMinus:
    case kTargetPlus:
        ui->selected = row;
        recomp_runtime_ui_adjust_current(ui, target == kTargetMinus ? -1 : 1, 0, 0);
        return;
    case kTargetClose:
        recomp_runtime_ui_close(ui);
        return;
    case kTargetBack:
    case kTargetBack + 1:
    case kTargetBack + 2:
        // Targets 4, 5 and 6 become actions 1, 2 and 3: Back, Up and Down. Close needs its own
        // case, since 7 would come out as Left.
        recomp_runtime_ui_handle_input(ui, (uint32_t)(target - kTargetBack + 1), 1, 0);
        return;
    default:
        return;
    }
}

int32_t recomp_runtime_ui_handle_pointer(RecompRuntimeUi* ui, int32_t width, int32_t height, int32_t x, int32_t y,
                                         int32_t state) {
    if (!ui) return 0;
    if (state < 0 || !ui->open) {
        ui->pointer_down = 0;
        return ui->open;
    }
    if (width < 1 || height < 1) {
        ui->pointer_down = 0;
        return 1;
    }
    RecompRuntimeUiLayout l;
    runtime_layout(&l, ui, width, height);
    size_t row = 0;
    const int target = hit_target(ui, l, x, y, &row);
    if (state > 0) {
        // Later calls while the pointer is held keep the first target, so dragging does not move
        // the press.
        if (!ui->pointer_down) {
            ui->pointer_down = 1;
            ui->pointer_target = target;
            ui->pointer_row = row;
        }
        return 1;
    }
    const bool same = ui->pointer_down && ui->pointer_target == target && ui->pointer_row == row;
    ui->pointer_down = 0;
    if (same) act(ui, target, row);
    return 1;
}
