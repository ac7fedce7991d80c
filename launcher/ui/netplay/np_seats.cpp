// Seat moves, the P2 memory-card rules and the match settings block.
#include "launcher/ui/netplay/np_seats.h"

#include <stdio.h>
#include <string.h>

#include "imgui.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/ui_items.h"

namespace {

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The table and row of a slot, or false when no table holds it.
bool find_slot(const LobbySeatView* tables, int count, int slot, const LobbySeatView** t, int* row) {
    // Slot 9 against tables with base 0, count 8 and base 8, count 4: the first gives row 9, out
    // of range, the second row 1. A null table list finds nothing.
    for (int i = 0; tables && i < count; ++i) {
        const int r = slot - tables[i].base;
        if (r >= 0 && r < tables[i].count) {
            *t = &tables[i];
            *row = r;
            return true;
        }
    }
    return false;
}

// fmt must take a string first and an int second; a format with just the string leaves b unused,
// which snprintf allows. Without a status buffer the message is dropped.
void report(char* status, size_t size, const char* fmt, const char* a, int b = 0) {
    if (!status || !size) return;
    char text[320];
    snprintf(text, sizeof text, fmt, a, b);
    np_text_copy(text, status, size);
}

void display_name(const RecompLauncherCNetplayMember& m, char* out, size_t size) {
    // One byte longer than the member's array, so a name that fills it without a terminator still
    // ends up terminated.
    char name[sizeof m.name + 1];
    memcpy(name, m.name, sizeof m.name);
    name[sizeof m.name] = '\0';
    np_display_text(name, out, size);
}

// Rule 5: a seat request on an empty row, a swap request on a taken one.
void ask_for_seat(const LobbySeatView* tt, int trow, int e, const RecompLauncherCNetplayCallbacks* np, char* status,
                  size_t size) {
    const char* prefix = tt->prefix ? tt->prefix : "";
    if (!tt->taken[trow]) {
        if (!np->request_seat || np->request_seat(np->user, e) != 0)
            report(status, size, "Could not move to %s%d (seat refused by the host).", prefix, trow + 1);
        return;
    }
    if (!np->request_swap) {
        report(status, size, "%s%d is taken.", prefix, trow + 1);
        return;
    }
    if (np->request_swap(np->user, e) != 0) {
        char name[128];
        display_name(tt->members[trow], name, sizeof name);
        report(status, size, "Could not ask %s to swap seats.", name);
    }
}

const char kHostSpectateRefused[] = "This room cannot run the match with the host in the spectator table.";

} // namespace

// Decides what dropping slot d on slot e means. Another player's row goes to move_member if the
// local player hosts; the local player's own row is moved directly, refused, or turned into a seat
// or swap request. The tables are not updated here: the change is up to the callbacks, and a
// failure is reported through status.
void np_seat_drop(const LobbySeatView* tables, int table_count, int d, int e, bool local_is_host,
                  const RecompLauncherCNetplayCallbacks* np, char* status, size_t size) {
    const LobbySeatView *st = nullptr, *tt = nullptr;
    int srow = 0, trow = 0;
    // The source may have emptied between the start of the drag and the drop; such a drop ends
    // silently, as does one on a slot no table holds.
    if (!np || !find_slot(tables, table_count, d, &st, &srow) || !st->taken[srow]) return;
    if (!find_slot(tables, table_count, e, &tt, &trow)) return;
    const RecompLauncherCNetplayMember& src = st->members[srow];
    const char* tprefix = tt->prefix ? tt->prefix : "";

    if (!src.is_self) {
        if (d != e && local_is_host && np->move_member && np->move_member(np->user, d, e) != 0) {
            char name[128];
            display_name(src, name, sizeof name);
            char text[320];
            snprintf(text, sizeof text, "Could not move %s to %s%d.", name, tprefix, trow + 1);
            np_text_copy(text, status, size);
        }
        return;
    }
    if (d == e) return;

    // The hosting player crosses between the player and spectator tables. With permission and
    // move_member the move is made at once; without permission a move into the spectators is
    // refused, while one back to the players falls through to an ordinary request.
    if (local_is_host && st->spectator_table != tt->spectator_table) {
        const bool may = np->host_may_spectate && np->host_may_spectate(np->user) != 0;
        if (may && np->move_member) {
            if (np->move_member(np->user, d, e) != 0) {
                char name[128];
                display_name(src, name, sizeof name);
                char text[320];
                snprintf(text, sizeof text, "Could not move %s to %s%d.", name, tprefix, trow + 1);
                np_text_copy(text, status, size);
            }
            return;
        }
        if (tt->spectator_table && !may) {
            np_text_copy(kHostSpectateRefused, status, size);
            return;
        }
    } else if (!local_is_host && st->spectator_table && tt->taken[trow] && tt->members[trow].is_host) {
        // A swap would put the host into the spectator table, so a watching guest dropped on the
        // host's seat needs the same permission as the host's own move.
        if (!np->host_may_spectate || np->host_may_spectate(np->user) == 0) {
            np_text_copy(kHostSpectateRefused, status, size);
            return;
        }
    }
    ask_for_seat(tt, trow, e, np, status, size);
}

