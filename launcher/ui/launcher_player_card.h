// The Home page's player cards (column and tabbed forms), the fitted image
// they share with other cards, and the keyboard-profile cache.
#pragma once
#include <cstdint>

#include "launcher/bindings/launcher_binds_kb.h"
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_texture.h"
#include "launcher/model/launcher_theme.h"

enum PlayerPadPicture { PLAYER_PAD_GENERIC, PLAYER_PAD_DIGITAL, PLAYER_PAD_ANALOG };

// The card's pad picture by the first matching rule: no analog picture
// named, keyboard without mode rows, pad mode 2, otherwise analog.
int player_pad_picture(const LauncherModel* model, int port);
const LauncherTexture& player_pad_texture(int picture);

struct PlayerStatus {
    const char* text; // untranslated
    bool on;
};
// The status line; only the column form knows "disconnected".
PlayerStatus player_status(const LauncherModel* model, int port, bool column_form);
// A keyboard seat on a profile without mode rows cannot pick mode 1.
bool player_keyboard_lock(const LauncherModel* model, int port);
// The mode the dashboard card shows: the stored one, 2 for a locked 1.
int player_displayed_mode(const LauncherModel* model, int port);

void draw_player_panel(LauncherModel* model, const LauncherTheme& theme, int port, float width);
void draw_player_card(LauncherModel* model, const LauncherTheme& theme, int port, float width);
// The texture fitted into box_w x box_h and centred in avail_w; an empty
// box of that size when it is not loaded.
void image_fit_centered(const LauncherTexture& texture, float box_w, float box_h, float avail_w);
// The drawn width image_fit_centered centres.
float image_fit_width(const LauncherTexture& texture, float box_w, float box_h);

// The keyboard-profile cache of the controller page's profile row.
enum { KB_PROFILE_NAMES = 64, KB_PROFILE_NAME = 33 };
struct KbProfileCache {
    int32_t player;
    uint32_t keys_stamp;
    uint8_t stale;
    char names[KB_PROFILE_NAMES][KB_PROFILE_NAME];
    int32_t count;
    char selected[KB_PROFILE_NAME];
    char in_use[KB_PROFILE_NAME];
    // The profile row's dialogs and its last result (launcher_kb_profile_row).
    char edit[KB_PROFILE_NAME];
    uint8_t save_open, rename_open, delete_open;
    char note[200];
    uint8_t note_is_error;
    double note_until;
};
extern KbProfileCache g_kb_profiles;

// Reads the profile list and the player's profile in use into the cache.
void kb_profile_read(LauncherModel* model, int player);
// The row's re-read rule: stale, another player, or the keys changed.
bool kb_profile_due(LauncherModel* model, int player);

// The bridge calls the cache makes; tests replace them (null restores).
struct KbProfileBridge {
    int (*list)(LauncherModel* model, char (*out)[33], int capacity);
    void (*in_use)(LauncherModel* model, int player, char* out, int size);
    uint32_t (*stamp)(LauncherModel* model, int player);
};
void kb_profile_set_bridge(const KbProfileBridge* bridge);
