// The binding section of the controller page.
#include "launcher/ui/launcher_bind_tables.h"

#include <SDL2/SDL_keyboard.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_capture.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_bind_calls.h"
#include "launcher/ui/launcher_kb_profile_row.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

// Draws the controller page's binding section for the player tab shown. draw_bind_section picks
// the PlayStation pad table, the PlayStation key table or the generic table; a bind button there
// only starts a capture in the model, and later frames show that cell as live while the capture
// lasts. Auto Map in the generic table is a cursor kept in the globals here, moving on one input
// per finished capture, while the PlayStation tables use the model's own map-all state. Labels are
// fixed 32-byte fields, so they are compared and copied by length.
int s_automap_i = -1;
// The player the Auto Map run belongs to, -1 when idle. Showing another player's tab pauses the
// run, since only the owner's table advances it.
int s_automap_player = -1;
// ImGui time up to which the "Input Profile Saved!" note is shown; 0 shows nothing.
double s_profile_saved_until = 0.0;

namespace {

constexpr size_t kLabel = 32;
// Also a marker: bound() compares labels with this exact text, so it has to match what the model's
// label fields hold for an empty binding.
const char kUnbound[] = "(unbound)";
const char kListening[] = "Listening... (Esc cancels, Backspace unbinds)";

// The profile's id wins over the model's own. The result is never null, so is() can compare it
// directly.
const char* console(const LauncherModel* m) {
    if (m->profile && m->profile->console_id) return m->profile->console_id;
    return m->console_id ? m->console_id : "";
}

bool is(const LauncherModel* m, const char* id) { return strcmp(console(m), id) == 0; }

// Clamped to a valid index, because the result is used to index the per-player arrays.
int shown_player(const LauncherModel* m) {
    const int p = m->controller_tab;
    return p < 0 ? 0 : (p >= LAUNCHER_MAX_PLAYERS ? LAUNCHER_MAX_PLAYERS - 1 : p);
}

// Stops at 32 bytes, so a label that fills its whole field without a terminator still compares
// correctly.
bool same_label(const char* a, const char* b) { return strncmp(a, b, kLabel) == 0; }

bool bound(const char* label) { return label[0] && !same_label(label, kUnbound); }

// A label field read to its end or its 32nd byte.
void field(char out[33], const char* label) {
    // Reads all 32 bytes whatever the text length, so the source must be a full label field, not a
    // short literal.
    memcpy(out, label, kLabel);
    out[kLabel] = '\0';
}

float text_w(const char* t) { return ImGui::CalcTextSize(t).x; }

// The shortcut editor shares capture_active; without the capture_assist test its captures would
// light up a cell of these tables.
bool capturing_key(const LauncherModel* m) { return m->capture_active && !m->capture_pad && !m->capture_assist; }
bool capturing_pad(const LauncherModel* m) { return m->capture_active && m->capture_pad && !m->capture_assist; }
bool any_capture(const LauncherModel* m) {
    return m->capture_active || m->hotkey_capture_active || m->camera_capture_active;
}

// A button on `accent` while it shows the running capture.
bool bind_button(const char* text, bool live, float w, const LauncherTheme& th) {
    if (live) ImGui::PushStyleColor(ImGuiCol_Button, ui_col(th.accent));
    const bool hit = ImGui::Button(text, ImVec2(w, 0));
    if (live) ImGui::PopStyleColor();
    return hit;
}

// Slot 0 of input 7 is noted as "binds.7", its second slot as "binds.7.1".
void note_cell(int input, int slot) {
    char name[32];
    if (slot == 0) snprintf(name, sizeof name, "binds.%d", input);
    else snprintf(name, sizeof name, "binds.%d.%d", input, slot);
    ui_note_item(name);
}

// A pad instance for at-rest checks: the seat's live pad, else its chosen slot.
int seat_pad(const LauncherModel* m, int p) {
    // pad_slot counts from 1 with 0 for none, so slot 3 gives 2. A result of 0 can mean slot 1 or
    // no pad at all, which is why seat_has_pad is asked first.
    if (m->pad_instance[p] != 0) return m->pad_instance[p];
    return m->settings.pad_slot[p] != 0 ? m->settings.pad_slot[p] - 1 : 0;
}
bool seat_has_pad(const LauncherModel* m, int p) { return m->pad_instance[p] != 0 || m->settings.pad_slot[p] != 0; }

// ---- the generic table

struct Generic {
    // Bindings are integer codes in the settings rather than text labels in the model.
    bool integer;
    // Key slots per input, at least 1; a cell draws no more than two.
    int slots;
    bool pad_source;
    // Two pad bindings per input, used for "gba" when its labels are text.
    bool dual;
    int count;
    BindTableLayout layout;
};

void end_automap() { s_automap_i = s_automap_player = -1; }

// Turns an Auto Map position into the input drawn in that cell, so the run follows the order on
// screen. A position out of range gives the first cell's input, or 0 for an empty table; the hint
// relies on this in the frame the run starts, when it asks for position -1.
int grid_input(const Generic& g, int k) {
    return k >= 0 && k < g.count ? g.layout.cell_input[k] : (g.count > 0 ? g.layout.cell_input[0] : 0);
}

// Draws one input's name and its buttons in one of three shapes: two key slots, one key, or one or
// two pad bindings. The input's index is pushed as an ID, so equal button texts in different cells
// stay separate items.
void generic_cell(LauncherModel* m, const LauncherTheme& th, const Generic& g, int p, int i, float l, float u) {
    ImGui::PushID(i);
    const char* name = launcher_model_button_label(m, i);
    ui_text_in(th.text_muted, name);
    // Fills up to the common label width so the buttons line up: a name 50 wide with l at 70 gets
    // a gap of 20, and never less than 6.
    ImGui::SameLine(0.0f, std::max(6.0f, l - text_w(name)));
    const int slot_now = m->capture_second_slot ? 1 : 0;
    if (g.slots >= 2 && !g.pad_source) {
        for (int s = 0; s < 2; ++s) {
            if (s == 1) ImGui::SameLine(0.0f, 6.0f);
            const bool live = capturing_key(m) && m->capture_button == i && slot_now == s;
            char label[33];
            field(label, s == 0 ? m->bind_label[p][i] : m->bind_label_alt[p][i]);
            char text[64];
            // The part after ## is not shown but keeps the two slots apart when both read the
            // same, such as "(unbound)".
            snprintf(text, sizeof text, "%s##s%d", live ? "[ press a key... ]" : label, s);
            if (bind_button(text, live, u, th)) launcher_model_begin_capture_slot(m, i, s);
            note_cell(i, s);
        }
    } else if (!g.pad_source) {
        const bool live = capturing_key(m) && m->capture_button == i;
        char label[33];
        if (g.integer) key_code_label(m->settings.key_binds[p][i], label);
        else field(label, m->bind_label[p][i]);
        const char* wait = m->mouse_button_binding ? "Press key or click" : "[ press a key... ]";
        char text[64];
        snprintf(text, sizeof text, "%s##k", live ? wait : label);
        if (bind_button(text, live, u, th)) launcher_model_begin_capture(m, i);
        note_cell(i, 0);
    } else {
        const int n = g.dual ? 2 : 1;
        for (int s = 0; s < n; ++s) {
            if (s == 1) ImGui::SameLine(0.0f, 6.0f);
            const bool live = capturing_pad(m) && m->capture_button == i && slot_now == s;
            // Sized for the 48 bytes offered to settings_pad_label plus one; field() needs only 33
            // of them.
            char label[49];
            if (g.integer) settings_pad_label(m->settings.pad_binds[p][i], label, 48);
            else field(label, s == 0 ? m->pad_bind_label[p][i] : m->pad_label_alt[p][i]);
            if (!label[0]) snprintf(label, sizeof label, "%s", kUnbound);
            char text[80];
            snprintf(text, sizeof text, "%s##p%d", live ? "[ press a button... ]" : label, s);
            if (bind_button(text, live, u, th)) {
                launcher_model_begin_pad_capture(m, i);
                // Set after the call, which takes no slot, so the chosen slot stands whatever the
                // call stored.
                m->capture_second_slot = (uint8_t)s;
            }
            note_cell(i, s);
            if (g.dual && ImGui::IsItemHovered())
                ImGui::SetTooltip("%s binding. Both inputs can be used independently.",
                                  s == 0 ? "Primary" : "Alternate");
        }
    }
    ImGui::PopID();
}

// Runs once per frame and starts at most one capture. It waits while a capture is active, then
// starts the next input and moves the cursor on. With 12 inputs, positions 0 to 11 each start a
// capture and the call at 12, made once the last has ended, finishes the run.
void automap_step(LauncherModel* m, const Generic& g, int p) {
    if (ui_escape_pressed()) {
        end_automap();
        return;
    }
    if (m->capture_active) return;
    // A button still held from the last input would be taken for the next one, so the pad has to
    // come to rest first. Without a live pad there is nothing to wait for.
    if (g.pad_source && m->pad_instance[p] != 0 && !bind_calls().at_rest(m->pad_instance[p])) return;
    if (s_automap_i < g.count) {
        const int input = grid_input(g, s_automap_i);
        if (g.pad_source) launcher_model_begin_pad_capture(m, input);
        else launcher_model_begin_capture(m, input);
        // From here on the cursor is one past the input being captured, hence the minus one in the
        // hints.
        ++s_automap_i;
    } else {
        end_automap();
    }
}

void draw_generic(LauncherModel* m, const LauncherTheme& th, int p) {
    const LauncherSystemProfile* prof = m->profile;
    const bool pad_flag = prof && prof->controller_layout;
    Generic g{};
    g.integer = m->host_binding_arrays && !is(m, "psx");
    g.slots = g.integer ? 1 : std::max(1, prof ? (int)prof->binding_players : 1);
    // Source 2 gives pad cells only where pad bindings can be shown, through integer codes or a
    // profile with controller_layout; otherwise such a player still gets the key cells.
    g.pad_source = m->settings.SourceP[p] == 2 && (g.integer || pad_flag);
    g.dual = !g.integer && g.pad_source && is(m, "gba");
    g.count = launcher_model_active_button_count(m, p);

    // Comes before any label is read, so the cells below show the refreshed bindings.
    bind_calls().refresh(m);
    char title[64];
    snprintf(title, sizeof title, "%s - PLAYER %d", (g.integer || pad_flag) ? "INPUT BINDINGS" : "KEYBOARD BINDINGS",
             p + 1);
    ui_text_in(th.accent2, title);

    float l = 70.0f;
    for (int i = 0; i < g.count; ++i) l = std::max(l, text_w(launcher_model_button_label(m, i)) + 20.0f);
    const bool narrow = g.dual || g.slots >= 2;
    const float u = narrow ? 118.0f : 160.0f;
    // Label, buttons, gap and margin: with l at 90 a two-button column is 90 + 118 + 6 + 118 + 16
    // = 348 wide and a single one 90 + 160 + 16 = 266.
    const float w = narrow ? l + 118.0f + 6.0f + 118.0f + 16.0f : l + 160.0f + 16.0f;
    g.layout = bind_table_columns(prof, g.count, ImGui::GetContentRegionAvail().x, w);

    if (g.count > 0 && ImGui::BeginTable("binds", g.layout.columns, ImGuiTableFlags_SizingFixedFit)) {
        for (int c = 0; c < g.layout.columns; ++c)
            ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, w);
        for (int k = 0; k < g.count; ++k) {
            ImGui::TableNextColumn();
            generic_cell(m, th, g, p, g.layout.cell_input[k], l, u);
        }
        ImGui::EndTable();
    }

