// The "video" settings panel: the heading, then the short row order for a
// host that offers only the basic rows, or the full order.
#include <algorithm>
#include <cstring>
#include <string>

#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_video_rows.h"
#include "launcher/ui/settings_psx.h"

namespace {

// Cycle functions that report a result, in the cycle rows' form.
void cycle_window_size(LauncherModel* m) { launcher_model_cycle_window_size(m); }
void cycle_texture_filter(LauncherModel* m) { launcher_model_toggle_texture_filter(m); }
void cycle_aa(LauncherModel* m) { launcher_model_cycle_aa(m); }
void cycle_screen_kind(LauncherModel* m) { launcher_model_cycle_screen_kind(m); }

// ui_col gives a packed colour, while TextColored takes four floats.
ImVec4 muted(const LauncherTheme& th) { return ImGui::ColorConvertU32ToFloat4(ui_col(th.text_muted)); }

void muted_wrapped(const LauncherTheme& th, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, muted(th));
    ImGui::TextWrapped("%s", text);
    ImGui::PopStyleColor();
}

// ImGui forms an item's ID from its label and the ID stack. The scope keeps this row's widgets
// distinct from those of another row that shows the same text.
void scoped_cycle(LauncherModel* m, const LauncherTheme& th, const char* scope, const char* label,
                  void (*cycle)(LauncherModel*), const char* (*text)(const LauncherModel*)) {
    ImGui::PushID(scope);
    settings_cycle_row(m, th, label, cycle, text);
    ImGui::PopID();
}

