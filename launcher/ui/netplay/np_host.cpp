// The netplay record's readers and the network-text filters.
#include "launcher/ui/netplay/np_host.h"

#include <cstring>
#include <string>

#include "launcher/ui/ui_emoji.h"

namespace {

// Reads single records from the host's netplay callbacks and turns borrowed or network text into
// bounded, terminated text. A reader zeroes its record through ready, calls the entry only when it
// exists, and then terminates the text fields it names, so later code can use string functions on
// them. np_text_copy only copies and cuts, while np_display_text also checks each character with
// utf8_char, replaces what may not be shown and ends in emoji_display. Nothing is kept between
// calls.
template <size_t N> void term(char (&field)[N]) { field[N - 1] = '\0'; }

// Zeroes the record; true when the entry can be called.
template <typename T> bool ready(const RecompLauncherCNetplayCallbacks* np, bool has_entry, T* out) {
    // Zeroing comes before the test of np, so a missing record or entry still leaves out zeroed.
    // Callers pass the entry test as "np && np->entry", which keeps a null np from being read.
    if (!out) return false;
    memset(out, 0, sizeof *out);
    return np && has_entry;
}

// Length of the valid UTF-8 character at s (n bytes left) and its code point;
// 0 when the bytes there are no valid character.
size_t utf8_char(const unsigned char* s, size_t n, unsigned* cp) {
    unsigned c = s[0];
    size_t len;
    unsigned min;
    if (c < 0x80) {
        *cp = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        // Leads C0 and C1 are left out, since they could only encode values below 0x80 in two
        // bytes. The mask keeps the value bits of the lead.
        len = 2, min = 0x80, c &= 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, min = 0x800, c &= 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, min = 0x10000, c &= 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is invalid.
    if (n < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 80 94 goes from 0x02 to 0x80 to 0x2014.
        c = (c << 6) | (s[i] & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range: E0 80 80 decodes to 0,
    // below the minimum of 0x800.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    *cp = c;
    return len;
}

// Bytes of a bad sequence: the lead byte and the continuation bytes after it.
size_t bad_run(const unsigned char* s, size_t n) {
    // At least 1, so the caller's loop moves on. For E2 80 followed by "A" the run is 2 and the
    // "A" survives; a stray continuation byte is a run of its own.
    size_t i = 1;
    if (s[0] >= 0xC0)
        while (i < n && i < 4 && (s[i] & 0xC0) == 0x80) ++i;
    return i;
}

} // namespace

bool np_read_lobby(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCLobby* out) {
    if (!ready(np, np && np->lobby_at, out) || !np->lobby_at(np->user, index, out)) return false;
    term(out->id), term(out->name), term(out->host_name), term(out->country_code);
    return true;
}

bool np_read_member(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayMember* out) {
    if (!ready(np, np && np->member_get, out) || !np->member_get(np->user, index, out)) return false;
    term(out->name), term(out->account_id), term(out->country_code), term(out->files_to_select);
    return true;
}

static void term_chat(RecompLauncherCNetplayChatMessage* out) {
    term(out->sender_name), term(out->message_id), term(out->sender_account_id), term(out->text);
}

bool np_read_lobby_chat(const RecompLauncherCNetplayCallbacks* np, int index,
                        RecompLauncherCNetplayChatMessage* out) {
    if (!ready(np, np && np->lobby_chat_get, out) || !np->lobby_chat_get(np->user, index, out)) return false;
    term_chat(out);
    return true;
}

bool np_read_server_chat(const RecompLauncherCNetplayCallbacks* np, int index,
                         RecompLauncherCNetplayChatMessage* out) {
    if (!ready(np, np && np->server_chat_get, out) || !np->server_chat_get(np->user, index, out)) return false;
    term_chat(out);
    return true;
}

bool np_read_online(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayOnlinePlayer* out) {
    if (!ready(np, np && np->online_get, out) || !np->online_get(np->user, index, out)) return false;
    term(out->name), term(out->account_id), term(out->country_code), term(out->lobby_name);
    return true;
}

bool np_read_queue(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayQueue* out) {
    if (!ready(np, np && np->queue_get, out) || !np->queue_get(np->user, index, out)) return false;
    term(out->key), term(out->label), term(out->description), term(out->release);
    return true;
}

bool np_read_opponent(const RecompLauncherCNetplayCallbacks* np, RecompLauncherCNetplayOpponent* out) {
    if (!ready(np, np && np->opponent_get, out) || !np->opponent_get(np->user, out)) return false;
    term(out->name), term(out->handle), term(out->country_code), term(out->queue_name);
    return true;
}

bool np_read_address(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayAddress* out) {
    if (!ready(np, np && np->local_address_at, out) || !np->local_address_at(np->user, index, out)) return false;
    term(out->ip_address), term(out->label);
    return true;
}

bool np_read_host_mod(const RecompLauncherCNetplayCallbacks* np, int index, RecompLauncherCNetplayHostMod* out) {
    if (!ready(np, np && np->host_mod_get, out) || !np->host_mod_get(np->user, index, out)) return false;
    term(out->package_id), term(out->version), term(out->title), term(out->local_status), term(out->host_runs),
        term(out->features_need_files);
    return true;
}

bool np_read_match(const RecompLauncherCNetplayCallbacks* np, RecompLauncherCNetplayMatch* out) {
    // Unlike the other entries, this one is also given the record's size.
    if (!ready(np, np && np->match, out) || !np->match(np->user, out, sizeof *out)) return false;
    return true;
}

void np_text_copy(const char* in, char* out, size_t size) {
    if (!out || size == 0) return;
    // Written before in is read, so in and out must not be the same buffer.
    out[0] = '\0';
    if (!in) return;
    // Looks at no more than size bytes; finding no terminator among them means the text must be
    // cut.
    size_t len = strnlen(in, size);
    if (len >= size) {
        len = size - 1;
        // Back off over continuation bytes to the start of the cut character,
        // and keep it only when it ends inside the buffer.
        size_t start = len;
        while (start > 0 && ((unsigned char)in[start] & 0xC0) == 0x80) --start;
        // Size 4 with "ab" and E2 80 94: in[3] is a continuation byte, so start backs up to 2 and
        // "ab" remains. When in[3] starts a character, all three bytes before it stay.
        len = start;
    }
    memcpy(out, in, len);
    out[len] = '\0';
}

void np_display_text(const char* in, char* out, size_t size) {
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!in) return;
    static const char kReplacement[] = "\xEF\xBF\xBD";
    const unsigned char* s = (const unsigned char*)in;
    // Needs a terminated text, which is why the readers above terminate their fields.
    const size_t n = strlen(in);
    // The filtered text on the stack for the usual sizes, so reading names
    // each frame allocates nothing.
    char stack[1024];
    std::string heap;
    char* clean = stack;
    if (size > sizeof stack) {
        heap.resize(size);
        clean = &heap[0];
    }
    size_t used = 0;
    for (size_t i = 0; i < n;) {
        unsigned cp = 0;
        size_t len = utf8_char(s + i, n - i, &cp);
        const char* piece = in + i;
        size_t piece_len = len;
        if (len == 0) {
            // len is what is consumed and piece_len what is written, so a bad run of any length
            // becomes one three-byte replacement.
            len = bad_run(s + i, n - i);
            piece = kReplacement, piece_len = 3;
        } else if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0xE000 && cp <= 0xF8FF)) {
            piece = kReplacement, piece_len = 3;
        }
        // The 1 is for the terminator: with size 5 and "ab" written, a three-byte piece needs 6
        // and is left out.
        if (used + piece_len + 1 > size) break; // cut at the last whole character
        memcpy(clean + used, piece, piece_len);
        used += piece_len;
        i += len;
    }
    clean[used] = '\0';
    // Converted last, so the filter judges the network's own characters and not the output of
    // emoji_display.
    emoji_display(clean, out, size);
}
