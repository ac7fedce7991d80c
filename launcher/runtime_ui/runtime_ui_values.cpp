// Values: what a row shows, whether it can change, and the change itself.
#include <cstdio>
#include <cstring>

#include "launcher/runtime_ui/runtime_ui_internal.h"

// The number of choices an item offers (0 or less offers none).
static int64_t choice_count(const RecompRuntimeUiItem* item) {
    // An explicit count wins over the range. The range includes both ends, so 0 .. 2 gives 3, and
    // is taken in 64 bits because max - min may not fit in 32.
    if (item->choice_count) return (int64_t)item->choice_count;
    return (int64_t)item->max - item->min + 1;
}

int recomp_runtime_ui_item_enabled(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item) {
    if (!ui || !item) return 0;
    // The window has no scale to choose while it is fullscreen.
    if (runtime_ui_keys_equal(item->key, "display.window_scale")) {
        // The first fullscreen item decides. If its value cannot be read, or the menu has no such
        // item, the window scale is not blocked here and the host's own check follows.
        for (size_t i = 0; i < ui->desc.item_count; ++i) {
            if (!runtime_ui_keys_equal(ui->desc.items[i].key, "display.fullscreen")) continue;
            int32_t v = 0;
            if (recomp_runtime_ui_current_value(ui, &ui->desc.items[i], &v) && v != 0) return 0;
            break;
        }
    }
    // Without a callback every item that gets this far is enabled.
    return !ui->desc.is_enabled || ui->desc.is_enabled(ui->desc.user_data, item) != 0;
}

// Returns 0 when there is no value to be had; callers then leave out alone.
int recomp_runtime_ui_current_value(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, int32_t* out) {
    if (!ui || !item || !out || !ui->desc.get_value) return 0;
    return ui->desc.get_value(ui->desc.user_data, item, out) != 0;
}

void recomp_runtime_ui_current_text(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* buf,
                                    size_t size) {
    if (!buf || size == 0) return;
    buf[0] = 0;
    if (!ui || !item || !ui->desc.get_text) return;
    // A failed read may have left part of a text behind, so it is emptied. The last byte is set in
    // either case, which ends a text that fills the buffer.
    if (!ui->desc.get_text(ui->desc.user_data, item, buf, size)) buf[0] = 0;
    buf[size - 1] = 0;
}

// Finds the label by value when there is a value list, otherwise by distance from min. With values
// 0 and 2, v = 2 is the second label; with no list and min = 0 it is the third. A value that
// matches nothing shows as a question mark, a null label as nothing.
static const char* choice_label(const RecompRuntimeUiItem* item, int32_t v) {
    int64_t n = choice_count(item);
    if (item->choice_values) {
        for (int64_t i = 0; i < n; ++i)
            if (item->choice_values[i] == v) return item->choices[i] ? item->choices[i] : "";
        return "?";
    }
    int64_t index = (int64_t)v - item->min;
    if (index < 0 || index >= n) return "?";
    return item->choices[index] ? item->choices[index] : "";
}

void item_value(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* out, size_t size) {
    if (!out || size == 0) return;
    if (size > RECOMP_RUNTIME_UI_ROW_TEXT) size = RECOMP_RUNTIME_UI_ROW_TEXT;
    out[0] = 0;
    if (!ui || !item) return;
    if (item->kind == RECOMP_RUNTIME_UI_ACTION) {
        runtime_ui_copy(out, size, ">");
        return;
    }
    if (item->kind == RECOMP_RUNTIME_UI_TEXT) {
        recomp_runtime_ui_current_text(ui, item, out, size);
        return;
    }
    // What is left holds a number. A choice without labels is printed as one, just like a range.
    int32_t v;
    if (!recomp_runtime_ui_current_value(ui, item, &v)) runtime_ui_copy(out, size, "?");
    else if (item->kind == RECOMP_RUNTIME_UI_TOGGLE) runtime_ui_copy(out, size, v ? "On" : "Off");
    else if (item->kind == RECOMP_RUNTIME_UI_CHOICE && item->choices) runtime_ui_copy(out, size, choice_label(item, v));
    else snprintf(out, size, "%d", (int)v);
}