    const bool running = s_automap_i >= 0 && s_automap_player == p;
    if (running) {
        automap_step(m, g, p);
        if (ImGui::Button("Cancel Auto Map")) end_automap();
        ui_note_item("binds.automap");
    } else {
        if (ImGui::Button("Auto Map All")) {
            s_automap_i = 0;
            s_automap_player = p;
        }
        ui_note_item("binds.automap");
    }
    // Integer bindings can be reset only when the host supplied defaults.
    if (!g.integer || m->host_defaults_present) {
        ImGui::SameLine();
        if (ImGui::Button("Reset to Defaults")) {
            // The two resets count players differently: the model call takes the index from 0, the
            // binding call the number from 1.
            if (g.integer) launcher_model_reset_player_bindings(m, p);
            else bind_calls().reset_player(m, p + 1);
        }
        ui_note_item("binds.reset");
    }

    // Asked again, because the step or a button above may have ended or started a run in this
    // frame.
    const bool live_run = s_automap_i >= 0 && s_automap_player == p;
    char line[160];
    if (!g.pad_source) {
        const bool profiles = bind_calls().kb_profiles_supported(m, p + 1) != 0;
        if (profiles) {
            draw_kb_profile_row(m, th, p);
            draw_kb_load_file_button(m, p);
        }
        // Once the first capture has started the cursor is 1, so the line reads 1 of the count and
        // names the input in cell 0.
        if (live_run) {
            snprintf(line, sizeof line, "Auto Map %d/%d - press %s%s", s_automap_i, g.count,
                     launcher_model_button_label(m, grid_input(g, s_automap_i - 1)), "");
            ui_text_in(th.accent, line);
        } else if (any_capture(m)) {
            ui_text_in(th.warn, kListening);
        }
        if (profiles) draw_kb_profile_notes(th);
    } else if (live_run) {
        // Mirrors the wait in automap_step, so the user learns why no new prompt appears.
        if (m->pad_instance[p] != 0 && !m->capture_active && !bind_calls().at_rest(m->pad_instance[p])) {
            ui_text_in(th.warn, "Auto Map - release the controller to continue");
        } else {
            snprintf(line, sizeof line, "Auto Map %d/%d - press %s%s", s_automap_i, g.count,
                     launcher_model_button_label(m, grid_input(g, s_automap_i - 1)), " on the controller");
            ui_text_in(th.accent, line);
        }
    } else if (any_capture(m)) {
        ui_text_in(th.warn, kListening);
    }
}

