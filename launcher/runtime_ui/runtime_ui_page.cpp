// Paths and pages: which items and folders a page lists, its title, and the
// rows of the current view.
#include <cstdio>
#include <cstring>

#include "launcher/runtime_ui/runtime_ui_internal.h"

// Decides what a page shows by comparing each item's slash-separated path with the open section
// and folder_path. classify judges one item, and page_walk strings the results into numbered
// entries, listing a folder once, at the place of its first item. The selection, title and row
// functions build on that numbering. Nothing is cached: each call walks the items again, so an
// entry number holds only while section, folder and items stay the same.
static const char kDefaultSection[] = "Settings";

bool runtime_ui_keys_equal(const char* a, const char* b) {
    return strcmp(a ? a : "", b ? b : "") == 0;
}

bool runtime_ui_path_valid(const char* path) {
    if (!path || !*path) return true;
    size_t n = strlen(path);
    // The path is not empty here, so n - 1 is a valid index.
    return path[0] != '/' && path[n - 1] != '/' && !strstr(path, "//");
}

const char* runtime_ui_item_path(const RecompRuntimeUiItem* item) {
    return item->section && *item->section ? item->section : kDefaultSection;
}

void runtime_ui_copy(char* out, size_t size, const char* text) {
    if (!out || size == 0) return;
    // Stops at size - 1, so a long text is cut and the terminator still lands inside the buffer.
    size_t n = text ? strnlen(text, size - 1) : 0;
    if (n) memcpy(out, text, n);
    out[n] = 0;
}

// 0: not on the current page, 1: the item itself is an entry, 2: it lies in
// the folder named by the `len` bytes at `name`.
static int classify(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char** name, size_t* len) {
    if (!runtime_ui_path_valid(item->section)) return 0;
    const char* path = runtime_ui_item_path(item);
    const char* section = ui->section_names[ui->section];
    size_t section_len = strlen(section);
    if (strncmp(path, section, section_len) != 0) return 0;
    // What is left after the open page's own path decides the result. With section "Game" and
    // folder "Video", the path "Game/Video/HDR/Peak" leaves "/HDR/Peak", which is folder "HDR"
    // with length 3; "Game/Video" leaves nothing and is an item of the page.
    const char* rest = path + section_len;
    if (ui->folder_path[0]) {
        size_t folder_len = strlen(ui->folder_path);
        if (rest[0] != '/' || strncmp(rest + 1, ui->folder_path, folder_len) != 0) return 0;
        rest += 1 + folder_len;
    }
    if (!*rest) return 1;
    if (*rest != '/') return 0; // a longer name that merely shares the prefix
    *name = rest + 1;
    const char* end = strchr(*name, '/');
    *len = end ? (size_t)(end - *name) : strlen(*name);
    return 2;
}

// Keeps a folder from being listed once per item in it. Every earlier item is classified again, so
// the work of a walk can grow with the square of the item count. Lengths are compared first, so
// memcmp stays inside both names.
static bool folder_listed_before(const RecompRuntimeUi* ui, size_t index, const char* name, size_t len) {
    for (size_t j = 0; j < index; ++j) {
        const char* other;
        size_t other_len;
        if (classify(ui, &ui->desc.items[j], &other, &other_len) == 2 && other_len == len &&
            memcmp(other, name, len) == 0)
            return true;
    }
    return false;
}

size_t page_walk(const RecompRuntimeUi* ui, size_t want, RuntimeUiEntry* out) {
    // Cleared first, so the early return and an index past the end both leave an empty entry.
    if (out) *out = RuntimeUiEntry{nullptr, nullptr, 0};
    if (!ui || ui->section >= ui->section_count) return 0;
    size_t count = 0;
    for (size_t i = 0; i < ui->desc.item_count; ++i) {
        const char* name = nullptr;
        size_t len = 0;
        int kind = classify(ui, &ui->desc.items[i], &name, &len);
        if (kind == 0 || (kind == 2 && folder_listed_before(ui, i, name, len))) continue;
        // The walk goes on after the wanted entry, because callers compare their index with the
        // full count.
        if (out && count == want) {
            if (kind == 1) out->item = &ui->desc.items[i];
            else *out = RuntimeUiEntry{nullptr, name, len};
        }
        ++count;
    }
    return count;
}

// If all rows are disabled items, row 0 stays selected even with skipping on.
void select_first_row(RecompRuntimeUi* ui) {
    ui->selected = 0;
    if (!(ui->desc.nav_flags & 1)) return;
    size_t count = page_walk(ui, 0, nullptr);
    for (size_t i = 0; i < count; ++i) {
        RuntimeUiEntry e;
        page_walk(ui, i, &e);
        if (!e.item || recomp_runtime_ui_item_enabled(ui, e.item)) {
            ui->selected = i;
            return;
        }
    }
}

