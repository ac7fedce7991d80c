// Rows of the video panel that both orders and the PlayStation pages use:
// window scale, fullscreen, run-ahead, vsync, aspect, linear filtering and
// the render-pipeline switches, with their choice tables.
#include "launcher/ui/launcher_video_rows.h"

#include <algorithm>
#include <cstring>

#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/ui_items.h"

namespace {

// Pairs a stored setting value with its label; the tables below feed the combos of the rows that
// both video orders share. A row measures its table for the width, draws label and combo through
// choice_combo, then hands the result to the model. VSync has its own loop because one entry
// depends on the host. The render-pipeline switches work without a table and write straight into
// the settings.
struct Choice {
    int value;
    const char* label;
};
const Choice kFullscreenChoices[] = {{0, "Off"}, {1, "Borderless"}, {2, "Exclusive"}};
// Entries must stay in order without gaps, since row_window_scale finds its preview at value minus
// one: scale 3 is entry 2, "3x".
const Choice kScaleChoices[] = {{1, "1x"}, {2, "2x"}, {3, "3x"}, {4, "4x"}, {5, "5x"}, {6, "6x"}};
// Here the value is the index itself, so row_run_ahead relies on the order and on the first entry
// being 0.
const Choice kRunAheadChoices[] = {{0, "Off"}, {1, "1 frame"}, {2, "2 frames"}, {3, "3 frames"}, {4, "4 frames"}};
// Listed in display order, not by value, so it must be searched and not indexed. No entry has the
// value 0, which leaves 0 free to mean that nothing was chosen in video_vsync_combo.
const Choice kVsyncChoices[] = {{2, "Off"}, {1, "On"}, {3, "Adaptive"}, {4, "VRR"}};

// Takes the array by reference so that its length is deduced; a table passed as a plain pointer
// would not match.
template <size_t N>
float widest(const Choice (&t)[N]) {
    float w = 0;
    for (const Choice& c : t) settings_measure_label(c.label, &w);
    return w;
}

// A choice combo; the chosen value, or `current` when nothing was chosen.
template <size_t N>
int choice_combo(const char* id, const char* preview, const Choice (&t)[N], int current, float w) {
    // A value that is not in the table comes back unchanged, with no entry highlighted, so merely
    // drawing the combo does not alter it.
    int out = current;
    ImGui::SetNextItemWidth(w);
    if (ImGui::BeginCombo(id, preview)) {
        for (const Choice& c : t)
            if (ImGui::Selectable(launcher_i18n_text(c.label), c.value == current)) out = c.value;
        ImGui::EndCombo();
    }
    return out;
}

// The profiles carry no hide-linear-filtering member; "wii" is the one
// profile that hides the row.
bool profile_hides_linear_filtering(const LauncherModel* m) {
    return m->profile && m->profile->console_id && std::strcmp(m->profile->console_id, "wii") == 0;
}

} // namespace

void row_window_scale(LauncherModel* m, const LauncherTheme& th) {
    // Zero or negative scales are treated as 1, and since the result is stored below, they also
    // become 1 in the model. A scale above 6, say 9, has an empty preview and is passed on as 9
    // until an entry is chosen.
    const int cur = std::max(1, m->settings.WindowScale);
    const char* preview = cur <= 6 ? kScaleChoices[cur - 1].label : "";
    const float w = settings_fit_w("Window scale", th, widest(kScaleChoices), true);
    row_label_right("Window scale", th, w);
    // Only the combo is greyed out in fullscreen; the call at the end still runs and hands over
    // the current scale.
    ImGui::BeginDisabled(m->settings.Fullscreen != 0);
    const int v = choice_combo("##window_scale", launcher_i18n_text(preview), kScaleChoices, cur, w);
    ImGui::EndDisabled();
    ui_item_tooltip(UI_DELAY_NORMAL, launcher_i18n_text("Window scale applies to windowed mode only."));
    launcher_model_set_scale(m, v); // every frame, as the runtime expects
}

void row_fullscreen(LauncherModel* m, const LauncherTheme& th) {
    const float w = settings_fit_w("Fullscreen", th, widest(kFullscreenChoices), true);
    row_label_right("Fullscreen", th, w);
    const int cur = m->settings.Fullscreen;
    const int v = choice_combo("##fullscreen", launcher_i18n_text(launcher_model_fullscreen_label(m)),
                               kFullscreenChoices, cur, w);
    // Stored only on a real change, unlike the window scale and run-ahead rows, which pass their
    // value on at each draw.
    if (v != cur) launcher_model_set_fullscreen(m, v);
}