// ---- the PlayStation tables

const char* input_name(const LauncherModel* m, int i) { return i > 23 ? "?" : launcher_model_button_label(m, i); }

// One width for all 24 inputs, at least 90, shared by both PlayStation tables so their columns
// line up.
float psx_label_w(const LauncherModel* m) {
    float l = 90.0f;
    for (int i = 0; i < 24; ++i) l = std::max(l, text_w(launcher_model_button_label(m, i)) + 20.0f);
    return l;
}

// Called right after a capture is requested. If one did start and a button is still down, perhaps
// the one that pressed the on-screen button, the capture is told to wait for its release;
// otherwise that press could become the binding.
void release_check_after_start(LauncherModel* m, int p) {
    if (m->capture_active && seat_has_pad(m, p) && !bind_calls().at_rest(seat_pad(m, p))) m->map_all_wait_release = 1;
}

void draw_psx_pad(LauncherModel* m, const LauncherTheme& th, int p) {
    char title[64];
    snprintf(title, sizeof title, "GAMEPAD BINDINGS - PLAYER %d", p + 1);
    ui_text_in(th.accent2, title);
    const float l = psx_label_w(m);
    if (ImGui::BeginTable("psx_pad_binds", 3, ImGuiTableFlags_SizingFixedFit)) {
        for (int c = 0; c < 3; ++c) ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, 140.0f + l + 16.0f);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 3; ++c) {
                ImGui::TableNextColumn();
                // The table fills row by row but the order array lists whole columns of 8, so row
                // 2 of column 1 takes entry 10.
                const int input = kPsxGamepadBindOrder[c * 8 + r];
                ImGui::PushID(input);
                const char* name = launcher_model_button_label(m, input);
                ui_text_in(th.text_muted, name);
                ImGui::SameLine(0.0f, std::max(6.0f, l - text_w(name)));
                const bool live = capturing_pad(m) && m->capture_button == input;
                char label[33];
                field(label, m->pad_bind_label[p][input]);
                const char* shown = live ? (m->map_all_wait_release ? "[ release button... ]" : "[ press a button... ]")
                                         : (label[0] ? label : kUnbound);
                char text[64];
                snprintf(text, sizeof text, "%s##pad", shown);
                if (bind_button(text, live, 140.0f, th)) {
                    // Picking a single cell leaves Map All, so the new capture stands alone.
                    m->map_all_active = 0;
                    launcher_model_begin_pad_capture(m, input);
                    release_check_after_start(m, p);
                }
                note_cell(input, 0);
                ImGui::PopID();
            }
        ImGui::EndTable();
    }
    if (ImGui::Button("Map All Bindings")) {
        launcher_model_begin_map_all(m);
        release_check_after_start(m, p);
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset to Defaults")) bind_calls().reset_player(m, p + 1);
    ui_note_item("binds.reset");
    ImGui::SameLine();
    // Aligns the 120-wide button to the right edge, but in a narrow window leaves it where the
    // line stands rather than over Reset.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - 120.0f));
    if (ImGui::Button("Save Profile", ImVec2(120, 0))) {
        bind_calls().save_psx_gamepad(m, p + 1);
        s_profile_saved_until = ImGui::GetTime() + 2.5;
    }
    ui_note_item("binds.save_profile");
    if (capturing_pad(m)) {
        const char* suffix = m->map_all_active ? " \xe2\x80\x94 Map All" : "";
        char line[200];
        if (m->map_all_wait_release)
            snprintf(line, sizeof line, "Release Button (Esc cancels, Backspace unbinds)%s", suffix);
        else
            snprintf(line, sizeof line, "Map an input to %s (Esc cancels, Backspace unbinds)%s",
                     input_name(m, m->capture_button), suffix);
        ui_text_in(th.warn, line);
    }
    if (ImGui::GetTime() < s_profile_saved_until) ui_text_in(th.accent2, "Input Profile Saved!");
}

