// The ready-made settings menu every game of the family can show: standard
// items picked by bit, the host's own appended after them.
#include <cstdlib>
#include <cstring>

#include "launcher/runtime_ui/runtime_ui_internal.h"

// Builds a settings menu from a bit mask: the rows of a fixed table whose bit is set are copied
// into a new item array, the host's extra items follow, and the result goes to
// recomp_runtime_ui_create. Limits and view modes that differ between games are filled in from the
// description on the way. A second array, parallel to the items, holds the prompts of actions that
// need two presses. Once the menu exists it holds pointers to these arrays; if any step fails they
// are all freed here and the caller gets null.
static const char* const kFullscreenChoices[] = {"Windowed", "Borderless", "Exclusive"};
static const char* const kTextureFilterChoices[] = {"Nearest", "Linear"};
static const char* const kFmvFilterChoices[] = {"Nearest", "Bilinear", "Sharp", "Bicubic"};

// Bits the code below treats specially; they must agree with the first column of kStandardItems.
enum { kMenuLooksBit = 19, kReturnBit = 17, kQuitBit = 18 };

// One row of the table. From kind to choice_count the fields are filled by the macros below, so
// their order here and there must match.
struct StandardItem {
    int bit;
    const char* key;
    const char* section;
    const char* label;
    uint32_t kind;
    int32_t min, max, step;
    const char* const* choices; // the view-mode list is built per menu
    size_t choice_count;
    const char* help;
    const char* confirm;
};

// Negative markers cannot be mistaken for a real maximum, since the table's own are all 0 or more.
enum { kMaxWindowScale = -1, kMaxResolutionScale = -2, kMaxStateSlot = -3 }; // max filled in per menu

#define TOGGLE RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, nullptr, 0
#define ACTION RECOMP_RUNTIME_UI_ACTION, 0, 0, 0, nullptr, 0
#define RANGE(lo, hi, st) RECOMP_RUNTIME_UI_RANGE, lo, hi, st, nullptr, 0
// hi is the last index, not the count: three fullscreen labels go with hi = 2. The list must be a
// real array, as sizeof on a pointer would give a wrong count.
#define CHOICE(hi, list) RECOMP_RUNTIME_UI_CHOICE, 0, hi, 1, list, sizeof list / sizeof list[0]

// The order of the rows is the order in the menu, whatever their bits. Bit 19 selects two rows,
// which the count in the create function allows for. A confirm text may stand only on rows of
// kReturnBit or kQuitBit, because the prompt array is allocated for those bits alone.
static const StandardItem kStandardItems[] = {
    {0, "display.fullscreen", "Display", "Fullscreen", CHOICE(2, kFullscreenChoices),
     "Choose windowed or fullscreen output.", nullptr},
    {1, "display.window_scale", "Display", "Window scale", RANGE(1, kMaxWindowScale, 1),
     "Resize the window in native-size steps.", nullptr},
    {2, "display.view_mode", "Display", "View mode", RECOMP_RUNTIME_UI_CHOICE, 0, 2, 1, nullptr, 0,
     "Native, fixed widescreen, or live window aspect.", nullptr},
    {3, "display.widescreen_hud", "Display", "Edge HUD", TOGGLE, "Anchor status groups to widescreen edges.",
     nullptr},
    {19, "display.menu_dim", "Display", "Game dimming", RANGE(0, 100, 10), "How dark the game gets behind a menu.",
     nullptr},
    {19, "display.menu_opacity", "Display", "Menu opacity", RANGE(0, 100, 10),
     "How solid the menus' backgrounds are.", nullptr},
    {4, "graphics.integer_scale", "Graphics", "Integer scaling", TOGGLE,
     "Snap output to whole native-pixel multiples.", nullptr},
    {5, "graphics.linear_filter", "Graphics", "Linear filter", TOGGLE, "Smooth the final game image.", nullptr},
    {6, "graphics.texture_filter", "Graphics", "Texture filtering", CHOICE(1, kTextureFilterChoices),
     "Choose nearest or linear sampling.", nullptr},
    {16, "graphics.fmv_filter", "Graphics", "FMV filtering", CHOICE(3, kFmvFilterChoices),
     "Choose how full-motion video is scaled up.", nullptr},
    {7, "graphics.resolution_scale", "Graphics", "Resolution scale", RANGE(1, kMaxResolutionScale, 1),
     "Set the internal rendering resolution.", nullptr},
    {8, "graphics.color_correction", "Graphics", "Color correction", TOGGLE,
     "Use display-aware handheld color correction.", nullptr},
    {9, "graphics.lcd_ghosting", "Graphics", "LCD ghosting", TOGGLE, "Simulate the original LCD response.", nullptr},
    {10, "audio.enabled", "Audio", "Audio", TOGGLE, "Enable or mute game audio output.", nullptr},
    {11, "audio.volume", "Audio", "Volume", RANGE(0, 100, 5), "Set the in-game mixer volume.", nullptr},
    {12, "system.resume", "System", "Resume game", ACTION, "Close settings and return to the game.", nullptr},
    {21, "system.state_slot", "System", "State slot", RANGE(1, kMaxStateSlot, 1),
     "The slot Save state and Load state use.", nullptr},
    {13, "system.save_state", "System", "Save state", ACTION, "Save the current state.", nullptr},
    {14, "system.load_state", "System", "Load state", ACTION, "Load the current state slot.", nullptr},
    {20, "system.pause_in_menu", "System", "Pause in menu", TOGGLE, "Hold the game while a menu is open.", nullptr},
    {15, "system.reset", "System", "Reset game", ACTION, "Reset the emulated machine.", nullptr},
    {17, "system.return_to_launcher", "System", "Return to launcher", ACTION,
     "Close the game, open the launcher. Press twice.", "Press again for the launcher"},
    {18, "system.quit", "System", "Quit game", ACTION, "Close the game. Press twice.", "Press again to quit"},
};