NpP2Card np_p2_card(const RecompLauncherCNetplayMember& p2, const RecompLauncherCNetplayCallbacks* np) {
    NpP2Card c;
    // Without np or the query callback, guest cards count as allowed; the other three values come
    // from the member record.
    c.allowed = !np || !np->guest_cards_allowed || np->guest_cards_allowed(np->user) != 0;
    c.capable = p2.can_bring_card != 0;
    c.has_card = p2.has_slot1_card != 0;
    c.offered = p2.card_offered != 0;
    return c;
}

// P2 needs a capable launcher and a card. The host can act whenever cards are banned, but while
// they are allowed only on a ready card that is offered: ready, allowed and not offered gives
// false, as the offer is P2's to make.
bool np_p2_card_clickable(const NpP2Card& c, bool local_is_p2, bool local_is_host) {
    const bool ready = c.capable && c.has_card;
    if (local_is_p2) return ready;
    if (local_is_host) return (ready && (!c.allowed || c.offered)) || (!ready && !c.allowed);
    return false;
}

void np_p2_card_click(const NpP2Card& c, bool local_is_p2, bool local_is_host, int card_state,
                      const RecompLauncherCNetplayCallbacks* np) {
    if (!np || !np_p2_card_clickable(c, local_is_p2, local_is_host)) return;
    if (local_is_p2) {
        if (np->set_memory_card) np->set_memory_card(np->user, card_state, c.offered ? 0 : 1);
    } else if (np->set_guest_cards_allowed) {
        np->set_guest_cards_allowed(np->user, c.card_in() ? 0 : 1);
    }
}

void np_p2_card_tooltip(const NpP2Card& c, bool local_is_p2, bool local_is_host, const char* name, char* out,
                        size_t size) {
    if (!out || !size) return;
    const bool click = np_p2_card_clickable(c, local_is_p2, local_is_host);
    // The order of the tests sets which reason is shown. An incapable launcher is named before the
    // host's ban, so a P2 with neither capability nor permission reads about the older build.
    if (c.card_in()) {
        snprintf(out, size,
                 "P2's memory card is in: %s brings their slot-1 card and it becomes\nslot 2 for everyone this "
                 "match. The host's slot-2 card is not used.%s",
                 name, click ? "\nClick to turn it off." : "");
    } else if (!c.capable) {
        snprintf(out, size, "%s's launcher cannot bring a memory card (older build).", name);
    } else if (!c.allowed) {
        snprintf(out, size,
                 "Guest memory cards are turned off by the host \xE2\x80\x94 the match uses the\nhost's slot choices "
                 "only.%s",
                 local_is_host ? "\nClick to allow P2's card." : "");
    } else if (c.has_card) {
        // Here the launcher is capable and cards are allowed, so the text turns to the offer: P2
        // is asked to make it, others are told who can.
        if (local_is_p2)
            snprintf(out, size, "Bring your memory card: your slot-1 card becomes slot 2 for\neveryone this match "
                                "(needed for games like Brisveld! where each\nplayer duels from their own card). "
                                "Click to turn it on.");
        else
            snprintf(out, size, "%s has a memory card but has not offered it. Only %s can turn\nthat on.", name, name);
    } else if (local_is_p2) {
        snprintf(out, size, "No memory card enabled in your slot 1. Enable one on the\ndashboard to bring it to the "
                            "match.");
    } else {
        snprintf(out, size, "%s has no slot-1 memory card to bring.", name);
    }
}

