// Creating and destroying a menu: the record copied, the sections listed in
// order of first appearance.
#include <cstdlib>
#include <cstring>

#include "launcher/runtime_ui/runtime_ui_internal.h"

// The length test comes first because name points into a longer path and need not end at len: for
// the path "Video/Filters" and len 5, a listed "Video" matches while "Vid" does not.
static bool section_listed(const RecompRuntimeUi* ui, const char* name, size_t len) {
    for (size_t i = 0; i < ui->section_count; ++i)
        if (strlen(ui->section_names[i]) == len && memcmp(ui->section_names[i], name, len) == 0) return true;
    return false;
}

// Also takes a half-built handle: calloc left the unset pointers null, and free ignores null. The
// items, strings and user data in desc belong to the host and are not freed.
static void free_owned(RecompRuntimeUi* ui) {
    for (size_t i = 0; ui->section_names && i < ui->section_count; ++i) free(ui->section_names[i]);
    free(ui->section_names);
    free(ui->standard_items);
    free(ui->view_mode_labels);
    free(ui->view_mode_values);
    free(ui->confirm_texts);
    free(ui);
}

RecompRuntimeUi* recomp_runtime_ui_create(const RecompRuntimeUiDesc* desc) {
    if (!desc || !desc->items || desc->item_count == 0) return nullptr;
    RecompRuntimeUi* ui = (RecompRuntimeUi*)calloc(1, sizeof *ui);
    if (!ui) return nullptr;
    ui->desc = *desc;
    ui->dim = 150.0f / 255.0f;
    ui->opacity = 1.0f;
    // One slot per item is the upper bound for distinct sections, so the loop can append without
    // growing the array.
    ui->section_names = (char**)calloc(desc->item_count, sizeof(char*));
    if (!ui->section_names) {
        free_owned(ui);
        return nullptr;
    }
    for (size_t i = 0; i < desc->item_count; ++i) {
        const RecompRuntimeUiItem* item = &desc->items[i];
        if (!runtime_ui_path_valid(item->section)) continue;
        const char* path = runtime_ui_item_path(item);
        const char* slash = strchr(path, '/');
        size_t len = slash ? (size_t)(slash - path) : strlen(path);
        if (section_listed(ui, path, len)) continue;
        // A section left out would hide its items, so a failed copy fails
        // the whole menu.
        char* name = (char*)malloc(len + 1);
        if (!name) {
            free_owned(ui);
            return nullptr;
        }
        memcpy(name, path, len);
        name[len] = 0;
        // The count rises only once the name is complete, so free_owned never meets a slot that is
        // still empty.
        ui->section_names[ui->section_count++] = name;
    }
    return ui;
}

void recomp_runtime_ui_destroy(RecompRuntimeUi* ui) {
    if (!ui) return;
    // An open menu reports its closing before the memory goes, so a host that paused on opening
    // still gets the matching call.
    if (ui->open && ui->desc.on_open_changed) ui->desc.on_open_changed(ui->desc.user_data, 0);
    free_owned(ui);
}
