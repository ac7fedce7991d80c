// One row of the lobby's seat tables.
#include <stdio.h>
#include <string.h>

#include "imgui.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_list.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/netplay/np_lobby_mods.h"
#include "launcher/ui/netplay/np_people.h"
#include "launcher/ui/netplay/np_seats.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_items.h"

namespace {

constexpr float kRowHeight = 42.0f;
// Source and target must use the same type name or ImGui will not deliver the drop. The payload is
// one int32_t, a slot number.
const char kPayload[] = "NETPLAY_MEMBER_SLOT";

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// The cursor at the cell's top plus the offset that centres `h` in the row.
void centre(float top, float h) { ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, top + (kRowHeight - h) * 0.5f)); }

// Works on the last submitted item, so it has to follow that item directly or after drawing that
// adds no item, as boot() does.
void hover_text(const char* text, ImGuiHoveredFlags flags = 0) {
    if (!text || !text[0] || !ImGui::IsItemHovered(flags)) return;
    ImGui::BeginTooltip();
    ImGui::TextUnformatted(text);
    ImGui::EndTooltip();
}

// Reads the last item's rectangle, here the drag handle. For a handle 28 wide the centre is at 14,
// so the three lines run from 7 to 21, 4 pixels apart.
void grip(const LauncherTheme& th, bool draggable) {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const float cx = (a.x + b.x) * 0.5f, cy = (a.y + b.y) * 0.5f;
    const ImU32 c = ui_col(draggable ? th.text_muted : th.border);
    for (int i = -1; i <= 1; ++i)
        ImGui::GetWindowDrawList()->AddLine(ImVec2(cx - 7, cy + 4.0f * (float)i), ImVec2(cx + 7, cy + 4.0f * (float)i),
                                            c, 1.5f);
}

const char* preview_state(const LobbySeatView& t, int row) {
    if (t.members[row].is_host) return "Host";
    return t.spectator_table ? "Watching" : "Connected";
}

// Lays two items over each other: a selectable across the whole row that takes drops, then a small
// handle at its left that starts a drag. Drops are accepted on empty rows too, while the handle
// obeys np_seat_draggable.
void move_cell(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
               const LobbySeatView& t, int row, const LobbySeatView* tables, int count, bool host, float top,
               const char* name) {
    const int slot = t.base + row;
    const ImVec2 cell = ImGui::GetCursorScreenPos();
    // The overlap flag lets widgets submitted later in the row receive the mouse although this one
    // covers them.
    ImGui::Selectable("##member_row_drop", false,
                      ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap,
                      ImVec2(0, kRowHeight));
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kPayload)) {
            if (p->DataSize == (int)sizeof(int32_t)) {
                int32_t d;
                memcpy(&d, p->Data, sizeof d);
                np_seat_drop(tables, count, d, slot, host, np, m->netplay_status, sizeof m->netplay_status);
            }
        }
        ImGui::EndDragDropTarget();
    }
    // The selectable moved the cursor down a row; the handle has to start at the cell's top again.
    ImGui::SetCursorScreenPos(ImVec2(cell.x, top));
    const bool draggable = np_seat_draggable(t, row, host, np);
    ImGui::InvisibleButton("##member_drag_handle", ImVec2(28, kRowHeight));
    char item[32];
    snprintf(item, sizeof item, "lobby.drag.%d", slot);
    ui_note_item(item);
    grip(th, draggable);
    if (!draggable) return;
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (ImGui::BeginDragDropSource()) {
        // The absolute slot travels, not the row, so a drop on another table can be resolved: base
        // 8 and row 1 send 9, while the label shown counts from one and reads 2.
        const int32_t d = slot;
        ImGui::SetDragDropPayload(kPayload, &d, sizeof d);
        ImGui::Text("%s%d", t.prefix ? t.prefix : "", row + 1);
        ImGui::SameLine(0, 28);
        ImGui::TextUnformatted(name);
        ImGui::SameLine(0, 28);
        ImGui::TextColored(col(th.good), "%s", preview_state(t, row));
        ImGui::EndDragDropSource();
    }
}

