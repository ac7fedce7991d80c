// The ImGui renderer's shared pieces: the scaled theme and the three
// drawing steps of the main window.
#pragma once

#include "launcher/model/launcher_theme.h"
#include "launcher/runtime_ui/runtime_ui_internal.h"
#include "launcher/ui/imgui_compat.h"

inline ImVec4 runtime_ui_vec(const RezColor& c, float alpha_scale = 1.0f) {
    return ImVec4(c.r, c.g, c.b, c.a * alpha_scale);
}

// The menu's six metrics, scaled.
struct RuntimeUiMetrics {
    float gap_small, gap_medium, gap_large, corner_radius, panel_rounding, item_height;
};
RuntimeUiMetrics runtime_ui_metrics(const LauncherTheme& theme, float scale);

// One selectable per section. Two-column mode: a click or hover shows the
// section in the item column without entering it.
void draw_sections(RecompRuntimeUi* ui, const RuntimeUiMetrics& m, bool one_column);
// The current page's rows with their values, edit box and step buttons.
void draw_items(RecompRuntimeUi* ui, const LauncherTheme& theme, const RuntimeUiMetrics& m, bool touch, float k);
// The toast window at the top centre of the display.
void draw_toast(const RecompRuntimeUi* ui, const LauncherTheme& theme, const RuntimeUiMetrics& m);
// Scrolls the last item into view when `changed` is set.
void reveal_changed_row(bool changed);
