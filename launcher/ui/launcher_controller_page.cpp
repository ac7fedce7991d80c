// The controller configuration page: a plain function of the model. The
// section list comes from controller_page_sections, so the draw and the
// tests agree on which sections a host and player get.
#include "launcher/ui/launcher_controller_page.h"

#include <cstring>

#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_bind_tables.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_motion_view.h"
#include "launcher/ui/launcher_paks_view.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_sources.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_pending_steps.h"
#include "launcher/ui/ui_shared.h"

const char* const kMouseRows[3] = {"Left click", "Right click", "Middle click"};

namespace {

bool console_is(const LauncherModel* m, const char* id) {
    return m->profile && m->profile->console_id && std::strcmp(m->profile->console_id, id) == 0;
}

int shown_player(const LauncherModel* m) {
    const int p = m->controller_tab;
    return p < 0 ? 0 : (p >= LAUNCHER_MAX_PLAYERS ? LAUNCHER_MAX_PLAYERS - 1 : p);
}

void add(ControllerPageSections& s, const char* id) {
    if (s.count < CONTROLLER_PAGE_MAX_SECTIONS) s.ids[s.count++] = id;
}

ImVec4 colour(const RezColor& c) {
    return ImGui::ColorConvertU32ToFloat4(ui_col(c));
}

// The psp face-button legend: triangle, circle, cross, square.
void draw_psp_legend() {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 o = ImGui::GetCursorScreenPos();
    const float x = o.x, y = o.y;
    dl->AddTriangle(ImVec2(x + 10, y + 3), ImVec2(x + 1, y + 20), ImVec2(x + 19, y + 20), 0xFFD2E66Eu, 2.0f);
    dl->AddCircle(ImVec2(x + 48, y + 12), 9.0f, 0xFFAA96FFu, 20, 2.0f);
    dl->AddLine(ImVec2(x + 77, y + 4), ImVec2(x + 93, y + 20), 0xFFFFBE8Cu, 2.0f);
    dl->AddLine(ImVec2(x + 93, y + 4), ImVec2(x + 77, y + 20), 0xFFFFBE8Cu, 2.0f);
    dl->AddRect(ImVec2(x + 113, y + 4), ImVec2(x + 129, y + 20), 0xFFEBA0DCu, 0.0f, 0, 2.0f);
    ImGui::Dummy(ImVec2(140, 28));
}

void draw_host_controller(LauncherModel* m) {
    if (ui_begin_panel("host_controller", 0.0f, true)) {
        ImGui::TextUnformatted("Gameplay controller");
        ImGui::SetNextItemWidth(320.0f);
        if (ImGui::BeginCombo("##host_controller_source", host_source_label())) {
            draw_host_sources(m);
            ImGui::EndCombo();
        }
        if (host_input().kind == 4 && !host_selected_pad_live())
            ImGui::TextWrapped("Selected controller is disconnected. Another controller will not replace it.");
        ImGui::TextWrapped("Choose None, Keyboard, or a connected controller by name. Only the selected device "
                           "controls gameplay.");
        const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
        if (hc && hc->input_note && hc->input_note[0]) ImGui::TextWrapped("%s", hc->input_note);
        if (console_is(m, "psp")) draw_psp_legend();
    }
    ui_end_panel();
}

void draw_source(LauncherModel* m, const LauncherTheme& th, int p) {
    if (ui_begin_panel("cfg_src", 0.0f, true)) {
        ImGui::TextColored(colour(th.accent2), "%s %d", launcher_i18n_text("CONTROLLER - PLAYER"), p + 1);
        row_label("Input source", th);
        const char* preview = (p == 0 && host_controls_usable())
                                  ? host_source_label()
                                  : launcher_i18n_text(launcher_model_player_src_label(m, p));
        ImGui::SetNextItemWidth(200.0f);
        if (ImGui::BeginCombo("##csrc", preview)) {
            draw_source_selectables(m, p);
            ImGui::EndCombo();
        }
        // The host decides whether a dead zone exists at all (the CD-i
        // player's configuration has none).
        if (m->deadzone_offered) {
            row_label("Deadzone", th);
            int value = m->settings.DeadzoneP[p];
            ImGui::SetNextItemWidth(240.0f);
            if (ImGui::SliderInt("##dz", &value, 0, controller_page_deadzone_max(value), "%d%%",
                                 ImGuiSliderFlags_AlwaysClamp))
                launcher_model_set_deadzone(m, p, value);
        }
    }
    ui_end_panel();
}

void draw_pak(LauncherModel* m, const LauncherTheme& th, int p) {
    if (ui_begin_panel("cfg_pak", 0.0f, true)) {
        eyebrow_tracked(launcher_i18n_text("CONTROLLER PAK"));
        ImGui::PushID(p);
        pak_kind_picker(m, p, ImGui::GetContentRegionAvail().x);
        ImGui::PopID();
        if (launcher_model_n64_pak_kind(m, p) == 1) {
            ImGui::Dummy(ImVec2(0.0f, 8.0f));
            pak_body_transfer(m, th, p);
        }
    }
    ui_end_panel();
}

const char* mouse_bind_label(const LauncherModel* m, int index) {
    const int count = m->profile ? m->profile->button_count : 0;
    if (index < 0 || index >= count) return "None";
    return launcher_model_button_label(m, index);
}

void draw_mouse(LauncherModel* m, const LauncherTheme& th) {
    if (ui_begin_panel("cfg_mouse", 0.0f, true)) {
        eyebrow_tracked(launcher_i18n_text("MOUSE"));
        row_label("Sensitivity", th);
        float sens = m->settings.mouse_sensitivity;
        ImGui::SetNextItemWidth(200.0f);
        if (ImGui::SliderFloat("##msens", &sens, 0.01f, 0.5f, "%.2f"))
            launcher_model_set_mouse_sensitivity(m, sens);
        bool inv_x = m->settings.mouse_invert_x != 0;
        if (ImGui::Checkbox("Invert X", &inv_x)) launcher_model_toggle_mouse_invert_x(m);
        ui_note_item("mouse.invert_x");
        ImGui::SameLine();
        bool inv_y = m->settings.mouse_invert_y != 0;
        if (ImGui::Checkbox("Invert Y", &inv_y)) launcher_model_toggle_mouse_invert_y(m);
        const int count = m->profile ? m->profile->button_count : 0;
        for (int i = 0; i < 3; ++i) {
            ImGui::PushID(i);
            row_label(kMouseRows[i], th);
            const int cur = m->settings.mouse_binds[i];
            int pick = -2;
            ImGui::SetNextItemWidth(200.0f);
            if (ImGui::BeginCombo("##mbtn", mouse_bind_label(m, cur))) {
                if (ImGui::Selectable("None", cur < 0)) pick = -1;
                for (int b = 0; b < count; ++b) {
                    ImGui::PushID(b);
                    if (ImGui::Selectable(launcher_model_button_label(m, b), cur == b)) pick = b;
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
            if (pick != -2) launcher_model_set_mouse_bind(m, i, pick);
            ImGui::PopID();
        }
    }
    ui_end_panel();
}

} // namespace

int controller_page_deadzone_max(int stored) {
    return stored <= 50 ? 50 : 100;
}

int controller_page_camera_feature(const LauncherModel* m) {
    const RecompLauncherCModProvider* mp = m->mod_provider;
    if (!mp || !mp->feature_count || !mp->feature_get) return -1;
    const int n = mp->feature_count(mp->user);
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        std::memset(&f, 0, sizeof f);
        if (!mp->feature_get(mp->user, i, &f)) continue;
        mod_end_texts(&f);
        if (f.enabled && f.camera_controls) return i;
    }
    return -1;
}

ControllerPageSections controller_page_sections(const LauncherModel* m) {
    ControllerPageSections s{};
    if (host_controls_usable()) {
        add(s, "host_controller");
        return s;
    }
    const int p = shown_player(m);
    const int src = m->settings.SourceP[p];
    add(s, "cfg_src");
    if (p < launcher_model_pak_ports(m)) add(s, "cfg_pak");
    if (m->keyboard_mouse_offered && src == LAUNCHER_SRC_KEYBOARD) add(s, "cfg_mouse");
    if (m->gyro_offered && p == 0) add(s, "cfg_motion");
    if (p == 0 && controller_page_camera_feature(m) >= 0) add(s, "cfg_camera");
    if (m->binding_table_hidden) return s;
    const bool pad_rows = m->profile && m->profile->controller_layout;
    if (console_is(m, "ps2") && !pad_rows && src == LAUNCHER_SRC_GAMEPAD) return s;
    add(s, "cfg_binds");
    if (m->zapper_offered) add(s, "cfg_zapper");
    if (m->assist_count > 0 && m->assist_names) add(s, "cfg_assist_binds");
    return s;
}

void draw_controller_config_view(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    const int p = shown_player(m);
    if (console_is(m, "psx") && m->settings.SourceP[p] == LAUNCHER_SRC_GAMEPAD && m->settings.GuidP[p][0] &&
        !m->settings.NameP[p][0])
        launcher_binds_hydrate_psx_pad_names(m);
    const ControllerPageSections s = controller_page_sections(m);
    for (int i = 0; i < s.count; ++i) {
        const char* id = s.ids[i];
        if (!std::strcmp(id, "host_controller")) {
            draw_host_controller(m);
        } else if (!std::strcmp(id, "cfg_src")) {
            draw_source(m, th, p);
        } else if (!std::strcmp(id, "cfg_pak")) {
            draw_pak(m, th, p);
        } else if (!std::strcmp(id, "cfg_mouse")) {
            draw_mouse(m, th);
        } else if (!std::strcmp(id, "cfg_binds")) {
            if (ui_begin_panel("cfg_binds", 0.0f, true)) {
                if (console_is(m, "ps2"))
                    ImGui::TextWrapped("Escape opens settings. While rebinding, Escape cancels and Backspace "
                                       "clears the binding.");
                draw_bind_section(m, th);
            }
            ui_end_panel();
        } else if (!std::strcmp(id, "cfg_motion")) {
            draw_motion_section(m, th);
        } else if (!std::strcmp(id, "cfg_camera")) {
            draw_camera_section(m, th);
        } else if (!std::strcmp(id, "cfg_zapper")) {
            draw_zapper_section(m, th);
        } else {
            // The shortcut section.
            if (ui_begin_panel(id, 0.0f, true)) ui_pending_controller_section(m, th, id);
            ui_end_panel();
        }
    }
}

void panel_controller_config_draw(LauncherModel* m, const LauncherTheme& th) {
    draw_controller_config_view(m, th);
}