void draw_psx_keys(LauncherModel* m, const LauncherTheme& th, int p) {
    char title[64];
    snprintf(title, sizeof title, "KEYBOARD BINDINGS - PLAYER %d", p + 1);
    ui_text_in(th.accent2, title);
    ImGui::SameLine();
    ui_text_in(th.text_muted, "  (click to rebind, right-click to clear; yellow = bound more than once)");
    const float l = psx_label_w(m);
    bool dup[2][24];
    // Worked out once for the whole player before the cells are drawn; dup[0] covers the primary
    // slots and dup[1] the alternates.
    psx_duplicates(m->bind_label[p], m->bind_label_alt[p], dup[0], dup[1]);
    const char* names[24];
    for (int i = 0; i < 24; ++i) names[i] = launcher_model_button_label(m, i);
    // A right-click is only remembered here and carried out after the table, so labels and
    // duplicate marks stay consistent for every cell of this frame.
    int clear_input = -1, clear_slot = 0;
    if (ImGui::BeginTable("psx_key_binds", 3, ImGuiTableFlags_SizingFixedFit)) {
        for (int c = 0; c < 3; ++c)
            ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, 224.0f + l + 6.0f + 16.0f);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 3; ++c) {
                ImGui::TableNextColumn();
                const int input = kPsxGamepadBindOrder[c * 8 + r];
                ImGui::PushID(input);
                ui_text_in(th.text_muted, names[input]);
                ImGui::SameLine(0.0f, std::max(6.0f, l - text_w(names[input])));
                for (int s = 0; s < 2; ++s) {
                    if (s == 1) ImGui::SameLine(0.0f, 6.0f);
                    char label[33];
                    field(label, s == 0 ? m->bind_label[p][input] : m->bind_label_alt[p][input]);
                    const bool live =
                        capturing_key(m) && m->capture_button == input && (m->capture_second_slot ? 1 : 0) == s;
                    const bool has = bound(label);
                    const bool warn = has && dup[s][input];
                    // An empty primary slot is spelled out, while an empty alternate is just a
                    // muted dash, as having none is ordinary.
                    const char* shown = live ? "[ press... ]" : (has ? label : (s == 0 ? kUnbound : "-"));
                    // Kept in a flag so that push and pop match around the button. A live cell
                    // keeps the normal text colour even if its old key was a duplicate.
                    const bool colour = !live && (warn || (!has && s == 1));
                    if (colour) ImGui::PushStyleColor(ImGuiCol_Text, ui_col(warn ? th.warn : th.text_muted));
                    char text[64];
                    snprintf(text, sizeof text, "%s##k%d", shown, s);
                    const bool hit = bind_button(text, live, 112.0f, th);
                    if (colour) ImGui::PopStyleColor();
                    note_cell(input, s);
                    if (hit) {
                        m->map_all_active = 0;
                        launcher_model_begin_capture_slot(m, input, s);
                    }
                    const bool hovered = ImGui::IsItemHovered();
                    // Ignored while any capture runs, since a mouse button can then be the input
                    // being bound, and on a slot that holds nothing.
                    if (hovered && !any_capture(m) && ImGui::IsMouseReleased(ImGuiMouseButton_Right) && has) {
                        clear_input = input;
                        clear_slot = s;
                    }
                    if (hovered && !any_capture(m)) {
                        const char* which = s == 0 ? "Primary" : "Alternate";
                        char also[160] = "";
                        // No names found, or none that fit, gives 0 and falls back to the plain
                        // tooltip.
                        if (warn && psx_also_bound(m->bind_label[p], m->bind_label_alt[p], names, input, s, also,
                                                   sizeof also) > 0)
                            ImGui::SetTooltip("%s bind: %s\nAlso bound to: %s\nClick to rebind (key or mouse button), "
                                              "right-click to clear",
                                              which, shown, also);
                        else
                            ImGui::SetTooltip("%s bind: %s\nClick to rebind (key or mouse button), right-click to clear",
                                              which, shown);
                    }
                }
                ImGui::PopID();
            }
        ImGui::EndTable();
    }
    // Code 0 unbinds the slot; the player number counts from 1.
    if (clear_input >= 0) bind_calls().set_button_slot(m, p + 1, clear_input, clear_slot, 0);
    if (ImGui::Button("Map All Bindings")) launcher_model_begin_map_all(m);
    ImGui::SameLine();
    if (ImGui::Button("Reset to Defaults")) bind_calls().reset_player(m, m->controller_tab + 1);
    ui_note_item("binds.reset");
    draw_kb_profile_row(m, th, p);
    draw_kb_load_file_button(m, p);
    if (capturing_key(m)) {
        char line[200];
        snprintf(line, sizeof line, "Map %s to %s (Esc cancels, Backspace unbinds)%s",
                 m->capture_second_slot ? "an alternate key / mouse button" : "a key", input_name(m, m->capture_button),
                 m->map_all_active ? " \xe2\x80\x94 Map All" : "");
        ui_text_in(th.warn, line);
    }
    draw_kb_profile_notes(th);
}

} // namespace

