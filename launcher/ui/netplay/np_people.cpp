// The player menu and the two people modals of the netplay pages.
#include "launcher/ui/netplay/np_people.h"
#include "launcher/ui/launcher_widgets.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

#include <imgui.h>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_pages.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_items.h"

const NpReason kReasons[7] = {
    {"harassment", "Harassment"},         {"hate_speech", "Hate speech"}, {"threats", "Threats"},
    {"sexual_content", "Sexual content"}, {"spam", "Spam"},               {"cheating_claim", "Cheating claim"},
    {"other", "Something else"},
};

namespace {

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

const RecompLauncherCNetplayCallbacks* record_of(const LauncherModel* m) {
    return m && m->netplay_offered ? m->netplay_callbacks : nullptr;
}

void centre_next(float width) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                            ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    // A fixed width, the height from the content every frame.
    if (width > 0) ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, FLT_MAX));
}

void wrapped(const RezColor& c, float width, const char* text) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::TextColored(col(c), "%s", text);
    ImGui::PopTextWrapPos();
}

// Step 6 of the name modal: true when the popup may close.
bool save_name(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    char name[64];
    emoji_restore(m->name_edit, name, sizeof name);
    if (np && np->text_rejected && np->text_rejected(np->user, name)) {
        snprintf(m->name_modal_error, sizeof m->name_modal_error, "%s",
                 "That name can't be used. Please pick another one.");
        return false;
    }
    const bool signed_in = np && np->sign_in_state && np->sign_in_state(np->user) == 2;
    if (signed_in) {
        if (np->set_player_name) np->set_player_name(np->user, name);
    } else {
        char old_default[96];
        snprintf(old_default, sizeof old_default, "%s's Lobby", m->settings.netplay_name);
        const bool typed = m->host_lobby_name[0] && strcmp(m->host_lobby_name, old_default) != 0;
        np_text_copy(name, m->settings.netplay_name, sizeof m->settings.netplay_name);
        if (!typed) snprintf(m->host_lobby_name, sizeof m->host_lobby_name, "%s's Lobby", np_effective_name(m));
        if (np && np->set_player_name) np->set_player_name(np->user, m->settings.netplay_name);
    }
    m->name_modal_open = 0;
    m->name_modal_error[0] = '\0';
    return true;
}

} // namespace

void np_player_menu(LauncherModel* m, const LauncherTheme& t, const char* account_id, const char* display_name,
                    const char* message_id) {
    if (!m || m->netplay_mode != 2) return;
    if (!ImGui::BeginPopupContextItem("##player_menu")) return;
    const char* label = display_name && display_name[0] ? display_name : "Player";
    char title[96];
    np_display_text(label, title, sizeof title);
    ImGui::TextColored(col(t.text_muted), "%s", title);
    ImGui::Separator();
    if (account_id && account_id[0]) {
        const int level = recomp_moderation_level(account_id);
        const bool ignore = ImGui::MenuItem("Ignore Player", nullptr, level != 0, level != 2);
        ui_note_item("np_menu.ignore");
        if (ignore) recomp_moderation_set(account_id, label, level == 0 ? 1 : 0);
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", level == 2 ? "Already blocked, which includes this"
                                               : "Hide their chat. They can still be in your lobby.");
        const bool block = ImGui::MenuItem("Block Player", nullptr, level == 2);
        ui_note_item("np_menu.block");
        if (block) recomp_moderation_set(account_id, label, level == 2 ? 0 : 2);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Hide their chat, hide them from the lists, and ask the matchmaker not to pair you.");
        const RecompLauncherCNetplayCallbacks* np = record_of(m);
        if (np && np->report_message && message_id && message_id[0]) {
            ImGui::Separator();
            const bool report = ImGui::MenuItem("Report Message...");
            ui_note_item("np_menu.report");
            if (report) {
                np_text_copy(message_id, m->report_message_id, sizeof m->report_message_id);
                np_text_copy(label, m->report_name, sizeof m->report_name);
                m->report_note[0] = '\0';
                m->report_error[0] = '\0';
                m->report_reason = 0;
                m->report_open = 1;
            }
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("Send this line to the server's moderation queue. The server records what IT "
                                  "relayed, not text from here.");
        }
        ImGui::Separator();
        if (ImGui::MenuItem("Moderation list...")) m->moderation_list_open = 1;
    } else {
        ImGui::TextColored(col(t.text_muted), "Signed-out players cannot be ignored:");
        ImGui::TextColored(col(t.text_muted), "there is no account to remember.");
    }
    ImGui::EndPopup();
}

