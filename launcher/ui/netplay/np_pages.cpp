// The netplay mode and sign-in pages and the small netplay functions.
#include "launcher/ui/netplay/np_pages.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_launch.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/ui_items.h"

namespace {

NpPageState g_np;

const char kNotInBuild[] = "Online play is not available in this build.";
const char kSignInUnavailable[] = "Online play requires Discord sign-in. Sign-in is currently unavailable.";
const char kFindPlayers[] =
    "Find players on the lobby server. Sign in with Discord so your name is yours across sessions.";

ImVec4 col(const RezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }
ImU32 col32(const RezColor& c) { return ImGui::GetColorU32(col(c)); }

const RecompLauncherCNetplayCallbacks* record_of(const LauncherModel* m) {
    return m && m->netplay_offered ? m->netplay_callbacks : nullptr;
}

void safe_copy(char* out, size_t size, const char* in) { snprintf(out, size, "%s", in ? in : ""); }

// View flow step 2 and 3: online mode with the connecting line, view 3.
void go_online_list(LauncherModel* m) {
    m->netplay_mode = 2;
    m->list_requested = 0;
    safe_copy(m->netplay_status, sizeof m->netplay_status, "Connecting to lobby server…");
    launcher_model_set_view(m, 3);
}

} // namespace

NpPageState& np_page_state() { return g_np; }
void np_page_state_reset() { g_np = NpPageState{}; }

NpOnlineCard np_online_card(const NpOnlineInputs& in, double seconds_checked) {
    NpOnlineCard c;
    if (!in.record) {
        c.text = kNotInBuild;
        return c;
    }
    if (!in.has_sign_in_state) {
        c.enabled = in.has_connect;
        c.text = in.has_connect ? kSignInUnavailable : kNotInBuild;
        return c;
    }
    if (in.state == 1 && in.available) {
        c.checking = true;
        if (seconds_checked <= 5.0) {
            c.text = in.has_connect ? "Checking your saved sign-in…" : kNotInBuild;
            c.line = NP_LINE_CHECKING;
        } else {
            c.enabled = in.has_connect;
            c.text = in.has_connect ? kFindPlayers : kNotInBuild;
            c.line = NP_LINE_STILL_CHECKING;
        }
        return c;
    }
    if (in.available && in.state == 2) c.line = NP_LINE_SIGNED_IN;
    else if (in.available && in.state == 3) c.line = NP_LINE_NOT_SIGNED_IN;
    if (!in.has_connect) {
        c.text = kNotInBuild;
    } else {
        c.enabled = true;
        c.text = in.available ? kFindPlayers : kSignInUnavailable;
    }
    return c;
}

const char* np_card_line_text(NpCardLine line) {
    switch (line) {
    case NP_LINE_CHECKING: return "Checking your saved sign-in…";
    case NP_LINE_STILL_CHECKING: return "Still checking your saved sign-in. Online play requires sign-in.";
    case NP_LINE_SIGNED_IN: return "Signed in as";
    case NP_LINE_NOT_SIGNED_IN: return "Not signed in";
    default: return "";
    }
}

bool np_mode_card(const LauncherTheme& t, const char* id, const char* title, const char* text, float width,
                  bool online) {
    ImGui::PushID(id);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 size(width, 150.0f);
    const bool clicked = ImGui::InvisibleButton("##card", size);
    char item[40];
    snprintf(item, sizeof item, "np.%s", id);
    ui_note_item(item);
    const bool hot = ImGui::IsItemHovered() || ImGui::IsItemFocused();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 q(p.x + size.x, p.y + size.y);
    dl->AddRectFilled(p, q, col32(hot ? t.panel_hovered : t.panel), 10.0f);
    if (hot) dl->AddRect(p, q, col32(online ? t.accent : t.focus_ring), 10.0f, 0, 2.0f);
    else dl->AddRect(p, q, col32(t.border), 10.0f, 0, 1.0f);
    dl->AddText(ImVec2(p.x + 20, p.y + 18), col32(online ? t.accent2 : t.text), title);
    dl->AddText(nullptr, 0.0f, ImVec2(p.x + 20, p.y + 50), col32(t.text_muted), text, nullptr,
                width - 20.0f - 48.0f);
    ImGui::PopID();
    ImGui::SetCursorScreenPos(ImVec2(p.x, q.y + 14.0f));
    ImGui::Dummy(ImVec2(0, 0));
    return clicked;
}