// Replaces a marker by the host's limit and passes other maxima through. A limit of 0 or less
// means not given: a window scale of 6 stays 6, 0 becomes 8, and a state slot of 0 becomes 10.
static int32_t upper_bound(int32_t max, const RecompRuntimeUiStandardDesc* desc) {
    int32_t given;
    if (max == kMaxWindowScale) given = desc->window_scale_max;
    else if (max == kMaxResolutionScale) given = desc->resolution_scale_max;
    else if (max == kMaxStateSlot) given = desc->state_slot_max;
    else return max;
    return given > 0 ? given : (max == kMaxStateSlot ? 10 : 8);
}

static size_t bit_count(uint64_t mask) {
    size_t n = 0;
    // Each round clears the lowest set bit, so 1100 goes to 1000, then to 0, and the count is 2.
    for (; mask; mask &= mask - 1) ++n;
    return n;
}

RecompRuntimeUi* recomp_runtime_ui_create_standard(const RecompRuntimeUiStandardDesc* desc) {
    if (!desc) return nullptr;
    const uint64_t mask = desc->item_mask;
    const size_t extras = desc->extra_items ? desc->extra_item_count : 0;
    // An upper bound on the table rows used: bits 10 and 19 give 2 + 1 = 3, for audio, dimming and
    // opacity. A bit with no row is counted too, which only leaves a slot unused.
    const size_t standard = bit_count(mask) + ((mask >> kMenuLooksBit) & 1);
    // Keeps both the sum of the counts and the array's size in bytes from wrapping.
    if (extras > SIZE_MAX / sizeof(RecompRuntimeUiItem) - standard) return nullptr;
    const size_t count = standard + extras;
    if (count == 0) return nullptr;

    RecompRuntimeUiItem* items = (RecompRuntimeUiItem*)calloc(count, sizeof *items);
    const char** confirm = nullptr;
    const char** mode_labels = nullptr;
    int32_t* mode_values = nullptr;
    bool ok = items != nullptr;
    // Indexed like items, so a row and its prompt share one position. Zeroed memory means no
    // prompt, and without either bit the array stays null.
    if (ok && (mask & ((1ull << kReturnBit) | (1ull << kQuitBit)))) {
        confirm = (const char**)calloc(count, sizeof *confirm);
        ok = confirm != nullptr;
    }
    // The native mode is always offered and the other two depend on view_modes. With only bit 4
    // set the labels are Native and Adaptive and the values 0 and 2, so a label's position is not
    // its value and the separate value list is needed.
    size_t modes = 0;
    if (ok && (mask & (1ull << 2))) {
        mode_labels = (const char**)calloc(3, sizeof *mode_labels);
        mode_values = (int32_t*)calloc(3, sizeof *mode_values);
        ok = mode_labels && mode_values;
        if (ok) {
            mode_labels[modes] = desc->native_label ? desc->native_label : "Native";
            mode_values[modes++] = 0;
            if (desc->view_modes & 2) {
                mode_labels[modes] = desc->fixed_label ? desc->fixed_label : "16:9 fixed";
                mode_values[modes++] = 1;
            }
            if (desc->view_modes & 4) {
                mode_labels[modes] = desc->adaptive_label ? desc->adaptive_label : "Adaptive";
                mode_values[modes++] = 2;
            }
        }
    }
    RecompRuntimeUi* ui = nullptr;
    if (ok) {
        size_t filled = 0;
        for (const StandardItem& s : kStandardItems) {
            if (!((mask >> s.bit) & 1)) continue;
            RecompRuntimeUiItem* item = &items[filled];
            *item = RecompRuntimeUiItem{s.key,  s.section, s.label, s.help, s.kind, s.min, upper_bound(s.max, desc),
                                        s.step, s.choices, s.choice_count, nullptr};
            // The table cannot name these lists, as they belong to this one menu. The count
            // replaces the range of min and max, which would promise three modes even when fewer
            // are offered.
            if (s.bit == 2) {
                item->choices = mode_labels;
                item->choice_values = mode_values;
                item->choice_count = modes;
            }
            if (s.confirm) confirm[filled] = s.confirm;
            ++filled;
        }
        // Copied as they are, with no entry in confirm, so run_action starts them on the first
        // press.
        for (size_t i = 0; i < extras; ++i) items[filled++] = desc->extra_items[i];
        // The host's base is copied and left unchanged; any items it lists itself are replaced.
        // The count is filled, not count, so unused slots stay out of the menu.
        RecompRuntimeUiDesc base = desc->base;
        base.items = items;
        base.item_count = filled;
        ui = recomp_runtime_ui_create(&base);
    }
    // Reached after a failed allocation as well as a failed create. Pointers that were never set
    // are null, which free ignores.
    if (!ui) {
        free(items);
        free(confirm);
        free(mode_labels);
        free(mode_values);
        return nullptr;
    }
    // Stored only now that nothing can fail any more, so the arrays have one owner at a time.
    ui->standard_items = items;
    ui->confirm_texts = confirm;
    ui->view_mode_labels = mode_labels;
    ui->view_mode_values = mode_values;
    return ui;
}
