// Player cards: the title, pad picture, pad-mode choice, source combo,
// Configure and the status line of one port, in the column form and the
// tabbed dashboard's narrow and wide forms.
#include "launcher/ui/launcher_player_card.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_paks_view.h"
#include "launcher/ui/launcher_sources.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_pages.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

// Player -1 matches no real port and stale starts at 1, so the first kb_profile_due call is true
// and the first read keeps no selection.
KbProfileCache g_kb_profiles = {-1, 0, 1, {}, 0, {}, {}, {}, 0, 0, 0, {}, 0, 0.0};

namespace {

const KbProfileBridge kRealBridge = {launcher_binds_kb_profile_list, launcher_binds_kb_profile_in_use,
                                     launcher_binds_kb_keys_stamp};
// Held as a copy, so a replacement struct passed to kb_profile_set_bridge need not outlive that
// call.
KbProfileBridge s_bridge = kRealBridge;

const char kNegconTip[] = "Namco neGcon for racing games. Twist: left stick. I / II: right / left trigger (or Cross / "
                          "Square). A: Circle. B: Triangle. R: R1. L: L1.";

// Both the table and a positive count are needed. Without rows, a keyboard seat is treated as
// digital throughout the card.
bool has_mode_rows(const LauncherModel* m) {
    return m->profile && m->profile->pad_modes && m->profile->pad_mode_count > 0;
}

bool set(const char* s) { return s && *s; }

// Height is not tested here, so code that divides by it must check it as well.
bool loaded(const LauncherTexture& t) { return t.id != 0 && t.width > 0; }

// "PLAYER n", or "PLAYER n / NETPLAY" on port 0 with netplay.
void card_title(const LauncherModel* m, int port, char (&out)[40]) {
    // With netplay, port 0 shows the guessed seat instead of its own number: a zero-based seat of
    // 2 gives "PLAYER 3 / NETPLAY".
    if (port == 0 && m->netplay_offered)
        snprintf(out, sizeof out, "%s %d / %s", launcher_i18n_text("PLAYER"), np_guess_local_seat(m) + 1,
                 launcher_i18n_text("NETPLAY"));
    else
        snprintf(out, sizeof out, "%s %d", launcher_i18n_text("PLAYER"), port + 1);
}

// Opens the card's bordered region and scopes it; close with card_end.
bool card_begin(const LauncherModel* m, int port, float width) {
    char id[16];
    snprintf(id, sizeof id, "player%d", port);
    const bool open = ui_begin_panel(id, width, true);
    // Pushed even when the panel is not open, so card_end must run whatever card_begin returns.
    // The port id also keeps equal widget names, such as "##src", apart between cards.
    ImGui::PushID(port);
    char title[40];
    card_title(m, port, title);
    if (open) eyebrow_tracked(title);
    return open;
}

// Undoes card_begin in reverse order: the id was pushed inside the panel, so it is popped before
// the panel ends.
void card_end() {
    ImGui::PopID();
    ui_end_panel();
}

void source_combo(LauncherModel* m, int port, float w) {
    // Port 0 shows the host's source label as it stands when host controls are usable. Every other
    // case translates the model's label.
    const char* preview = port == 0 && host_controls_usable()
                              ? host_source_label()
                              : launcher_i18n_text(launcher_model_player_src_label(m, port));
    ImGui::SetNextItemWidth(w);
    if (ImGui::BeginCombo("##src", preview)) {
        draw_source_selectables(m, port);
        ImGui::EndCombo();
    } else {
        ui_note_item("controller.src"); // while closed: the combo is the last item
    }
}

void status_line(const LauncherTheme& th, const PlayerStatus& s) {
    draw_dot(s.on, ui_col(th.good), ui_col(th.text_muted));
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(s.on ? th.good : th.text_muted));
    ImGui::TextUnformatted(launcher_i18n_text(s.text));
    ImGui::PopStyleColor();
}

// Moves the cursor so the status (dot, gap, text) sits centred in `half`
// and vertically in a 32-high row.
void centre_status(const PlayerStatus& s, float half, bool centre_x) {
    // Measures the translated text, because that is what status_line draws.
    const float tw = ImGui::CalcTextSize(launcher_i18n_text(s.text)).x;
    if (centre_x) {
        // The 18 covers the dot and its gap. With half 150 and text 82 wide, the shift is (150 -
        // 100) * 0.5 = 25.
        const float dx = (half - (tw + 18)) * 0.5f;
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + dx);
    }
    // The row height of 32 matches the Configure button beside it; a 16-high text line moves down
    // by 8.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (32 - ImGui::GetTextLineHeight()) * 0.5f);
}

