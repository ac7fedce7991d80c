// The fake netplay record: every entry answers from the fake's state.
#include "tests/support/launcher_netplay_fake.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "launcher/model/launcher_udp.h"

#include "tests/support/launcher_hosts.h"
#include "tests/support/launcher_netplay_fake_rows.h"

namespace {

using namespace netplay_fake;

// Builds a netplay callback record whose entries log their call and answer from a map of text
// values in LauncherTestNetplay. Single answers are keyed by the entry's name and rows by keys
// such as "chat.0.text". Simple entries are generated from macro lists that also produce the name
// table and the assignments in init. Some entries write to the map, so a sent line or a moved
// member shows in later answers. Scripts fill the map at once or at a given frame, which
// begin_frame applies. Creating a lobby also binds a real UDP socket, held until it is left or the
// fake is destroyed.
std::string q(const char* s) { return launcher_test_json_quote(s); }

const Field kLobby[] = {TXT(RecompLauncherCLobby, id),
                        TXT(RecompLauncherCLobby, name),
                        TXT(RecompLauncherCLobby, host_name),
                        INT(RecompLauncherCLobby, players),
                        INT(RecompLauncherCLobby, max_players),
                        INT(RecompLauncherCLobby, has_password),
                        INT(RecompLauncherCLobby, ping_ms),
                        INT(RecompLauncherCLobby, kind),
                        TXT(RecompLauncherCLobby, country_code),
                        INT(RecompLauncherCLobby, spectators_allowed),
                        INT(RecompLauncherCLobby, spectator_places),
                        INT(RecompLauncherCLobby, spectators),
                        INT(RecompLauncherCLobby, latency_estimated)};
using Member = RecompLauncherCNetplayMember;
const Field kMember[] = {INT(Member, slot),          TXT(Member, name),
                         TXT(Member, account_id),    INT(Member, ready),
                         INT(Member, is_host),       INT(Member, rtt_ms),
                         INT(Member, is_self),       INT(Member, bios_reported),
                         INT(Member, has_scph1001),  INT(Member, uses_openbios),
                         INT(Member, in_spectator_table), INT(Member, can_bring_card),
                         INT(Member, has_slot1_card), INT(Member, card_offered),
                         TXT(Member, country_code),  INT(Member, mod_state_reported),
                         INT(Member, missing_mods),  INT(Member, missing_files),
                         TXT(Member, files_to_select)};
using Chat = RecompLauncherCNetplayChatMessage;
const Field kChat[] = {TXT(Chat, sender_name), TXT(Chat, message_id),    TXT(Chat, sender_account_id),
                       TXT(Chat, text),        INT(Chat, from_self),     INT(Chat, system_message),
                       INT(Chat, sequence)};
using Online = RecompLauncherCNetplayOnlinePlayer;
const Field kOnline[] = {TXT(Online, name),      TXT(Online, account_id), TXT(Online, country_code),
                         TXT(Online, lobby_name), INT(Online, in_lobby),  INT(Online, hosting),
                         INT(Online, is_self)};
using Queue = RecompLauncherCNetplayQueue;
const Field kQueue[] = {TXT(Queue, key), TXT(Queue, label), TXT(Queue, description), TXT(Queue, release)};
using Opp = RecompLauncherCNetplayOpponent;
const Field kOpponent[] = {TXT(Opp, name),       TXT(Opp, handle), TXT(Opp, country_code), TXT(Opp, queue_name),
                           INT(Opp, estimated_latency_ms), INT(Opp, seconds_left)};
using Addr = RecompLauncherCNetplayAddress;
const Field kAddress[] = {TXT(Addr, ip_address), TXT(Addr, label)};
using HostMod = RecompLauncherCNetplayHostMod;
const Field kHostMod[] = {TXT(HostMod, package_id),  TXT(HostMod, version),    TXT(HostMod, title),
                          INT(HostMod, installed_locally), TXT(HostMod, local_status), INT(HostMod, built_in),
                          TXT(HostMod, host_runs),   TXT(HostMod, features_need_files)};
using Match = RecompLauncherCNetplayMatch;
// fake_match clears these members before filling them, four bytes each, so a member added here
// must be 32 bits wide. Members left out keep the byte pattern.
const Field kMatch[] = {INT(Match, enabled), INT(Match, slot), INT(Match, input_delay)};

// A value stored under the entry's own name takes precedence over the number of rows, so a script
// can announce a count that differs from the rows it supplies.
int count_of(LauncherTestNetplay* f, const char* entry, const char* prefix) {
    log_call(f, std::string(entry) + "()");
    return ival(f, entry, rows(f, prefix));
}

// The entry's name serves three times: fake_room_size, the log text "room_size()" and the key
// "room_size" all come from `n`. Renaming an entry therefore also changes the scripts that set it.
#define NP_INT0(n)                                                                                                     \
    int fake_##n(void* u) {                                                                                            \
        log_call(F(u), #n "()");                                                                                       \
        return ival(F(u), #n);                                                                                         \
    }
#define NP_VOID0(n)                                                                                                    \
    void fake_##n(void* u) { log_call(F(u), #n "()"); }
#define NP_TEXT0(n)                                                                                                    \
    const char* fake_##n(void* u) {                                                                                    \
        log_call(F(u), #n "()");                                                                                       \
        return tval(F(u), #n);                                                                                         \
    }
// Setters of this form only log. After set_rollback(1) the value behind `rollback` is unchanged,
// and a script has to set it if the answer should follow.
#define NP_VOID1(n)                                                                                                    \
    void fake_##n(void* u, int a) { log_call(F(u), #n "(" + std::to_string(a) + ")"); }
#define NP_INT1(n)                                                                                                     \
    int fake_##n(void* u, int a) {                                                                                     \
        log_call(F(u), #n "(" + std::to_string(a) + ")");                                                              \
        return ival(F(u), #n);                                                                                         \
    }
// The argument is logged as a JSON string, so quotes and control characters stay readable on one
// line. Null and empty text both appear as "".
#define NP_VOIDS(n)                                                                                                    \
    void fake_##n(void* u, const char* s) { log_call(F(u), #n "(" + q(s) + ")"); }
#define NP_INTS(n)                                                                                                     \
    int fake_##n(void* u, const char* s) {                                                                             \
        log_call(F(u), #n "(" + q(s) + ")");                                                                           \
        return ival(F(u), #n);                                                                                         \
    }
// `prefix` selects the row group and `fields` the members to fill. lobby_chat_get and
// server_chat_get share the prefix "chat" and so answer from the same rows.
#define NP_ROW(n, prefix, fields, T)                                                                                   \
    int fake_##n(void* u, int index, T* out) {                                                                         \
        log_call(F(u), #n "(" + std::to_string(index) + ")");                                                          \
        return fill_row(F(u), prefix, index, out, fields);                                                             \
    }

// The lists are expanded three times: into functions, into kEntries and into the assignments of
// launcher_test_netplay_init. A name added here needs a member of the same name and signature in
// RecompLauncherCNetplayCallbacks, or the build fails.
#define NP_INT0_LIST(X)                                                                                                \
    X(in_session) X(automatch_offered) X(automatch_state) X(seconds_queued) X(players_waiting) X(match_live)           \
    X(room_size) X(is_connected) X(is_host) X(match_started) X(input_delay) X(rollback) X(input_prediction)            \
    X(multitap_analog) X(is_connecting) X(mod_download_progress_all) X(lobby_kinds_available) X(lobby_kind)           \
    X(download_all_mods) X(can_download_mods) X(swap_state) X(spectators_allowed) X(spectators_enabled)              \
    X(spectator_seats) X(guest_cards_allowed) X(host_may_spectate) X(sign_in_available) X(begin_sign_in)             \
    X(sign_in_state) X(connection_type)
#define NP_VOID0_LIST(X)                                                                                               \
    X(refresh_lobbies) X(automatch_leave) X(match_accepted) X(poll)                               \
    X(cancel_mod_downloads) X(lobby_mods_changed) X(sign_out)
#define NP_TEXT0_LIST(X)                                                                                               \
    X(lobby_url) X(error_text) X(address_text) X(lobby_error) X(account_name) X(account_handle) X(sign_in_error)      \
    X(automatch_error) X(connection_type_label)
#define NP_VOID1_LIST(X)                                                                                               \
    X(handoff_notify) X(set_mods_ready) X(set_input_delay) X(set_rollback) X(set_input_prediction)     \
    X(set_multitap_analog) X(set_lobby_kind) X(set_spectators_allowed) X(set_guest_cards_allowed)      \
    X(set_list_source) X(answer_match) X(set_connection_type) X(network_switch_a) X(set_ready) X(network_switch_b)
#define NP_INT1_LIST(X)                                                                                                \
    X(announce_room_size) X(missing_mod_count) X(download_mod) X(mod_download_progress) X(request_seat)               \
    X(request_swap) X(first_spectator_slot) X(relay_pending)
#define NP_VOIDS_LIST(X) X(set_lobby_url) X(set_player_name) X(set_blocked_list)
#define NP_INTS_LIST(X) X(text_rejected) X(join_queue)

NP_INT0_LIST(NP_INT0)
NP_VOID0_LIST(NP_VOID0)
NP_TEXT0_LIST(NP_TEXT0)
NP_VOID1_LIST(NP_VOID1)
NP_INT1_LIST(NP_INT1)
NP_VOIDS_LIST(NP_VOIDS)
NP_INTS_LIST(NP_INTS)

NP_ROW(lobby_at, "lobby", kLobby, RecompLauncherCLobby)
NP_ROW(member_get, "member", kMember, RecompLauncherCNetplayMember)
NP_ROW(lobby_chat_get, "chat", kChat, RecompLauncherCNetplayChatMessage)
NP_ROW(server_chat_get, "chat", kChat, RecompLauncherCNetplayChatMessage)
NP_ROW(online_get, "online", kOnline, RecompLauncherCNetplayOnlinePlayer)
NP_ROW(queue_get, "queue", kQueue, RecompLauncherCNetplayQueue)
NP_ROW(host_mod_get, "hostmod", kHostMod, RecompLauncherCNetplayHostMod)
NP_ROW(local_address_at, "address", kAddress, RecompLauncherCNetplayAddress)

int fake_lobby_count(void* u) { return count_of(F(u), "lobby_count", "lobby"); }
int fake_member_count(void* u) { return count_of(F(u), "member_count", "member"); }
// Counts the same "chat" rows as the server chat, so a line sent to one shows in both, unless a
// script fixes one of the counts.
int fake_lobby_chat_count(void* u) { return count_of(F(u), "lobby_chat_count", "chat"); }
int fake_server_chat_count(void* u) { return count_of(F(u), "server_chat_count", "chat"); }
int fake_online_count(void* u) { return count_of(F(u), "online_count", "online"); }
int fake_automatch_queue_count(void* u) { return count_of(F(u), "automatch_queue_count", "queue"); }
int fake_host_mod_count(void* u) { return count_of(F(u), "host_mod_count", "hostmod"); }
// Rows of this kind have the prefix "conntype", the one fake_connection_type_get builds its keys
// from.
int fake_connection_type_count(void* u) { return count_of(F(u), "connection_type_count", "conntype"); }

// There is a single opponent, so row 0 is read and its keys start with "opponent.0.".
int fake_opponent_get(void* u, RecompLauncherCNetplayOpponent* out) {
    log_call(F(u), "opponent_get()");
    return fill_row(F(u), "opponent", 0, out, kOpponent);
}
int fake_match(void* u, void* record, size_t size) {
    log_call(F(u), "match(" + std::to_string(size) + ")");
    // Answers 0 and leaves the record alone when the caller's buffer is too small or the script
    // has no match row. The size test must come before any byte is written.
    if (size < sizeof(RecompLauncherCNetplayMatch) || rows(F(u), "match") == 0) return 0;
    unsigned char* b = static_cast<unsigned char*>(record);
    // Fills the whole record, including the members kMatch does not list, with bytes that depend
    // on their offset. A reader that shifts, drops or clears part of the record can then be
    // noticed.
    for (size_t i = 0; i < sizeof(RecompLauncherCNetplayMatch); ++i) b[i] = launcher_test_match_pattern(i);
    // Removes the pattern from the listed members before fill_row runs, so no pattern bytes remain
    // in them.
    for (const Field& fd : kMatch) memset(b + fd.offset, 0, sizeof(int32_t));
    return fill_row(F(u), "match", 0, record, kMatch);
}
// A sent line joins the chat rows as the local player's.
int chat_send(LauncherTestNetplay* f, const char* entry, const char* text) {
    // Serves both chats. A non-zero value stored under the entry's name is returned as the result,
    // and no row is added in that case.
    log_call(f, std::string(entry) + "(" + q(text) + ")");
    const int r = ival(f, entry);
    if (r != 0) return r;
    // The current row count is the index of the new row. With two rows present the line goes to
    // "chat.2.", with sequence 1002 and message id "sent-2".
    const int n = rows(f, "chat");
    const std::string p = "chat." + std::to_string(n) + ".";
    f->values[p + "text"] = text ? text : "";
    f->values[p + "sender_name"] = tval(f, "local_player_name") ? tval(f, "local_player_name") : "Me";
    f->values[p + "from_self"] = "1";
    f->values[p + "sequence"] = std::to_string(1000 + n);
    f->values[p + "message_id"] = "sent-" + std::to_string(n);
    return 0;
}
int fake_lobby_chat_send(void* u, const char* text) { return chat_send(F(u), "lobby_chat_send", text); }
int fake_server_chat_send(void* u, const char* text) { return chat_send(F(u), "server_chat_send", text); }
// The launch record is consumed: the start is no longer reported.
void fake_launch_done(void* u) {
    log_call(F(u), "launch_done()");
    // Until this runs, match_started keeps the value the script gave it, so a caller that polls
    // goes on seeing the start.
    F(u)->values["match_started"] = "0";
}
void fake_clear_lobby_error(void* u) {
    log_call(F(u), "clear_lobby_error()");
    F(u)->values.erase("lobby_error");
}
int fake_commit_for_netplay(void* u, const char* path) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "commit_for_netplay(" + q(path) + ")");
    // The first commit_failures calls answer 0 and later ones 1: with a value of 2, calls one and
    // two fail and the third succeeds. launcher_test_netplay_init sets the counter back to 0.
    return f->commit_calls++ < ival(f, "commit_failures") ? 0 : 1;
}
const char* fake_mods_error(void* u) { return tval(F(u), "mod_error"); }
int fake_join(void* u, const char* id, const char* password, const char* bind) {
    log_call(F(u), "join(" + q(id) + "," + q(password) + "," + q(bind) + ")");
    return ival(F(u), "join");
}
int fake_launch_record(void* u, const char* text, char* reason, size_t size) {
    log_call(F(u), "launch_record(" + q(text) + ")");
    const char* r = tval(F(u), "launch_record_error");
    // Writes an empty reason when none is scripted, so the caller's buffer does not keep an older
    // text. A null or zero-sized buffer is skipped.
    if (reason && size) snprintf(reason, size, "%s", r ? r : "");
    return ival(F(u), "launch_record");
}
// Without a value it answers 0 and leaves `out` untouched. With one it answers 1 even if the text
// was cut to the buffer or no buffer was given. The logged size lets a test see how much room the
// caller offered.
int fake_copy_out(LauncherTestNetplay* f, const char* entry, char* out, size_t size) {
    log_call(f, std::string(entry) + "(" + std::to_string(size) + ")");
    const char* v = tval(f, entry);
    if (!v) return 0;
    if (out && size) snprintf(out, size, "%s", v);
    return 1;
}
int fake_player_name(void* u, char* out, size_t size) { return fake_copy_out(F(u), "player_name", out, size); }
int fake_local_address(void* u, char* out, size_t size) { return fake_copy_out(F(u), "local_address", out, size); }
int fake_public_address(void* u, char* out, size_t size) { return fake_copy_out(F(u), "public_address", out, size); }
int fake_mod_transfer_error(void* u, char* out, size_t size) {
    return fake_copy_out(F(u), "mod_transfer_error", out, size);
}
int fake_relay_info(void* u, char* out, size_t size) { return fake_copy_out(F(u), "relay_info", out, size); }
int fake_room_size_for(void* u, int lan, int seats) {
    log_call(F(u), "room_size_for(" + std::to_string(lan) + "," + std::to_string(seats) + ")");
    return ival(F(u), "room_size_for");
}
// The two int pointers are ignored, so the caller's variables keep their values.
int fake_session_pending(void* u, char* message, size_t size, int*, int*) {
    return fake_copy_out(F(u), "session_pending", message, size);
}
int fake_view_changed(void* u, int view, LauncherModel*) {
    log_call(F(u), "view_changed(" + std::to_string(view) + ")");
    return 0;
}
// The lobby holds a real socket on the endpoint's port until leave.
int fake_create_lobby(void* u, const char* name, char* endpoint, const char* password, LauncherSettings*, int lan,
                      int max_players) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "create_lobby(" + q(name) + "," + q(endpoint) + "," + q(password) + "," + std::to_string(lan) + "," +
                    std::to_string(max_players) + ")");
    const int r = ival(f, "create_lobby");
    // A scripted refusal returns before the socket code, so a lobby that is already open keeps its
    // port.
    if (r != 0) return r;
    // The old socket is closed before the new one is bound; otherwise creating a lobby twice on
    // one port would collide with itself.
    if (f->lobby_socket >= 0) close(f->lobby_socket);
    f->lobby_socket = -1;
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((uint16_t)launcher_endpoint_port(endpoint));
    // Binding fails when the port is already in use, for example by another process. The new
    // descriptor is then closed and lobby_socket stays -1, so nothing is left for leave or the
    // destructor to close.
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (s >= 0) close(s);
        return -4;
    }
    f->lobby_socket = s;
    return 0;
}
// With connect_connecting = 1 a connect leaves the record connecting.
void fake_connect(void* u) {
    log_call(F(u), "connect()");
    if (ival(F(u), "connect_connecting")) F(u)->values["is_connecting"] = "1";
}
void fake_leave(void* u) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "leave()");
    if (f->lobby_socket >= 0) close(f->lobby_socket);
    // Setting -1 keeps a second leave, or the destructor, from closing a descriptor number that
    // the system may have given to something else since.
    f->lobby_socket = -1;
}
// The member rows whose slot is `slot` (a name-less row counts as empty).
std::vector<int> members_at(LauncherTestNetplay* f, int slot) {
    // Returns row indexes, not slots, because the map is keyed by row. Several rows may claim the
    // same slot and all of them are returned.
    std::vector<int> out;
    for (int i = 0, n = rows(f, "member"); i < n; ++i) {
        const std::string p = "member." + std::to_string(i) + ".";
        const char* name = tval(f, p + "name");
        // -100 is what a row without a slot value gets, so that it is not taken for a member in
        // slot 0.
        if (name && *name && ival(f, p + "slot", -100) == slot) out.push_back(i);
    }
    return out;
}
// Slot and table flag are written together so they cannot disagree. With first_spectator_slot 4,
// slot 4 gets "1" and slot 3 gets "0"; with a value below 1 there is no spectator table and the
// flag is "0".
void put_member(LauncherTestNetplay* f, int row, int slot) {
    const std::string p = "member." + std::to_string(row) + ".";
    const int first = ival(f, "first_spectator_slot");
    f->values[p + "slot"] = std::to_string(slot);
    f->values[p + "in_spectator_table"] = first >= 1 && slot >= first ? "1" : "0";
}
// A move that answers 0 exchanges the two slots' members.
int fake_move_member(void* u, int from, int to) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "move_member(" + std::to_string(from) + "," + std::to_string(to) + ")");
    const int r = ival(f, "move_member");
    if (r != 0) return r;
    // Both lists are taken before any row changes. If `b` were read after the first loop, it would
    // also contain the members just moved to `to`, and they would be sent straight back. An empty
    // target slot makes this a plain move.
    const std::vector<int> a = members_at(f, from), b = members_at(f, to);
    for (int i : a) put_member(f, i, to);
    for (int i : b) put_member(f, i, from);
    return 0;
}
// A kicked member's row loses its name.
void fake_kick_member(void* u, int slot) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "kick_member(" + std::to_string(slot) + ")");
    // The row stays in place, so the indexes of the rows after it do not shift. members_at skips
    // it from then on.
    for (int i : members_at(f, slot)) f->values["member." + std::to_string(i) + ".name"] = "";
}
// incoming_swap = NAME,SLOT until answered.
void fake_answer_swap(void* u, int accept) {
    log_call(F(u), "answer_swap(" + std::to_string(accept) + ")");
    F(u)->values.erase("incoming_swap");
}
void fake_clear_swap_result(void* u) {
    log_call(F(u), "clear_swap_result()");
    // The state is set to "0" rather than erased, so swap_state has an explicit value afterwards.
    F(u)->values["swap_state"] = "0";
}
int fake_start_match(void* u, LauncherSettings*) {
    log_call(F(u), "start_match()");
    return ival(F(u), "start_match");
}
// Can be polled repeatedly: reading does not use up the request, which stays until
// fake_answer_swap erases it, whether the answer was yes or no.
int fake_incoming_swap(void* u, char* name, size_t size, int* slot) {
    LauncherTestNetplay* f = F(u);
    log_call(f, "incoming_swap(" + std::to_string(size) + ")");
    const char* v = tval(f, "incoming_swap");
    if (!v) return 0;
    const std::string whole = v;
    // Splits at the last comma, so a name may contain commas itself: "Lee, Bo,3" gives "Lee, Bo"
    // and slot 3. Without a comma the whole text is the name and *slot is not written.
    const size_t comma = whole.rfind(',');
    const std::string who = comma == std::string::npos ? whole : whole.substr(0, comma);
    if (name && size) snprintf(name, size, "%s", who.c_str());
    // Base 0 lets the slot be written in hexadecimal, so "0x10" is 16; a leading zero means octal.
    if (slot && comma != std::string::npos) *slot = (int)strtol(whole.c_str() + comma + 1, nullptr, 0);
    return 1;
}
void fake_set_memory_card(void* u, int state, int offer) {
    log_call(F(u), "set_memory_card(" + std::to_string(state) + "," + std::to_string(offer) + ")");
}
int fake_report_message(void* u, const char* const* ids, int count, const char* reason, const char* note) {
    std::string args = "[";
    // Two ids a and b are logged as ["a","b"]. A null `ids` gives [] whatever the count, and the
    // count is logged separately, so a mismatch between the two is visible.
    for (int i = 0; ids && i < count; ++i) args += (i ? "," : "") + q(ids[i]);
    log_call(F(u), "report_message(" + args + "]," + std::to_string(count) + "," + q(reason) + "," + q(note) + ")");
    return ival(F(u), "report_message");
}
// Reads the keys "conntype.N.id" and "conntype.N.name" directly instead of going through a Field
// table, since the result is a returned text and not a record. `id` may be null.
const char* fake_connection_type_get(void* u, int index, int* id) {
    log_call(F(u), "connection_type_get(" + std::to_string(index) + ")");
    if (id) *id = ival(F(u), "conntype." + std::to_string(index) + ".id");
    return tval(F(u), "conntype." + std::to_string(index) + ".name");
}

