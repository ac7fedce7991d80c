// The script's netplay steps over the host's netplay record.
#include "launcher/ui/netplay/np_script.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_udp.h"
#include "launcher/ui/ui_shared.h"
#include "launcher/ui/netplay/np_host.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/netplay/np_match.h"

namespace {

// The chat input holds 256 bytes with its terminator.
constexpr size_t kChatMax = 255;

// On a match rest points into command just past the prefix, so "chat=" alone yields an empty
// argument rather than a failure. On a mismatch rest is left untouched, so callers read it only
// after a true result.
bool after(const char* command, const char* prefix, const char** rest) {
    const size_t n = strlen(prefix);
    if (strncmp(command, prefix, n) != 0) return false;
    *rest = command + n;
    return true;
}

// The host's own answer wins when it offers in_session; the lan_lobby flag set by host() and
// join() is the fallback.
bool in_lobby(const LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    return np->in_session ? np->in_session(np->user) != 0 : m->lan_lobby != 0;
}

int auto_delay(const LauncherModel* m) { return m->manual_delay ? 0 : 1; }

int backend_delay(const RecompLauncherCNetplayCallbacks* np) {
    return np->input_delay ? np->input_delay(np->user) : -1;
}

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int panel(LauncherModel* m, const char* value) {
    if (!m->cart_share || !m->cart_share->enabled) return -1;
    if (strcmp(value, "cartridges") == 0) m->lobby_side_tab = 0;
    else if (strcmp(value, "chat") == 0) m->lobby_side_tab = 1;
    else return -1;
    return 1;
}

int chat(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, const char* text) {
    // A text of 255 bytes passes and 256 is refused rather than cut short. The callback answers 0
    // for success, which becomes the script's 1.
    if (!m->lan_lobby || !np->lobby_chat_send || strlen(text) > kChatMax) return -1;
    return np->lobby_chat_send(np->user, text) == 0 ? 1 : -1;
}

int wait_chat(const RecompLauncherCNetplayCallbacks* np, const char* arg) {
    int n = 0;
    if (!np_script_number(arg, 1, 64, &n) || !np->lobby_chat_count) return -1;
    return np->lobby_chat_count(np->user) >= n ? 1 : 0;
}

int leave(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    if (!in_lobby(m, np)) return -1;
    s_lobby_rom_dismissed = false;
    m->lan_lobby = 0;
    m->lobby_settings_open = 0;
    m->lobby_mods_open = 0;
    m->room_max_players = 0;
    if (np->leave) np->leave(np->user);
    launcher_model_set_view(m, 3);
    m->list_requested = 0;
    return 1;
}

int host(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, const char* endpoint) {
    const size_t len = strlen(endpoint);
    // The limit of 95 leaves room for the terminator in text[96], which the memcpy below fills
    // without a check of its own.
    if (!np->create_lobby || !launcher_model_netplay_disc_ok(m) || len > 95) return -1;
    if (!launcher_udp_port_available(launcher_endpoint_port(endpoint))) return -1;
    void* u = np->user;
    if (np->set_rollback) np->set_rollback(u, m->rollback ? 1 : 0);
    if (np->set_input_prediction) np->set_input_prediction(u, m->input_prediction);
    if (np->set_input_delay) np->set_input_delay(u, m->input_delay);
    // The smaller of the room's limit and the wanted count wins: 12 wanted is clamped to 8, and a
    // room limit of 4 then makes it 4.
    const int room = launcher_model_netplay_room_max_players(m, m->host_lan_room);
    const int wanted = clampi(m->host_max_players, 2, 8);
    const int size = room < wanted ? room : wanted;
    m->host_max_players = size;
    char text[96];
    memcpy(text, endpoint, len + 1);
    // The lobby fields of the model are set after the host accepts; on refusal lan_lobby and
    // lan_address keep their old values, though host_max_players already holds the new size.
    if (np->create_lobby(u, "Native LAN check", text, "", &m->settings, 1, size) != 0) return -1;
    m->room_max_players = size;
    m->lan_lobby = 1;
    m->host_lan_room = 1;
    np_text_copy(endpoint, m->lan_address, sizeof m->lan_address);
    fprintf(stderr, "[dbg] netplay-host seated=%d auto=%d\n", np->in_session ? np->in_session(u) : 0,
            auto_delay(m));
    return 1;
}

int join(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, const char* arg) {
    if (!np->join || !launcher_model_netplay_disc_ok(m)) return -1;
    // The argument is "address,bind", split at the first comma. The bind part may be empty, the
    // address may not.
    const char* comma = strchr(arg, ',');
    if (!comma) return -1;
    const size_t len = (size_t)(comma - arg);
    const char* bind = comma + 1;
    if (len == 0 || len > 95 || strlen(bind) > 63) return -1;
    char address[96], id[104];
    memcpy(address, arg, len);
    address[len] = '\0';
    snprintf(id, sizeof id, "lan:%s", address);
    if (np->join(np->user, id, "", bind) != 0) return -1;
    m->lan_lobby = 1;
    m->room_max_players = launcher_model_netplay_room_max_players(m, 1);
    np_text_copy(address, m->lan_address, sizeof m->lan_address);
    return 1;
}

int wait_players(const LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, const char* arg) {
    int n = 0;
    if (!np_script_number(arg, 2, 4, &n)) return -1;
    if (!in_lobby(m, np) || !np->member_count) return 0;
    // The match is exact: with wait-players=2, a third member keeps the step pending.
    return np->member_count(np->user) == n ? 1 : 0;
}

int wait_rtt(const LauncherModel* m, const RecompLauncherCNetplayCallbacks* np, const char* arg) {
    int ms = 0;
    if (!np_script_number(arg, 0, 60000, &ms)) return -1;
    if (!in_lobby(m, np) || !np->member_count) return 0;
    // rtt starts at -1 and takes the highest peer value, so wait-rtt=0 still waits until some peer
    // has a measured latency. With peers at 20 and 45 ms, wait-rtt=40 passes.
    int peers = 0, rtt = -1;
    const int count = np->member_count(np->user);
    for (int i = 0; i < count; ++i) {
        RecompLauncherCNetplayMember mem;
        if (!np_read_member(np, i, &mem) || mem.is_self) continue;
        ++peers;
        if (mem.rtt_ms > rtt) rtt = mem.rtt_ms;
    }
    if (peers < 1 || rtt < ms) return 0;
    fprintf(stderr, "[dbg] netplay-room peers=%d rtt_ms=%d auto=%d delay=%d backend_delay=%d\n", peers, rtt,
            auto_delay(m), m->input_delay, backend_delay(np));
    return 1;
}

int play(LauncherModel* m, const RecompLauncherCNetplayCallbacks* np) {
    if (!in_lobby(m, np)) return 0;
    LobbySnapshot s;
    np_lobby_snapshot(m, np, &s);
    if (!s.is_host) return -1;
    if (s.seated <= 1 || s.cannot_launch || s.not_ready_count > 0 || s.files_count > 0 || s.missing_count > 0)
        return 0;
    // Read before the start, while the delay fields in the log line are read after it and so show
    // what np_lobby_start left in place.
    const int rtt = np_lobby_max_peer_rtt_ms(np);
    const bool ok = np_lobby_start(m, np);
    fprintf(stderr, "[dbg] netplay-start rtt_ms=%d auto=%d delay=%d backend_delay=%d rollback=%d\n", rtt,
            auto_delay(m), m->input_delay, backend_delay(np), m->rollback ? 1 : 0);
    return ok ? 1 : -1;
}

} // namespace