bool configure_button(LauncherModel* m, int port, float w) {
    const bool clicked = ImGui::Button(launcher_i18n_text("Configure"), ImVec2(w, 32));
    // Noted straight after the button, while it is still the last item.
    ui_note_item("controller.configure");
    if (clicked) launcher_model_open_config(m, port);
    return clicked;
}

void pad_mode_buttons(LauncherModel* m, const LauncherTheme& th, int port, float a) {
    PadModeOpt opts[8];
    const int k = pad_mode_options(m, opts);
    // Without options nothing is drawn, not even the spacing below the row.
    if (k < 1) return;
    const bool lock = player_keyboard_lock(m, port);
    // Shares the width after taking off the 4-wide gaps: with 300 and 4 options, each button is
    // (300 - 12) / 4 = 72 wide.
    const float bw = (a - (float)(k - 1) * 4) / (float)k;
    // The choice is applied after the loop, so all buttons in a frame are drawn against the same
    // stored mode. -1 means no click, since 0 could be a mode.
    int chosen = -1;
    for (int i = 0; i < k; ++i) {
        ImGui::PushID(i);
        if (i > 0) ImGui::SameLine(0, 4);
        const bool locked = lock && opts[i].mode == 1;
        const bool current = m->settings.pad_mode[port] == opts[i].mode;
        const RezColor* c[4];
        // Locked is tested before current, so a stored mode 1 that the keyboard cannot use is
        // greyed rather than highlighted.
        if (locked) c[0] = c[1] = c[2] = &th.control, c[3] = &th.text_muted;
        else if (current) c[0] = c[1] = c[2] = &th.accent, c[3] = &th.accent_text;
        else c[0] = &th.control, c[1] = &th.control_hovered, c[2] = &th.accent, c[3] = &th.text;
        ImGui::PushStyleColor(ImGuiCol_Button, ui_col(*c[0]));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ui_col(*c[1]));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, ui_col(*c[2]));
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(*c[3]));
        // The item flag blocks input without the extra fading BeginDisabled would add; the pushed
        // colours already show the lock.
        if (locked) ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
        const bool clicked = ImGui::Button(launcher_i18n_text(opts[i].label), ImVec2(bw, 28));
        if (locked) ImGui::PopItemFlag();
        ImGui::PopStyleColor(4);
        char item[32];
        // The item name carries the button's position, not its mode value.
        snprintf(item, sizeof item, "controller.mode.%d", i);
        ui_note_item(item);
        if (clicked && !locked) chosen = opts[i].mode;
        if (opts[i].mode == 3) ui_item_tooltip(UI_DELAY_SHORT, launcher_i18n_text(kNegconTip));
        ImGui::PopID();
    }
    if (chosen >= 0) launcher_model_set_pad_mode(m, port, chosen);
    ImGui::Dummy(ImVec2(0, 6));
}

void mouse_port_combo(LauncherModel* m, float a) {
    // The pair port counts from 1, so 0 can stand for "nothing chosen" below. The preview shows
    // port 2 for the value 2 and port 1 for anything else.
    const int pair = launcher_model_mouse_pair_port(m);
    const char* kTexts[2] = {"Mouse in port 1", "Mouse in port 2"};
    ImGui::SetNextItemWidth(a);
    int chosen = 0;
    if (ImGui::BeginCombo("##mouse_port", launcher_i18n_text(kTexts[pair == 2 ? 1 : 0]))) {
        for (int i = 0; i < 2; ++i)
            if (ImGui::Selectable(launcher_i18n_text(kTexts[i]), pair == i + 1)) chosen = i + 1;
        ImGui::EndCombo();
    } else {
        ui_note_item("controller.mouse_port");
    }
    if (chosen) launcher_model_set_mouse_pair_port(m, chosen);
}