// Decides the number of columns and which input each cell shows. A profile's own grid is used only
// if its columns times rows equal the number of inputs exactly; otherwise the inputs run in plain
// order across as many columns as fit.
BindTableLayout bind_table_columns(const LauncherSystemProfile* prof, int inputs, float avail_w, float column_w) {
    BindTableLayout out{};
    // Limits the input count before cell_input is filled.
    inputs = std::clamp(inputs, 0, (int)LAUNCHER_BIND_SLOTS);
    const int c = prof ? prof->bind_order_columns : 0;
    const int r = prof ? prof->bind_order_rows : 0;
    if (prof && prof->gamepad_bind_order && c > 0 && r > 0 && c * r == inputs) {
        out.columns = c;
        // Cells count across, the profile's order counts down: with 3 columns and 4 rows, cell 4
        // is row 1, column 1 and takes entry 1 + 1 * 4 = 5.
        for (int k = 0; k < inputs; ++k) out.cell_input[k] = prof->gamepad_bind_order[k / c + (k % c) * r];
        return out;
    }
    // With 900 available and columns of 348 this gives 2. Less than one column's width still gives
    // 1, and a wide window stops at 4.
    const int free = column_w > 0.0f ? (int)std::floor(avail_w / column_w) : 1;
    out.columns = std::clamp(free, 1, 4);
    for (int k = 0; k < inputs; ++k) out.cell_input[k] = k;
    return out;
}