bool np_script_number(const char* text, int lo, int hi, int* out) {
    if (!text || !*text) return false;
    int v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        // v is at most hi before each step, so with the bounds used in this file (60000 at the
        // largest) the product stays far inside int. For hi = 64, "640" goes 6, 64, 640 and is
        // refused.
        v = v * 10 + (*p - '0');
        if (v > hi) return false;
    }
    if (v < lo) return false;
    *out = v;
    return true;
}

int np_debug_lan_command(LauncherModel* m, const char* command) {
    const RecompLauncherCNetplayCallbacks* np = m && m->netplay_offered ? m->netplay_callbacks : nullptr;
    if (!np || !command) return -1;
    // Polled once per call before the command is matched, so a wait step repeated each frame gives
    // the host a chance to advance.
    if (np->poll) np->poll(np->user);
    const char* arg;
    if (after(command, "panel=", &arg)) return panel(m, arg);
    if (after(command, "chat=", &arg)) return chat(m, np, arg);
    // Prefixes match from the first character, so "wait-chat=2" is not taken by the chat= step
    // above.
    if (after(command, "wait-chat=", &arg)) return wait_chat(np, arg);
    if (strcmp(command, "leave") == 0) return leave(m, np);
    if (after(command, "host=", &arg)) return host(m, np, arg);
    if (after(command, "join=", &arg)) return join(m, np, arg);
    if (after(command, "wait-players=", &arg)) return wait_players(m, np, arg);
    if (after(command, "wait-rtt=", &arg)) return wait_rtt(m, np, arg);
    if (strcmp(command, "play") == 0) return play(m, np);
    // Stays pending on every call; ending this wait is left to the caller.
    if (strcmp(command, "wait-start") == 0) return 0;
    return -1;
}