// The value a left or right press makes of v; v itself when nothing moves.
static int32_t next_value(const RecompRuntimeUiItem* item, int32_t v, int direction, int repeat) {
    // Either direction flips it, and any value but 0 counts as on. Holding the key does nothing,
    // or the toggle would keep flipping.
    if (item->kind == RECOMP_RUNTIME_UI_TOGGLE) return repeat ? v : (v == 0 ? 1 : 0);
    if (item->kind != RECOMP_RUNTIME_UI_CHOICE) {
        // A step below 1 counts as 1, and the sum is made in 64 bits before it is clamped. Volume
        // 98 with step 5 goes to 103 and ends at 100.
        int64_t step = item->step < 1 ? 1 : item->step;
        int64_t next = (int64_t)v + (direction < 0 ? -step : step);
        if (next > item->max) next = item->max;
        if (next < item->min) next = item->min;
        return (int32_t)next;
    }
    int64_t n = choice_count(item);
    if (n < 1) return v;
    int64_t index;
    if (item->choice_values) {
        // A value not in the list stays at index 0 and moves on from there.
        index = 0;
        for (int64_t i = 0; i < n; ++i)
            if (item->choice_values[i] == v) {
                index = i;
                break;
            }
    } else {
        index = (int64_t)v - item->min;
        // A value outside the choices moves as an unknown value of a value
        // list does: to the second choice, or back to the last.
        if (index < 0 || index >= n) index = 0;
    }
    // Wraps at both ends. Adding n first keeps the left step from going negative: with n = 3,
    // index 0 becomes 2.
    index = direction < 0 ? (index + n - 1) % n : (index + 1) % n;
    return item->choice_values ? item->choice_values[index] : (int32_t)(item->min + index);
}

static void run_action(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item) {
    // The item must point into desc.items, since its position there picks the prompt.
    size_t index = (size_t)(item - ui->desc.items);
    const char* confirm = ui->confirm_texts ? ui->confirm_texts[index] : nullptr;
    if (confirm && *confirm) {
        // Only the same key, with its prompt still showing, counts as the second press. Anything
        // else shows the prompt and makes this item the pending one.
        if (ui->pending_confirm && ui->status_ticks != 0 && runtime_ui_keys_equal(ui->pending_confirm->key, item->key)) {
            ui->pending_confirm = nullptr;
        } else {
            runtime_ui_put_status(ui, confirm, kRuntimeUiStatusLong);
            ui->pending_confirm = item;
            return;
        }
    }
    // If the host refuses, no status is set; a press that had been confirmed is used up all the
    // same, so the next one prompts again.
    if (ui->desc.activate(ui->desc.user_data, item)) {
        runtime_ui_put_status(ui, "Done", kRuntimeUiStatusShort);
        ui->pending_confirm = nullptr;
    }
}

void recomp_runtime_ui_adjust_current(RecompRuntimeUi* ui, int direction, int activate, int repeat) {
    if (!ui) return;
    RuntimeUiEntry e;
    // The walk fills e for the selected row and its result bounds the selection, so e may be read
    // only past this check.
    if (ui->selected >= page_walk(ui, ui->selected, &e)) return;
    // A row without an item can only be a folder, opened by a fresh activation and not by left,
    // right or a held key.
    if (!e.item) {
        if (activate && !repeat && e.folder_len) recomp_runtime_ui_enter_folder(ui, ui->selected);
        return;
    }
    const RecompRuntimeUiItem* item = e.item;
    if (!recomp_runtime_ui_item_enabled(ui, item)) return;
    if (item->kind == RECOMP_RUNTIME_UI_ACTION) {
        if (activate && !repeat && ui->desc.activate) run_action(ui, item);
        return;
    }
    if (item->kind == RECOMP_RUNTIME_UI_TEXT) {
        if (!activate || repeat) return;
        // Editing starts from the current text. Nothing reaches the host until
        // recomp_runtime_ui_commit_text.
        recomp_runtime_ui_current_text(ui, item, ui->text_buffer, sizeof ui->text_buffer);
        ui->text_editing = 1;
        return;
    }
    int32_t v;
    // The new value is worked out from the old one, so an item that cannot be read cannot be
    // changed. A direction of 0 steps forward.
    if (!ui->desc.set_value || !recomp_runtime_ui_current_value(ui, item, &v)) return;
    int32_t next = next_value(item, v, direction, repeat);
    // At the end of a range next equals v: the host is not called, and no status or change notice
    // follows.
    if (next == v || !ui->desc.set_value(ui->desc.user_data, item, next)) return;
    runtime_ui_put_status(ui, "Saved", kRuntimeUiStatusShort);
    ui->pending_confirm = nullptr;
    if (ui->desc.on_changed) ui->desc.on_changed(ui->desc.user_data);
}

// Does not check whether the item is enabled and does not itself end the editing state. A null
// text is stored as an empty one.
int recomp_runtime_ui_commit_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* text) {
    if (!ui || !item || !ui->desc.set_text) return 0;
    if (!ui->desc.set_text(ui->desc.user_data, item, text ? text : "")) return 0;
    runtime_ui_put_status(ui, "Saved", kRuntimeUiStatusShort);
    ui->pending_confirm = nullptr;
    if (ui->desc.on_changed) ui->desc.on_changed(ui->desc.user_data);
    return 1;
}

int recomp_runtime_ui_wants_text_input(const RecompRuntimeUi* ui) {
    return ui && ui->open && ui->text_editing;
}
