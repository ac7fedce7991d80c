// Match start, input delay and the launch of a netplay match; the host's
// lobby error codes turned into status texts.
#include "launcher/ui/netplay/np_match.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/netplay/np_host.h"

namespace {

// A failed mod commit is tried again at most once a second on the GUI clock.
bool s_commit_failed;
double s_commit_at;

double gui_clock() { return ImGui::GetCurrentContext() ? ImGui::GetTime() : 0.0; }

void set_status(LauncherModel* m, const char* text) { np_text_copy(text, m->netplay_status, sizeof m->netplay_status); }

void set_status_f(LauncherModel* m, const char* format, const char* arg) {
    std::string s(format);
    const size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, arg ? arg : "");
    set_status(m, s.c_str());
}

struct ErrorRow {
    const char* code;
    const char* text;
};
// The codes whose effect is one fixed status text.
const ErrorRow kStatusRows[] = {
    {"password_invalid", "That password can't be used. Use a shorter one without control characters."},
    {"need_players", "Need two players before starting."},
    {"missing_endpoints", "Peer connection info missing \xE2\x80\x94 have guests rejoin, then retry Play."},
    {"host_slot_fixed", "Host stays in seat 1. Rearrange guests among the other seats."},
    {"not_host", "Only the host can start the match."},
    {"not_all_ready", "Lobby server is outdated (ready gate). Retry Play, or redeploy veviru-ziz-uzezer main."},
    {"connect_timeout_ice",
     "Online connection timed out. Allow the game through your firewall, then rejoin and retry."},
    {"connect_timeout_lan",
     "LAN connection timed out. Check the address, firewall, and that both players are still in the lobby."},
    {"peer_disconnected", "The other player stopped responding. Rejoin to retry."},
    {"transport_unavailable", "Online transport could not start. This build must include ICE/NAT traversal."},
    {"netplay_start_failed", "Netplay could not start. Check the log and retry."},
    {"disc_mismatch", "Disc dump does not match the host (TOC / tracks). Mount the same supported .cue dump."},
    {"version_mismatch", "Game version does not match the lobby."},
    {"game_mismatch", "This lobby is for a different game."},
    {"peer_needs_mods", "Cannot start yet: a player is missing mods this lobby uses. Open Mods to see who, or turn "
                        "the mod off."},
    {"peer_not_ready", "Cannot start yet: a player has not selected their copy of the game."},
    {"local_not_ready", "Cannot start yet: select your copy of the game first."},
    {"peer_needs_files", "Cannot start yet: a player has not selected the files this lobby's mods need (a ROM of "
                         "another game)."},
    {"need_mods", "This lobby needs mods you do not have. Open Mods to see which, install them, then join again."},
    {"mod_offer_too_large", "Too many mods installed to announce to the lobby. Remove some and try again."},
};
const char* const kRelayCodes[] = {"ice_not_connected", "host_relay_unproven", "host_relay_spectators",
                                   "relay_unavailable"};

void apply_error(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, const char* code) {
    if (strcmp(code, "name_rejected") == 0) {
        np_text_copy("That name can't be used. Please pick another one.", m->name_modal_error,
                     sizeof m->name_modal_error);
        m->settings.netplay_name[0] = '\0';
        m->name_modal_open = 1;
        m->name_modal_asked = 1;
        return;
    }
    if (strcmp(code, "lobby_name_rejected") == 0) {
        np_text_copy("That lobby name can't be used. Please rename the lobby.", m->lobby_name_error,
                     sizeof m->lobby_name_error);
        m->host_modal_open = 1;
        return;
    }
    for (const ErrorRow& r : kStatusRows)
        if (strcmp(code, r.code) == 0) return set_status(m, r.text);
    for (const char* relay : kRelayCodes) {
        if (strcmp(code, relay) != 0) continue;
        const int pending = np->relay_pending ? np->relay_pending(np->user, 0) != 0 : 0;
        return set_status(m, launcher_model_relay_error_text(code, pending));
    }
    if (strcmp(code, "cooldown") == 0) {
        const char* why = np->automatch_error ? np->automatch_error(np->user) : nullptr;
        return set_status_f(m, "Matchmaking: %s", why && *why ? why : "Cooldown For Declining");
    }
    set_status_f(m, "Lobby error: %s", code);
}

// A seat 0..7, or a spectator place when the room has them; delay 0..20.
bool record_usable(const RecompLauncherCNetplayCallbacks* np, const RecompLauncherCNetplayMatch& r) {
    if (r.input_delay < 0 || r.input_delay > 20) return false;
    if (r.slot >= 0 && r.slot <= 7) return true;
    if (!np->spectators_enabled || !np->first_spectator_slot || !np->spectators_enabled(np->user)) return false;
    const int first = np->first_spectator_slot(np->user, 0);
    return r.slot >= first && r.slot <= first + 3;
}

} // namespace

