// The first-run setup wizard ("First-run setup"): the build-tools step, the
// media step, and the texts both choose from the model. UI thread only.
#pragma once
#include <cstddef>
#include <string>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// Once per frame, from the frame composition and, while a prepare job runs,
// from the frame loop in place of the views.
void draw_setup_wizard_modal(LauncherModel* model, const LauncherTheme& theme);

// --- texts (launcher_setup_texts.cpp)
enum SetupWording { SETUP_GENERAL = 0, SETUP_PSX, SETUP_GBA, SETUP_SNES };
SetupWording setup_wording(const char* system_name);

const char* setup_title_of(const LauncherModel* model); // "this game" when none
const char* setup_noun_of(const LauncherModel* model);  // "ROM" when none

// The media step's header; `regen` is whether the regeneration row shows.
struct SetupHeader {
    int kind = 0; // 0 confirm, 1 BIOS, 2 setup
    bool regen = false;
    std::string title;
    std::string note;
};
SetupHeader setup_header(const LauncherModel* model);

struct SetupBiosTexts {
    const char* heading;
    const char* hint;
    const char* placeholder;
    const char* pick_title;
};
SetupBiosTexts setup_bios_texts(SetupWording wording, bool own_bios);

// Step numbers of the images block and the generate/convert step.
int setup_images_step(const LauncherModel* model);

// The disabled continue button's tooltip, the first reason that applies;
// empty when none does.
std::string setup_continue_blocker(const LauncherModel* model);

// The last extension of a PlayStation track image (".bin" or ".img", any
// case, as written in the path); null for any other path.
const char* setup_track_extension(const char* path);

// printf into `out` (size bytes), cut to whole UTF-8 characters when it
// does not fit.
void setup_format_cut(char* out, size_t size, const char* format, ...);
// `text` into `out`, cut likewise.
void setup_copy_cut(char* out, size_t size, const char* text);

// --- what the last drawn frame decided, read back by tests
struct SetupWizardView {
    int step = 0; // 0 nothing, 1 build tools, 2 media, 3 progress, 4 browser inside
    int polls = 0; // prepare polls since start
    bool update_variant = false;
    bool version_line = false;
    std::string version_text;
    bool next_enabled = false;
    std::string header_title;
    bool regen_row = false;
    std::string bios_heading;
    std::string images_heading;
    std::string generate_title;
    std::string located;
    bool located_warn = false;
    bool find_enabled = false;
    std::string find_tooltip;
    std::string disc_text[LAUNCHER_MAX_DISCS];
    std::string disc_tooltip[LAUNCHER_MAX_DISCS];
    bool image_needed = false;
    std::string track_warning;
    bool generate_shown = false;
    bool generate_enabled = false;
    bool continue_shown = false;
    bool continue_enabled = false;
    std::string continue_label;
    std::string continue_tooltip;
};
const SetupWizardView& setup_wizard_view();
SetupWizardView& setup_wizard_view_mut();

// The media step (launcher_setup_media.cpp); true when it handed over to a
// job or finished setup (the popup was closed and ended).
bool draw_setup_media_step(LauncherModel* model, const LauncherTheme& theme);
// The shared tail: the status and error lines.
void setup_messages(const LauncherModel* model, const LauncherTheme& theme);