// Maps an entry's name to the position of its function pointer in the callback record, which lets
// launcher_test_netplay_remove clear an entry known only by its text name.
struct Entry {
    const char* name;
    size_t offset;
};
#define NP_ENTRY(n) {#n, offsetof(RecompLauncherCNetplayCallbacks, n)},
// Entries outside the macro lists are named here by hand and again in launcher_test_netplay_init.
// One that is missing here still works but cannot be removed by name.
const Entry kEntries[] = {
    NP_INT0_LIST(NP_ENTRY) NP_VOID0_LIST(NP_ENTRY) NP_TEXT0_LIST(NP_ENTRY) NP_VOID1_LIST(NP_ENTRY)
        NP_INT1_LIST(NP_ENTRY) NP_VOIDS_LIST(NP_ENTRY) NP_INTS_LIST(NP_ENTRY)
            NP_ENTRY(lobby_chat_send) NP_ENTRY(server_chat_send) NP_ENTRY(leave) NP_ENTRY(connect)
            NP_ENTRY(clear_lobby_error) NP_ENTRY(launch_done) NP_ENTRY(lobby_at) NP_ENTRY(member_get)
            NP_ENTRY(lobby_chat_get) NP_ENTRY(server_chat_get) NP_ENTRY(online_get) NP_ENTRY(queue_get)
                NP_ENTRY(host_mod_get) NP_ENTRY(local_address_at) NP_ENTRY(lobby_count) NP_ENTRY(member_count)
                    NP_ENTRY(lobby_chat_count) NP_ENTRY(server_chat_count) NP_ENTRY(online_count)
                        NP_ENTRY(automatch_queue_count) NP_ENTRY(host_mod_count) NP_ENTRY(connection_type_count)
                            NP_ENTRY(opponent_get) NP_ENTRY(match) NP_ENTRY(join) NP_ENTRY(launch_record)
                                NP_ENTRY(player_name) NP_ENTRY(local_address) NP_ENTRY(public_address)
                                    NP_ENTRY(mod_transfer_error) NP_ENTRY(relay_info) NP_ENTRY(room_size_for)
                                        NP_ENTRY(session_pending) NP_ENTRY(view_changed) NP_ENTRY(create_lobby)
                                            NP_ENTRY(move_member) NP_ENTRY(start_match) NP_ENTRY(incoming_swap)
                                            NP_ENTRY(kick_member) NP_ENTRY(answer_swap) NP_ENTRY(clear_swap_result)
                                                NP_ENTRY(set_memory_card) NP_ENTRY(report_message)
                                                    NP_ENTRY(connection_type_get)};

