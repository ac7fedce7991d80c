// Navigation: opening and closing, sections and folders, and the seven
// input actions.
#include <cstring>

#include "launcher/runtime_ui/runtime_ui_internal.h"

// Moves the menu between closed, the section list, a section's page and its nested folders, and
// turns the seven input actions into those moves. in_section tells which cursor is live: section
// in the list, selected on a page. folder_path names the open folder, folder_depth counts its
// levels and folder_stack keeps the row to return to at each level, so they have to change
// together. on_open_changed is called only when the open state really changes.
enum { kActionMenu, kActionBack, kActionUp, kActionDown, kActionLeft, kActionRight, kActionAccept };

static void reset_view(RecompRuntimeUi* ui) {
    ui->in_section = 0;
    ui->selected = 0;
    ui->folder_path[0] = 0;
    ui->folder_depth = 0;
}

// The state is set before the callback runs, so a host that queries the menu from inside it sees
// it open. A menu that is already open gets no second notice.
static void show(RecompRuntimeUi* ui) {
    if (ui->open) return;
    ui->pointer_down = 0;
    ui->open = 1;
    if (ui->desc.on_open_changed) ui->desc.on_open_changed(ui->desc.user_data, 1);
}

void recomp_runtime_ui_open(RecompRuntimeUi* ui) {
    if (!ui) return;
    reset_view(ui);
    show(ui);
}

void recomp_runtime_ui_close(RecompRuntimeUi* ui) {
    if (!ui) return;
    // Text editing and a pending confirmation are dropped before the open check, so they end even
    // if the menu is already closed.
    ui->text_editing = 0;
    // The status line is the confirmation's prompt; it goes with it.
    if (ui->pending_confirm) {
        ui->status_text[0] = 0;
        ui->status_ticks = 0;
        ui->status_carry = 0;
        ui->pending_confirm = nullptr;
    }
    if (!ui->open) return;
    ui->folder_path[0] = 0;
    ui->pointer_down = 0;
    ui->open = 0;
    ui->in_section = 0;
    ui->folder_depth = 0;
    if (ui->desc.on_open_changed) ui->desc.on_open_changed(ui->desc.user_data, 0);
}

int recomp_runtime_ui_is_open(const RecompRuntimeUi* ui) {
    return ui ? ui->open : 0;
}

int recomp_runtime_ui_open_section(RecompRuntimeUi* ui, const char* name) {
    if (!ui || !name) return 0;
    for (size_t i = 0; i < ui->section_count; ++i) {
        if (strcmp(ui->section_names[i], name) != 0) continue;
        reset_view(ui);
        // Opened before the section is entered, so the host's callback runs while the view is
        // still the section list.
        show(ui);
        recomp_runtime_ui_enter_section(ui, i);
        return 1;
    }
    return 0;
}

void recomp_runtime_ui_enter_section(RecompRuntimeUi* ui, size_t index) {
    if (!ui || index >= ui->section_count) return;
    ui->section = index;
    ui->in_section = 1;
    ui->folder_path[0] = 0;
    ui->folder_depth = 0;
    // Comes after the section and path are set, because the page it walks depends on both.
    select_first_row(ui);
}

void recomp_runtime_ui_leave_section(RecompRuntimeUi* ui) {
    if (!ui) return;
    reset_view(ui);
}

int recomp_runtime_ui_enter_folder(RecompRuntimeUi* ui, size_t entry) {
    if (!ui || ui->folder_depth >= RECOMP_RUNTIME_UI_FOLDER_LEVELS) return 0;
    RuntimeUiEntry e;
    // page_walk returns the number of entries, so one call both checks the range and fetches the
    // entry. An item is not a folder and is refused.
    if (entry >= page_walk(ui, entry, &e) || e.item) return 0;
    size_t len = strlen(ui->folder_path);
    // The joining slash is counted only below the first level: "Video" plus "HDR" gives 5 + 1 + 3
    // = 9 bytes, and the limit leaves one more for the terminator.
    size_t grown = len + (len ? 1 : 0) + e.folder_len;
    if (grown > RECOMP_RUNTIME_UI_FOLDER_PATH - 1) return 0;
    ui->folder_stack[ui->folder_depth++] = entry;
    if (len) ui->folder_path[len++] = '/';
    // The name points into an item's path, not into folder_path, so growing folder_path does not
    // disturb it.
    memcpy(ui->folder_path + len, e.folder, e.folder_len);
    ui->folder_path[grown] = 0;
    select_first_row(ui);
    return 1;
}

