// The chat panel: the host's messages in a scrolling log, the input line
// with emoji kept displayable, and the send rule.
#include "launcher/ui/netplay/np_chat.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "launcher/model/launcher_services.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_people.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_typed_text.h"

namespace {

// Draws a chat log with an input line and sends what is typed, reaching the host only through the
// callbacks in a ChatPanelIo. draw_lobby_chat fills that record from the lobby entries and hands
// it to draw_chat_panel, which draws the log first, then the input, and passes Enter or the button
// to np_chat_send in the same frame. The input holds emoji in display form: the edit callback
// converts it as it changes, and np_chat_send restores it before the host sees it.
constexpr size_t kInputBytes = 256;
// Limit on the restored text with its terminator: 639 bytes are sent, 640 are refused.
constexpr size_t kSendBytes = 640;

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Taking the array by reference gives N the real field size; a plain pointer would not compile
// here.
template <size_t N>
void term(char (&field)[N]) {
    field[N - 1] = '\0';
}

// Display text and restored text both go through buffers of 1,024 bytes.
std::string convert(const char* text) {
    // Restoring first brings text that mixes converted and newly typed emoji to one form before it
    // is converted.
    char restored[1024], shown[1024];
    emoji_restore(text, restored, sizeof restored);
    emoji_display(restored, shown, sizeof shown);
    return shown;
}

// ui_typed_text_insert gets each callback, while emoji_input_callback returns at once for anything
// but an edit event.
int chat_input_callback(ImGuiInputTextCallbackData* d) {
    ui_typed_text_insert(d);
    return emoji_input_callback(d);
}

void draw_message(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayChatMessage& msg) {
    char text[kSendBytes];
    np_display_text(msg.text, text, sizeof text);
    if (msg.system_message) {
        ImGui::PushStyleColor(ImGuiCol_Text, col(th.text_muted));
        ImGui::TextUnformatted(text);
        ImGui::PopStyleColor();
        return;
    }
    const bool own = msg.from_self != 0;
    // Ignored senders are dropped only while drawing, so their messages still count as the newest
    // in draw_chat_panel. The player's own lines skip the test.
    if (!own && recomp_moderation_is_ignored(msg.sender_account_id)) return;
    char name[128];
    np_display_text(msg.sender_name, name, sizeof name);
    ImGui::PushStyleColor(ImGuiCol_Text, col(own ? th.good : th.accent));
    ImGui::TextUnformatted(name[0] ? name : "?");
    ImGui::PopStyleColor();
    if (!own) np_player_menu(m, th, msg.sender_account_id, msg.sender_name, msg.message_id);
    ImGui::SameLine(0.0f, 6.0f);
    ImGui::TextUnformatted(text);
}

} // namespace