void row_run_ahead(LauncherModel* m, const LauncherTheme& th) {
    const int cur = m->settings.RunAhead;
    // A depth outside 0 to 4 would index past the table, so it gets an empty preview. The value
    // itself is kept and handed back below.
    const char* preview = cur >= 0 && cur <= 4 ? kRunAheadChoices[cur].label : "";
    const float w = settings_fit_w("Run-ahead", th, widest(kRunAheadChoices), true);
    row_label_right("Run-ahead", th, w);
    const int v = choice_combo("##run_ahead", launcher_i18n_text(preview), kRunAheadChoices, cur, w);
    ui_item_tooltip(UI_DELAY_NORMAL, "Emulate ahead and show a frame from the future, so\nthe game's own input lag is "
                                     "hidden. Each frame of depth\ncosts one extra emulated frame -- start at 1.\n\n"
                                     "Local only: the runtime turns it off during netplay,\nwhere a peer's input "
                                     "cannot be predicted.");
    launcher_model_set_run_ahead(m, v);
}

// Shared by the list and the overridden row, so the control keeps its width when a mod takes it
// over. VRR counts only where it is offered.
float video_vsync_w(const LauncherModel* m, const LauncherTheme& th) {
    float w = 0;
    for (const char* s : {"Off", "On", "Adaptive"}) settings_measure_label(s, &w);
    if (m->vrr_offered) settings_measure_label("VRR", &w);
    return settings_fit_w("VSync", th, w, true);
}

// Returns true if it has drawn the row, in which case the caller must draw no VSync control of its
// own. The stored setting is not touched, so the user's choice returns once the mod is off.
bool draw_vsync_overridden_row(LauncherModel* m, const LauncherTheme& th) {
    const char* mod = launcher_model_vsync_forced_off_by(m);
    if (!mod) return false;
    const float w = video_vsync_w(m, th);
    row_label_right("VSync", th, w);
    ImGui::BeginDisabled(true);
    ImGui::SetNextItemWidth(w);
    // EndCombo may be called only when BeginCombo returned true, hence the pair on one line.
    if (ImGui::BeginCombo("##vsync_overridden", launcher_i18n_text("Off"))) ImGui::EndCombo();
    ImGui::EndDisabled();
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(ui_col(th.text_muted)));
    ImGui::TextWrapped("%s %s", launcher_i18n_text("Off while this mod is on:"), mod);
    ImGui::PopStyleColor();
    return true;
}

void video_vsync_combo(LauncherModel* m, const LauncherTheme& th) {
    // The condition also draws: the second test puts the overridden row on screen when a mod
    // forces VSync off. The offer has to be tested first, so that a host without VSync shows
    // neither row.
    if (!m->vsync_offered || draw_vsync_overridden_row(m, th)) return;
    const float w = video_vsync_w(m, th);
    row_label_right("VSync", th, w);
    ImGui::SetNextItemWidth(w);
    if (ImGui::BeginCombo("##vsync_mode", launcher_i18n_text(launcher_model_vsync_label(m)))) {
        int chosen = 0;
        for (const Choice& c : kVsyncChoices) {
            // Skipping the entry hides VRR from the list only; a stored value of 4 is left as it
            // is.
            if (c.value == 4 && !m->vrr_offered) continue;
            if (ImGui::Selectable(launcher_i18n_text(c.label), c.value == m->settings.VSync)) chosen = c.value;
        }
        ImGui::EndCombo();
        if (chosen) launcher_model_set_vsync(m, chosen);
    }
    ui_item_tooltip(UI_DELAY_NORMAL,
                    "VRR: software-paced presentation for variable-refresh displays.\nOn: the swap waits for the panel "
                    "\xe2\x80\x94 no tearing.\nOff: swap immediately \xe2\x80\x94 lowest display latency, may tear.\n"
                    "Adaptive: vsync while the game keeps up, immediate when it drops below the refresh rate.\n\n"
                    "The runtime still paces frames to the console's own rate either way, so Off does not run the "
                    "game fast.");
}