void card_glyph(const LauncherTheme& th, const NpP2Card& c, bool clickable) {
    const ImVec2 a = ImGui::GetItemRectMin();
    const bool hovered = ImGui::IsItemHovered();
    // A card 14 x 18 in the middle of the button, its top-right corner cut.
    const float x0 = a.x + 6, y0 = a.y, x1 = x0 + 14, y1 = y0 + 18;
    const ImVec2 pts[5] = {{x0, y0}, {x1 - 4, y0}, {x1, y0 + 4}, {x1, y1}, {x0, y1}};
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (c.card_in()) {
        dl->AddConvexPolyFilled(pts, 5, ui_col(th.accent, hovered ? 0.55f : 0.35f));
        dl->AddPolyline(pts, 5, ui_col(th.accent), ImDrawFlags_Closed, 1.0f);
        return;
    }
    // An empty outline is brightest under the mouse if a click would act, medium when a card
    // exists or the host's ban is what stops a capable launcher, and faint otherwise.
    const RezColor& o = hovered && clickable                     ? th.text
                        : c.has_card || (!c.allowed && c.capable) ? th.text_muted
                                                                  : th.border;
    dl->AddPolyline(pts, 5, ui_col(o), ImDrawFlags_Closed, 1.0f);
}

void p2_card(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
             const RecompLauncherCNetplayMember& p2, bool host, const char* name, float text_y, float line) {
    // Taken before the click is handled, so the glyph and tooltip of this frame show the state the
    // click was judged by.
    const NpP2Card c = np_p2_card(p2, np);
    const bool self = p2.is_self != 0;
    const bool clickable = np_p2_card_clickable(c, self, host);
    ImGui::SameLine(0, 10);
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, text_y + (line - 18) * 0.5f));
    const bool clicked = ImGui::InvisibleButton("##p2_memcard", ImVec2(26, 18));
    ui_note_item("lobby.p2_memcard");
    card_glyph(th, c, clickable);
    if (clickable && ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // The invisible button reports clicks even where none should act; np_p2_card_click tests the
    // same rule again and drops those.
    if (clicked) np_p2_card_click(c, self, host, np_lobby_card_state(m), np);
    if (ImGui::IsItemHovered()) {
        char tip[512];
        np_p2_card_tooltip(c, self, host, name, tip, sizeof tip);
        hover_text(tip);
    }
}

void boot(ImU32 colour) {
    char text[16];
    emoji_display("\xF0\x9F\xA5\xBE", text, sizeof text); // U+1F97E, a sprite where emoji render
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const ImVec2 ts = ImGui::CalcTextSize(text);
    ImGui::GetWindowDrawList()->AddText(ImVec2((a.x + b.x - ts.x) * 0.5f, (a.y + b.y - ts.y) * 0.5f), colour, text);
}

void kick_cell(const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np, const LobbySeatView& t, int row,
               bool host, float top) {
    const char* tip = nullptr;
    // Passing the callback's presence in means acts is true only when np and kick_member exist,
    // which is why the call below needs no test.
    const bool acts = np_seat_kick(t, row, host, np && np->kick_member, &tip);
    centre(top, 34);
    char item[32];
    snprintf(item, sizeof item, "lobby.kick.%d", t.base + row);
    if (acts) {
        const bool pressed = ImGui::Button("##kick", ImVec2(34, 34));
        ui_note_item(item);
        boot(ui_col(th.text));
        hover_text(tip);
        if (pressed) np->kick_member(np->user, t.base + row);
        return;
    }
    // An invisible button keeps the item name and the cell's size for a row that cannot be kicked,
    // and carries the tooltip that gives the reason.
    ImGui::InvisibleButton("##kick_off", ImVec2(34, 34));
    ui_note_item(item);
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), ui_col(th.border),
                                        th.control_rounding, 0, 1.0f);
    boot(ImGui::GetColorU32(ImGuiCol_TextDisabled));
    hover_text(tip, ImGuiHoveredFlags_AllowWhenDisabled);
}

} // namespace

