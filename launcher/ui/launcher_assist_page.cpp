// The Assist page and the host-shortcut editors. Captures start here and
// end in the binding capture; keys reach the bridge only on Reset.
#include "launcher/ui/launcher_assist_page.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_bind_calls.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

namespace {

// A missing model, profile or console id counts as another console.
bool is_psx(const LauncherModel* m) {
    return m && m->profile && m->profile->console_id && std::strcmp(m->profile->console_id, "psx") == 0;
}

// Does not test m itself, so callers check it for null first.
bool has_shortcuts(const LauncherModel* m) {
    return m->assist_count > 0 && m->assist_names;
}

// The loops over shortcuts use this bound and not assist_count, so indices stay below
// LAUNCHER_ASSIST_SLOTS even when the count is larger.
int shortcut_count(const LauncherModel* m) {
    return m->assist_count < LAUNCHER_ASSIST_SLOTS ? m->assist_count : LAUNCHER_ASSIST_SLOTS;
}

// Both flags are needed: a running capture that is not for a shortcut must leave these cells and
// the prompt alone.
bool capturing(const LauncherModel* m) {
    return m->capture_active && m->capture_assist;
}

// The key and the pad cell of a row share the index i, so capture_pad decides which of the two
// shows the waiting text.
bool capturing_cell(const LauncherModel* m, int i, bool pad) {
    return capturing(m) && m->capture_button == i && (m->capture_pad != 0) == pad;
}

bool key_is_hotkey(const LauncherModel* m, int i) {
    // The mask is tested for the first 32 shortcuts only, as a shift by 32 or more is undefined;
    // later ones count as not being hotkeys.
    return i < 32 && ((m->shortcut_hotkey_mask >> i) & 1u);
}

// A button of the capture cell: the waiting text while its capture runs.
void capture_button(LauncherModel* m, int i, bool pad, const char* waiting, const char* id, const ImVec2& size) {
    char label[128];
    if (capturing_cell(m, i, pad)) {
        std::snprintf(label, sizeof label, "%s###%s", waiting, id);
    } else if (pad) {
        char text[96];
        assist_pad_label(m, m->settings.assist_pads[i], text, sizeof text);
        std::snprintf(label, sizeof label, "%s###%s", text, id);
    } else {
        char text[32];
        assist_key_label(m->settings.assist_keys[i], text);
        std::snprintf(label, sizeof label, "%s###%s", text, id);
    }
    const bool clicked = ImGui::Button(label, size);
    char name[32];
    std::snprintf(name, sizeof name, "assist.%s.%d", pad ? "pad" : "key", i);
    ui_note_item(name);
    // Runs after the button is drawn, so the waiting text first shows in the next frame.
    if (clicked) launcher_model_begin_assist_capture(m, i, pad ? 1 : 0);
}

// After either table: the chord hint, or why the Controller column is gone;
// then the capture prompt.
void draw_table_footer(LauncherModel* m, const LauncherTheme& th, bool pad_column) {
    // pad_column is the result of assist_pad_column_available. When it is false, the source
    // setting tells its two reasons apart: a gamepad is chosen but not found, or no gamepad is
    // chosen.
    if (pad_column) {
        draw_assist_pad_chord_hint(m, th);
    } else if (m->settings.SourceP[0] == LAUNCHER_SRC_GAMEPAD) {
        ui_text_wrapped_in(th.text_muted, "Controller shortcuts hidden: Player 1's gamepad is not connected.");
    } else {
        ui_text_wrapped_in(th.text_muted, "Controller shortcuts hidden: set Player 1's input source to a gamepad.");
    }
}

void draw_listening(const LauncherModel* m, const LauncherTheme& th) {
    if (capturing(m)) ui_text_in(th.warn, "Listening... (Esc cancels, Backspace unbinds)");
}

void note_table(const char* id) {
    char name[64];
    std::snprintf(name, sizeof name, "assist.%s", id);
    ui_note_item(name);
}

void draw_fast_forward(LauncherModel* m) {
    // Speeds are stored as whole numbers of 1/unit: with a unit of 10, a stored 25 is shown as
    // 2.5x. The unit must not be zero; the caller draws this only for units above 1.
    const float unit = (float)m->ff_speed_unit;
    ui_separator_text("FAST FORWARD");
    float v = (float)m->settings.ff_speed / unit;
    ImGui::SetNextItemWidth(220.0f);
    bool changed = ImGui::SliderFloat("##ff_slider", &v, (float)m->ff_speed_min / unit,
                                      (float)m->ff_speed_max / unit, "%.1fx");
    ui_item_tooltip(UI_DELAY_NORMAL, "Set fast-forward speed in 0.1 steps. Music and sound also speed up. Normal "
                                     "play remains at the original speed.");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120.0f);
    // The slider and this field edit the same v. The |= always evaluates its right side, so the
    // field is drawn also in a frame where the slider has changed.
    changed |= ImGui::InputFloat("Speed", &v, 0.1f, 1.0f, "%.1f");
    ui_note_item("assist.speed");
    ui_item_tooltip(UI_DELAY_NORMAL, "Enter a target speed from 1.0x to 5.0x. Actual speed depends on your PC.");
    // Stored only on a change, so merely drawing the page never rewrites the setting through a
    // round trip by float.
    if (changed) m->settings.ff_speed = assist_ff_speed_for(m, v, m->settings.ff_speed);
    for (int n = 2; n <= 5; ++n) {
        if (n > 2) ImGui::SameLine();
        char label[8], name[24];
        std::snprintf(label, sizeof label, "%dx", n);
        // Written straight in stored units: 3x with a unit of 10 is 30.
        if (ImGui::Button(label)) m->settings.ff_speed = n * m->ff_speed_unit;
        std::snprintf(name, sizeof name, "assist.preset.%d", n);
        ui_note_item(name);
        ui_item_tooltip(UI_DELAY_NORMAL, "Select this fast-forward speed preset.");
    }
    const char* const modes[2] = {"Hold", "Toggle"};
    // Reduces any nonzero setting to 1, so it is a valid index into modes.
    const int mode = m->settings.ff_toggle ? 1 : 0;
    ImGui::SetNextItemWidth(220.0f);
    if (ImGui::BeginCombo("Shortcut mode", modes[mode])) {
        for (int i = 0; i < 2; ++i)
            if (ImGui::Selectable(modes[i], mode == i)) m->settings.ff_toggle = i;
        ImGui::EndCombo();
    }
    ui_item_tooltip(UI_DELAY_NORMAL, "Hold: fast-forward while pressed. Toggle: press once to start and again to "
                                     "stop.");
    ImGui::TextWrapped("Target speed: 1.0x to 5.0x in 0.1 steps. Actual speed depends on hardware. Fast-forward "
                       "Toggle always switches on/off independently.");
}

} // namespace

