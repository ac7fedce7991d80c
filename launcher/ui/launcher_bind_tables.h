// The controller page's binding section: the generic table and the
// PlayStation pad and keyboard tables, with their pure layout and
// duplicate rules.
#pragma once
#include <cstddef>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/ui_shared.h"

// The Auto Map run of the generic table: its player, -1 when idle (the next
// input, s_automap_i, is in ui_shared.h).
extern int s_automap_player;
// ImGui time until which "Input Profile Saved!" shows.
extern double s_profile_saved_until;

// The section's contents, drawn inside the page's "cfg_binds" child.
void draw_bind_section(LauncherModel* model, const LauncherTheme& theme);

// Columns of the generic table and the input each cell shows: the profile's
// grid when it covers exactly `inputs`, else 1..4 free columns of `column_w`
// in `avail_w`.
struct BindTableLayout {
    int columns;
    int cell_input[LAUNCHER_BIND_SLOTS];
};
BindTableLayout bind_table_columns(const LauncherSystemProfile* profile, int inputs, float avail_w, float column_w);

// Marks every PlayStation key label that occurs more than once among the 24
// primary and 24 alternate labels (empty and "(unbound)" never count).
void psx_duplicates(const char (*primary)[32], const char (*alternate)[32], bool dup_primary[24],
                    bool dup_alternate[24]);
// The other inputs bound to the label of (input, slot), their names joined by
// ", " into out (stopped at the first name that does not fit); the text's
// length, 0 when none.
size_t psx_also_bound(const char (*primary)[32], const char (*alternate)[32], const char* const names[24],
                      int input, int slot, char* out, size_t size);
// The label of an integer key binding: "(unbound)", "Mouse1".."Mouse5" or
// SDL's scancode name.
void key_code_label(int code, char out[32]);