void np_display_combo(LauncherModel* m) {
    if (!m || !m->display_size_labels || m->display_size_count <= 1) return;
    int& v = m->settings.display_size;
    const char* preview = v >= 0 && v < m->display_size_count && m->display_size_labels[v] ? m->display_size_labels[v] : "";
    ImGui::SetNextItemWidth(200);
    if (ImGui::BeginCombo("Your display##netplay_view", preview)) {
        for (int i = 0; i < m->display_size_count; ++i) {
            const char* label = m->display_size_labels[i] ? m->display_size_labels[i] : "";
            ImGui::PushID(i);
            if (ImGui::Selectable(label, i == v)) v = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Only changes your view. Other players can use a different size.");
    ImGui::Spacing();
}

void draw_netplay_mode_page(LauncherModel* m, const LauncherTheme& t) {
    NpPageState& st = g_np;
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    np_display_combo(m);
    if (np && np->poll) np->poll(np->user);

    ImGui::TextColored(col(t.accent2), "NETPLAY");
    ImGui::Spacing();
    const float avail = ImGui::GetContentRegionAvail().x;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + (avail < 760 ? avail : 760));
    ImGui::TextColored(col(t.text_muted), "%s",
                       "How do you want to play? You can change this any time by coming back here.");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 18));

    NpOnlineInputs in;
    in.record = np != nullptr;
    if (np) {
        in.has_sign_in_state = np->sign_in_state != nullptr;
        in.has_connect = np->connect != nullptr;
        in.available = np->begin_sign_in && np->sign_in_available && np->sign_in_available(np->user);
        in.state = np->sign_in_state ? np->sign_in_state(np->user) : 0;
    }
    const double now = ImGui::GetTime();
    const bool checking = in.record && in.has_sign_in_state && in.state == 1 && in.available;
    if (!checking) st.quiet_signin_since = 0;
    else if (st.quiet_signin_since == 0) st.quiet_signin_since = now;
    st.card = np_online_card(in, checking ? now - st.quiet_signin_since : 0.0);

    const float w = avail > 900 ? 420.0f : (avail - 30.0f) / 2.0f;
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const bool lan = np_mode_card(t, "lan", "LAN / Direct IP",
                                  "Play with someone on your network, or connect straight to an address they give "
                                  "you. No account, no lobby server.",
                                  w, false);
    st.lan_rect = ImRect(top, ImVec2(top.x + w, top.y + 150));
    const ImVec2 online_pos(top.x + w + 24.0f, top.y);
    ImGui::SetCursorScreenPos(online_pos);
    ImGui::BeginDisabled(!st.card.enabled);
    const bool online = np_mode_card(t, "online", "Online Netplay", st.card.text, w, true);
    ImGui::EndDisabled();
    st.online_rect = ImRect(online_pos, ImVec2(online_pos.x + w, online_pos.y + 150));
    ImGui::SetCursorScreenPos(ImVec2(top.x, top.y + 190.0f));

    switch (st.card.line) {
    case NP_LINE_CHECKING:
    case NP_LINE_STILL_CHECKING: ImGui::TextColored(col(t.text_muted), "%s", np_card_line_text(st.card.line)); break;
    case NP_LINE_SIGNED_IN: {
        char name[128];
        np_display_text(np->account_name ? np->account_name(np->user) : nullptr, name, sizeof name);
        ImGui::TextColored(col(t.text_muted), "Signed in as");
        ImGui::SameLine(0, 6);
        ImGui::TextColored(col(t.good), "%s", name);
        break;
    }
    case NP_LINE_NOT_SIGNED_IN: {
        char err[256];
        np_display_text(np->sign_in_error ? np->sign_in_error(np->user) : nullptr, err, sizeof err);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 760);
        ImGui::TextColored(col(t.warn), "Not signed in%s%s", err[0] ? " — " : "", err);
        ImGui::PopTextWrapPos();
        break;
    }
    default: break;
    }

    if (!m) return;
    if (lan) {
        m->list_requested = 0;
        m->netplay_mode = 1;
        m->netplay_status[0] = '\0';
        launcher_model_set_view(m, 3);
    } else if (online && st.card.enabled) {
        if (np && np->sign_in_state && in.state == 2) go_online_list(m);
        else launcher_model_set_view(m, 9);
    }
}