int np_lobby_max_peer_rtt_ms(const RecompLauncherCNetplayCallbacks* np) {
    if (!np || !np->member_count || !np->member_get) return 0;
    int best = 0;
    const int count = np->member_count(np->user);
    for (int i = 0; i < count; ++i) {
        RecompLauncherCNetplayMember mem;
        if (!np_read_member(np, i, &mem) || mem.is_self) continue;
        if (mem.rtt_ms > best) best = mem.rtt_ms;
    }
    return best;
}

int np_delay_for_rtt(int rtt, bool rollback) {
    if (rollback) {
        return rtt < 50 ? 4 : rtt < 80 ? 5 : rtt < 120 ? 7 : rtt < 160 ? 8 : rtt < 200 ? 9 : 10;
    }
    if (rtt <= 0) return 4;
    const long long r = rtt < 60000 ? rtt : 60000;
    const int d = (int)((r * 60 + 999) / 1000) + 3;
    return d < 20 ? d : 20;
}

int np_prediction_for_delay(int delay) {
    const int p = (delay > 2 ? delay : 2) + 4;
    return p < 16 ? p : 16;
}

bool np_lobby_start(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    if (!m) return false;
    static const char kRefused[] =
        "Could not start lobby (need at least two players, or server rejected start).";
    if (!np) {
        set_status(m, kRefused);
        return false;
    }
    void* u = np->user;
    if (np->set_rollback) np->set_rollback(u, m->rollback ? 1 : 0);
    if (np->rollback) m->rollback = np->rollback(u) != 0;
    const int rtt = np_lobby_max_peer_rtt_ms(np);
    if (!m->manual_delay && np->set_input_delay) {
        m->input_delay = np_delay_for_rtt(rtt, m->rollback);
        np->set_input_delay(u, m->input_delay);
    }
    if (m->rollback && !m->manual_prediction && np->set_input_prediction) {
        m->input_prediction = np_prediction_for_delay(m->input_delay);
        np->set_input_prediction(u, m->input_prediction);
    }
    if (np->set_mods_ready) np->set_mods_ready(u, np->missing_mod_count ? np->missing_mod_count(u, 1) == 0 : 1);
    if (!np->start_match || np->start_match(u, &m->settings) != 0) {
        set_status(m, kRefused);
        return false;
    }
    m->netplay_status[0] = '\0';
    if (np->match_started && np->match_started(u)) np_try_launch(m);
    else set_status(m, "Starting match\xE2\x80\xA6");
    return true;
}

void np_try_launch(LauncherModel* m) {
    const RecompLauncherCNetplayCallbacks* np = m ? m->netplay_callbacks : nullptr;
    if (!m || !m->netplay_offered || !np || !np->match) return;
    RecompLauncherCNetplayMatch rec;
    if (!np_read_match(np, &rec) || !rec.enabled) {
        s_commit_failed = false;
        return;
    }
    void* u = np->user;
    if (!launcher_model_can_launch(m)) {
        const char* noun = m->media_noun && *m->media_noun ? m->media_noun : "ROM";
        fprintf(stderr, "netplay: launch refused: no verified %s selected\n", noun);
        set_status_f(m, "Cannot start: select your %s first.", noun);
        if (np->launch_done) np->launch_done(u);
        return;
    }
    const RecompLauncherCModProvider* mods = m->mod_provider;
    if (mods && mods->commit_for_netplay) {
        const double now = gui_clock();
        if (s_commit_failed && ImGui::GetCurrentContext() && now - s_commit_at < 1.0) return;
        s_commit_at = now;
        if (!mods->commit_for_netplay(mods->user, launcher_model_rom_path(m))) {
            s_commit_failed = true;
            mod_note_error(m);
            static const char kNoMods[] = "this lobby's mods could not be applied on this machine.";
            set_status_f(m, "Cannot start: %s", m->mod_message[0] ? m->mod_message : kNoMods);
            return; // the host still reports the start: tried again later
        }
        s_commit_failed = false;
    }
    if (!record_usable(np, rec)) {
        fprintf(stderr, "netplay: launch refused: match record slot %d delay %d out of range\n", (int)rec.slot,
                (int)rec.input_delay);
        set_status(m, "Cannot start: the match record from the host is not usable.");
        if (np->launch_done) np->launch_done(u);
        return;
    }
    static_assert(sizeof rec == sizeof m->settings.netplay_match, "the whole launch record");
    memcpy(m->settings.netplay_match, &rec, sizeof rec);
    if (launcher_debug_active())
        fprintf(stderr, "[dbg] netplay-launch delay=%d slot=%d enabled=%d\n", (int)rec.input_delay, (int)rec.slot,
                (int)rec.enabled);
    if (np->launch_done) np->launch_done(u);
    m->exit_request = 1;
}

void np_ingest_last_error(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    if (!m || !np || !np->lobby_error) return;
    const char* code = np->lobby_error(np->user);
    if (!code || !*code) return;
    // The host may drop its text once cleared: act on a copy.
    const std::string kept(code);
    apply_error(m, np, kept.c_str());
    if (np->clear_lobby_error) np->clear_lobby_error(np->user);
}

void np_match_state_reset() {
    s_commit_failed = false;
    s_commit_at = 0.0;
}