// The dashboard's pad-type combo.
void pad_type_combo(LauncherModel* m, int port, float w) {
    PadModeOpt opts[8];
    const int k = pad_mode_options(m, opts);
    const bool lock = player_keyboard_lock(m, port);
    // The displayed mode can differ from the stored one: a locked 1 appears as 2, and the combo
    // marks that entry as selected.
    const int shown = player_displayed_mode(m, port);
    // This placeholder stays as the preview when no option has the shown mode.
    const char* preview = "\xE2\x80\x94";
    for (int i = 0; i < k; ++i)
        if (opts[i].mode == shown) preview = launcher_i18n_text(opts[i].label);
    // When the mode cannot be chosen the combo stays visible but disabled, whereas
    // draw_player_panel leaves its buttons out.
    ImGui::BeginDisabled(!m->pad_mode_selectable);
    ImGui::SetNextItemWidth(w);
    int chosen = -1;
    if (ImGui::BeginCombo("##padtype", preview)) {
        for (int i = 0; i < k; ++i) {
            ImGui::PushID(i);
            const bool off = lock && opts[i].mode == 1;
            ImGui::BeginDisabled(off);
            if (ImGui::Selectable(launcher_i18n_text(opts[i].label), opts[i].mode == shown) && !off)
                chosen = opts[i].mode;
            if (opts[i].mode == shown) ImGui::SetItemDefaultFocus();
            ImGui::EndDisabled();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // Closes the outer disabled scope whether or not the combo was open; the inner one is closed
    // per entry.
    ImGui::EndDisabled();
    if (chosen >= 0) launcher_model_set_pad_mode(m, port, chosen);
}

void muted(const LauncherTheme& th, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::TextUnformatted(launcher_i18n_text(text));
    ImGui::PopStyleColor();
}

// The port indexes the per-player settings arrays, so the public card and status functions test it
// before reading them. The helpers above rely on that.
bool port_ok(const LauncherModel* m, int port) { return m && port >= 0 && port < LAUNCHER_MAX_PLAYERS; }

} // namespace

int player_pad_picture(const LauncherModel* m, int port) {
    if (!port_ok(m, port) || !m->profile || !set(m->profile->pad_picture_analog)) return PLAYER_PAD_GENERIC;
    // The keyboard rule comes before the stored mode, so a keyboard seat with mode 1 and no mode
    // rows gets the digital picture, in line with the 2 that player_displayed_mode reports.
    if (m->settings.SourceP[port] == LAUNCHER_SRC_KEYBOARD && !has_mode_rows(m)) return PLAYER_PAD_DIGITAL;
    if (m->settings.pad_mode[port] == 2) return PLAYER_PAD_DIGITAL;
    return PLAYER_PAD_ANALOG;
}

const LauncherTexture& player_pad_texture(int picture) {
    // Any value other than digital or analog falls back to the generic pad.
    return picture == PLAYER_PAD_DIGITAL ? g_pad_digital : picture == PLAYER_PAD_ANALOG ? g_pad_analog : g_pad;
}

PlayerStatus player_status(const LauncherModel* m, int port, bool column_form) {
    if (!port_ok(m, port)) return {"not assigned", false};
    const char* id = m->profile && m->profile->console_id ? m->profile->console_id : "";
    static const char* const kPadless[] = {"saturn", "sega saturn", "wii", "nintendowii", "gamecube", "gcn"};
    // Only the listed consoles report a gamepad without an instance as disconnected. On others the
    // same seat goes on to the checks below. This test runs first, so it also overrides the host
    // controls on port 0.
    if (column_form && m->settings.SourceP[port] == LAUNCHER_SRC_GAMEPAD && m->pad_instance[port] == 0)
        for (const char* k : kPadless)
            if (lps_streq_ci(id, k)) return {"disconnected", false};
    // With host controls, port 0 is judged by whether the selected pad is live, not by the stored
    // source.
    if (port == 0 && host_controls_usable())
        return host_selected_pad_live() ? PlayerStatus{"connected", true} : PlayerStatus{"not assigned", false};
    return m->settings.SourceP[port] != 0 ? PlayerStatus{"connected", true} : PlayerStatus{"not assigned", false};
}

bool player_keyboard_lock(const LauncherModel* m, int port) {
    return port_ok(m, port) && m->settings.SourceP[port] == LAUNCHER_SRC_KEYBOARD && !has_mode_rows(m);
}

int player_displayed_mode(const LauncherModel* m, int port) {
    if (!port_ok(m, port)) return 0;
    const int mode = m->settings.pad_mode[port];
    // Only the returned value changes; the stored mode stays 1 and shows again once the seat is no
    // longer locked.
    return player_keyboard_lock(m, port) && mode == 1 ? 2 : mode;
}

// Uses the smaller of the two scale factors, so the whole image fits and keeps its shape. A 240 x
// 100 texture in a 120 x 78 box has factors 0.5 and 0.78 and comes out 120 wide. An unusable
// texture reports the full box width, which is what the placeholder takes up.
float image_fit_width(const LauncherTexture& t, float bw, float bh) {
    if (!loaded(t) || t.height < 1) return bw;
    const float fx = bw / (float)t.width, fy = bh / (float)t.height;
    return (float)t.width * (fx < fy ? fx : fy);
}

void image_fit_centered(const LauncherTexture& t, float bw, float bh, float avail_w) {
    const float w = image_fit_width(t, bw, bh);
    // Shifts only when there is room to spare: 120 in 300 moves right by 90, while an image wider
    // than the space stays at the left edge.
    if (avail_w - w > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail_w - w) * 0.5f);
    if (loaded(t) && t.height > 0) {
        const float fx = bw / (float)t.width, fy = bh / (float)t.height;
        const float s = fx < fy ? fx : fy;
        ImGui::Image(ui_tex(t.id), ImVec2((float)t.width * s, (float)t.height * s), ImVec2(0, 0), ImVec2(1, 1));
    } else {
        // Reserves the same box without a picture, so the controls below do not move when a
        // texture is missing.
        ImGui::Dummy(ImVec2(bw, bh));
    }
}

