// The input switches, the hotkey table with its duplicate warning and the
// solar sensor's source, level and location rows.
#include "launcher/ui/settings_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_services.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

// Draws three settings panels in immediate mode: the widgets are rebuilt from LauncherModel on
// each frame, and clicks and edits go back through the model's own functions. The hotkey table
// first works out which hotkeys are visible, and that mask then drives the width of the name
// column, the rows and the duplicate check. The postal code and country rows share one helper that
// switches between showing the stored text and editing a copy of it. Those copies and their
// editing flags are the only state kept here between frames, so a field left open is still open
// when its row is next drawn.
char s_zip_buf[16];
bool s_zip_editing;
char s_cc_buf[8];
bool s_cc_editing;

// Compared with raw key labels, so it stays untranslated here; panel_hotkeys_draw translates it
// only for the button's caption.
const char kUnbound[] = "(unbound)";

ImVec4 colour(const RezColor& c) {
    return ImGui::ColorConvertU32ToFloat4(ui_col(c));
}

// Refers to the item submitted last, so call it before the next widget. The wrap position keeps
// long texts such as the multitap one from becoming a single very wide line.
void wrapped_tooltip(const char* text) {
    if (!ui_item_tooltip_due(UI_DELAY_NORMAL)) return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(320.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// Also shows on disabled items. The text goes through "%s", so a percent sign in it is not read as
// a format.
void short_tooltip(const char* text) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

// One checkbox row, driven entirely by model callbacks. `toggle` takes no target state, it flips
// the current one, so it must be called once per real change. A null `tooltip` means the row has
// none.
struct InputSwitch {
    const char* item;
    const char* caption;
    const char* tooltip;
    int (*available)(const LauncherModel*);
    int (*enabled)(const LauncherModel*);
    void (*toggle)(LauncherModel*);
};

const InputSwitch kInputSwitches[] = {
    {"input.multitap", "Multitap",
     "Enable SCPH-1070 multitap for 3+ player seats. Off limits Play Local to two native controller ports. "
     "Netplay lobbies with 3 or more players always use multitap.",
     launcher_model_multitap_available, launcher_model_multitap_enabled, launcher_model_toggle_multitap},
    {"input.multitap_analog", "Multitap analog (hack)",
     "Allow DualShock sticks on multitap tap seats (not faithful \xe2\x80\x94 many titles expect digital taps). "
     "Saved to game.toml / settings. Netplay hosts can enforce this for the lobby.",
     launcher_model_multitap_analog_available, launcher_model_multitap_analog_enabled,
     launcher_model_toggle_multitap_analog},
    {"input.virtual_stylus", "Virtual Stylus", nullptr, launcher_model_virtual_stylus_available, launcher_model_virtual_stylus_enabled,
     launcher_model_toggle_virtual_stylus},
};

const char* key_label(const LauncherModel* m, int i) {
    return m->hotkey_labels[i][0];
}

// Right-aligns the next `w` wide item on the current line.
void align_right(float w) {
    // With 300 px left and a 78 px item the cursor moves 222 px. When the item is wider than the
    // space left, the shift is clamped to 0 and the item starts where the cursor already is.
    const float avail = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, avail - w));
}

// One editable text row of the solar panel: the stored text or a field.
void solar_text_row(LauncherModel* m, const LauncherTheme& th, char* buf, size_t size, bool* editing,
                    const char* stored, const char* field, float min_w, const char* save, const char* cancel,
                    const char* edit, const char* empty_text, const char* item,
                    void (*store)(LauncherModel*, const char*)) {
    const float gap = th.space_sm;
    char name[32];
    // Called straight after each widget, giving names such as "solar.zip_field" or
    // "solar.zip_save"; `item` plus the part must fit the 32 bytes of `name`.
    auto note = [&](const char* part) {
        snprintf(name, sizeof name, "%s_%s", item, part);
        ui_note_item(name);
    };
    if (*editing) {
        // Leaves room for the two 78 px buttons (156) and the two gaps. With 400 px available and
        // a gap of 8 the field gets 400 - 156 - 16 = 228 px; on a narrow panel `min_w` takes over.
        const float w = std::max(min_w, ImGui::GetContentRegionAvail().x - 156.0f - 2.0f * gap);
        ImGui::SetNextItemWidth(w);
        // Returns true on Enter, not on each keystroke, so typing alone stores nothing. Enter and
        // the save button then share one commit path.
        bool commit = ImGui::InputText(field, buf, size, ImGuiInputTextFlags_EnterReturnsTrue);
        note("field");
        ImGui::SameLine(0.0f, gap);
        if (ImGui::Button(save, ImVec2(78, 28))) commit = true;
        note("save");
        ImGui::SameLine(0.0f, gap);
        const bool stop = ImGui::Button(cancel, ImVec2(78, 28));
        note("cancel");
        // Both outcomes leave edit mode, but only a commit calls `store`. A cancelled text may
        // stay in `buf`; it does no harm because the edit button refills the buffer.
        if (commit) {
            store(m, buf);
            *editing = false;
        } else if (stop) {
            *editing = false;
        }
        return;
    }
    if (stored[0])
        ImGui::TextColored(colour(th.text), "%s", stored);
    else
        ImGui::TextColored(colour(th.text_muted), "%s", empty_text);
    ImGui::SameLine();
    align_right(78.0f);
    if (ImGui::Button(edit, ImVec2(78, 28))) {
        // Editing starts from the stored text, cut to what the buffer holds: 15 characters for the
        // postal code, 7 for the country.
        snprintf(buf, size, "%s", stored);
        *editing = true;
    }
    note("edit");
}

} // namespace