// Puts both slots into one list of 48, primaries at 0 to 23 and alternates at 24 to 47, and marks
// each label that occurs elsewhere in it. Alternate 5 is thus entry 29. A key held by both slots
// of the same input counts as a duplicate too.
void psx_duplicates(const char (*prim)[32], const char (*alt)[32], bool dp[24], bool da[24]) {
    const char* all[48];
    for (int i = 0; i < 24; ++i) {
        all[i] = prim[i];
        all[24 + i] = alt[i];
    }
    for (int k = 0; k < 48; ++k) {
        bool d = false;
        // Empty slots are skipped; otherwise all unbound inputs would mark each other.
        if (bound(all[k]))
            for (int j = 0; j < 48 && !d; ++j) d = j != k && same_label(all[j], all[k]);
        (k < 24 ? dp[k] : da[k - 24]) = d;
    }
}

// Lists the other inputs that share this slot's label, separated by commas, and returns the text's
// length. With a usable buffer the output is always terminated, and it is empty for an unbound
// slot or an input outside 0 to 23.
size_t psx_also_bound(const char (*prim)[32], const char (*alt)[32], const char* const names[24], int input, int slot,
                      char* out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (input < 0 || input > 23) return 0;
    const char* label = slot == 0 ? prim[input] : alt[input];
    if (!bound(label)) return 0;
    size_t len = 0;
    for (int j = 0; j < 24; ++j) {
        // Leaves out only the slot asked about: for input 3, slot 0, the primary of 3 is skipped
        // but its alternate is compared, so an input can name itself. An input matching in both
        // slots is listed once.
        const bool on_prim = same_label(prim[j], label) && (slot == 1 || j != input);
        const bool on_alt = same_label(alt[j], label) && (slot == 0 || j != input);
        if (!on_prim && !on_alt) continue;
        const char* name = names && names[j] ? names[j] : "?";
        const size_t need = (len ? 2 : 0) + strlen(name);
        // Stops before a name that would not fit whole, so none is cut short. After a 5-letter
        // name, another of 5 needs 2 + 5 more bytes and the terminator, 13 in all.
        if (len + need + 1 > size) break;
        len += (size_t)snprintf(out + len, size - len, "%s%s", len ? ", " : "", name);
    }
    return len;
}

