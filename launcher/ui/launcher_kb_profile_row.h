// The keyboard-profile row below a keyboard binding table: pick, load, save,
// rename and delete a named set of one player's keys, load keys from a file.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// The result of "Load from file" and the ImGui time it shows until.
extern bool s_kb_profile_load_ok;
extern double s_kb_profile_loaded_until;

void draw_kb_profile_row(LauncherModel* model, const LauncherTheme& theme, int player);
void draw_kb_load_file_button(LauncherModel* model, int player);
void draw_kb_profile_notes(const LauncherTheme& theme);
// Sets the note from a profile call's result code (shown 3 s).
void kb_profile_note(int code, const char* message, const char* name);
// The dialogs' name editor; true when `out_name` (33 bytes) may be used.
bool kb_profile_name_box(const LauncherTheme& theme, const char* id, char* out_name, const char* exists_message,
                         bool allow_existing);