int assist_ff_speed_for(const LauncherModel* m, float speed, int current) {
    // NaN and infinity keep the current speed; they would make the conversion to int meaningless.
    if (!m || !std::isfinite(speed)) return current;
    const float unit = (float)m->ff_speed_unit;
    const float lo = (float)m->ff_speed_min / unit, hi = (float)m->ff_speed_max / unit;
    const float v = speed < lo ? lo : (speed > hi ? hi : speed);
    // Rounds to the nearest step, since a float such as 2.3 times 10 may land just below 23 and
    // truncation would give 22. With a unit of 10 and limits of 10 and 50, a speed of 2.46 gives
    // 25 and 7.0 is first clamped to 5.0 and gives 50.
    return (int)std::lround(unit * v);
}

void assist_key_label(int code, char out[32]) {
    launcher_binds_key_label(code, out);
}

void assist_pad_label(const LauncherModel* m, int code, char* out, size_t size) {
    char text[96];
    settings_pad_label(code, text, sizeof text);
    // On this console a code from 1 to 999 is a single button that works with Select held, so the
    // label says so. Other codes, 0 included, keep their plain label.
    if (is_psx(m) && code >= 1 && code <= 999) std::snprintf(out, size, "select + %s", text);
    else std::snprintf(out, size, "%s", text);
}