int emoji_input_callback(ImGuiInputTextCallbackData* d) {
    if (!d || d->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
    const std::string whole = convert(d->Buf);
    // Unchanged text is left alone, which keeps the cursor and selection. A result without room
    // for its terminator is dropped too: with 256 bytes, 255 fit and 256 do not.
    if (whole == d->Buf || (int)whole.size() >= d->BufSize) return 0;
    int cursor = d->CursorPos < 0 ? 0 : d->CursorPos;
    // convert reads at most 1,023 bytes, so the cursor is held to that and to the text length.
    cursor = std::min(cursor, std::min(d->BufTextLen, 1023));
    const std::string before(d->Buf, (size_t)cursor);
    // Conversion can change byte counts, so the new cursor is the converted length of the text
    // before it: if 4 bytes there became 3, it would move from 4 to 3.
    const int moved = (int)convert(before.c_str()).size();
    d->DeleteChars(0, d->BufTextLen);
    d->InsertChars(0, whole.c_str());
    // Set last, because deleting and inserting move the cursor themselves.
    d->CursorPos = d->SelectionStart = d->SelectionEnd = std::min(moved, d->BufTextLen);
    return 0;
}

bool np_chat_send(LauncherModel* m, const ChatPanelIo& io, const char* unavailable, char* input) {
    if (!m || !input) return false;
    // The search stops at 255, so the terminator written below stays inside the 256 bytes. The
    // trim edits the caller's buffer, even when the send then fails.
    size_t end = strnlen(input, kInputBytes - 1);
    while (end > 0 && input[end - 1] == ' ') --end;
    input[end] = '\0';
    const char* start = input;
    while (*start == ' ') ++start;
    if (!*start) {
        input[0] = '\0';
        return false;
    }
    // Restored into more room than a line may have, so a line that does not
    // fit is refused whole instead of being sent cut.
    static char restored[8192];
    emoji_restore(start, restored, sizeof restored);
    if (strlen(restored) >= kSendBytes) {
        np_text_copy("Message too long to send.", m->netplay_status, sizeof m->netplay_status);
        return false;
    }
    // A missing send entry counts as a refusal. The input keeps its text, so the player can try
    // again.
    if (!io.send || io.send(io.user, restored) != 0) {
        np_text_copy(unavailable, m->netplay_status, sizeof m->netplay_status);
        return false;
    }
    input[0] = '\0';
    return true;
}

void draw_chat_panel(LauncherModel* m, const LauncherTheme& th, const ChatPanelIo& io, const char* id,
                     const char* title, const char* empty_text, const char* hint, const char* unavailable,
                     char* input, int32_t* last_id, bool* refocus) {
    ImGui::PushID(id ? id : "chat");
    if (title && *title) {
        ImGui::TextColored(col(th.accent2), "%s", title);
        ImGui::Spacing();
    }
    const int count = io.count ? io.count(io.user) : 0;
    // Leaves the frame height plus 10 for the input row: 400 available with a frame of 20 gives a
    // log of 370, and the log is never below 80.
    const float height = std::max(80.0f, ImGui::GetContentRegionAvail().y - (10.0f + ImGui::GetFrameHeight()));
    if (begin_container("##chat_log", ImVec2(ImGui::GetContentRegionAvail().x, height), true, 0)) {
        ImGui::PushTextWrapPos(0.0f);
        int32_t newest = 0;
        if (count <= 0) {
            ImGui::TextColored(col(th.text_muted), "%s", empty_text ? empty_text : "");
        } else {
            for (int i = 0; i < count; ++i) {
                RecompLauncherCNetplayChatMessage msg;
                memset(&msg, 0, sizeof msg);
                if (!io.get || !io.get(io.user, i, &msg)) continue;
                term(msg.sender_name), term(msg.message_id), term(msg.sender_account_id), term(msg.text);
                newest = msg.sequence;
                // The index is pushed as well, so messages with equal or empty ids still get
                // separate widget ids.
                ImGui::PushID(msg.message_id[0] ? msg.message_id : "");
                ImGui::PushID(i);
                draw_message(m, th, msg);
                ImGui::PopID();
                ImGui::PopID();
            }
        }
        // Scrolls to the end only when the last sequence changes, so a player reading older lines
        // is not pulled down each frame.
        if (last_id && newest != *last_id) {
            ImGui::SetScrollHereY(1.0f);
            *last_id = newest;
        }
        ImGui::PopTextWrapPos();
    }
    ImGui::EndChild();

    bool send = false;
    if (refocus && *refocus) {
        // Focus goes to the next widget drawn, so this must stay ahead of the input. Enter sets
        // the flag again below, which returns the focus on the next frame.
        ImGui::SetKeyboardFocusHere();
        *refocus = false;
    }
    // The 80 kept free are the 72 of the Send button and the gap of 8 before it.
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 80.0f);
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackEdit |
                                      ImGuiInputTextFlags_CallbackAlways;
    if (input && ImGui::InputTextWithHint("##chat_edit", hint ? hint : "", input, kInputBytes, flags,
                                          chat_input_callback)) {
        if (refocus) *refocus = true;
        send = true;
    }
    const std::string item(id ? id : "chat");
    ui_note_item((item + ".edit").c_str());
    ImGui::SameLine(0.0f, 8.0f);
    if (ImGui::Button(launcher_i18n_text("Send"), ImVec2(72.0f, 0.0f))) send = true;
    ui_note_item((item + ".send").c_str());
    if (send) np_chat_send(m, io, unavailable, input);
    ImGui::PopID();
}

void draw_lobby_chat(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCNetplayCallbacks* np,
                     bool without_title) {
    if (m && np && np->lobby_chat_send && np->lobby_chat_count && np->lobby_chat_get) {
        ChatPanelIo io;
        io.user = np->user;
        io.send = np->lobby_chat_send;
        io.count = np->lobby_chat_count;
        io.get = np->lobby_chat_get;
        // The model stores an int, so the flag is copied to a bool and back; without the copy
        // back, a request made by Enter would be lost.
        bool refocus = m->lobby_chat_refocus != 0;
        draw_chat_panel(m, th, io, "lobby_chat", without_title ? "" : "CHAT",
                        "Say hello \xE2\x80\x94 everyone in the room sees this.", "Message the lobby\xE2\x80\xA6",
                        "Chat is not available in this room.", m->lobby_chat_input, &m->lobby_chat_last_id, &refocus);
        m->lobby_chat_refocus = refocus ? 1 : 0;
        return;
    }
    ImGui::TextColored(col(th.accent2), "%s", "CHAT");
    ImGui::Spacing();
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextColored(col(th.text_muted), "%s", "This build does not have lobby chat.");
    ImGui::PopTextWrapPos();
}