size_t recomp_runtime_ui_page_entry_count(const RecompRuntimeUi* ui) {
    return page_walk(ui, 0, nullptr);
}

const RecompRuntimeUiItem* recomp_runtime_ui_page_entry(const RecompRuntimeUi* ui, size_t index, char* name,
                                                        size_t size) {
    // Null is returned both for a folder and for a bad index. The name tells them apart, given
    // room for at least one character: it is filled for a folder and left empty otherwise.
    if (name && size) name[0] = 0;
    RuntimeUiEntry e;
    if (index >= page_walk(ui, index, &e)) return nullptr;
    if (!e.item && name && size) {
        size_t n = e.folder_len < size - 1 ? e.folder_len : size - 1;
        memcpy(name, e.folder, n);
        name[n] = 0;
    }
    return e.item;
}

void recomp_runtime_ui_page_title(const RecompRuntimeUi* ui, char* out, size_t size) {
    if (!out || size == 0) return;
    out[0] = 0;
    if (!ui || ui->section >= ui->section_count) return;
    char path[256];
    if (ui->folder_path[0]) snprintf(path, sizeof path, "%s/%s", ui->section_names[ui->section], ui->folder_path);
    else snprintf(path, sizeof path, "%s", ui->section_names[ui->section]);
    // Room is kept for one " > " and the terminator before every character.
    size_t n = 0;
    // With size 16 the last step starts at n = 11 at the latest; a separator then ends at 14,
    // which leaves room for the terminator.
    for (const char* p = path; *p && n + 4 < size; ++p) {
        if (*p == '/') {
            memcpy(out + n, " > ", 3);
            n += 3;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = 0;
}

size_t recomp_runtime_ui_section_item_count(const RecompRuntimeUi* ui, size_t section) {
    if (!ui || section >= ui->section_count) return 0;
    size_t count = 0;
    // Only items whose whole path equals the section name count; those in its folders do not.
    for (size_t i = 0; i < ui->desc.item_count; ++i)
        if (strcmp(runtime_ui_item_path(&ui->desc.items[i]), ui->section_names[section]) == 0) ++count;
    return count;
}

const RecompRuntimeUiItem* recomp_runtime_ui_section_item(const RecompRuntimeUi* ui, size_t section, size_t n) {
    if (!ui || section >= ui->section_count) return nullptr;
    // The order of the conditions matters: n goes down only on a match, so n = 0 gives the first
    // matching item.
    for (size_t i = 0; i < ui->desc.item_count; ++i)
        if (strcmp(runtime_ui_item_path(&ui->desc.items[i]), ui->section_names[section]) == 0 && n-- == 0)
            return &ui->desc.items[i];
    return nullptr;
}

size_t recomp_runtime_ui_view_row_count(const RecompRuntimeUi* ui) {
    if (!ui) return 0;
    return ui->in_section ? page_walk(ui, 0, nullptr) : ui->section_count;
}

// Gives an index in the same numbering as the row count and view_row, whichever view is current.
size_t recomp_runtime_ui_view_selected_row(const RecompRuntimeUi* ui) {
    if (!ui) return 0;
    return ui->in_section ? ui->selected : ui->section;
}

int recomp_runtime_ui_view_row(const RecompRuntimeUi* ui, size_t index, RecompRuntimeUiRow* out) {
    if (!out) return 0;
    // Blank defaults come first, so a result of 0 still leaves terminated strings in the row.
    out->item = nullptr;
    out->label[0] = 0;
    out->value[0] = 0;
    out->enabled = 1;
    if (!ui) return 0;
    if (!ui->in_section) {
        if (index >= ui->section_count) return 0;
        runtime_ui_copy(out->label, sizeof out->label, ui->section_names[index]);
        return 1;
    }
    RuntimeUiEntry e;
    if (index >= page_walk(ui, index, &e)) return 0;
    // Folder rows, like section rows, keep a null item and an empty value; the renderer draws an
    // arrow for them.
    if (!e.item) {
        size_t n = e.folder_len < sizeof out->label - 1 ? e.folder_len : sizeof out->label - 1;
        memcpy(out->label, e.folder, n);
        out->label[n] = 0;
        return 1;
    }
    out->item = e.item;
    runtime_ui_copy(out->label, sizeof out->label, e.item->label);
    out->enabled = recomp_runtime_ui_item_enabled(ui, e.item);
    item_value(ui, e.item, out->value, sizeof out->value);
    return 1;
}
