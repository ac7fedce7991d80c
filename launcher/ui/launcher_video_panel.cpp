// The "video" settings panel: the rows the CD-i host offers (window size or
// scale, fullscreen, aspect, linear filtering) and the shared vsync and
// run-ahead rows, in the short and the full order.
#include <algorithm>
#include <cstring>

#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/ui_items.h"

namespace {

struct Choice {
    int value;
    const char* label;
};
const Choice kFullscreenChoices[] = {{0, "Off"}, {1, "Borderless"}, {2, "Exclusive"}};
const Choice kScaleChoices[] = {{1, "1x"}, {2, "2x"}, {3, "3x"}, {4, "4x"}, {5, "5x"}, {6, "6x"}};
const Choice kRunAheadChoices[] = {{0, "Off"}, {1, "1 frame"}, {2, "2 frames"}, {3, "3 frames"}, {4, "4 frames"}};

template <size_t N>
float widest(const Choice (&t)[N]) {
    float w = 0;
    for (const Choice& c : t) w = std::max(w, ImGui::CalcTextSize(launcher_i18n_text(c.label)).x);
    return w;
}

void measure(const char* label, void* user) {
    float* w = static_cast<float*>(user);
    *w = std::max(*w, ImGui::CalcTextSize(launcher_i18n_text(label)).x);
}

void cycle_window_size(LauncherModel* m) {
    launcher_model_cycle_window_size(m);
}

float cycle_w(LauncherModel* m, const char* label, const LauncherTheme& th, void (*cycle)(LauncherModel*),
              const char* (*text)(const LauncherModel*)) {
    float w = 0;
    launcher_model_each_cycle_label(m, cycle, text, measure, &w);
    return settings_fit_w(label, th, w, false);
}

void cycle_row(LauncherModel* m, const LauncherTheme& th, const char* label, void (*cycle)(LauncherModel*),
               const char* (*text)(const LauncherModel*)) {
    const float w = cycle_w(m, label, th, cycle, text);
    row_label_right(label, th, w);
    if (ImGui::Button(launcher_i18n_text(text(m)), ImVec2(w, 30.0f))) cycle(m);
}

// A choice combo; returns the chosen value or `current`.
template <size_t N>
int choice_combo(const char* id, const char* preview, const Choice (&t)[N], int current, float w) {
    int out = current;
    ImGui::SetNextItemWidth(w);
    if (ImGui::BeginCombo(id, preview)) {
        for (const Choice& c : t)
            if (ImGui::Selectable(launcher_i18n_text(c.label), c.value == current)) out = c.value;
        ImGui::EndCombo();
    }
    return out;
}

void row_window_scale(LauncherModel* m, const LauncherTheme& th) {
    const int cur = std::max(1, m->settings.WindowScale);
    const char* preview = cur <= 6 ? kScaleChoices[cur - 1].label : "";
    const float w = settings_fit_w("Window scale", th, widest(kScaleChoices), true);
    row_label_right("Window scale", th, w);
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
    if (v != cur) launcher_model_set_fullscreen(m, v);
}

void row_run_ahead(LauncherModel* m, const LauncherTheme& th) {
    const int cur = m->settings.RunAhead;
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

float vsync_w(const LauncherModel* m, const LauncherTheme& th) {
    float w = 0;
    for (const char* s : {"Off", "On", "Adaptive"}) w = std::max(w, ImGui::CalcTextSize(launcher_i18n_text(s)).x);
    if (m->vrr_offered) w = std::max(w, ImGui::CalcTextSize(launcher_i18n_text("VRR")).x);
    return settings_fit_w("VSync", th, w, true);
}

bool draw_vsync_overridden_row(LauncherModel* m, const LauncherTheme& th) {
    const char* mod = launcher_model_vsync_forced_off_by(m);
    if (!mod) return false;
    const float w = vsync_w(m, th);
    row_label_right("VSync", th, w);
    ImGui::BeginDisabled(true);
    ImGui::SetNextItemWidth(w);
    if (ImGui::BeginCombo("##vsync_overridden", launcher_i18n_text("Off"))) ImGui::EndCombo();
    ImGui::EndDisabled();
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(ui_col(th.text_muted)));
    ImGui::TextWrapped("%s %s", launcher_i18n_text("Off while this mod is on:"), mod);
    ImGui::PopStyleColor();
    return true;
}

void row_linear_filtering(LauncherModel* m, const LauncherTheme& th) {
    if (m->linear_filter_hidden) return;
    bool on = m->settings.LinearFiltering != 0;
    row_label_right("Linear filtering", th, ImGui::GetFrameHeight());
    if (ImGui::Checkbox("##filter", &on)) launcher_model_toggle_filter(m);
}

void draw_aspect_row(LauncherModel* m, const LauncherTheme& th) {
    if (!(m->view_mode_label_count > 0 && m->view_mode_labels) && !m->aspect_mask) return;
    const char* label = m->aspect_row_label && m->aspect_row_label[0] ? m->aspect_row_label : "Aspect ratio";
    const float w = cycle_w(m, label, th, launcher_model_cycle_aspect, launcher_model_aspect_label);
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

void vsync_checkbox(LauncherModel* m, const LauncherTheme& th) {
    if (!m->vsync_offered || draw_vsync_overridden_row(m, th)) return;
    bool on = m->settings.VSync != 2;
    row_label_right("VSync", th, ImGui::GetFrameHeight());
    if (ImGui::Checkbox("##vsync", &on)) launcher_model_toggle_vsync(m);
    ui_item_tooltip(UI_DELAY_NORMAL, "On: the swap waits for the panel \xe2\x80\x94 no tearing.\nOff: swap immediately "
                                     "\xe2\x80\x94 lowest display latency, may tear.\n\nThe runtime still paces frames "
                                     "to the console's own rate either way, so Off does not run the game fast.");
}

bool full_order(const LauncherModel* m) {
    return m->window_size_offered || m->renderer_offered || m->resolution_offered || m->auto_quality_offered ||
           m->antialiasing_offered || m->texture_filter_offered || m->screen_kind_offered || m->scanlines_offered ||
           m->fmv_filter_offered || m->frame_interp_offered || m->skip_fmv_offered || m->rewind_offered;
}

} // namespace

void draw_display_controls(LauncherModel* m, const LauncherTheme& th) {
    eyebrow_tracked(launcher_i18n_text("DISPLAY"));
    if (m->profile && m->profile->console_id && !std::strcmp(m->profile->console_id, "ps2")) {
        row_fullscreen(m, th);
        return;
    }
    if (!full_order(m)) {
        row_window_scale(m, th);
        row_fullscreen(m, th);
        draw_aspect_row(m, th);
        row_linear_filtering(m, th);
        if (m->run_ahead_offered) row_run_ahead(m, th);
        vsync_checkbox(m, th);
        return;
    }
    if (m->window_size_offered)
        cycle_row(m, th, "Window size", cycle_window_size, launcher_model_window_size_label);
    else
        row_window_scale(m, th);
    row_fullscreen(m, th);
    draw_aspect_row(m, th);
    row_linear_filtering(m, th);
    if (m->vsync_offered && !draw_vsync_overridden_row(m, th)) {
        const float w = vsync_w(m, th);
        row_label_right("VSync", th, w);
        static const Choice kVsyncChoices[] = {{2, "Off"}, {1, "On"}, {3, "Adaptive"}, {4, "VRR"}};
        ImGui::SetNextItemWidth(w);
        if (ImGui::BeginCombo("##vsync_mode", launcher_i18n_text(launcher_model_vsync_label(m)))) {
            for (const Choice& c : kVsyncChoices) {
                if (c.value == 4 && !m->vrr_offered) continue;
                if (ImGui::Selectable(launcher_i18n_text(c.label), c.value == m->settings.VSync))
                    launcher_model_set_vsync(m, c.value);
            }
            ImGui::EndCombo();
        }
    }
    if (m->run_ahead_offered) row_run_ahead(m, th);
}

void panel_video_draw(LauncherModel* m, const LauncherTheme& th) {
    if (!g_settings_two_col || settings_video_tall(m)) {
        if (ui_begin_panel("disp", 0.0f, true)) draw_display_controls(m, th);
        ui_end_panel();
    } else {
        if (ImGui::BeginChild("disp", ImVec2(0, 0), true,
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse))
            draw_display_controls(m, th);
        ImGui::EndChild();
    }
}