// Codes 513 to 517 are mouse buttons, so 514 reads "Mouse2"; other codes are taken as SDL
// scancodes. Zero, negative or too large codes and keys without a name read "(unbound)".
void key_code_label(int code, char out[32]) {
    const char* name = nullptr;
    if (code >= 513 && code <= 517) {
        snprintf(out, 32, "Mouse%d", code - 512);
        return;
    }
    // The range test comes before the cast, so only valid scancodes reach SDL.
    if (code >= 1 && code < SDL_NUM_SCANCODES) name = SDL_GetScancodeName((SDL_Scancode)code);
    snprintf(out, 32, "%s", name && *name ? name : kUnbound);
}

// Entry point, called once per frame; without a model it draws nothing. The PlayStation tables
// serve "psx", and "ps2" when its profile has controller_layout; everything else gets the generic
// table.
void draw_bind_section(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    const int p = shown_player(m);
    const bool pad_flag = m->profile && m->profile->controller_layout;
    if (is(m, "psx") || (is(m, "ps2") && pad_flag)) {
        // The pad table needs source 2 and a pad GUID for this player; with source 2 but no GUID
        // the key table is shown.
        if (m->settings.SourceP[p] == 2 && m->settings.GuidP[p][0]) draw_psx_pad(m, th, p);
        else draw_psx_keys(m, th, p);
    } else {
        draw_generic(m, th, p);
    }
}
