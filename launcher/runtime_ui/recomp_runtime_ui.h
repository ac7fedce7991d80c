// The in-game settings menu: a host-independent model that a running game
// shows over its picture. The host describes the menu once as a flat table of
// items, answers every value through callbacks and drives the menu with seven
// abstract actions (0 menu, 1 back, 2 up, 3 down, 4 left, 5 right, 6 accept).
// The renderers draw it from the handle's state.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    RECOMP_RUNTIME_UI_TOGGLE = 0,
    RECOMP_RUNTIME_UI_RANGE = 1,
    RECOMP_RUNTIME_UI_CHOICE = 2,
    RECOMP_RUNTIME_UI_ACTION = 3,
    RECOMP_RUNTIME_UI_TEXT = 4,
};

enum {
    RECOMP_RUNTIME_UI_FOLDER_PATH = 192, // 191 characters and the terminator
    RECOMP_RUNTIME_UI_FOLDER_LEVELS = 8,
    RECOMP_RUNTIME_UI_STATUS = 48,
    RECOMP_RUNTIME_UI_TEXT_BUFFER = 128,
    RECOMP_RUNTIME_UI_TOAST_TITLE = 96,
    RECOMP_RUNTIME_UI_TOAST_BODY = 320,
    RECOMP_RUNTIME_UI_ROW_TEXT = 96,
};

// One row of the menu. `section` is a path: the section, then any folders,
// joined by "/"; null or empty means the section "Settings".
typedef struct RecompRuntimeUiItem {
    const char* key;
    const char* section;
    const char* label;
    const char* help;
    uint32_t kind; // any unknown kind behaves as a range
    int32_t min;
    int32_t max;
    int32_t step; // below 1 counts as 1
    const char* const* choices;
    size_t choice_count; // 0: max - min + 1 choices
    const int32_t* choice_values; // null: label i has value min + i
} RecompRuntimeUiItem;

// The creation record, copied into the handle. Everything it points to stays
// the host's and must outlive the handle. Every callback may be null.
typedef struct RecompRuntimeUiDesc {
    const char* title;
    const char* subtitle;
    RecompRuntimeUiItem* items;
    size_t item_count;
    void* user_data;
    int (*get_value)(void* user, const RecompRuntimeUiItem* item, int32_t* out);
    int (*set_value)(void* user, const RecompRuntimeUiItem* item, int32_t value);
    int (*activate)(void* user, const RecompRuntimeUiItem* item);
    int (*is_enabled)(void* user, const RecompRuntimeUiItem* item);
    void (*on_changed)(void* user);
    void (*on_open_changed)(void* user, int open);
    int (*get_text)(void* user, const RecompRuntimeUiItem* item, char* buf, size_t size);
    int (*set_text)(void* user, const RecompRuntimeUiItem* item, const char* text);
    const char* theme_id;
    const char* accept_label;
    const char* back_label;
    uint32_t layout_flags; // bit 0: touch layout
    uint32_t nav_flags;    // bit 0: skip disabled rows
} RecompRuntimeUiDesc;

// The menu. The renderers read its members; everything else changes it only
// through the functions below.
typedef struct RecompRuntimeUi {
    RecompRuntimeUiDesc desc;
    char** section_names;
    size_t section_count;
    size_t section;  // highlighted or entered section
    size_t selected; // selected row of the section page
    int open;
    int in_section;
    int pointer_down;
    int pointer_target;
    size_t pointer_row;
    char folder_path[RECOMP_RUNTIME_UI_FOLDER_PATH];
    size_t folder_depth;
    size_t folder_stack[RECOMP_RUNTIME_UI_FOLDER_LEVELS];
    int32_t status_ticks; // 1/60 s
    float status_carry;
    char status_text[RECOMP_RUNTIME_UI_STATUS];
    // Filled only by recomp_runtime_ui_create_standard; freed with the handle.
    RecompRuntimeUiItem* standard_items;
    const char** view_mode_labels;
    int32_t* view_mode_values;
    const char** confirm_texts; // indexed like desc.items
    const RecompRuntimeUiItem* pending_confirm;
    int text_editing;
    char text_buffer[RECOMP_RUNTIME_UI_TEXT_BUFFER];
    float dim;
    float opacity;
    char toast_title[RECOMP_RUNTIME_UI_TOAST_TITLE];
    char toast_body[RECOMP_RUNTIME_UI_TOAST_BODY];
} RecompRuntimeUi;

// One row of the current view; `item` is null for a section or folder row.
typedef struct RecompRuntimeUiRow {
    const RecompRuntimeUiItem* item;
    char label[RECOMP_RUNTIME_UI_ROW_TEXT];
    char value[RECOMP_RUNTIME_UI_ROW_TEXT];
    int enabled;
} RecompRuntimeUiRow;

