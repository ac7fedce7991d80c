// The Home page's game panel: which game image is chosen, whether it is the
// one this build needs, and how to choose another, in the system-files,
// image-sources or single-image layout. UI thread only.
#pragma once
#include <cstddef>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// The fixed red of image-source errors.
extern const RezColor kSourceErrorRed;

void draw_game_panel(LauncherModel* model, const LauncherTheme& theme, bool fill);

// What the single-image layout's picture budget is made of.
struct GamePictureInputs {
    float visible_h = 0; // g_game_visible_h
    float pad_y = 0;     // the window's vertical padding
    bool verifying = false, several_discs = false, tabbed = false;
    bool dlc = false, dlc_path = false;
    float line_h = 0;      // one text line with spacing
    float dlc_status_h = 0; // wrapped height of the DLC status
    bool native_save = false, password = false, bios_note = false, msu1 = false, fallback = false;
    float error_h = 0;  // wrapped job error plus item spacing, 0 without one
    float report_h = 0; // wrapped image report plus 40 (non-verifying only), 0 without one
};
// The picture height, capped at 368; 0 when below 96 (no picture).
float game_picture_budget(const GamePictureInputs& in);

// The media noun ("ROM" for null or empty), the Browse label (48 bytes
// with the disc number when n > 0 and " / SBI"), the pick title (64) and
// the built-in button's label (64). Cuts fall between UTF-8 characters.
const char* game_media_noun(const LauncherModel* model);
void game_browse_label(const char* noun, int disc_number, bool sbi, char out[48]);
void game_pick_title(const char* noun, int disc_number, bool sbi, char out[64]);
void game_builtin_label(const char* noun, char out[64]);
// Copies `text` into `out`, cut at the last whole character that fits.
void game_cut_copy(char* out, size_t size, const char* text);

// The tabs of the image sources: labels, marks and mark colours (count 8
// at most); the count of sources, 0 when they cannot be listed.
struct GameSourceTabs {
    int count = 0;
    char labels[8][128] = {};
    bool marks[8] = {};
    RezColor colours[8] = {};
    bool fetched[8] = {};
};
GameSourceTabs game_source_tabs(const LauncherModel* model, const LauncherTheme& theme);

// Panel parts (launcher_game_sources.cpp, launcher_game_tail.cpp).
bool game_picker_fallback();
void draw_game_sources(LauncherModel* model, const LauncherTheme& theme, float w);
void draw_game_tail(LauncherModel* model, const LauncherTheme& theme, float w);