bool assist_pad_column_available(const LauncherModel* m) {
    // Only the psx console ties the column to a connected pad; elsewhere, and without a model or
    // profile, it is always there.
    if (!m || !m->profile || !is_psx(m)) return true;
    if (m->settings.SourceP[0] != LAUNCHER_SRC_GAMEPAD) return false;
    const char* guid = m->settings.GuidP[0];
    // Bounded by the slot count as well, so a larger g_pad_count cannot read past the slots.
    for (int k = 0; k < g_pad_count && k < LAUNCHER_INPUT_SLOTS; ++k) {
        const LauncherPhysicalSource& pad = g_pads[k];
        // An instance id of 0 means none and must not match a player who has none either. The GUID
        // test below is a second way to match, used when the instance differs.
        if (pad.instance_id != 0 && pad.instance_id == m->pad_instance[0]) return true;
        // Both GUIDs must be non-empty, or a pad without one would match a player without one.
        if (guid[0] && pad.guid[0] && std::strcmp(pad.guid, guid) == 0) return true;
    }
    return false;
}

void draw_assist_pad_chord_hint(const LauncherModel* m, const LauncherTheme& th) {
    if (!is_psx(m)) return;
    for (int i = 0; i < shortcut_count(m); ++i) {
        const int code = m->settings.assist_pads[i];
        if (code >= 1 && code <= 999) {
            ui_text_wrapped_in(th.text_muted, "Single-button shortcuts fire with Select held; capture two buttons "
                                              "together for a chord without Select.");
            // One single-button shortcut is enough; the hint is shown at most once.
            return;
        }
    }
}