void video_vsync_checkbox(LauncherModel* m, const LauncherTheme& th) {
    if (!m->vsync_offered || draw_vsync_overridden_row(m, th)) return;
    // The value 2 means Off, so On, Adaptive and VRR all show a tick here.
    if (settings_check_row("VSync", "##vsync", m->settings.VSync != 2, th)) launcher_model_toggle_vsync(m);
    ui_item_tooltip(UI_DELAY_NORMAL, "On: the swap waits for the panel \xe2\x80\x94 no tearing.\nOff: swap immediately "
                                     "\xe2\x80\x94 lowest display latency, may tear.\n\nThe runtime still paces frames "
                                     "to the console's own rate either way, so Off does not run the game fast.");
}

void video_linear_filtering(LauncherModel* m, const LauncherTheme& th) {
    if (m->linear_filter_hidden || profile_hides_linear_filtering(m)) return;
    if (settings_check_row("Linear filtering", "##filter", m->settings.LinearFiltering != 0, th))
        launcher_model_toggle_filter(m);
}

void draw_aspect_row(LauncherModel* m, const LauncherTheme& th) {
    // Needs something to cycle through: either a list of view mode labels or a nonzero aspect
    // mask.
    if (!(m->view_mode_label_count > 0 && m->view_mode_labels) && !m->aspect_mask) return;
    const char* label = m->aspect_row_label && m->aspect_row_label[0] ? m->aspect_row_label : "Aspect ratio";
    const float w = settings_cycle_w(m, label, th, launcher_model_cycle_aspect, launcher_model_aspect_label);
    // The tag stands to the right of the button, so its width and the 8 pixel gap are reserved
    // together with it. A 160 pixel button and a 90 pixel tag reserve 258; without the tag only
    // the button counts.
    const float tag = m->aspect_experimental ? 8.0f + ImGui::CalcTextSize("EXPERIMENTAL").x : 0.0f;
    row_label_right(label, th, w + tag);
    ImGui::PushID("aspect_ratio");
    if (ImGui::Button(launcher_model_aspect_label(m), ImVec2(w, 30.0f))) launcher_model_cycle_aspect(m);
    ui_note_item("video.aspect");
    if (m->aspect_experimental) {
        ImGui::SameLine(0.0f, 8.0f);
        ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(ui_col(th.warn)), "EXPERIMENTAL");
    }
    if (m->hint_text && m->hint_text[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", m->hint_text);
    ImGui::PopID();
}

// These switches flip the settings directly, without a model function, and store plain 0 or 1: any
// nonzero value counts as on and becomes 0.
void draw_render_pipeline_controls(LauncherModel* m, const LauncherTheme& th) {
    if (!launcher_model_render_pipeline_offered(m)) return;
    LauncherSettings& s = m->settings;
    if (settings_check_row("Render thread", "##render_thread", s.render_thread != 0, th))
        s.render_thread = s.render_thread ? 0 : 1;
    ui_item_tooltip(UI_DELAY_NORMAL, "Draws on a separate thread so the game keeps running while a frame renders.\n"
                                     "Turn off if you see stutter or glitches. Applies at next launch.");
    // Asked after the Render thread switch, so a click there takes effect on the rows below in the
    // same frame. Disabling them does not clear their stored values.
    ImGui::BeginDisabled(!launcher_model_render_pipeline_children_enabled(m));
    if (settings_check_row("Present thread", "##present_thread", s.present_thread != 0, th))
        s.present_thread = s.present_thread ? 0 : 1;
    ui_item_tooltip(UI_DELAY_NORMAL, "Shows finished frames from another thread so waiting for the display never "
                                     "stalls drawing.\nNeeds Render thread. Applies at next launch.");
    if (!m->smooth_motion_hidden) {
        if (settings_check_row("Smooth motion", "##frame_generation", s.smooth_motion != 0, th))
            s.smooth_motion = s.smooth_motion ? 0 : 1;
        ui_item_tooltip(UI_DELAY_NORMAL, "Adds extra in-between frames up to your display's refresh rate, made from "
                                         "the camera.\nAdds up to one frame of delay. Needs Render thread. Applies "
                                         "at next launch.");
    }
    // Stands outside the smooth motion condition, because the disabled section was opened whether
    // or not that row is hidden.
    ImGui::EndDisabled();
}