void draw_netplay_signin_page(LauncherModel* m, const LauncherTheme& t) {
    NpPageState& st = g_np;
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    int state = 0;
    if (np) {
        if (np->poll) np->poll(np->user);
        if (np->sign_in_state) state = np->sign_in_state(np->user);
        if (state == 2) {
            go_online_list(m);
            return;
        }
    }
    ImGui::TextColored(col(t.accent2), "SIGN IN");
    ImGui::Spacing();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 640);
    ImGui::TextColored(col(t.text), "%s",
                       "Signing in with Discord gives you a name that is yours across sessions and devices, on "
                       "this server and any other that uses it.");
    ImGui::Spacing();
    ImGui::TextColored(col(t.text_muted), "%s",
                       "Online play on this server needs an account. LAN and Direct IP do not — go back and pick "
                       "those to play without signing in.");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 16));

    const bool can_begin = np && np->begin_sign_in;
    if (state == 1) {
        const double now = ImGui::GetTime();
        if (st.s_signin_waiting_since == 0) st.s_signin_waiting_since = now;
        ImGui::TextColored(col(t.accent2), "Waiting for Discord…");
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 640);
        ImGui::TextColored(col(t.text_muted), "%s",
                           "Finish signing in on the page that opened in your browser. This screen will move on by "
                           "itself.");
        ImGui::PopTextWrapPos();
        if (now - st.s_signin_waiting_since > 10.0) {
            ImGui::Spacing();
            ImGui::TextColored(col(t.text_muted), "%s",
                               "Still waiting. If the browser never opened, or you closed the page, start again:");
            ImGui::Spacing();
            const bool retry = ImGui::Button("Retry Discord Sign In", ImVec2(240, 36));
            ui_note_item("np.retry");
            if (retry) {
                st.s_signin_waiting_since = now;
                if (can_begin) np->begin_sign_in(np->user);
            }
        }
    } else {
        st.s_signin_waiting_since = 0;
        const bool begin = ImGui::Button("Sign in with Discord", ImVec2(240, 40));
        ui_note_item("np.signin");
        if (begin && can_begin) np->begin_sign_in(np->user);
        if (state == 3 && np->sign_in_error) {
            char err[256];
            np_display_text(np->sign_in_error(np->user), err, sizeof err);
            if (err[0]) {
                ImGui::Spacing();
                ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 640);
                ImGui::TextColored(col(t.warn), "%s", err);
                ImGui::PopTextWrapPos();
            }
        }
    }
    ImGui::Dummy(ImVec2(0, 20));
    const bool back = ImGui::Button("Back", ImVec2(120, 34));
    ui_note_item("np.back");
    if (back && m) launcher_model_set_view(m, 8);
}

const char* np_effective_name(LauncherModel* m) {
    if (!m) return "";
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (np && np->sign_in_state && np->account_name && np->sign_in_state(np->user) == 2) {
        const char* name = np->account_name(np->user);
        if (name && name[0]) {
            static char s_name[64];
            np_text_copy(name, s_name, sizeof s_name);
            return s_name;
        }
    }
    return m->settings.netplay_name;
}

void np_open_name_modal(LauncherModel* m) {
    if (!m) return;
    np_text_copy(np_effective_name(m), m->name_edit, sizeof m->name_edit);
    m->name_modal_error[0] = '\0';
    m->name_modal_open = 1;
}

int np_guess_local_seat(const LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = record_of(m);
    if (!np || !np->member_count || !np->member_get) return 0;
    const int count = np->member_count(np->user);
    RecompLauncherCNetplayMember mem;
    for (int i = 0; i < count; ++i)
        if (np_read_member(np, i, &mem) && mem.is_self) return mem.slot >= 0 ? mem.slot : i;
    char own[64];
    np_text_copy(m->settings.netplay_name, own, sizeof own);
    if (!own[0] && np->player_name && !np->player_name(np->user, own, sizeof own)) own[0] = '\0';
    own[sizeof own - 1] = '\0';
    if (!own[0]) return 0;
    for (int i = 0; i < count; ++i)
        if (np_read_member(np, i, &mem) && strcmp(mem.name, own) == 0) return mem.slot >= 0 ? mem.slot : i;
    return 0;
}