// Kept apart from panel_input_draw so that the PlayStation page's Input card can draw the same
// switches inside its own panel.
void draw_input_controls(LauncherModel* m, const LauncherTheme& th) {
    eyebrow_tracked(launcher_i18n_text("INPUT"));
    bool first = true;
    for (const InputSwitch& s : kInputSwitches) {
        if (!s.available(m)) continue;
        // The gap goes before each row except the first one drawn, so an unavailable switch leaves
        // no empty space behind.
        if (!first) ImGui::Dummy(ImVec2(0.0f, th.space_sm));
        first = false;
        const bool was = s.enabled(m) != 0;
        bool on = was;
        // The checkbox edits a local copy. The model is flipped only when that copy differs from
        // what it reported, and the next frame reads the new state back.
        if (ImGui::Checkbox(s.caption, &on) && on != was) s.toggle(m);
        ui_note_item(s.item);
        if (s.tooltip) wrapped_tooltip(s.tooltip);
    }
}

void panel_input_draw(LauncherModel* m, const LauncherTheme& th) {
    if (ui_begin_panel("input", 0.0f, true)) draw_input_controls(m, th);
    ui_end_panel();
}

uint32_t hotkeys_visible_mask(const LauncherModel* m) {
    // 0x7FF covers hotkeys 0 to 10. The optional hotkeys are added on top whatever the profile's
    // mask says.
    uint32_t mask = m->profile ? m->profile->hotkey_mask : 0x7FFu;
    if (m->solar_offered) mask |= (1u << 11) | (1u << 12) | (1u << 13);
    if (m->open_launcher_hotkey_offered) mask |= 1u << 16;
    if (m->screenshot_hotkey_offered) mask |= 1u << 20;
    // Drops bits at or above the hotkey count, so callers can't meet an index without a label. The
    // shift needs a count below 32.
    return mask & ((1u << LAUNCHER_HOTKEY_COUNT) - 1u);
}

int hotkeys_columns(float width) {
    // The cast rounds down before clamping: 600 px gives 2 columns, 200 px gives 0 and is raised
    // to 1, 1,200 px gives 4 and is lowered to 3.
    return std::clamp((int)(width / 280.0f), 1, 3);
}

// Compares label text, not key codes. If hotkeys 2, 5 and 7 share a label, 2 reports 5 while 5 and
// 7 both report 2, so each of them gets a warning.
int hotkeys_duplicate_of(const LauncherModel* m, uint32_t visible, int i) {
    const char* mine = key_label(m, i);
    if (!mine[0] || std::strcmp(mine, kUnbound) == 0) return -1;
    for (int j = 0; j < LAUNCHER_HOTKEY_COUNT; ++j)
        if (j != i && (visible >> j & 1u) && std::strcmp(key_label(m, j), mine) == 0) return j;
    return -1;
}