void draw_player_panel(LauncherModel* m, const LauncherTheme& th, int port, float width) {
    if (!port_ok(m, port)) return;
    if (card_begin(m, port, width)) {
        const float a = ImGui::GetContentRegionAvail().x;
        const LauncherTexture& tex = player_pad_texture(player_pad_picture(m, port));
        // When system_media_title is set, a missing picture leaves no gap; otherwise its empty box
        // is kept.
        if (!m->system_media_title || loaded(tex)) {
            image_fit_centered(tex, 120, 78, a);
            ImGui::Dummy(ImVec2(0, 6));
        }
        // A pointer source such as a mouse has no pad mode to choose, so the row is left out for
        // it.
        if (m->pad_modes_offered && m->pad_mode_selectable && !launcher_model_source_is_pointer(m->settings.SourceP[port]))
            pad_mode_buttons(m, th, port, a);
        source_combo(m, port, a);
        if (port == 0 && launcher_model_mouse_pair_port(m) != 0) mouse_port_combo(m, a);
        ImGui::Dummy(ImVec2(0, 4));
        // Configure and the status share the row equally: width 300 with a gap of 10 gives 145
        // each.
        const float half = (a - th.space_sm) * 0.5f;
        configure_button(m, port, half);
        ImGui::SameLine(0, th.space_sm);
        const PlayerStatus s = player_status(m, port, true);
        centre_status(s, half, true);
        status_line(th, s);
        if (port < launcher_model_pak_ports(m)) {
            ImGui::Dummy(ImVec2(0, 6));
            pak_kind_picker(m, port, a);
        }
    }
    // Outside the condition, because the panel and id must be closed even when the content was
    // skipped.
    card_end();
}