// A combo over an indexed label list (renderer, internal resolution).
void indexed_combo(LauncherModel* m, const LauncherTheme& th, const char* label, const char* id, int count,
                   const char* (*label_at)(const LauncherModel*, int), const char* preview, int selected,
                   void (*set)(LauncherModel*, int)) {
    // All labels are measured before the combo is drawn, so its width follows the whole list and
    // does not jump when the selection changes.
    float widest = 0;
    for (int i = 0; i < count; ++i) {
        const char* l = label_at(m, i);
        if (l) settings_measure_label(l, &widest);
    }
    const float w = settings_fit_w(label, th, widest, true);
    row_label_right(label, th, w);
    ImGui::SetNextItemWidth(w);
    // The preview is passed separately from the list, so a selected index outside the list still
    // shows the model's own text and merely highlights no entry. A null preview becomes an empty
    // string.
    if (ImGui::BeginCombo(id, launcher_i18n_text(preview ? preview : ""))) {
        int chosen = -1;
        for (int i = 0; i < count; ++i) {
            const char* l = label_at(m, i);
            // Entries with a null or empty label are left out, but the others keep their index in
            // the model's list. With labels "A", "" and "C", choosing "C" passes 2 to set, not 1.
            if (!l || !l[0]) continue;
            ImGui::PushID(i);
            if (ImGui::Selectable(launcher_i18n_text(l), i == selected)) chosen = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
        // Applied after EndCombo, so set may change the list or its labels without disturbing the
        // loop that is still reading them.
        if (chosen >= 0) set(m, chosen);
    }
}

// Like the other optional rows here, it draws nothing at all when its offer flag is clear; the
// stored setting is left as it is.
void row_integer_scaling(LauncherModel* m, const LauncherTheme& th) {
    if (!m->integer_scale_offered) return;
    if (settings_check_row("Integer scaling", "##intscale", m->settings.integer_scale != 0, th))
        launcher_model_toggle_integer_scale(m);
}

void row_renderer(LauncherModel* m, const LauncherTheme& th) {
    if (!launcher_model_renderer_offered(m)) return;
    indexed_combo(m, th, "Renderer", "##renderer", launcher_model_renderer_count(m), launcher_model_renderer_label_at,
                  launcher_model_renderer_label(m), m->settings.renderer_index, launcher_model_set_renderer);
    // Repeats the current renderer's name in a tooltip, which attaches to the combo just drawn and
    // so has to come before the note's text.
    ui_item_tooltip(UI_DELAY_NORMAL, launcher_i18n_text(launcher_model_renderer_label(m)));
    const char* note = launcher_model_renderer_note(m);
    if (note && note[0]) ImGui::TextColored(muted(th), "%s", launcher_i18n_text(note));
}

void row_automatic_quality(LauncherModel* m, const LauncherTheme& th) {
    if (!m->auto_quality_offered) return;
    if (settings_check_row("Automatic quality", "##automatic_quality", m->settings.automatic_quality != 0, th))
        launcher_model_toggle_automatic_quality(m);
    muted_wrapped(th, launcher_i18n_text("When enabled, resolution and SSAA are targets. The game may lower them to "
                                         "keep up. Gameplay Graphics settings show the current quality."));
}

// Draws one of two alternatives. The internal resolution list wins when the model offers it, and
// supersampling appears only without it, so the two rows are never shown together. A host that
// offers neither gets no row.
void row_resolution(LauncherModel* m, const LauncherTheme& th) {
    if (launcher_model_internal_resolution_offered(m)) {
        indexed_combo(m, th, "Internal resolution", "##internal_resolution", launcher_model_internal_resolution_count(m),
                      launcher_model_internal_resolution_label_at, launcher_model_internal_resolution_label(m),
                      launcher_model_internal_resolution_index(m), launcher_model_set_internal_resolution);
        ui_item_tooltip(UI_DELAY_NORMAL,
                        launcher_i18n_text("Renders the game at this height, not an upscale.\nCost grows with the square "
                                           "of the scale.\nMatch display uses your monitor's full resolution.\nApplies "
                                           "when the game starts.\nAuto renders at your monitor's resolution and steps "
                                           "down\nwhen the game would miss frames, then back up.\nNetplay: your view "
                                           "only; other players are unaffected."));
        // Read after the combo, so a resolution chosen in this frame is already stored when the
        // note is asked for.
        const char* note = launcher_model_internal_resolution_note(m);
        if (note && note[0]) muted_wrapped(th, launcher_i18n_text(note));
    } else if (m->resolution_offered) {
        ImGui::PushID("supersampling");
        settings_cycle_row(m, th, "Supersampling", launcher_model_cycle_supersampling,
                           launcher_model_supersampling_label);
        ui_item_tooltip(UI_DELAY_NORMAL, "Internal-resolution SSAA.\nOffline: full software/GL supersampling.\n"
                                         "Netplay (OpenGL): present quality via GPU FBO;\nCPU VRAM authority stays at "
                                         "1x for snaps/digests.");
        ImGui::PopID();
    }
}

void row_screen_layout(LauncherModel* m, const LauncherTheme& th) {
    // A host without layout labels has nothing to cycle through, so the count itself serves as the
    // offer flag.
    if (m->layout_label_count > 0)
        scoped_cycle(m, th, "screen_layout", "Screen layout", launcher_model_cycle_display_layout,
                     launcher_model_display_layout_label);
}

void row_frame_blending(LauncherModel* m, const LauncherTheme& th) {
    if (!m->frame_blend_offered) return;
    if (settings_check_row("Frame blending", "##frame_blend", m->settings.FrameBlend != 0, th))
        launcher_model_toggle_frame_blend(m);
    ui_item_tooltip(UI_DELAY_NORMAL, "Average each frame with the previous one.\nSteadies alternate-frame flicker "
                                     "transparency\n(thrusters, explosions) as a CRT would; costs a\nlittle motion "
                                     "ghosting.");
}

void row_affine(LauncherModel* m, const LauncherTheme& th) {
    if (!m->affine_filter_offered) return;
    if (settings_check_row("Affine background smoothing", "##affine_filter", m->settings.affine_filter != 0, th))
        launcher_model_toggle_affine_filter(m);
}

void row_fmv_filter(LauncherModel* m, const LauncherTheme& th) {
    if (!m->fmv_filter_offered) return;
    ImGui::PushID("fmv_filter");
    // The filter can be cycled when antialiasing is on, or when the host has no antialiasing
    // setting that could turn it off. With antialiasing offered and set to 0, the other branch
    // shows a fixed "Nearest" and leaves the stored filter alone, so it comes back when
    // antialiasing is turned on again.
    if (!m->antialiasing_offered || m->settings.anti_aliasing != 0) {
        settings_cycle_row(m, th, "FMV filtering", launcher_model_cycle_fmv_filter, launcher_model_fmv_filter_label);
    } else {
        // Without antialiasing the picture is shown with hard pixels whatever is stored.
        const float w = settings_cycle_w(m, "FMV filtering", th, launcher_model_cycle_fmv_filter,
                                         launcher_model_fmv_filter_label);
        row_label_right("FMV filtering", th, w);
        // The button takes the width of the live row, so the panel does not shift when
        // antialiasing is switched. Being disabled, it cannot be pressed, and its result is not
        // used.
        ImGui::BeginDisabled(true);
        ImGui::Button(launcher_i18n_text("Nearest"), ImVec2(w, 30.0f));
        ImGui::EndDisabled();
        ui_item_tooltip(UI_DELAY_NORMAL, launcher_i18n_text("Antialiasing is off, so video is presented with hard "
                                                            "pixels."));
    }
    ImGui::PopID();
}

void row_scanlines(LauncherModel* m, const LauncherTheme& th) {
    if (!m->scanlines_offered) return;
    row_label("Scanlines", th);
    // The checkbox edits this copy; the model is changed only through its toggle function.
    bool on = m->settings.scanlines != 0;
    if (ImGui::Checkbox("##scanlines", &on)) launcher_model_toggle_scanlines(m);
    ui_item_tooltip(UI_DELAY_NORMAL, "Darkens the gaps between display lines for a CRT look.\nApplied at the "
                                     "console's own scanline pitch; cleanest when the\nwindow is at least twice the "
                                     "console's line count tall.");
    // Tests the model again, not the copy, so the strength row follows what the toggle really
    // stored. With scanlines off the row is hidden, not disabled.
    if (!m->settings.scanlines) return;
    row_label("Scanline strength", th);
    ImGui::PushID("scanline_strength");
    // The slider works on a percentage from 1 to 100, which the model converts from and to its own
    // form. Zero is not on the scale, as turning the effect off is the checkbox's task.
    int pct = launcher_model_scanline_strength_pct(m);
    ImGui::SetNextItemWidth(150.0f);
    if (ImGui::SliderInt("##scanline_strength", &pct, 1, 100, "%d%%")) launcher_model_set_scanline_strength_pct(m, pct);
    ImGui::PopID();
}

void row_frame_interp(LauncherModel* m, const LauncherTheme& th) {
    // The renderer offer also keeps interpolation off the first renderer.
    if (!m->frame_interp_offered || (m->renderer_offered && m->settings.renderer_index == 0)) return;
    if (settings_check_row("Frame interpolation", "##fi", m->settings.frame_interp != 0, th))
        launcher_model_toggle_frame_interp(m);
    // The target only matters while interpolation is on. Since the setting is read after the
    // checkbox, the row can appear in the same frame as the click.
    if (m->settings.frame_interp)
        settings_cycle_row(m, th, "Presentation target", launcher_model_cycle_interp_fps,
                           launcher_model_interp_fps_label);
}

void row_skip_fmv(LauncherModel* m, const LauncherTheme& th) {
    // The offer is tested first, and the short circuit keeps the checkbox from being drawn when it
    // is clear.
    if (m->skip_fmv_offered && settings_check_row("Skip FMVs", "##skipfmv", m->settings.skip_fmv != 0, th))
        launcher_model_toggle_skip_fmv(m);
}

void row_rewind(LauncherModel* m, const LauncherTheme& th) {
    if (!m->rewind_offered) return;
    if (settings_check_row("Rewind", "##rewind_enabled", m->settings.Enabled != 0, th))
        launcher_model_toggle_rewind_enabled(m);
    ui_item_tooltip(UI_DELAY_NORMAL, "Preview earlier moments and continue from one (F8, or Select+R3).\nTurning "
                                     "rewind off clears the stored history.");
    // Read after the checkbox above, so switching rewind off greys out both rows below in the same
    // frame. Their stored values are kept and show again as they were. The matching EndDisabled
    // has to follow the second row.
    ImGui::BeginDisabled(m->settings.Enabled == 0);
    // The two rewind rows each get their own ID scope, so that they stay separate even if both
    // show the same value text.
    ImGui::PushID("rewind_depth");
    settings_cycle_row(m, th, "Rewind buffer", launcher_model_cycle_rewind_depth, launcher_model_rewind_depth_label);
    ui_item_tooltip(UI_DELAY_NORMAL, launcher_i18n_text("How many local rewind snapshots to keep (50 / 100 / 150 / "
                                                        "200).\nKeeping more history uses more memory.\nTakes effect "
                                                        "on the next launch."));
    ImGui::PopID();
    ImGui::PushID("rewind_interval");
    settings_cycle_row(m, th, "Rewind interval", launcher_model_cycle_rewind_interval,
                       launcher_model_rewind_interval_label);
    ui_item_tooltip(UI_DELAY_NORMAL, launcher_i18n_text("Frames between rewind snapshots (1 / 4 / 8 / 12 / 15 / 30).\n"
                                                        "Smaller intervals give finer control when choosing a moment."
                                                        "\nTakes effect on the next launch."));
    ImGui::PopID();
    ImGui::EndDisabled();
}

// The folder's last component: the text after the last separator that is
// not its final character ("a/b/" gives "b/").
const char* last_component(const char* folder) {
    const size_t n = std::strlen(folder);
    const char* out = folder;
    // Writing the bound as i + 1 < n, not i < n - 1, matters for an empty string, where the
    // unsigned subtraction would wrap round to a huge count. For "C:\packs\hd" the last separator
    // is at index 8, so the result starts at 9 and reads "hd". The result points into folder and
    // lives only as long as it does.
    for (size_t i = 0; i + 1 < n; ++i)
        if (folder[i] == '/' || folder[i] == '\\') out = folder + i + 1;
    return out;
}

void muted_elided(const LauncherTheme& th, const char* text, float width) {
    // Room for a full path plus a few bytes for the mark that shortening adds.
    char shown[LAUNCHER_PATH_TEXT + 8];
    elide_left(text, width, shown, sizeof shown);
    // Printed through "%s" because a folder name may contain a percent sign, which TextColored
    // would otherwise read as a format.
    ImGui::TextColored(muted(th), "%s", shown);
}

// The full order's form of the row: a switch and the folder's last component, with no way to
// change the folder here. The short order uses row_hd_texture_pack, which has the Browse button.
void row_hd_textures(LauncherModel* m, const LauncherTheme& th) {
    if (!m->hdpack_offered) return;
    bool on = m->settings.hdpack_enabled != 0;
    if (ImGui::Checkbox(launcher_i18n_text("HD textures"), &on)) launcher_model_toggle_hdpack(m);
    ImGui::SameLine(0.0f, 14.0f);
    const char* dir = m->settings.hdpack_dir;
    muted_elided(th, dir[0] ? last_component(dir) : launcher_i18n_text("(none selected)"),
                 ImGui::GetContentRegionAvail().x);
    // The hover test refers to the last item drawn, so it must directly follow the folder text. It
    // gives the whole path, which the row itself has cut down.
    if (dir[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", dir);
}

void row_hd_texture_pack(LauncherModel* m, const LauncherTheme& th) {
    if (!m->hdpack_offered) return;
    ImGui::PushID("hdpack");
    bool on = m->settings.hdpack_enabled != 0;
    if (ImGui::Checkbox(launcher_i18n_text("HD texture pack"), &on)) launcher_model_toggle_hdpack(m);
    ImGui::SameLine(0.0f, 14.0f);
    const char* dir = m->settings.hdpack_dir;
    muted_elided(th, dir[0] ? dir : launcher_i18n_text("(not set)"),
                 std::max(50.0f, ImGui::GetContentRegionAvail().x - 78.0f - th.space_sm));
    ImGui::SameLine();
    // Pushes the button to the right edge of the content, but never left of the current position,
    // so it cannot land on top of the path text.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - 78.0f));
    if (ImGui::Button(launcher_i18n_text("Browse"), ImVec2(78.0f, 30.0f)))
        ui_pick_folder(m, "Select HD pack folder (contains hires.txt)", [m](const char* path) {
            // A null path leaves the stored folder unchanged. The callback holds the bare model
            // pointer, so the model must still exist whenever the picker calls it.
            if (path) launcher_model_set_hdpack_dir(m, path);
        });
    ImGui::PopID();
}

// True only if none of the twelve listed offers is made. Each belongs to a row, or a form of a
// row, that draw_short_order does not draw, so a single one is enough to switch to the full order.
// A new row that exists only in the full order needs its flag here, or a host offering nothing
// else would not get to see it.
bool short_order(const LauncherModel* m) {
    return !(m->window_size_offered || m->renderer_offered || m->resolution_offered || m->auto_quality_offered ||
             m->antialiasing_offered || m->texture_filter_offered || m->screen_kind_offered || m->scanlines_offered ||
             m->fmv_filter_offered || m->frame_interp_offered || m->skip_fmv_offered || m->rewind_offered);
}

// The order of the calls is the order on screen. Most rows test their own offer flag and may draw
// nothing; the scaling filter and run-ahead are tested here, because the functions that draw them
// do not check.
void draw_short_order(LauncherModel* m, const LauncherTheme& th) {
    row_window_scale(m, th);
    draw_render_pipeline_controls(m, th);
    row_fullscreen(m, th);
    row_screen_layout(m, th);
    draw_aspect_row(m, th);
    row_integer_scaling(m, th);
    // The scaling filter replaces the linear filtering checkbox, so only one filter control is
    // shown.
    if (m->scaling_filter_offered)
        settings_cycle_row(m, th, "Scaling filter", launcher_model_cycle_scaling_filter,
                           launcher_model_scaling_filter_label);
    else
        video_linear_filtering(m, th);
    row_affine(m, th);
    row_frame_blending(m, th);
    if (m->run_ahead_offered) row_run_ahead(m, th);
    video_vsync_checkbox(m, th);
    draw_shader_row(m, th);
    row_hd_texture_pack(m, th);
}

void draw_full_order(LauncherModel* m, const LauncherTheme& th) {
    // Exactly one of the two size rows is drawn. This matters beyond the looks, as
    // row_window_scale writes the scale back on each draw, which does not happen when the window
    // size row takes its place.
    if (m->window_size_offered)
        settings_cycle_row(m, th, "Window size", cycle_window_size, launcher_model_window_size_label);
    else
        row_window_scale(m, th);
    row_integer_scaling(m, th);
    row_renderer(m, th);
    draw_render_pipeline_controls(m, th);
    row_automatic_quality(m, th);
    row_resolution(m, th);
    row_fullscreen(m, th);
    row_screen_layout(m, th);
    draw_aspect_row(m, th);
    // One filter control at most, by precedence: scaling filter, then texture filtering, then the
    // linear filtering checkbox. A host that offers the first two shows only the scaling filter.
    if (m->scaling_filter_offered)
        settings_cycle_row(m, th, "Scaling filter", launcher_model_cycle_scaling_filter,
                           launcher_model_scaling_filter_label);
    else if (m->texture_filter_offered)
        settings_cycle_row(m, th, "Texture filtering", cycle_texture_filter, launcher_model_texture_filter_label);
    else
        video_linear_filtering(m, th);
    row_frame_blending(m, th);
    if (m->antialiasing_offered) scoped_cycle(m, th, "antialiasing", "Antialiasing", cycle_aa, launcher_model_aa_label);
    row_fmv_filter(m, th);
    row_affine(m, th);
    draw_shader_row(m, th);
    if (m->screen_kind_offered)
        settings_cycle_row(m, th, "Screen model", cycle_screen_kind, launcher_model_screen_kind_label);
    row_scanlines(m, th);
    row_frame_interp(m, th);
    // The full order has the list with every mode; the short order has only the on/off checkbox.
    // Both edit the same VSync setting.
    video_vsync_combo(m, th);
    row_skip_fmv(m, th);
    row_rewind(m, th);
    if (m->run_ahead_offered) row_run_ahead(m, th);
    row_hd_textures(m, th);
}

} // namespace

void draw_display_controls(LauncherModel* m, const LauncherTheme& th) {
    eyebrow_tracked(launcher_i18n_text("DISPLAY"));
    // Adds rows ahead of the usual ones and does not return, so the PS2 test and the choice of
    // order below still apply. The internal resolution group is drawn only if the model offers no
    // resolution list of its own, and the PGXP group only if PGXP has no page of its own, so
    // neither is shown twice.
    if (g_psx_compact_settings) {
        if (!launcher_model_internal_resolution_offered(m)) psx_package_group(m, "psx.enhancement.internal-resolution");
        psx_runtime_rows(m, "display", "Picture", nullptr, true);
        if (!psx_has_pgxp_page(m)) psx_package_group(m, "psx.enhancement.pgxp");
    }
    // On this host the panel ends after the fullscreen row, and neither order is used.
    if (is_ps2_host(m)) {
        row_fullscreen(m, th);
        return;
    }
    if (short_order(m))
        draw_short_order(m, th);
    else
        draw_full_order(m, th);
}

void panel_video_draw(LauncherModel* m, const LauncherTheme& th) {
    // A single column or a tall panel uses the shared panel helper. Otherwise the child window
    // fills the remaining space, with scrollbars and wheel scrolling off, so contents that do not
    // fit could not be reached; settings_video_tall is what steers such cases away from it.
    if (!g_settings_two_col || settings_video_tall(m)) {
        if (ui_begin_panel("disp", 0.0f, true)) draw_display_controls(m, th);
        ui_end_panel();
    } else {
        if (ImGui::BeginChild("disp", ImVec2(0, 0), true,
                              ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse))
            draw_display_controls(m, th);
        // ImGui wants EndChild after every BeginChild, also when that returned false, so this
        // stays outside the condition. The panel helper's end call is placed in the same way.
        ImGui::EndChild();
    }
}