// Another player's row needs the local player to be host and move_member to exist. The local
// player's own row can also be dragged when request_seat or request_swap exists, since
// np_seat_drop can turn the drop into such a request.
bool np_seat_draggable(const LobbySeatView& t, int row, bool host, const RecompLauncherCNetplayCallbacks* np) {
    if (!np || !t.taken[row]) return false;
    if (!t.members[row].is_self) return host && np->move_member;
    return (host && np->move_member) || np->request_seat || np->request_swap;
}

// Must run inside an open table of at least six columns.
void draw_lobby_seat_row(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                         const LobbySeatView& t, int row, const LobbySeatView* tables, int count, bool host,
                         float line) {
    const int slot = t.base + row;
    const RecompLauncherCNetplayMember& mem = t.members[row];
    const bool taken = t.taken[row];
    char name[128] = "";
    if (taken) np_display_text(mem.name, name, sizeof name);
    // Ids such as "##kick" repeat in each row; the slot keeps them apart across rows and tables.
    ImGui::PushID(slot);
    ImGui::TableNextRow(0, kRowHeight);
    ImGui::TableSetColumnIndex(0);
    // Taken before the first cell moves the cursor; the other cells centre themselves from this
    // one value.
    const float top = ImGui::GetCursorScreenPos().y;
    move_cell(m, th, np, t, row, tables, count, host, top, name);

    ImGui::TableSetColumnIndex(1);
    centre(top, line);
    ImGui::Text("%s%d", t.prefix ? t.prefix : "", row + 1);

    ImGui::TableSetColumnIndex(2);
    centre(top, line);
    const float text_y = ImGui::GetCursorScreenPos().y;
    if (!taken) {
        ImGui::TextColored(col(th.text_muted), "%s", t.spectator_table ? "Open seat" : "Open slot");
    } else {
        np_draw_country_flag(th, mem.country_code);
        ImGui::TextUnformatted(name);
        if (!mem.is_self) np_player_menu(m, th, mem.account_id, name, nullptr);
        // Slot 1 counts from zero and is the second player's seat. The card button needs
        // np_lobby_psx and a host that takes set_memory_card.
        if (!t.spectator_table && slot == 1 && np_lobby_psx(m) && np && np->set_memory_card)
            p2_card(m, th, np, mem, host, name, text_y, line);
    }

    ImGui::TableSetColumnIndex(3);
    centre(top, line);
    NpSeatTone tone;
    const char* status = np_seat_status(t, row, &tone);
    ImGui::TextColored(col(tone == NP_TONE_GOOD ? th.good : tone == NP_TONE_WARN ? th.warn : th.text_muted), "%s",
                       status);
    if (taken && ImGui::IsItemHovered()) {
        char tip[320];
        // The temporary string behind c_str() lives until this statement ends, long enough for the
        // text to be written to tip.
        np_seat_status_tooltip(t, row, lobby_files_labels(m, mem.files_to_select).c_str(), tip, sizeof tip);
        hover_text(tip);
    }

    ImGui::TableSetColumnIndex(4);
    centre(top, line);
    char latency[32];
    np_seat_latency(t, row, latency, sizeof latency);
    // Same test as in np_seat_latency, so the dash is muted and a number is not.
    const bool unknown = !taken || mem.is_self || mem.rtt_ms < 0;
    ImGui::TextColored(col(unknown ? th.text_muted : th.text), "%s", latency);

    ImGui::TableSetColumnIndex(5);
    kick_cell(th, np, t, row, host, top);
    ImGui::PopID();
}
