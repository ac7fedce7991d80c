// What the secondary pages call of the shell and the Home screen, each name
// bound to the type the pages call it through (see tests/ui/bed/ui_service.h).
// Where the landed form differs from the pages' reading of a name, the
// comment above the binding gives the difference; the landed form is bound.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "launcher/ui/launcher_controller_panel.h"
#include "launcher/ui/launcher_job_steps.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_player_card.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_assets.h"
#include "launcher/ui/ui_emoji.h"
#include "tests/ui/bed/ui_service.h"

#define UI_SERVICE_GROUP "pages_use_shell"

UI_SERVICE(asset, std::string(const char*));
// The content pick's callback hands the path to a named completion with what the request carried: the model,
// the type id, the folder flag and the direct-import flag.
UI_SERVICE(content_pick_done, void(LauncherModel*, const std::string&, bool, bool, const char*));
UI_SERVICE(draw_linkified_mod_author, void(const char*, const RecompLauncherCModAuthorLink*, int, const LauncherTheme&));
UI_SERVICE_FIELD(RecompLauncherCModAuthorLink, name, char[64]);
UI_SERVICE_FIELD(RecompLauncherCModAuthorLink, url, char[256]);
UI_SERVICE(draw_mod_integer_option, bool(const RecompLauncherCModOption&, char*, size_t, bool));
UI_SERVICE(draw_provider_job_progress,
           void(const LauncherTheme&, const char*, const char*, LauncherModCommitJob&, bool));
UI_SERVICE(emoji_display, void(const char*, char*, size_t));
UI_SERVICE_STATE(g_cover_line, char[256]);
UI_SERVICE_STATE(g_cover_line_until, double);
UI_SERVICE_STATE(g_game_visible_h, float);
UI_SERVICE_STATE(g_game_fill_h, bool);
UI_SERVICE_STATE(g_save_fill_h, bool);
UI_SERVICE_STATE(g_picker, BuiltinPickerState);
UI_SERVICE_FIELD(BuiltinPickerState, open, bool);
// The wide ROM layout flag is `in_wizard`: the setup wizard hosts the browser in its wide page.
UI_SERVICE_FIELD(BuiltinPickerState, in_wizard, bool);
UI_SERVICE_FIELD(BuiltinPickerState, kind, int);
UI_SERVICE_FIELD(BuiltinPickerState, title, char[96]);
UI_SERVICE_FIELD(BuiltinPickerState, patterns, std::vector<std::string>);
UI_SERVICE_FIELD(BuiltinPickerState, filter_text, std::string);
UI_SERVICE_FIELD(BuiltinPickerState, folder, char[1024]);
UI_SERVICE_FIELD(BuiltinPickerState, selected, char[1024]);
UI_SERVICE_FIELD(BuiltinPickerState, on_done, std::function<void(const char*)>);
UI_SERVICE(image_fit_centered, void(const LauncherTexture&, float, float, float));
UI_SERVICE(kb_profile_read, void(LauncherModel*, int));
UI_SERVICE_STATE(kPanelRegistry, const LauncherPanel[]);
UI_SERVICE_FIELD(LauncherPanel, id, const char*);
UI_SERVICE_FIELD(LauncherPanel, page, int);
UI_SERVICE_FIELD(LauncherPanel, zone, int);
UI_SERVICE_FIELD(LauncherPanel, available, bool (*)(const LauncherModel*));
UI_SERVICE_FIELD(LauncherPanel, draw, void (*)(LauncherModel*, const LauncherTheme&));
UI_SERVICE(launcher_directory_url, bool(const char*, std::string&, std::string&));
UI_SERVICE(psx_page_headings, std::vector<std::string>(LauncherModel*, const char*));
UI_SERVICE(request_bios_picker, void(LauncherModel*, const char*, bool));
UI_SERVICE(request_rom_picker, void(LauncherModel*, const char*, const char* const*, int, const char*, bool));
// Besides the look: id, count, selection, labels, marks, width, the column limit, the step, icons and mark
// colours; the result is the chosen tab.
UI_SERVICE(rui_tab_rows, int(const char*, int, int, const char* const*, const bool*, float, const RuiPlayerTabsLook&,
                             int, int, const RuiTabIcon*, const unsigned int*));
static_assert(offsetof(RuiPlayerTabsLook, height) == 9 * sizeof(ImU32) &&
                  sizeof(RuiPlayerTabsLook) == 9 * sizeof(ImU32) + 3 * sizeof(float),
              "nine packed colours, then three floats");
UI_SERVICE_FIELD(RuiPlayerTabsLook, idle, ImU32);
UI_SERVICE_FIELD(RuiPlayerTabsLook, mark_off, ImU32);
UI_SERVICE_FIELD(RuiPlayerTabsLook, height, float);
UI_SERVICE_FIELD(RuiPlayerTabsLook, rounding, float);
// The preset path is a std::string.
UI_SERVICE(shader_path_matches, bool(const std::string&, const char*));
UI_SERVICE(ui_pick, void(LauncherModel*, PickRequest));
UI_SERVICE(ui_pick_file, void(LauncherModel*, const char*, std::vector<std::string>, const char*,
                              std::function<void(const char*)>));
