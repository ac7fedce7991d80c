// The controller configuration page (view 2): one player's input source,
// dead zone, mouse, pak, motion, camera, bindings, Zapper and shortcuts.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// Section ids in drawing order; the list ends early where the page does.
enum { CONTROLLER_PAGE_MAX_SECTIONS = 12 };
struct ControllerPageSections {
    const char* ids[CONTROLLER_PAGE_MAX_SECTIONS];
    int count;
};
// The sections the page draws this frame for the model's `controller_tab`.
ControllerPageSections controller_page_sections(const LauncherModel* model);

// The index of the first enabled mod feature with camera controls, -1 when
// none (or no provider).
int controller_page_camera_feature(const LauncherModel* model);

// The dead-zone slider's upper end for a stored value: 50, or 100 above 50.
int controller_page_deadzone_max(int stored);

void draw_controller_config_view(LauncherModel* model, const LauncherTheme& theme);
// The "controller_config" registry row; forwards to the view.
void panel_controller_config_draw(LauncherModel* model, const LauncherTheme& theme);

// Until when (ImGui's clock) "Input Profile Saved!" shows after an N64
// profile save.
extern double s_n64_saved_until;

// The mouse rows' labels.
extern const char* const kMouseRows[3];