void panel_hotkeys_draw(LauncherModel* m, const LauncherTheme& th) {
    // The panel is ended even when its begin returns false; the early return has to keep that
    // pairing.
    if (!ui_begin_panel("hotkeys", 0.0f, true)) {
        ui_end_panel();
        return;
    }
    eyebrow_tracked(launcher_i18n_text("HOTKEYS"));
    const uint32_t visible = hotkeys_visible_mask(m);
    // Measured over the translated names of visible hotkeys only, so a long hidden name doesn't
    // widen the table's name column.
    float widest = 0.0f;
    for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i)
        if (visible >> i & 1u)
            widest = std::max(widest, ImGui::CalcTextSize(launcher_i18n_text(launcher_hotkey_name(i))).x);
    const int cols = hotkeys_columns(ImGui::GetContentRegionAvail().x);
    int begin = -1;
    if (ImGui::BeginTable("hk", cols)) {
        for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) {
            if (!(visible >> i & 1u)) continue;
            ImGui::TableNextColumn();
            // The key buttons share the ID "key", so the index on the ID stack is what tells the
            // rows apart.
            ImGui::PushID(i);
            const char* name = launcher_i18n_text(launcher_hotkey_name(i));
            ImGui::AlignTextToFramePadding();
            ImGui::TextColored(colour(th.text_muted), "%s", name);
            // Lines the buttons up within a column. With a widest name of 120 px and this one 50
            // px, the gap is 86, so the button starts at 136 as it does beside the widest name.
            ImGui::SameLine(0.0f, widest + 16.0f - ImGui::CalcTextSize(name).x);
            const bool capturing = m->hotkey_capture_active && m->hotkey_capture_index == i;
            bool clicked;
            if (capturing) {
                ImGui::PushStyleColor(ImGuiCol_Button, colour(th.accent));
                clicked = ImGui::Button(launcher_i18n_text("[ press... ]"), ImVec2(130, 0));
                ImGui::PopStyleColor();
            } else {
                const char* label = key_label(m, i)[0] ? key_label(m, i) : kUnbound;
                const int dup = hotkeys_duplicate_of(m, visible, i);
                if (dup >= 0) ImGui::PushStyleColor(ImGuiCol_Text, colour(th.warn));
                const char* shown = std::strcmp(label, kUnbound) == 0 ? launcher_i18n_text(kUnbound) : label;
                char caption[64];
                // ImGui takes the ID from the part after "###", so the button keeps its identity
                // when the key label or the language changes.
                snprintf(caption, sizeof caption, "%s###key", shown);
                clicked = ImGui::Button(caption, ImVec2(130, 0));
                // Must test the same condition as the push above, or the style stack becomes
                // unbalanced.
                if (dup >= 0) {
                    ImGui::PopStyleColor();
                    if (ImGui::IsItemHovered())
                        ImGui::SetTooltip(launcher_i18n_text("Also assigned to %s"),
                                          launcher_i18n_text(launcher_hotkey_name(dup)));
                }
            }
            char item[32];
            snprintf(item, sizeof item, "hotkeys.%d", i);
            ui_note_item(item);
            if (clicked) begin = i;
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ui_end_panel();
    // Capture begins after the table is finished, so all rows of this frame are drawn from the
    // same capture state.
    if (begin >= 0) launcher_model_begin_hk_capture(m, begin);
}

void panel_solar_draw(LauncherModel* m, const LauncherTheme& th) {
    if (!ui_begin_panel("solar", 0.0f, true)) {
        ui_end_panel();
        return;
    }
    LauncherSettings& s = m->settings;
    const float gap = th.space_sm;
    eyebrow_tracked(launcher_i18n_text("SOLAR SENSOR"));
    row_label("Light source", th);
    align_right(96.0f * 2.0f + gap);
    // Holds the clicked source until the panel is done; -1 means no click.
    int source = -1;
    if (ImGui::Button(s.solar_source == 0 ? "Live \xe2\x9c\x93###live" : "Live###live", ImVec2(96, 28))) source = 0;
    ui_note_item("solar.live");
    short_tooltip("Read the current sunlight where you are.");
    ImGui::SameLine(0.0f, gap);
    if (ImGui::Button(s.solar_source == 1 ? "Fixed \xe2\x9c\x93###fixed" : "Fixed###fixed", ImVec2(96, 28)))
        source = 1;
    ui_note_item("solar.fixed");
    short_tooltip("Hold a chosen level. Makes no network request.");
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // Source 1 shows the fixed level; any other value shows the location rows and the full sun
    // slider.
    if (s.solar_source == 1) {
        row_label("Level", th);
        align_right(200.0f);
        ImGui::SetNextItemWidth(200.0f);
        int step = s.solar_manual_step;
        if (ImGui::SliderInt("##solarlevel", &step, 0, 8, "%d / 8")) launcher_model_set_solar_manual_step(m, step);
        ui_note_item("solar.level");
    } else {
        row_label("Postal code", th);
        solar_text_row(m, th, s_zip_buf, sizeof s_zip_buf, &s_zip_editing, s.solar_zip, "##solarzip", 80.0f, "Save",
                       "Cancel", "Edit", "(not set \xe2\x80\x94 sensor stays dark)", "solar.zip",
                       launcher_model_set_solar_zip);
        ImGui::Dummy(ImVec2(0.0f, 4.0f));
        row_label("Country", th);
        solar_text_row(m, th, s_cc_buf, sizeof s_cc_buf, &s_cc_editing, s.solar_country, "##solarcc", 60.0f,
                       "Save##cc", "Cancel##cc", "Edit##cc", "us", "solar.cc", launcher_model_set_solar_country);
        ImGui::Dummy(ImVec2(0.0f, 4.0f));
        row_label("Full sun", th);
        align_right(200.0f);
        ImGui::SetNextItemWidth(200.0f);
        // A stored value of 0 or less is shown as 900 but not written back; the model changes only
        // when the slider is moved.
        int sun = s.solar_full_sun > 0 ? s.solar_full_sun : 900;
        if (ImGui::SliderInt("##solarfullsun", &sun, 300, 1200, "%d W/m\xc2\xb2"))
            launcher_model_set_solar_full_sun(m, sun);
        ui_note_item("solar.full_sun");
        short_tooltip("Irradiance that reads as a full gauge. Lower it in winter or at high latitude.");
    }
    ui_end_panel();
    // Applied last, so the button marks and the rows below them agree on one source for the whole
    // frame.
    if (source >= 0) launcher_model_set_solar_source(m, source);
}