void draw_player_card(LauncherModel* m, const LauncherTheme& th, int port, float width) {
    if (!port_ok(m, port)) return;
    if (card_begin(m, port, width)) {
        const float a = ImGui::GetContentRegionAvail().x, s = th.space_sm;
        const LauncherTexture& tex = player_pad_texture(player_pad_picture(m, port));
        const bool narrow = a < 480;
        const bool modes = m->pad_modes_offered != 0;
        // r is the width for the controls, pt that of the pad-type combo (0 without modes) and sw
        // that of the source combo.
        float r, pt = 0, sw;
        float pic_top = 0;
        if (narrow) {
            image_fit_centered(tex, 120, 78, a);
            ImGui::Dummy(ImVec2(0, 6));
            r = a;
            // The type combo takes two fifths of the width left after the gap: 410 with a gap of
            // 10 gives 160, and the source combo gets the other 240.
            if (modes) pt = 0.4f * (a - s);
            sw = modes ? a - s - pt : a;
        } else {
            const float left = ImGui::GetCursorPosX();
            pic_top = ImGui::GetCursorPosY();
            image_fit_centered(tex, 132, 86, 132);
            // Returns to the picture's top and moves past its 132-wide box plus an 18 gap; that
            // total is the 150 taken from r.
            ImGui::SetCursorPos(ImVec2(left + 132 + 18, pic_top));
            r = a - 150;
            // The group keeps the following rows aligned to the right of the picture instead of
            // returning to the card's left edge.
            ImGui::BeginGroup();
            if (modes) pt = 150;
            // The source combo is capped at 300. With a at 600 and a gap of 10, r is 450 and 290
            // remains, so 290 is used. Without modes 300 always fits, since r is at least 330
            // here.
            sw = modes ? (300 < r - s - 150 ? 300 : r - s - 150) : 300;
        }
        const float row_x = ImGui::GetCursorPosX();
        if (modes) {
            muted(th, "Type");
            ImGui::SameLine(row_x + pt + s);
        }
        muted(th, "Input");
        if (modes) {
            pad_type_combo(m, port, pt);
            ImGui::SameLine(0, s);
        }
        source_combo(m, port, sw);
        ImGui::Dummy(ImVec2(0, 6));
        const float cw = narrow ? (r - s) * 0.5f : 150.0f;
        configure_button(m, port, cw);
        ImGui::SameLine(0, narrow ? s : 16);
        const PlayerStatus st = player_status(m, port, false);
        // The narrow form centres the status in its half; the wide form leaves it beside the
        // button and adjusts only its height.
        centre_status(st, cw, narrow);
        status_line(th, st);
        if (port < launcher_model_pak_ports(m)) {
            ImGui::Dummy(ImVec2(0, 6));
            pak_kind_picker(m, port, r);
        }
        if (!narrow) {
            ImGui::EndGroup();
            // If the controls end above the picture's 86-high box, the cursor is moved to the
            // bottom of the box. The empty Dummy submits an item there, so the card's content
            // grows to that height.
            if (ImGui::GetCursorPosY() < pic_top + 86) {
                ImGui::SetCursorPosY(pic_top + 86);
                ImGui::Dummy(ImVec2(0, 0));
            }
        }
    }
    card_end();
}

// Does not touch the cache, so names read through the earlier bridge stay until the next
// kb_profile_read.
void kb_profile_set_bridge(const KbProfileBridge* bridge) { s_bridge = bridge ? *bridge : kRealBridge; }

void kb_profile_read(LauncherModel* m, int player) {
    KbProfileCache& c = g_kb_profiles;
    char names[KB_PROFILE_NAMES][KB_PROFILE_NAME] = {};
    int count = s_bridge.list(m, names, KB_PROFILE_NAMES);
    // The bridge's count is clamped to 0..64 before it is used as a loop bound over the fixed
    // array.
    if (count < 0) count = 0;
    if (count > KB_PROFILE_NAMES) count = KB_PROFILE_NAMES;
    // Forces a terminator into each returned row, so a name that fills all 33 bytes is cut to 32
    // characters.
    for (int i = 0; i < count; ++i) names[i][KB_PROFILE_NAME - 1] = '\0';
    // Copies the whole array, so names from a longer earlier list do not linger past the new
    // count.
    memcpy(c.names, names, sizeof names);
    c.count = count;
    char in_use[KB_PROFILE_NAME] = "";
    // The cache counts players from 0 and the bridge from 1.
    s_bridge.in_use(m, player + 1, in_use, sizeof in_use);
    in_use[sizeof in_use - 1] = '\0';
    memcpy(c.in_use, in_use, sizeof in_use);
    int keep = -1;
    // The selection survives only for the same player and only while its name is still listed,
    // ignoring case.
    if (player == c.player)
        for (int i = 0; i < count && keep < 0; ++i)
            if (lps_streq_ci(c.names[i], c.selected)) keep = i;
    // Takes the list's spelling, so a selection "racing" becomes "Racing" if the list has that. If
    // nothing is kept, the profile in use is selected, or "Default" when that is empty.
    if (keep >= 0) label_copy(c.selected, sizeof c.selected, c.names[keep]);
    else label_copy(c.selected, sizeof c.selected, in_use[0] ? in_use : "Default");
    c.player = player;
    // Remembers the stamp that kb_profile_due compares against; clearing stale then stops the
    // re-reads until something changes.
    c.keys_stamp = s_bridge.stamp(m, player + 1);
    c.stale = 0;
}

bool kb_profile_due(LauncherModel* m, int player) {
    const KbProfileCache& c = g_kb_profiles;
    // The bridge is asked for a stamp only when the cache is fresh and belongs to this player.
    return c.stale || c.player != player || s_bridge.stamp(m, player + 1) != c.keys_stamp;
}
