// The PlayStation Settings pages ("General", "Display", "PGXP"): a grid of
// cards in the compact row layout, the options of the runtime-settings mod
// feature sorted into those cards, whole mod packages as collapsible
// groups, and the picture presets of the Display page. Everything mod
// related goes through the host's mod provider; a missing provider or slot
// leaves the rows, groups and presets that need it out. UI thread only.
#pragma once

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// The package whose features ("general", "display", "pgxp") hold the
// options of the pages of the same names.
extern const char kPsxSettingsPackage[];

// Page 0, 1 or 2; anything else draws nothing.
void draw_psx_settings_page(LauncherModel* model, const LauncherTheme& theme, int page);
// Columns of the card grid for an available width: 3 from 1,500, 2 from
// 840, else 1.
int psx_settings_columns(float width);
// One card in its own bordered, auto-resizing child named by the card.
void psx_settings_card(LauncherModel* model, const LauncherTheme& theme, const char* card);
// Counts, and with `draw` also draws, the options of the runtime-settings
// feature `feature_id` that belong to `card` (heading null) or to `heading`.
int psx_runtime_rows(LauncherModel* model, const char* feature_id, const char* card, const char* heading, bool draw);
// The card an option of the runtime-settings feature `feature_id` is sorted
// into; `pgxp_page` tells whether that package has the feature "pgxp".
const char* psx_option_card(const char* feature_id, const char* option_id, bool pgxp_page);
// One default-open collapsing group per feature of the package.
void psx_package_group(LauncherModel* model, const char* package_id);
bool psx_has_pgxp_page(LauncherModel* model);

// --- picture presets (settings_psx_presets.cpp)
struct PsxPresetValue {
    const char* package_id;
    const char* feature_id; // null: any feature of the package
    const char* option_id;
    const char* faithful;
    const char* best;
};
struct PsxPresetSwitch {
    const char* package_id;
    const char* feature_id;
    int enabled;
};
extern const PsxPresetValue kPsxPreset[14];
extern const PsxPresetValue kPsxPresetModResolution;
extern const PsxPresetSwitch kPsxPresetSwitches[3];
extern const PsxPresetSwitch kPsxPresetModResolutionSwitch;

// Whether a preset may write the row's option: the option found in the
// package (and feature, when the row names one), not read-only, and for a
// choice both preset values among its choices. The records are left filled.
bool psx_preset_entry(LauncherModel* model, const PsxPresetValue& row, RecompLauncherCModFeature* feature_out,
                      RecompLauncherCModOption* option_out);
bool psx_preset_available(LauncherModel* model);
// "Faithful", "Best" or "Custom", as the Display page's header names it.
const char* psx_current_preset(LauncherModel* model);
// Writes the preset; the first refusal stops it, keeps what was written and
// leaves the provider's error in mod_message.
void psx_apply_preset(LauncherModel* model, bool best);
