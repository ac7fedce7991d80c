// A fake host netplay record over plain state, for the netplay page tests
// and the demo host's fake-netplay host. State comes from a small text:
//   sign_in_state = 1            an entry's answer by the entry's name
//   member.0.name = Ann          a row field (member, chat, lobby, online,
//                                queue, hostmod; chat rows serve both chats)
//   absent = poll,connect        entries removed (null)
//   fill = max                   every text field full, a multi-byte
//                                character across its end, no NUL
//   @12 sign_in_state = 2        applied when frame 12 begins
//   match.0.slot = 1             the launch record (its other bytes a pattern)
//   commit_failures = 2          the mod provider's first failing commits
//   connect_connecting = 1       connect sets is_connecting to 1
//   create_lobby = 0             a created lobby binds the endpoint's UDP
//                                port until leave (-4 when it cannot)
//   incoming_swap = Bob,1        a swap request from Bob in slot 1 until
//                                answer_swap answers it
// A chat send that answers 0 appends the line as the local player's; a
// cleared lobby error is gone; launch_done ends the reported start; a move
// answering 0 exchanges the members of the two slots; a kick empties the
// slot's name; clear_swap_result sets swap_state to 0.
// Host mods, downloads, the mod provider's features and the scripted LAN
// peer: launcher_netplay_fake_mods.cpp and launcher_netplay_fake_lan.cpp.
// Values take \xHH escapes. Every call is logged as name(args), texts
// JSON-quoted, and the log is cleared when a frame begins.
#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"

struct LauncherTestNetplay {
    RecompLauncherCNetplayCallbacks cb{};
    std::map<std::string, std::string> values;
    std::vector<std::string> calls;
    struct Timed {
        int frame;
        std::string key, value;
    };
    std::vector<Timed> timed;
    bool fill_max = false;
    int frame = 0;
    // The mod provider: commit_for_netplay fails while commit_calls is
    // below the state's commit_failures.
    RecompLauncherCModProvider mods{};
    int commit_calls = 0;
    // The socket a created lobby holds (-1 none).
    int lobby_socket = -1;
    // Every call also goes here, one a line, when set.
    FILE* log = nullptr;
    // The entries as the base fake sets them, and the frame a LAN lobby
    // was created on (-1 none).
    RecompLauncherCNetplayCallbacks base{};
    int lobby_frame = -1;
    ~LauncherTestNetplay();
};

// The launch record's bytes other than enabled, slot and input_delay.
unsigned char launcher_test_match_pattern(size_t offset);

// Every entry set over the fake's state (user is the fake).
void launcher_test_netplay_init(LauncherTestNetplay* fake);
// Lines of state as above; false names the first line it cannot read.
bool launcher_test_netplay_parse(LauncherTestNetplay* fake, const std::string& text, std::string* error = nullptr);
bool launcher_test_netplay_load(LauncherTestNetplay* fake, const char* path, std::string* error = nullptr);
// One key = value line's effect (absent and fill included).
void launcher_test_netplay_set(LauncherTestNetplay* fake, const std::string& key, const std::string& value);
// Nulls the entry of that name; false for a name the record has not.
bool launcher_test_netplay_remove(LauncherTestNetplay* fake, const std::string& name);
// The entries of launcher_netplay_fake_mods.cpp and _lan.cpp over the base
// ones (init calls it), and their state's step at each frame's start.
void launcher_test_netplay_extend(LauncherTestNetplay* fake);
void launcher_test_netplay_advance(LauncherTestNetplay* fake);
// Clears the call log and applies the lines timed for this frame.
void launcher_test_netplay_begin_frame(LauncherTestNetplay* fake, int frame);
// The JSON form of a text, quotes included.
std::string launcher_test_json_quote(const char* text);
