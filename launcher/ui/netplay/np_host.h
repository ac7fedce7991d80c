// Reading the host's netplay record: one helper per filled record, copies of
// borrowed host texts, and the one road from network text to the screen.
#pragma once
#include <cstddef>

#include "launcher/model/launcher_model.h"

// Each zeroes out, calls the entry and returns false for a null record, a
// null entry or a 0 answer; a filled record has every text terminated.
bool np_read_lobby(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCLobby* out);
bool np_read_member(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayMember* out);
bool np_read_lobby_chat(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayChatMessage* out);
bool np_read_server_chat(const RecompLauncherCNetplayCallbacks* np, int index,
                         RecompLauncherCNetplayChatMessage* out);
bool np_read_online(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayOnlinePlayer* out);
bool np_read_queue(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayQueue* out);
bool np_read_opponent(const RecompLauncherCNetplayCallbacks* np, RecompLauncherCNetplayOpponent* out);
bool np_read_address(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayAddress* out);
bool np_read_host_mod(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayHostMod* out);
bool np_read_match(const RecompLauncherCNetplayCallbacks* np, RecompLauncherCNetplayMatch* out);

// Copies a borrowed text into out (size bytes, terminated when size > 0),
// cut at the last whole UTF-8 character; null gives "".
void np_text_copy(const char* in, char* out, size_t size);

// The display form of a network text: bad UTF-8, control characters and
// private-use code points become U+FFFD, the text is cut at a whole
// character, and emoji become sprites.
void np_display_text(const char* in, char* out, size_t size);