// Turns \xHH into the byte it names, so "caf\xC3\xA9" ends in the two UTF-8 bytes of an accented
// letter. Any other backslash, including one before incomplete or non-hexadecimal digits, is
// copied as it stands.
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() + 0 && s[i + 1] == 'x' && isxdigit((unsigned char)s[i + 2]) &&
            isxdigit((unsigned char)s[i + 3])) {
            out += (char)strtol(s.substr(i + 2, 2).c_str(), nullptr, 16);
            // Together with the loop's own increment this skips all four characters of the escape.
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    // For blank text both searches return npos, so the empty case is handled before b - a is used.
    // Carriage returns are among the trimmed characters, which lets scripts with CRLF line ends
    // parse.
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

} // namespace

// Connects the record to `f`, whose address is kept in both user pointers, so `f` must not move
// afterwards. Values and timed lines are not cleared here. Entries removed earlier are installed
// again, so removals belong after this call.
void launcher_test_netplay_init(LauncherTestNetplay* f) {
    RecompLauncherCNetplayCallbacks& c = f->cb;
    c = RecompLauncherCNetplayCallbacks{};
    c.user = f;
// Plain assignment lets the compiler compare each fake's signature with the member it is stored
// in.
#define NP_SET(n) c.n = fake_##n;
    NP_INT0_LIST(NP_SET)
    NP_VOID0_LIST(NP_SET)
    NP_TEXT0_LIST(NP_SET)
    NP_VOID1_LIST(NP_SET)
    NP_INT1_LIST(NP_SET)
    NP_VOIDS_LIST(NP_SET)
    NP_INTS_LIST(NP_SET)
    NP_SET(lobby_at) NP_SET(member_get) NP_SET(lobby_chat_get) NP_SET(server_chat_get) NP_SET(online_get);
    NP_SET(queue_get) NP_SET(host_mod_get) NP_SET(local_address_at) NP_SET(lobby_count) NP_SET(member_count);
    NP_SET(lobby_chat_count) NP_SET(server_chat_count) NP_SET(online_count) NP_SET(automatch_queue_count);
    NP_SET(host_mod_count) NP_SET(connection_type_count) NP_SET(opponent_get) NP_SET(match) NP_SET(join);
    NP_SET(launch_record) NP_SET(player_name) NP_SET(local_address) NP_SET(public_address);
    NP_SET(mod_transfer_error) NP_SET(relay_info) NP_SET(room_size_for) NP_SET(session_pending);
    NP_SET(view_changed) NP_SET(create_lobby) NP_SET(move_member) NP_SET(start_match) NP_SET(incoming_swap);
    NP_SET(set_memory_card) NP_SET(report_message) NP_SET(connection_type_get);
    NP_SET(kick_member) NP_SET(answer_swap) NP_SET(clear_swap_result);
    NP_SET(leave) NP_SET(connect) NP_SET(lobby_chat_send) NP_SET(server_chat_send) NP_SET(clear_lobby_error) NP_SET(launch_done);
#undef NP_SET
    // Only these two functions are set in the mod provider. Its other entries are null, so this
    // fake offers no features or packages.
    f->mods = RecompLauncherCModProvider{};
    f->mods.user = f;
    f->mods.commit_for_netplay = fake_commit_for_netplay;
    f->mods.last_error = fake_mods_error;
    f->commit_calls = 0;
    c.lan_discovery = 1;
    launcher_test_netplay_extend(f);
}

