// The panel registry and its flat lookups.
#include "launcher/ui/launcher_panels.h"

#include <cstring>

#include "launcher/ui/launcher_controller_page.h"
#include "launcher/ui/launcher_controller_panel.h"
#include "launcher/ui/launcher_game_panel.h"
#include "launcher/ui/launcher_pak_cards.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/settings_audio.h"
#include "launcher/ui/settings_input.h"

// Holds the table that ties each panel's id to its page, zone, availability test and draw
// function, with lookups over it. Callers walk the table or find a row by id, ask whether it is
// available, then draw through its function pointer. The layout flags here are shared state:
// panel_game_draw passes g_game_fill_h on, so it must be set before that panel is drawn.
bool g_game_fill_h;
float g_game_visible_h;
bool g_save_fill_h;

void panel_game_draw(LauncherModel* m, const LauncherTheme& th) {
    draw_game_panel(m, th, g_game_fill_h);
}

// The row with a null id ends the table. launcher_panel_find stops there, so it must stay last.
const LauncherPanel kPanelRegistry[] = {
    {"game", 0, 0, nullptr, panel_game_draw},
    {"controller", 0, 1, nullptr, panel_controller_draw},
    {"identity", 0, 1, avail_identity, panel_identity_draw},
    {"save", 0, 2, avail_save, panel_save_draw},
    {"tpak", 0, 1, avail_tpak, panel_tpak_draw},
    {"video", 1, 0, nullptr, panel_video_draw},
    {"audio", 1, 1, nullptr, panel_audio_draw},
    {"input", 1, 1, avail_input, panel_input_draw},
    {"system", 1, 1, avail_system, panel_system_draw},
    {"solar", 1, 1, avail_solar, panel_solar_draw},
    {"hotkeys", 1, 2, nullptr, panel_hotkeys_draw},
    {"controller_config", 2, 2, nullptr, panel_controller_config_draw},
    {nullptr, 0, 0, nullptr, nullptr},
};

extern "C" const LauncherPanel* launcher_panels_all(void) {
    return kPanelRegistry;
}

extern "C" const LauncherPanel* launcher_panel_find(const char* id) {
    // A null or unknown id gives null, which launcher_panel_available accepts and answers with
    // false.
    if (!id) return nullptr;
    for (const LauncherPanel* r = kPanelRegistry; r->id; ++r)
        if (strcmp(r->id, id) == 0) return r;
    return nullptr;
}

extern "C" bool launcher_panel_available(const LauncherPanel* panel, const LauncherModel* model) {
    if (!panel) return false;
    // A row without a test is available at all times, even with a null model.
    return !panel->available || panel->available(model);
}