// The id names the table for ImGui and also its noted item, "assist." plus the id, so changing it
// changes both.
void draw_assist_binding_editor(LauncherModel* m, const LauncherTheme& th, const char* id) {
    if (!m || !has_shortcuts(m)) return;
    const bool keys = !m->shortcut_keys_hidden;
    ui_text_in(th.accent2, m->assist_mode            ? "ASSIST CONTROLS"
                           : m->shortcut_keys_hidden ? "CONTROLLER SHORTCUTS"
                                                     : "HOST SHORTCUTS");
    ui_text_wrapped_in(th.text_muted,
                       m->assist_mode                         ? "Global controls; they only operate while Assist Tools is enabled."
                       : (m->assist_note && m->assist_note[0]) ? m->assist_note
                                                               : "Press a controller button or chord.");
    // Asked once per draw so that the column count, the headers, the cells and the footer agree
    // even if a pad comes or goes.
    const bool pad_column = assist_pad_column_available(m);
    // Must match the columns set up and the cells filled below: action, then keyboard unless
    // hidden, then controller if available.
    const int columns = 1 + (keys ? 1 : 0) + (pad_column ? 1 : 0);
    if (ImGui::BeginTable(id, columns, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthFixed, 150.0f);
        if (keys) ImGui::TableSetupColumn("Keyboard", ImGuiTableColumnFlags_WidthFixed, 180.0f);
        if (pad_column) ImGui::TableSetupColumn("Controller", ImGuiTableColumnFlags_WidthFixed, 180.0f);
        ImGui::TableHeadersRow();
        for (int i = 0; i < shortcut_count(m); ++i) {
            ImGui::PushID(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(m->assist_names[i] ? m->assist_names[i] : "");
            if (keys) {
                ImGui::TableNextColumn();
                // The column has already been entered, so a hotkey row still fills its keyboard
                // cell and the controller cell does not slip to the left. A text cell cannot start
                // a capture.
                if (key_is_hotkey(m, i)) ImGui::TextUnformatted("See Hotkeys");
                else capture_button(m, i, false, "[ press a key... ]", "key", ImVec2(170.0f, 0.0f));
            }
            if (pad_column) {
                ImGui::TableNextColumn();
                capture_button(m, i, true, "[ press a button... ]", "pad", ImVec2(170.0f, 0.0f));
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
        note_table(id);
    }
    draw_table_footer(m, th, pad_column);
    if (ImGui::Button(m->assist_mode ? "Reset Assist Controls" : "Reset Host Shortcuts")) {
        // Must come before the loop, which passes on the key values the model holds at that
        // moment.
        launcher_model_reset_assist_bindings(m);
        // With the keyboard column hidden, a reset changes the model but sends no keys. Controller
        // bindings are not sent in either case.
        if (keys)
            for (int i = 0; i < shortcut_count(m); ++i) bind_calls().set_assist_key(m, i, m->settings.assist_keys[i]);
    }
    ui_note_item("assist.reset");
    draw_listening(m, th);
}

void draw_assist_controller_section(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !has_shortcuts(m)) return;
    // Hidden keys and hotkey rows are handled only by the binding editor. The table below always
    // has a keyboard column with capture buttons, so both cases must leave here.
    if (m->shortcut_keys_hidden || m->shortcut_hotkey_mask) {
        draw_assist_binding_editor(m, th, "controller_shortcuts");
        return;
    }
    ui_text_in(th.accent2, m->assist_mode ? "ASSIST SHORTCUTS" : "HOST SHORTCUTS");
    ImGui::SameLine();
    ui_text_in(th.text_muted, m->assist_mode ? "(global; requires Assist Tools)" : "(keyboard and controller)");
    // Units above 1 get the fractional controls here; draw_assist_tools offers its whole-number
    // slider for units below 2, so a given unit suits only one of them.
    if (m->ff_speed_unit > 1) draw_fast_forward(m);
    const bool pad_column = assist_pad_column_available(m);
    if (ImGui::BeginTable("controller_assist_binds", pad_column ? 3 : 2,
                          ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn("Action", ImGuiTableColumnFlags_WidthStretch, 1.1f);
        ImGui::TableSetupColumn("Keyboard", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        if (pad_column) ImGui::TableSetupColumn("Controller", ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableHeadersRow();
        for (int i = 0; i < shortcut_count(m); ++i) {
            ImGui::PushID(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(m->assist_names[i] ? m->assist_names[i] : "");
            ImGui::TableNextColumn();
            // A width of -FLT_MIN stretches the button to the right edge of its cell, following
            // the column's weight.
            capture_button(m, i, false, "[ key... ]", "key", ImVec2(-FLT_MIN, 0.0f));
            if (pad_column) {
                ImGui::TableNextColumn();
                capture_button(m, i, true, "[ button... ]", "pad", ImVec2(-FLT_MIN, 0.0f));
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
        note_table("controller_assist_binds");
    }
    draw_table_footer(m, th, pad_column);
    draw_listening(m, th);
}

void draw_assist_tools(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    // The result only decides whether the content is drawn; ui_end_panel stands outside the block
    // because it must run either way.
    if (ui_begin_panel("assist_tools_page", 0.0f, true)) {
        eyebrow_tracked(launcher_i18n_text("ASSIST TOOLS / CHEATS"));
        // The checkbox needs a bool while the setting is an int, so it goes through a local that
        // is written back on a change.
        bool on = m->settings.assist_enabled != 0;
        if (ImGui::Checkbox(launcher_i18n_text("Enable Assist Tools / Cheats"), &on))
            m->settings.assist_enabled = on ? 1 : 0;
        ui_note_item("assist.enabled");
        ImGui::Dummy(ImVec2(0.0f, 6.0f));
        ui_text_wrapped_in(th.text_muted, m->assist_note && m->assist_note[0]
                                              ? m->assist_note
                                              : "This optional host mode enables game-specific convenience "
                                                "features. The game window should disclose when it is active.");
        // Shown only when speeds are whole multiples and the limits leave a choice; with equal
        // limits the slider would have nothing to set.
        if (m->ff_speed_unit < 2 && m->ff_speed_min < m->ff_speed_max) {
            ImGui::Dummy(ImVec2(0.0f, 8.0f));
            ui_text_in(th.accent2, launcher_i18n_text("FAST-FORWARD SPEED"));
            ui_text_in(th.text_muted, "Target emulation speed while Fast-forward is held or latched.");
            // Edited through a local copy, so the setting is written only when the slider reports
            // a change.
            int speed = m->settings.ff_speed;
            ImGui::SetNextItemWidth(360.0f);
            if (ImGui::SliderInt("##assist_fast_forward_speed", &speed, m->ff_speed_min, m->ff_speed_max, "%dx"))
                m->settings.ff_speed = speed;
        }
        if (m->host_binding_arrays) {
            ImGui::Dummy(ImVec2(0.0f, 8.0f));
            if (has_shortcuts(m)) draw_assist_binding_editor(m, th, "assist_binds");
        }
    }
    ui_end_panel();
}