// The ready-made menu: standard items picked by bit, then the host's own.
typedef struct RecompRuntimeUiStandardDesc {
    RecompRuntimeUiDesc base; // its items and item_count are ignored
    uint64_t item_mask;
    uint32_t view_modes; // bit 1: the second view mode, bit 2: the third
    const char* native_label;
    const char* fixed_label;
    const char* adaptive_label;
    int32_t window_scale_max;     // <= 0: 8
    int32_t resolution_scale_max; // <= 0: 8
    const RecompRuntimeUiItem* extra_items;
    size_t extra_item_count;
    int32_t state_slot_max; // <= 0: 10
} RecompRuntimeUiStandardDesc;

RecompRuntimeUi* recomp_runtime_ui_create(const RecompRuntimeUiDesc* desc);
RecompRuntimeUi* recomp_runtime_ui_create_standard(const RecompRuntimeUiStandardDesc* desc);
void recomp_runtime_ui_destroy(RecompRuntimeUi* ui);

void recomp_runtime_ui_open(RecompRuntimeUi* ui);
void recomp_runtime_ui_close(RecompRuntimeUi* ui);
int recomp_runtime_ui_is_open(const RecompRuntimeUi* ui);
int recomp_runtime_ui_open_section(RecompRuntimeUi* ui, const char* name);
void recomp_runtime_ui_enter_section(RecompRuntimeUi* ui, size_t index);
void recomp_runtime_ui_leave_section(RecompRuntimeUi* ui);
int recomp_runtime_ui_enter_folder(RecompRuntimeUi* ui, size_t entry);
int recomp_runtime_ui_leave_folder(RecompRuntimeUi* ui);

size_t recomp_runtime_ui_page_entry_count(const RecompRuntimeUi* ui);
const RecompRuntimeUiItem* recomp_runtime_ui_page_entry(const RecompRuntimeUi* ui, size_t index, char* name,
                                                        size_t size);
void recomp_runtime_ui_page_title(const RecompRuntimeUi* ui, char* out, size_t size);
size_t recomp_runtime_ui_section_item_count(const RecompRuntimeUi* ui, size_t section);
const RecompRuntimeUiItem* recomp_runtime_ui_section_item(const RecompRuntimeUi* ui, size_t section, size_t n);
size_t recomp_runtime_ui_view_row_count(const RecompRuntimeUi* ui);
size_t recomp_runtime_ui_view_selected_row(const RecompRuntimeUi* ui);
int recomp_runtime_ui_view_row(const RecompRuntimeUi* ui, size_t index, RecompRuntimeUiRow* out);

int recomp_runtime_ui_item_enabled(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item);
int recomp_runtime_ui_current_value(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, int32_t* out);
void recomp_runtime_ui_current_text(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* buf,
                                    size_t size);
void recomp_runtime_ui_adjust_current(RecompRuntimeUi* ui, int direction, int activate, int repeat);
int recomp_runtime_ui_commit_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* text);
int recomp_runtime_ui_wants_text_input(const RecompRuntimeUi* ui);

void recomp_runtime_ui_set_backdrop(RecompRuntimeUi* ui, float dim, float opacity);
void recomp_runtime_ui_set_status(RecompRuntimeUi* ui, const char* text);
int recomp_runtime_ui_confirm(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* text);
void recomp_runtime_ui_set_toast(RecompRuntimeUi* ui, const char* title, const char* body);
int recomp_runtime_ui_toast_visible(const RecompRuntimeUi* ui);

int recomp_runtime_ui_handle_input(RecompRuntimeUi* ui, uint32_t action, int pressed, int repeat);

// A pointer on the host's software frame of width x height: state > 0 is a
// press, 0 a release, < 0 a cancel. 1 when the open menu takes the pointer.
int32_t recomp_runtime_ui_handle_pointer(RecompRuntimeUi* ui, int32_t width, int32_t height, int32_t x, int32_t y,
                                         int32_t state);
// Draws the menu, its status line and its toast into a frame of 0xAARRGGBB
// pixels whose rows lie `stride` bytes apart. Allocates nothing.
void recomp_runtime_ui_render_argb8888(RecompRuntimeUi* ui, uint32_t* pixels, int32_t width, int32_t height,
                                       int32_t stride);
// Draws the menu with Dear ImGui; call inside the host's ImGui frame.
void recomp_runtime_ui_render_imgui(RecompRuntimeUi* ui);

#ifdef __cplusplus
}
#endif
