// Helpers the menu's own files and its renderers share.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "launcher/runtime_ui/recomp_runtime_ui.h"

// Ticks of 1/60 s the status line lives.
constexpr int32_t kRuntimeUiStatusLong = 180;
constexpr int32_t kRuntimeUiStatusShort = 90;

// One entry of the current page: an item, or a folder named by `folder_len`
// bytes at `folder` (not terminated).
struct RuntimeUiEntry {
    const RecompRuntimeUiItem* item;
    const char* folder;
    size_t folder_len;
};

// Lists the current page in item order. Fills `out` (when not null) with
// entry `want`, or clears it when there is no such entry; the result is the
// number of entries (0 when `section` is out of range).
size_t page_walk(const RecompRuntimeUi* ui, size_t want, RuntimeUiEntry* out);

// Puts the selection on the page's first row, or with skipping on, on its
// first folder or enabled item.
void select_first_row(RecompRuntimeUi* ui);

// The row's value text as the menu shows it: ">" for an action, the host's
// text for a text item, "?" when the value cannot be read.
void item_value(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* out, size_t size);

// Null counts as empty.
bool runtime_ui_keys_equal(const char* a, const char* b);
// A path the menu can place: null, empty, or no leading "/", no "//", no
// trailing "/".
bool runtime_ui_path_valid(const char* path);
// The item's path with null and empty read as "Settings".
const char* runtime_ui_item_path(const RecompRuntimeUiItem* item);
// Copies at most size - 1 bytes of `text` (null as empty) and terminates.
void runtime_ui_copy(char* out, size_t size, const char* text);
// Status line, its life and the fractional carry; a pending confirmation is
// left as it is.
void runtime_ui_put_status(RecompRuntimeUi* ui, const char* text, int32_t ticks);

// Where the software renderer puts everything in a frame, in whole pixels of
// that frame; the pointer hit-tests against the same record.
struct RecompRuntimeUiLayout {
    int32_t scale;
    int32_t pad;
    int32_t touch;
    int32_t subtitle_extra;
    int32_t list_top;
    int32_t list_bottom;
    int32_t row_height;
    int32_t visible_rows;
    int32_t panel_x, panel_y, panel_w, panel_h;
    struct {
        int32_t x, y, w, h;
    } buttons[4]; // Back, Up, Down, Close
    size_t row_count;
    size_t first_row;
};

// Fills the layout from the handle's state alone (no host callback).
void runtime_layout(RecompRuntimeUiLayout* layout, const RecompRuntimeUi* ui, int32_t width, int32_t height);
// The header's title ("Settings" without one) and its right-hand text: the
// page title inside a folder, else the record's subtitle.
const char* runtime_ui_title(const RecompRuntimeUi* ui);
void runtime_ui_subtitle(const RecompRuntimeUi* ui, char* out, size_t size);
// Characters the bitmap font draws (bytes below 128).
int32_t runtime_ui_glyph_count(const char* text);
// True for the kinds that show a value the pointer can step (toggle, choice,
// range and every unknown kind).
bool runtime_ui_steppable(const RecompRuntimeUiItem* item);
// The seven rows of the 5x7 glyph for byte c (bit 4 is the left column).
const uint8_t* runtime_ui_glyph(unsigned char c);