int recomp_runtime_ui_leave_folder(RecompRuntimeUi* ui) {
    if (!ui || !ui->folder_path[0]) return 0;
    char* slash = strrchr(ui->folder_path, '/');
    // Without a slash the folder lies directly in the section, and the path becomes empty.
    if (slash) *slash = 0;
    else ui->folder_path[0] = 0;
    // Restores the row of the folder just left, saved when it was entered.
    ui->selected = ui->folder_depth ? ui->folder_stack[--ui->folder_depth] : 0;
    return 1;
}

// Up (step -1) or down (+1) on the section page, with wrap-around; with
// skipping on, disabled items are passed over for at most one lap.
static void move_selection(RecompRuntimeUi* ui, int step) {
    size_t count = page_walk(ui, 0, nullptr);
    if (count == 0) return;
    // A selection past the end of the page counts as row 0 before the step is taken.
    size_t at = ui->selected < count ? ui->selected : 0;
    auto next = [&](size_t i) { return step < 0 ? (i == 0 ? count - 1 : i - 1) : (i + 1 >= count ? 0 : i + 1); };
    if (!(ui->desc.nav_flags & 1)) {
        ui->selected = next(at);
        return;
    }
    // With count - 1 steps the starting row is not tried again; if no other row qualifies, the
    // selection stays.
    for (size_t tries = 1; tries < count; ++tries) {
        at = next(at);
        RuntimeUiEntry e;
        page_walk(ui, at, &e);
        if (!e.item || recomp_runtime_ui_item_enabled(ui, e.item)) {
            ui->selected = at;
            return;
        }
    }
}

static void move_section(RecompRuntimeUi* ui, int step) {
    size_t count = ui->section_count;
    if (count == 0) {
        ui->section = 0;
        return;
    }
    // Up from the first section, or from an index past the end, goes to the last one.
    if (step < 0) ui->section = ui->section == 0 || ui->section >= count ? count - 1 : ui->section - 1;
    else ui->section = ui->section + 1 >= count ? 0 : ui->section + 1;
}

int recomp_runtime_ui_handle_input(RecompRuntimeUi* ui, uint32_t action, int pressed, int repeat) {
    if (!ui) return 0;
    // Key input cancels a pointer press in progress, so the release that follows it does nothing.
    ui->pointer_down = 0;
    if (!ui->open) {
        // A closed menu takes only a fresh press of the menu action. Once open, it reports
        // everything as handled, releases and unknown actions included.
        if (action != kActionMenu || !pressed || repeat) return 0;
        reset_view(ui);
        show(ui);
        return 1;
    }
    if (!pressed) return 1;
    switch (action) {
    case kActionMenu:
        if (!repeat) recomp_runtime_ui_close(ui);
        break;
    case kActionBack:
        if (repeat) break;
        if (!ui->in_section) recomp_runtime_ui_close(ui);
        else if (ui->folder_path[0]) recomp_runtime_ui_leave_folder(ui);
        else reset_view(ui);
        break;
    case kActionUp:
    case kActionDown:
        if (ui->in_section) move_selection(ui, action == kActionUp ? -1 : 1);
        else move_section(ui, action == kActionUp ? -1 : 1);
        break;
    case kActionLeft:
    case kActionRight:
        if (ui->in_section) recomp_runtime_ui_adjust_current(ui, action == kActionLeft ? -1 : 1, 0, repeat);
        break;
    case kActionAccept:
        if (ui->in_section) recomp_runtime_ui_adjust_current(ui, 1, 1, repeat);
        else if (!repeat && ui->section < ui->section_count) recomp_runtime_ui_enter_section(ui, ui->section);
        break;
    default:
        break;
    }
    return 1;
}