namespace {

// The literals must stay split after hex escapes: an escape takes in as many hex digits as follow,
// so "\xA7" and "59" written together would be read as one escape.
const char kDelayHelp[] =
    "Committed input delay D (send lead / buffer).\n\nWith rollback (Disable Rollback off), auto D from max peer RTT "
    "(\xC2\xA7" "59/\xC2\xA7" "60 WAN-aware):\n  0\xE2\x80\x93" "50 ms \xE2\x86\x92 4, 50\xE2\x80\x93" "80 \xE2\x86\x92 5, "
    "80\xE2\x80\x93" "120 \xE2\x86\x92 7,\n  120\xE2\x80\x93" "160 \xE2\x86\x92 8, 160\xE2\x80\x93" "200 \xE2\x86\x92 9, "
    "200+ \xE2\x86\x92 10.\nForced TURN floors at 6 (lobby RTT underestimates the relay path).\n\nWith delay-sync "
    "(Disable Rollback on), auto D covers the input/confirmation round trip plus a 3-frame jitter pad:\n  D = "
    "ceil(RTT_ms * 60 / 1000) + 3  (min 4, max 20)\n\nToo low stalls when packets arrive late. Too high adds input "
    "lag for everyone.";
const char kPredictionHelp[] =
    "How far ahead of the remote tip a peer may invent hold-last inputs before stalling (phase_lock).\n\nTip: "
    "prediction should be 4 + delay.\n\nAuto (checkbox off): P = 4 + D (clamped 6..16).\nManual: keep the same "
    "relationship unless you are deliberately tuning.\n\nOutside this window the fast peer freezes until the buffer "
    "refills; sustained freezes raise delay.";

// The button's result is ignored: it is there to be hovered. Text after ## in id is not drawn but
// keeps the two help buttons apart.
void help_button(const char* id, const char* text) {
    const float h = ImGui::GetFrameHeight();
    ImGui::SameLine();
    ImGui::Button(id, ImVec2(h, h));
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(360.0f);
        ImGui::TextUnformatted(text);
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
}

// The clamps run even when a callback is missing, so the model's own numbers are brought into
// range as well: a delay of 0 becomes 2. The flag set last stops the hosting player from reading
// again and overwriting edits.
void sync_from_host(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    if (np->input_delay) m->input_delay = np->input_delay(np->user);
    m->input_delay = clampi(m->input_delay, 2, 20);
    if (np->input_prediction) m->input_prediction = np->input_prediction(np->user);
    m->input_prediction = clampi(m->input_prediction, 2, 16);
    if (np->rollback) m->rollback = np->rollback(np->user) != 0;
    g_lobby_settings_synced = true;
}

void draw_connection_type(const RecompLauncherCNetplayCallbacks* np) {
    if (!np->connection_type_count || !np->connection_type_get || !np->connection_type) return;
    // The clamp keeps i inside the 64-entry arrays below; a negative count becomes 0 and draws
    // nothing.
    const int n = clampi(np->connection_type_count(np->user), 0, 64);
    if (n <= 0) return;
    const int current = np->connection_type(np->user);
    char names[64][96];
    int ids[64];
    const char* preview = "Unsupported connection type";
    for (int i = 0; i < n; ++i) {
        ids[i] = 0;
        const char* name = np->connection_type_get(np->user, i, &ids[i]);
        np_display_text(name ? name : "", names[i], sizeof names[i]);
        if (ids[i] == current && names[i][0]) preview = names[i];
    }
    char label[96] = "";
    if (np->connection_type_label) np_display_text(np->connection_type_label(np->user), label, sizeof label);
    if (!label[0]) snprintf(label, sizeof label, "Connection type");
    int chosen = -1;
    char combo_id[128];
    // ImGui builds the id from the part starting at ###, so a host label that changes does not
    // turn this into another widget and close an open list.
    snprintf(combo_id, sizeof combo_id, "%s###lobby_connection_type", label);
    if (ImGui::BeginCombo(combo_id, preview)) {
        for (int i = 0; i < n; ++i) {
            // Nameless entries are skipped without renumbering, so chosen still indexes ids.
            if (!names[i][0]) continue;
            ImGui::PushID(i);
            if (ImGui::Selectable(names[i], ids[i] == current)) chosen = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ui_note_item("lobby_settings.connection_type");
    if (chosen >= 0 && np->set_connection_type) np->set_connection_type(np->user, ids[chosen]);
}

// One "Manual ..." row: its label and "(frames)", the switch (locked while
// `locked`) and the frame count it enables, kept in lo..hi. True when a new
// count was taken.
struct FramesRow {
    const char* label;
    const char* switch_id;
    const char* switch_item;
    const char* tooltip;
    const char* count_id;
    const char* count_item;
    int lo, hi;
};

// Flipping the switch by itself returns false, since the result speaks for the count; the flag is
// written straight into *manual.
bool frames_row(const FramesRow& r, const LauncherTheme& th, bool locked, uint8_t* manual, int32_t* count) {
    ImGui::TextUnformatted(r.label);
    ImGui::SameLine();
    ImGui::TextColored(col(th.text_muted), "(frames)");
    ImGui::BeginDisabled(locked);
    bool on = *manual != 0;
    if (ImGui::Checkbox(r.switch_id, &on)) *manual = on;
    ui_note_item(r.switch_item);
    ui_item_tooltip(UI_DELAY_NORMAL, r.tooltip);
    ImGui::SameLine();
    // Nested in the outer block, so a locked row disables both widgets. Read after the checkbox,
    // so switching it on enables the count in the same frame.
    ImGui::BeginDisabled(!*manual);
    // The edit goes into a copy and reaches *count clamped: 25 with hi = 20 is stored as 20.
    int value = *count;
    ImGui::SetNextItemWidth(140.0f);
    const bool changed = ImGui::InputInt(r.count_id, &value, 1);
    ui_note_item(r.count_item);
    const bool taken = changed || ImGui::IsItemDeactivatedAfterEdit();
    if (taken) *count = clampi(value, r.lo, r.hi);
    ImGui::EndDisabled();
    ImGui::EndDisabled();
    return taken;
}

} // namespace

void draw_lobby_match_settings(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                               bool local_is_host) {
    ImGui::TextColored(col(th.accent2), "MATCH SETTINGS");
    if (!local_is_host) {
        ImGui::SameLine();
        ImGui::TextColored(col(th.text_muted), " (set by the host)");
    }
    ImGui::Spacing();
    // A guest reads the host's values on each draw, so they follow the host's edits. The hosting
    // player reads once, until the synced flag is set; after that the widgets own the values.
    if (np && (!local_is_host || !g_lobby_settings_synced)) sync_from_host(m, np);

    ImGui::BeginDisabled(!local_is_host);
    if (np) draw_connection_type(np);

    // frames_row has to be the first operand: it draws the row, and && would skip it entirely if
    // np were tested before it. The value sent is the clamped one.
    if (frames_row({"Manual Input Delay", "##manual_input_delay", "lobby_settings.manual_delay",
                    "Off (default): at match start the host sets input delay from the highest peer latency in the "
                    "lobby.\n\nOn: use the frame value to the right for every player.",
                    "##lobby_input_delay", "lobby_settings.input_delay", 2, 20},
                   th, false, &m->manual_delay, &m->input_delay) &&
        np && np->set_input_delay)
        np->set_input_delay(np->user, m->input_delay);
    help_button("?##input_delay_help", kDelayHelp);

    ImGui::Spacing();
    if (frames_row({"Manual Input Prediction", "##manual_input_prediction", "lobby_settings.manual_prediction",
                    "Rollback invent runway P. Off (default): host sets P from peer RTT at match start. On: use the "
                    "frame value to the right.\n\nLocked when Disable Rollback is on (delay-sync).",
                    "##lobby_input_prediction", "lobby_settings.input_prediction", 2, 16},
                   th, !m->rollback, &m->manual_prediction, &m->input_prediction) &&
        np && np->set_input_prediction)
        np->set_input_prediction(np->user, m->input_prediction);
    help_button("?##input_prediction_help", kPredictionHelp);

    ImGui::Spacing();
    if (launcher_model_multitap_analog_available(m)) {
        // The host's value is preferred; the model's setting stands in when there is no callback.
        // A change is written to both.
        bool on = np && np->multitap_analog ? np->multitap_analog(np->user) != 0 : m->settings.multitap_analog != 0;
        if (ImGui::Checkbox("Multitap analog (hack)", &on)) {
            m->settings.multitap_analog = on;
            if (np && np->set_multitap_analog) np->set_multitap_analog(np->user, on);
        }
        ui_note_item("lobby_settings.multitap_analog");
        ui_item_tooltip(UI_DELAY_NORMAL,
                        "Host-enforced DualShock sticks on multitap tap seats for this match "
                        "(match_caps.multitap_analog). Off = faithful digital taps. Peers apply the host setting at "
                        "launch.");
        ImGui::Spacing();
    }
    ImGui::EndDisabled();
}

const char* np_seat_status(const LobbySeatView& t, int row, NpSeatTone* tone) {
    const RecompLauncherCNetplayMember& m = t.members[row];
    // The first match below wins and k starts as WARN, so the branches that set just a text are
    // the warnings. A spectator short of mods still reads "Watching", and missing counts matter
    // once mod_state_reported is set.
    NpSeatTone k = NP_TONE_WARN;
    const char* text;
    if (!t.taken[row]) k = NP_TONE_MUTED, text = "Waiting";
    else if (m.is_host) k = NP_TONE_GOOD, text = "Host";
    else if (t.spectator_table) k = NP_TONE_MUTED, text = "Watching";
    else if (m.mod_state_reported && m.missing_mods > 0) text = "Needs mods";
    else if (m.mod_state_reported && m.missing_files > 0) text = "Needs files";
    else if (m.ready) k = NP_TONE_GOOD, text = "Connected";
    else text = "Not ready";
    if (tone) *tone = k;
    return text;
}

void np_seat_status_tooltip(const LobbySeatView& t, int row, const char* labels, char* out, size_t size) {
    if (!out || !size) return;
    // Emptied first, so a row with nothing to say, such as an open one, leaves an empty string and
    // hover_text shows no tooltip.
    out[0] = '\0';
    if (!t.taken[row]) return;
    const RecompLauncherCNetplayMember& m = t.members[row];
    const bool reported = m.mod_state_reported != 0;
    // Not ready with nothing known to be missing, or nothing reported yet, is taken as a game copy
    // not chosen. A player with missing_mods = 2 skips this and the file list and gets the BIOS
    // line if one was reported.
    if (!m.is_host && !t.spectator_table && !m.ready &&
        (!reported || (m.missing_mods <= 0 && m.missing_files <= 0)))
        snprintf(out, size, "Has not selected their copy of the game yet.");
    else if (!m.is_host && reported && m.missing_mods <= 0 && m.missing_files > 0)
        snprintf(out, size, "Has to select: %s", labels ? labels : "");
    else if (t.spectator_table)
        snprintf(out, size, "Runs the match in sync. Its controllers do not reach the game.");
    else if (m.bios_reported)
        snprintf(out, size, "BIOS: %s%s", m.uses_openbios ? "OpenBIOS" : "SCPH-1001",
                 m.has_scph1001 ? "" : " (no SCPH dump)");
}

void np_seat_latency(const LobbySeatView& t, int row, char* out, size_t size) {
    if (!out || !size) return;
    const RecompLauncherCNetplayMember& m = t.members[row];
    // A dash stands for an empty row, the local player and a negative latency; 0 prints as "0 ms".
    if (!t.taken[row] || m.is_self || m.rtt_ms < 0) snprintf(out, size, "\xE2\x80\x94");
    else snprintf(out, size, "%d ms", (int)m.rtt_ms);
}

bool np_seat_kick(const LobbySeatView& t, int row, bool local_is_host, bool have_kick, const char** tooltip) {
    const char* tip;
    bool acts = false;
    // The first obstacle found becomes the tip, and acts turns true in the last branch alone. The
    // tips are string literals, so the pointer handed out stays valid.
    if (!local_is_host) tip = "Only the host can kick";
    else if (!t.taken[row]) tip = t.spectator_table ? "Open seat" : "Open slot";
    else if (t.members[row].is_host) tip = "Cannot kick the host";
    else if (!have_kick) tip = "Kick unavailable";
    else tip = "Kick player", acts = true;
    if (tooltip) *tooltip = tip;
    return acts;
}
