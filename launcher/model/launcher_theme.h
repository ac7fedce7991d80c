// The launcher's look: a palette per console and the metrics every view
// draws with, plus a game folder's colour overrides ("theme_game.ini").
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RezColor {
    float r, g, b, a;
} RezColor;

enum { LAUNCHER_THEME_COLOURS = 16 };

/* Names other parts of the launcher use for these members:
 *   scanline -> shadow
 *   backdrop -> theme_style
 *   scanlines_on -> theme_variant
 *   panel_rounding -> window_rounding
 *   gap_small -> space_sm
 *   gap_medium -> space_md
 *   gap_large -> space_lg
 *   corner_radius -> control_rounding
 *   item_height -> bar_height
 */
typedef struct LauncherTheme {
    RezColor background;
    RezColor background2;
    RezColor panel;
    RezColor panel_hovered;
    RezColor control;
    RezColor control_hovered;
    RezColor border;
    RezColor accent;
    RezColor accent_dim;
    RezColor accent_text;
    RezColor accent2;
    RezColor text;
    RezColor text_muted;
    RezColor good;
    RezColor warn;
    RezColor focus_ring;
    RezColor shadow;
    float space_xs, space_sm, space_md, space_lg;
    float control_rounding;
    float window_rounding;
    float bar_height;
    float font_size;
    float control_height;   /* 34 */
    float small_font_size;  /* 13 */
    float focus_ring_width; /* 2.5 */
    int theme_style;   /* 0 plain, 1 PlayStation 2, 2 GameCube and PSP, 3 Dreamcast */
    int theme_variant; /* 1 for the default, NES and Genesis palettes */
} LauncherTheme;

// Bit i of `mask`: colour i (slot order) replaces slot i.
typedef struct LauncherThemeOverrides {
    unsigned mask;
    RezColor colors[LAUNCHER_THEME_COLOURS];
} LauncherThemeOverrides;

// The console's palette and the metrics, then the process-wide overrides.
LauncherTheme* launcher_theme_for_game(LauncherTheme* theme, const char* console_id);
// Reads the file (missing or unreadable: empty) into the process-wide set and
// marks it loaded; the number of colours accepted.
int launcher_theme_load_game_overrides(const char* path);
// Clears `out` and parses `text` into it; the number of accepted lines. Bad
// lines of the [colors] section are reported on standard error.
int launcher_theme_overrides_parse(const char* text, LauncherThemeOverrides* out);
unsigned launcher_theme_overrides_apply(const LauncherThemeOverrides* o, LauncherTheme* theme);
const LauncherThemeOverrides* launcher_theme_game_overrides(void);
int launcher_theme_game_overrides_loaded(void);
unsigned launcher_theme_apply_game_overrides(LauncherTheme* theme);

#ifdef __cplusplus
}
#endif