void draw_netplay_player_modal(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    if (m->name_modal_open && !ImGui::IsPopupOpen("Player Name")) ImGui::OpenPopup("Player Name");
    centre_next(0);
    if (!ImGui::BeginPopupModal("Player Name", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    const char* label = "Player name";
    if (np && np->sign_in_state && np->sign_in_available && np->sign_in_available(np->user)) {
        const int state = np->sign_in_state(np->user);
        if (state == 2) {
            char name[128];
            const char* account = np->account_name ? np->account_name(np->user) : nullptr;
            np_display_text(account && account[0] ? account : "Signed in", name, sizeof name);
            ImGui::TextColored(col(t.text_muted), "Signed in as");
            ImGui::SameLine(0, 6);
            ImGui::TextColored(col(t.good), "%s", name);
            char handle[128];
            np_display_text(np->account_handle ? np->account_handle(np->user) : nullptr, handle, sizeof handle);
            if (handle[0]) {
                ImGui::SameLine(0, 6);
                ImGui::TextColored(col(t.text_muted), "@%s", handle);
            }
            if (ImGui::Button("Sign out", ImVec2(120, 0))) {
                if (np->sign_out) np->sign_out(np->user);
                m->name_modal_error[0] = '\0';
            }
            label = "Display name (other players see this)";
        } else if (state == 1) {
            ImGui::TextColored(col(t.accent2), "Waiting for Discord…");
            wrapped(t.text_muted, 360,
                    "Finish signing in on the page that opened in your browser, then come back here.");
        } else {
            wrapped(t.text_muted, 360,
                    "Sign in with Discord so your name is yours across sessions. Online play requires sign-in; LAN "
                    "does not.");
            if (ImGui::Button("Sign in with Discord", ImVec2(200, 0))) {
                if (np->begin_sign_in && np->begin_sign_in(np->user) != 0) {
                    const char* why = np->sign_in_error ? np->sign_in_error(np->user) : nullptr;
                    np_display_text(why && why[0] ? why : "Could not start the sign-in.", m->name_modal_error,
                                    sizeof m->name_modal_error);
                } else {
                    m->name_modal_error[0] = '\0';
                }
            }
            if (state == 3 && np->sign_in_error) {
                char err[256];
                np_display_text(np->sign_in_error(np->user), err, sizeof err);
                if (err[0]) wrapped(t.warn, 360, err);
            }
        }
        ImGui::Spacing();
        ImGui::Separator();
        ImGui::Spacing();
    }
    ImGui::TextColored(col(t.text_muted), "%s", label);
    ImGui::SetNextItemWidth(320);
    const bool enter = ImGui::InputText("##player_name", m->name_edit, sizeof m->name_edit,
                                        ImGuiInputTextFlags_EnterReturnsTrue);
    if (ImGui::IsItemEdited()) m->name_modal_error[0] = '\0';
    else if (m->name_modal_error[0]) wrapped(t.warn, 320, m->name_modal_error);

    bool close = false;
    const bool cancel = ImGui::Button("Cancel", ImVec2(120, 0));
    ui_note_item("np_name.cancel");
    if (cancel) {
        np_text_copy(np_effective_name(m), m->name_edit, sizeof m->name_edit);
        m->name_modal_error[0] = '\0';
        m->name_modal_open = 0;
        if (!m->name_edit[0]) {
            m->name_modal_asked = 0;
            launcher_model_set_view(m, 0);
        }
        close = true;
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!m->name_edit[0]);
    const bool save = ImGui::Button("Save", ImVec2(120, 0));
    ui_note_item("np_name.save");
    ImGui::EndDisabled();
    if (!close && (save || enter) && m->name_edit[0]) close = save_name(m);
    if (close) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void draw_netplay_report_modal(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    if (m->report_open && !ImGui::IsPopupOpen("Report Message")) ImGui::OpenPopup("Report Message");
    centre_next(520);
    if (!ImGui::BeginPopupModal("Report Message", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    char name[96];
    np_display_text(m->report_name, name, sizeof name);
    ImGui::TextColored(col(t.text_muted), "Reporting a message from");
    ImGui::SameLine(0, 5);
    ImGui::TextUnformatted(name);
    ImGui::Spacing();
    if (m->report_reason < 0 || m->report_reason > 6) m->report_reason = 0;
    ImGui::TextColored(col(t.text_muted), "Reason");
    ImGui::SetNextItemWidth(260);
    if (ImGui::BeginCombo("##report_reason", kReasons[m->report_reason].label)) {
        for (int i = 0; i < 7; ++i)
            if (ImGui::Selectable(kReasons[i].label, i == m->report_reason)) m->report_reason = i;
        ImGui::EndCombo();
    }
    ImGui::Spacing();
    ImGui::TextColored(col(t.text_muted), "Anything to add (optional)");
    ImGui::SetNextItemWidth(460);
    ImGui::InputTextWithHint("##report_note", "What happened, in a sentence", m->report_note, sizeof m->report_note);
    ImGui::Spacing();
    wrapped(t.text_muted, 460,
            "The server already has the message and records its own copy, along with a little of the conversation "
            "around it. Nothing is sent from here except the reason and your note.");
    if (m->report_error[0]) {
        ImGui::Spacing();
        ImGui::TextColored(col(t.warn), "%s", m->report_error);
    }
    ImGui::Spacing();
    bool close = false;
    const bool cancel = ImGui::Button("Cancel", ImVec2(120, 0));
    ui_note_item("np_report.cancel");
    if (cancel) {
        m->report_open = 0;
        close = true;
    }
    ImGui::SameLine();
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    const bool can_send = np && np->report_message && m->report_message_id[0];
    ImGui::BeginDisabled(!can_send);
    const bool send = ImGui::Button("Send Report", ImVec2(150, 0));
    ui_note_item("np_report.send");
    if (send && can_send && !close) {
        const char* ids[1] = {m->report_message_id};
        if (np->report_message(np->user, ids, 1, kReasons[m->report_reason].code, m->report_note) != 0) {
            snprintf(m->report_error, sizeof m->report_error, "%s",
                     "Could not send the report. Are you still connected?");
        } else {
            m->report_open = 0;
            snprintf(m->netplay_status, sizeof m->netplay_status, "%s", "Report sent to the moderation queue.");
            close = true;
        }
    }
    ImGui::EndDisabled();
    if (close) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}
