// The controller configuration page: a plain function of the model. The
// section list comes from controller_page_sections, so the draw and the
// tests agree on which sections a host and player get.
#include "launcher/ui/launcher_controller_page.h"

#include <cstring>

#include "launcher/bindings/launcher_binds.h"
#include "launcher/ui/launcher_assist_page.h"
#include "launcher/ui/launcher_bind_calls.h"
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
#include "launcher/ui/ui_shared.h"

// Draws one player's controller settings as a stack of panels, rebuilt from the model on each
// frame. controller_page_sections picks an ordered list of section ids, and
// draw_controller_config_view walks that list and calls the matching draw function, so a new
// section needs both an entry in the list and a branch in the walk. The widgets drawn here hand
// their changes to launcher_model functions or to the BindCalls table instead of writing the
// settings themselves. What must last between frames, such as the rename flags, the typed names
// and the end time of the save notice, sits in file-level variables that are shared by the tabs of
// all players.
const char* const kMouseRows[3] = {"Left click", "Right click", "Middle click"};
// At 0 the notice is off, because ImGui's clock does not run below zero.
double s_n64_saved_until = 0.0;

namespace {

// The rename dialogs live for the launcher window; OK renames the player
// shown when it is pressed.
bool s_snes_rename_open = false;
// The size has to match the 64 that draw_rename_dialog gives to InputText; a smaller buffer would
// let typing run past its end. It holds 63 bytes of text and the terminator.
char s_snes_rename_buf[64] = "";
bool s_n64_rename_open = false;
char s_n64_rename_buf[64] = "";
bool s_rename_open = false;
char s_rename_buf[64] = "";

const char kSaveTip[] = "Store this controller's mapping, name and deadzone so it comes back next time it is selected";

// False when there is no profile or the profile has no id, so callers can ask about a console
// without checking the profile first.
bool console_is(const LauncherModel* m, const char* id) {
    return m->profile && m->profile->console_id && std::strcmp(m->profile->console_id, id) == 0;
}

// The result indexes SourceP, GuidP and the other per-player arrays, so the tab is forced into
// range first: -1 gives player 0, and LAUNCHER_MAX_PLAYERS or more gives the last player.
int shown_player(const LauncherModel* m) {
    const int p = m->controller_tab;
    return p < 0 ? 0 : (p >= LAUNCHER_MAX_PLAYERS ? LAUNCHER_MAX_PLAYERS - 1 : p);
}

// Once the list is full, further ids are dropped without notice. Only the pointer is kept, so pass
// string literals or text that outlives the returned struct.
void add(ControllerPageSections& s, const char* id) {
    if (s.count < CONTROLLER_PAGE_MAX_SECTIONS) s.ids[s.count++] = id;
}

ImVec4 colour(const RezColor& c) {
    return ImGui::ColorConvertU32ToFloat4(ui_col(c));
}

// The psp face-button legend: triangle, circle, cross, square.
void draw_psp_legend() {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Draw-list calls take screen coordinates, so each shape is placed relative to the cursor's
    // screen position and scrolls with the panel.
    const ImVec2 o = ImGui::GetCursorScreenPos();
    const float x = o.x, y = o.y;
    dl->AddTriangle(ImVec2(x + 10, y + 3), ImVec2(x + 1, y + 20), ImVec2(x + 19, y + 20), 0xFFD2E66Eu, 2.0f);
    dl->AddCircle(ImVec2(x + 48, y + 12), 9.0f, 0xFFAA96FFu, 20, 2.0f);
    dl->AddLine(ImVec2(x + 77, y + 4), ImVec2(x + 93, y + 20), 0xFFFFBE8Cu, 2.0f);
    dl->AddLine(ImVec2(x + 93, y + 4), ImVec2(x + 77, y + 20), 0xFFFFBE8Cu, 2.0f);
    dl->AddRect(ImVec2(x + 113, y + 4), ImVec2(x + 129, y + 20), 0xFFEBA0DCu, 0.0f, 0, 2.0f);
    // Draw-list shapes take no room in the layout. This item reserves 140 by 28 for them; without
    // it the next widget would be drawn over the legend.
    ImGui::Dummy(ImVec2(140, 28));
}

void draw_host_controller(LauncherModel* m) {
    // As in the other panels here, ui_end_panel runs whether or not ui_begin_panel returned true;
    // a false result skips only the content.
    if (ui_begin_panel("host_controller", 0.0f, true)) {
        ImGui::TextUnformatted("Gameplay controller");
        ImGui::SetNextItemWidth(320.0f);
        if (ImGui::BeginCombo("##host_controller_source", host_source_label())) {
            draw_host_sources(m);
            ImGui::EndCombo();
        }
        // This only reports the state. The choice is left as it is, so the message goes away by
        // itself once the pad is live again.
        if (host_input().kind == 4 && !host_selected_pad_live())
            ImGui::TextWrapped("Selected controller is disconnected. Another controller will not replace it.");
        ImGui::TextWrapped("Choose None, Keyboard, or a connected controller by name. Only the selected device "
                           "controls gameplay.");
        const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
        // The host's note is passed as an argument and not as the format, so a percent sign in it
        // prints as it is.
        if (hc && hc->input_note && hc->input_note[0]) ImGui::TextWrapped("%s", hc->input_note);
        if (console_is(m, "psp")) draw_psp_legend();
    }
    ui_end_panel();
}

// Callers pass the flag that enables the button just drawn, so a greyed-out button shows no tip.
void tip_if(bool enabled, const char* text) {
    if (enabled) ui_item_tooltip(UI_DELAY_NORMAL, text);
}

// On the same line, 130 wide (wider when the label needs it): at the right
// edge when the cursor is left of it, else right after the previous item.
bool right_aligned_button(const char* label) {
    ImGui::SameLine();
    // The true argument leaves out anything after "##" in the label, so a hidden id does not widen
    // the button.
    const float label_w = ImGui::CalcTextSize(label, nullptr, true).x + ImGui::GetStyle().FramePadding.x * 2.0f;
    const float w = label_w > 130.0f ? label_w : 130.0f;
    // With the content region ending at 700 and a width of 130, x is 570: a cursor at 400 jumps to
    // 570, while one at 600 stays there, so the button does not land on top of the previous one.
    const float x = ImGui::GetWindowContentRegionMax().x - w;
    if (ImGui::GetCursorPosX() < x) ImGui::SetCursorPosX(x);
    return ImGui::Button(label, ImVec2(w, 0.0f));
}

// The snes, n64 and psx gamepad-profile buttons after the source combo;
// usable while the player's source is a gamepad with a GUID.
void draw_profile_buttons(LauncherModel* m, const LauncherTheme& th, int p) {
    const bool snes = console_is(m, "snes"), n64 = console_is(m, "n64"), psx = console_is(m, "psx");
    if (!snes && !n64 && !psx) return;
    const bool enabled = m->settings.SourceP[p] == LAUNCHER_SRC_GAMEPAD && m->settings.GuidP[p][0];
    const BindCalls& calls = bind_calls();
    // Paired with the EndDisabled below. The return for other consoles comes before it, so the
    // pair stays balanced.
    ImGui::BeginDisabled(!enabled);
    ImGui::SameLine();
    if (snes) {
        // The BindCalls functions get p + 1: they count players from 1, while p indexes the
        // settings from 0.
        if (ImGui::Button("Save Profile")) calls.save_snes_gamepad(m, p + 1);
        tip_if(enabled, kSaveTip);
        ui_note_item("cfg.save_profile");
        ImGui::SameLine();
        if (ImGui::Button("Rename")) {
            // Copied once, on the click, so the dialog starts from the name now shown for the pad
            // and later frames do not overwrite what is being typed.
            launcher_binds_copy_name(s_snes_rename_buf, m->pad_display_name[p]);
            s_snes_rename_open = true;
        }
        ui_note_item("cfg.rename");
        if (right_aligned_button("Delete Profile")) calls.delete_snes_gamepad(m, p + 1);
        tip_if(enabled, "Forget this controller's saved profile. The mapping in use is not changed.");
    } else if (n64) {
        // The notice only follows a save the file took.
        if (ImGui::Button(launcher_i18n_text("Save Profile")) && calls.save_n64_gamepad(m, p + 1))
            s_n64_saved_until = ImGui::GetTime() + 2.5;
        tip_if(enabled, kSaveTip);
        ui_note_item("cfg.save_profile");
        ImGui::SameLine();
        if (ImGui::Button(launcher_i18n_text("Rename Gamepad"))) s_n64_rename_open = true;
        ui_note_item("cfg.rename");
        if (right_aligned_button(launcher_i18n_text("Delete Gamepad"))) calls.delete_n64_gamepad(m, p + 1);
        tip_if(enabled, "Forget this controller's saved mapping, name and deadzone.");
    } else {
        if (ImGui::Button(launcher_i18n_text("Rename Gamepad"))) s_rename_open = true;
        ui_note_item("cfg.rename");
        if (right_aligned_button(launcher_i18n_text("Delete Gamepad"))) calls.delete_psx_gamepad(m, p + 1);
    }
    // Each branch draws its delete button last, so this one call names it for all three consoles.
    ui_note_item("cfg.delete_profile");
    ImGui::EndDisabled();
    // Comes after EndDisabled so the text is not greyed out. A save at clock 10.0 shows it until
    // 12.5, and nothing has to be reset afterwards.
    if (n64 && ImGui::GetTime() < s_n64_saved_until) ui_text_in(th.accent2, "Input Profile Saved!");
}

// What differs between the rename dialogs. The title doubles as the ImGui popup id. open and buf
// point at the file-level state that carries the dialog from frame to frame, and buf must have
// room for 64 bytes.
struct RenameDialog {
    const char* title;
    const char* prompt;
    const char* input_id;
    bool translated; // the prompt and Cancel go through launcher_i18n_text
    bool* open;
    char* buf;
    int (*rename)(LauncherModel* model, int player, const char* name);
};

// Follows *d.open: a Rename button sets the flag, and this call then opens the popup. OK or Enter
// with a name passes it to rename and closes; Cancel and the title bar's close button only clear
// the flag.
void draw_rename_dialog(LauncherModel* m, int p, const RenameDialog& d) {
    if (!*d.open) return;
    if (!ImGui::IsPopupOpen(d.title)) {
        // Opened here and not in the button's own code because ImGui mixes the current ID stack
        // into popup ids: OpenPopup and BeginPopupModal must run at the same level to mean the
        // same popup.
        ImGui::OpenPopup(d.title);
        // Runs only on the frame that opens the popup, so the dialog starts centred and can still
        // be dragged away. The 0.5 pivot puts its middle, not its corner, on the centre.
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    }
    // ImGui wants EndPopup only after a true result, so leaving here without it is correct.
    if (!ImGui::BeginPopupModal(d.title, d.open, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(d.translated ? launcher_i18n_text(d.prompt) : d.prompt);
    ImGui::SetNextItemWidth(320.0f);
    // With this flag the result is true only when Enter is pressed, not on each edit.
    const bool enter = ImGui::InputText(d.input_id, d.buf, 64, ImGuiInputTextFlags_EnterReturnsTrue);
    ui_note_item("cfg.rename_name");
    if (ImGui::Button(d.translated ? launcher_i18n_text("Cancel") : "Cancel", ImVec2(120.0f, 0.0f))) {
        *d.open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!d.buf[0]);
    const bool ok = ImGui::Button("OK", ImVec2(120.0f, 0.0f));
    ui_note_item("cfg.rename_ok");
    ImGui::EndDisabled();
    // A disabled OK button cannot be clicked, but Enter in the text box gets past it, so the empty
    // name is tested again here.
    if ((ok || enter) && d.buf[0]) {
        d.rename(m, p + 1, d.buf);
        *d.open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// All three are called on each frame; those whose flag is clear return at once.
void draw_rename_dialogs(LauncherModel* m, int p) {
    const BindCalls& c = bind_calls();
    draw_rename_dialog(m, p, {"Rename Controller", "Display name for this controller:", "##snes_rename_pad", false,
                              &s_snes_rename_open, s_snes_rename_buf, c.rename_snes_gamepad});
    draw_rename_dialog(m, p, {"Rename Gamepad", "Display name for this gamepad:", "##n64_rename_pad", true,
                              &s_n64_rename_open, s_n64_rename_buf, c.rename_n64_gamepad});
    draw_rename_dialog(m, p, {"Rename Gamepad", "Display name for this gamepad:", "##rename_pad", true,
                              &s_rename_open, s_rename_buf, c.rename_psx_gamepad});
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
        draw_profile_buttons(m, th, p);
        // The host decides whether a dead zone exists at all (the CD-i
        // player's configuration has none).
        if (m->deadzone_offered) {
            row_label("Deadzone", th);
            // The slider edits a copy, and the model changes only through
            // launcher_model_set_deadzone when the slider reports a change.
            int value = m->settings.DeadzoneP[p];
            ImGui::SetNextItemWidth(240.0f);
            const bool changed = ImGui::SliderInt("##dz", &value, 0, controller_page_deadzone_max(value), "%d%%",
                                                  ImGuiSliderFlags_AlwaysClamp);
            ui_note_item("cfg.deadzone");
            if (changed) launcher_model_set_deadzone(m, p, value);
        }
    }
    ui_end_panel();
    // Outside the region, so a dialog stays up while the region is clipped.
    draw_rename_dialogs(m, p);
}

void draw_pak(LauncherModel* m, const LauncherTheme& th, int p) {
    if (ui_begin_panel("cfg_pak", 0.0f, true)) {
        eyebrow_tracked(launcher_i18n_text("CONTROLLER PAK"));
        // Puts the player number into the picker's widget ids, so ImGui does not carry widget
        // state from one player's tab to another's.
        ImGui::PushID(p);
        pak_kind_picker(m, p, ImGui::GetContentRegionAvail().x);
        ImGui::PopID();
        // Read after the picker has run, so a kind that the picker stores in the model takes
        // effect in the same frame.
        if (launcher_model_n64_pak_kind(m, p) == 1) {
            ImGui::Dummy(ImVec2(0.0f, 8.0f));
            pak_body_transfer(m, th, p);
        }
    }
    ui_end_panel();
}

// An index outside the profile's buttons also reads "None". With 10 buttons, both -1 (unbound) and
// a stored 12 do so, and no label is looked up for them.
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
        // The checkbox flips a local copy that is then thrown away; the toggle function flips the
        // model's own value. Call it only on a reported change, or the setting would flip on each
        // frame.
        if (ImGui::Checkbox("Invert X", &inv_x)) launcher_model_toggle_mouse_invert_x(m);
        ui_note_item("mouse.invert_x");
        ImGui::SameLine();
        bool inv_y = m->settings.mouse_invert_y != 0;
        if (ImGui::Checkbox("Invert Y", &inv_y)) launcher_model_toggle_mouse_invert_y(m);
        const int count = m->profile ? m->profile->button_count : 0;
        for (int i = 0; i < 3; ++i) {
            // The three combos share the id "##mbtn", and the row number keeps them apart.
            ImGui::PushID(i);
            row_label(kMouseRows[i], th);
            const int cur = m->settings.mouse_binds[i];
            // -2 means nothing was picked this frame, -1 means "None" was picked, and 0 or more is
            // a button index. It cannot start at -1, since that would clear the binding on each
            // frame.
            int pick = -2;
            ImGui::SetNextItemWidth(200.0f);
            if (ImGui::BeginCombo("##mbtn", mouse_bind_label(m, cur))) {
                if (ImGui::Selectable("None", cur < 0)) pick = -1;
                for (int b = 0; b < count; ++b) {
                    // Identifies entries by index, so two buttons with the same label remain
                    // separate items.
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

// A stored 70 gets a slider up to 100, so drawing it does not clamp it to 50. Once the stored
// value is 50 or less, the next frame's slider ends at 50 again.
int controller_page_deadzone_max(int stored) {
    return stored <= 50 ? 50 : 100;
}

int controller_page_camera_feature(const LauncherModel* m) {
    const RecompLauncherCModProvider* mp = m->mod_provider;
    if (!mp || !mp->feature_count || !mp->feature_get) return -1;
    const int n = mp->feature_count(mp->user);
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        // f is not initialised, so it may be read only after this succeeds. A feature that cannot
        // be read is skipped and the search goes on, so the result is still an index in the
        // provider's own numbering.
        if (!mod_read_feature(mp, i, &f)) continue;
        if (f.enabled && f.camera_controls) return i;
    }
    return -1;
}

ControllerPageSections controller_page_sections(const LauncherModel* m) {
    ControllerPageSections s{};
    // When the host's controls are usable, its panel replaces the whole page, whichever player is
    // shown.
    if (host_controls_usable()) {
        add(s, "host_controller");
        return s;
    }
    const int p = shown_player(m);
    const int src = m->settings.SourceP[p];
    add(s, "cfg_src");
    // With 2 pak ports, players 0 and 1 get this section and player 2 does not.
    if (p < launcher_model_pak_ports(m)) add(s, "cfg_pak");
    if (m->keyboard_mouse_offered && src == LAUNCHER_SRC_KEYBOARD) add(s, "cfg_mouse");
    if (m->gyro_offered && p == 0) add(s, "cfg_motion");
    if (p == 0 && controller_page_camera_feature(m) >= 0) add(s, "cfg_camera");
    // Ends the list here, so the Zapper and shortcut sections go away together with the binding
    // table.
    if (m->binding_table_hidden) return s;
    const bool pad_rows = m->profile && m->profile->controller_layout;
    // On ps2 a gamepad without a controller layout in the profile has no binding table, while a
    // keyboard source still gets one.
    if (console_is(m, "ps2") && !pad_rows && src == LAUNCHER_SRC_GAMEPAD) return s;
    add(s, "cfg_binds");
    if (m->zapper_offered) add(s, "cfg_zapper");
    if (m->assist_count > 0 && m->assist_names) add(s, "cfg_assist_binds");
    return s;
}

void draw_controller_config_view(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    const int p = shown_player(m);
    // Runs before any drawing, so a name it fills in is there for this frame's widgets. While the
    // name stays empty, the call is repeated on each frame.
    if (console_is(m, "psx") && m->settings.SourceP[p] == LAUNCHER_SRC_GAMEPAD && m->settings.GuidP[p][0] &&
        !m->settings.NameP[p][0])
        launcher_binds_hydrate_psx_pad_names(m);
    // The list is fixed before drawing starts. Picking another source in cfg_src therefore adds or
    // removes sections from the next frame on.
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
        } else if (!std::strcmp(id, "cfg_assist_binds")) {
            if (ui_begin_panel(id, 0.0f, true)) draw_assist_controller_section(m, th);
            ui_end_panel();
        }
    }
}

void panel_controller_config_draw(LauncherModel* m, const LauncherTheme& th) {
    draw_controller_config_view(m, th);
}