bool launcher_test_netplay_remove(LauncherTestNetplay* f, const std::string& name) {
    for (const Entry& e : kEntries) {
        if (name == e.name) {
            // Zeroes the pointer through its byte offset, which works whatever the entry's
            // signature is, as function pointers have one size on these platforms. The launcher
            // then sees an entry the host does not provide.
            memset(reinterpret_cast<char*>(&f->cb) + e.offset, 0, sizeof(void (*)()));
            return true;
        }
    }
    return false;
}

// "absent" and "fill" are commands and do not reach the value map. For "absent" the value is a
// list such as "join, leave"; unknown names in it are ignored, and a later line cannot bring an
// entry back. "fill" is on for "max" and off for anything else.
void launcher_test_netplay_set(LauncherTestNetplay* f, const std::string& key, const std::string& value) {
    if (key == "absent") {
        std::stringstream ss(value);
        std::string name;
        while (std::getline(ss, name, ',')) launcher_test_netplay_remove(f, trim(name));
    } else if (key == "fill") {
        f->fill_max = value == "max";
    } else {
        f->values[key] = value;
    }
}

// Reads "key = value" lines, optionally preceded by "@frame". Lines take effect as they are read,
// so after a syntax error the earlier ones stay applied, and `error` receives the offending line
// in full.
bool launcher_test_netplay_parse(LauncherTestNetplay* f, const std::string& text, std::string* error) {
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        int frame = -1;
        // "@12 is_connecting = 1" is kept for frame 12. An @ word without a blank after it cannot
        // carry a key and is rejected.
        if (t[0] == '@') {
            size_t sp = t.find_first_of(" \t");
            if (sp == std::string::npos) {
                if (error) *error = line;
                return false;
            }
            frame = atoi(t.c_str() + 1);
            t = trim(t.substr(sp));
        }
        size_t eq = t.find('=');
        // Only the first equals sign separates, so the value may contain more of them. An empty
        // value is allowed, an empty key is not.
        if (eq == std::string::npos || trim(t.substr(0, eq)).empty()) {
            if (error) *error = line;
            return false;
        }
        // Trimming comes before unescaping, so a blank written as \x20 at either end of a value
        // survives while ordinary blanks are dropped.
        std::string key = trim(t.substr(0, eq)), value = unescape(trim(t.substr(eq + 1)));
        if (frame >= 0) f->timed.push_back({frame, key, value});
        else launcher_test_netplay_set(f, key, value);
    }
    return true;
}

