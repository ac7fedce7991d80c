// The fake's scripted LAN peer, on while the state sets guest_after = N:
// a LAN create_lobby that answers 0 seats the local player as host
// (in_session 1, member 0) and N frames later a ready guest joins with a
// 40 ms round trip. rollback answers 1 unless set; set_input_delay becomes
// input_delay's answer; a start_match that answers 0 reports the start with
// an enabled launch record for the host's seat and that delay; leave ends
// the session.
#include <string>

#include "tests/support/launcher_netplay_fake_rows.h"

namespace {

using namespace netplay_fake;

bool peer_on(LauncherTestNetplay* f) { return f->values.count("guest_after") != 0; }

void put_member(LauncherTestNetplay* f, int index, const char* name, int slot, bool host, int rtt_ms) {
    const std::string p = "member." + std::to_string(index) + ".";
    f->values[p + "name"] = name;
    f->values[p + "slot"] = std::to_string(slot);
    f->values[p + "is_host"] = host ? "1" : "0";
    f->values[p + "is_self"] = host ? "1" : "0";
    f->values[p + "ready"] = "1";
    f->values[p + "rtt_ms"] = std::to_string(rtt_ms);
}

int create_lobby(void* u, const char* name, char* endpoint, const char* password, LauncherSettings* settings,
                 int lan, int max_players) {
    LauncherTestNetplay* f = F(u);
    const int r = f->base.create_lobby(u, name, endpoint, password, settings, lan, max_players);
    if (r != 0 || !peer_on(f) || !lan) return r;
    f->lobby_frame = f->frame;
    f->values["in_session"] = "1";
    f->values["is_host"] = "1";
    put_member(f, 0, "Host", 0, true, -1);
    return 0;
}

int rollback(void* u) {
    log_call(F(u), "rollback()");
    return ival(F(u), "rollback", peer_on(F(u)) ? 1 : 0);
}

void set_input_delay(void* u, int frames) {
    LauncherTestNetplay* f = F(u);
    f->base.set_input_delay(u, frames);
    if (peer_on(f)) f->values["input_delay"] = std::to_string(frames);
}

int start_match(void* u, LauncherSettings* settings) {
    LauncherTestNetplay* f = F(u);
    const int r = f->base.start_match(u, settings);
    if (r != 0 || !peer_on(f)) return r;
    f->values["match_started"] = "1";
    f->values["match.0.enabled"] = "1";
    f->values["match.0.slot"] = "0";
    f->values["match.0.input_delay"] = std::to_string(ival(f, "input_delay", 4));
    return 0;
}

void leave(void* u) {
    LauncherTestNetplay* f = F(u);
    f->base.leave(u);
    if (!peer_on(f)) return;
    f->values["in_session"] = "0";
    f->lobby_frame = -1;
}

} // namespace

void launcher_test_netplay_extend_lan(LauncherTestNetplay* f) {
    f->cb.create_lobby = create_lobby;
    f->cb.rollback = rollback;
    f->cb.set_input_delay = set_input_delay;
    f->cb.start_match = start_match;
    f->cb.leave = leave;
}

void launcher_test_netplay_advance_lan(LauncherTestNetplay* f) {
    if (!peer_on(f) || f->lobby_frame < 0 || f->values.count("member.1.name")) return;
    if (f->frame >= f->lobby_frame + ival(f, "guest_after")) put_member(f, 1, "Guest", 1, false, 40);
}