// A null path is treated as an empty one, which cannot be opened, and gives the same error. An
// empty file parses successfully and changes nothing.
bool launcher_test_netplay_load(LauncherTestNetplay* f, const char* path, std::string* error) {
    std::ifstream in(path ? path : "");
    if (!in) {
        if (error) *error = std::string("cannot read ") + (path ? path : "");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return launcher_test_netplay_parse(f, ss.str(), error);
}

// Clears the call list first, so it then holds only what was logged since this frame began. Timed
// lines apply on an exact frame match, so a skipped frame number loses its lines. Lines for one
// frame apply in script order, and the last one for a key wins.
void launcher_test_netplay_begin_frame(LauncherTestNetplay* f, int frame) {
    f->frame = frame;
    f->calls.clear();
    for (const auto& t : f->timed)
        if (t.frame == frame) launcher_test_netplay_set(f, t.key, t.value);
    // Runs after the timed lines, so it works with the values of the new frame.
    launcher_test_netplay_advance(f);
}

// Offset 0 gives 0x5A and offset 1 gives 0x57. At offset 20 the product is 260, and the cast keeps
// the low byte, 0x5E. Being public, it lets a test compute the bytes it should find in a match
// record.
unsigned char launcher_test_match_pattern(size_t offset) { return (unsigned char)(0x5A ^ (offset * 13)); }

std::string launcher_test_json_quote(const char* text) {
    std::string out = "\"";
    for (const char* p = text ? text : ""; *p; ++p) {
        unsigned char c = (unsigned char)*p;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

// The snes host is filled first, since that clears the record and switches the BIOS on. The host
// then points into `fake`, which has to be initialised with launcher_test_netplay_init and outlive
// it.
void launcher_test_host_fake_netplay(RecompLauncherCHost* host, const char* config_path, LauncherTestNetplay* fake) {
    launcher_test_host_snes(host, config_path);
    host->bios_used = 0;
    host->netplay_offered = 1;
    host->netplay_callbacks = &fake->cb;
    host->mod_provider = &fake->mods;
}

LauncherTestNetplay::~LauncherTestNetplay() {
    // Releases the port of a lobby that was never left, so a later test in the same process can
    // bind it.
    if (lobby_socket >= 0) close(lobby_socket);
}
