// Genesis bindings: the [input.pN] sections of the runner's settings file,
// one player's 24 lines rewritten in place after every change.
#include "launcher/bindings/rui_genesis_binds.h"

#include "launcher/bindings/launcher_file_text.h"
#include "platform/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct RuiGenesisPad {
    int kind;
    int index;
    int direction;
};

const char* const kGenKeyName[RUI_GENESIS_INPUTS] = {"Up", "Down", "Left", "Right", "A", "B",
                                                     "C",  "Start", "X",  "Y",     "Z", "Mode"};
// Arrows, Z X C, Return, A S D, Backspace.
const int kGenDefaultKeyP1[RUI_GENESIS_INPUTS] = {82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42};
// I K J L, N M Comma, Right Shift, U O P, Slash.
const int kGenDefaultKeyP2[RUI_GENESIS_INPUTS] = {12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56};
// D-pad, then B A X for A B C, Start, Y and the shoulders for X Y Z, Back.
const RuiGenesisPad kGenDefaultPad[RUI_GENESIS_INPUTS] = {
    {1, 11, 0}, {1, 12, 0}, {1, 13, 0}, {1, 14, 0}, {1, 1, 0}, {1, 0, 0},
    {1, 2, 0},  {1, 6, 0},  {1, 3, 0},  {1, 9, 0},  {1, 10, 0}, {1, 4, 0},
};

int s_key[RUI_GENESIS_PLAYERS][RUI_GENESIS_INPUTS];
RuiGenesisPad s_pad[RUI_GENESIS_PLAYERS][RUI_GENESIS_INPUTS];
bool s_init = false;

bool gen_has_file(const char* path) {
    return path && *path;
}

bool gen_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string gen_trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && gen_blank(s[b])) ++b;
    while (e > b && gen_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

size_t gen_skip_blanks(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && gen_blank(s[i])) ++i;
    return i;
}

// The number at the start of the text, as atoi reads it (0 when there is
// none), held to the int range.
int gen_number(const char* text) {
    errno = 0;
    long v = strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

const int* gen_default_keys(int player) {
    static const int kUnbound[RUI_GENESIS_INPUTS] = {};
    return player == 0 ? kGenDefaultKeyP1 : player == 1 ? kGenDefaultKeyP2 : kUnbound;
}

void gen_parse(const std::string& data) {
    std::vector<std::string> pieces;
    launcher_text_pieces(data, 511, &pieces);
    int player = -1;
    for (const std::string& piece : pieces) {
        std::string line(piece.c_str());
        while (!line.empty() && (gen_blank(line.back()) || line.back() == '\r' || line.back() == '\n')) line.pop_back();
        line.erase(0, gen_skip_blanks(line));
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos) continue; // not a header: the section stays
            std::string name = line.substr(1, close - 1);
            player = -1;
            for (int p = 0; p < RUI_GENESIS_PLAYERS; ++p)
                if (name == "input.p" + std::to_string(p + 1)) player = p;
            continue;
        }
        size_t eq = line.find('=');
        if (player < 0 || eq == std::string::npos) continue;
        std::string key = gen_trim(line.substr(0, eq));
        std::string value = gen_trim(line.substr(eq + 1));
        bool is_key = key.compare(0, 4, "key.") == 0;
        bool is_pad = key.compare(0, 4, "pad.") == 0;
        if (!is_key && !is_pad) continue;
        for (int i = 0; i < RUI_GENESIS_INPUTS; ++i) {
            if (key.compare(4, std::string::npos, kGenKeyName[i]) != 0) continue;
            if (is_key) {
                s_key[player][i] = gen_number(value.c_str());
                continue;
            }
            RuiGenesisPad pad = {RUI_GENESIS_PAD_NONE, 0, 0};
            if (value.compare(0, 7, "button:") == 0) {
                pad = {RUI_GENESIS_PAD_BUTTON, gen_number(value.c_str() + 7), 0};
            } else if (value.compare(0, 5, "axis:") == 0) {
                size_t colon = value.rfind(':');
                int direction = colon + 1 < value.size() && value[colon + 1] == '-' ? -1 : 1;
                pad = {RUI_GENESIS_PAD_AXIS, gen_number(value.c_str() + 5), direction};
            }
            s_pad[player][i] = pad;
        }
    }
}

void gen_load(const char* path) {
    for (int p = 0; p < RUI_GENESIS_PLAYERS; ++p) {
        memcpy(s_key[p], gen_default_keys(p), sizeof s_key[p]);
        memcpy(s_pad[p], kGenDefaultPad, sizeof s_pad[p]);
    }
    s_init = true;
    if (!gen_has_file(path)) return;
    recomp_atomic_file_sweep(path);
    std::string data;
    LauncherFileRead read = launcher_file_read_all(path, &data);
    if (read == kLauncherFileUnreadable) fprintf(stderr, "[Genesis] cannot read %s; using the default bindings\n", path);
    if (read == kLauncherFileRead) gen_parse(data);
}

void gen_ensure(const char* path) {
    if (!s_init) gen_load(path);
}

bool gen_in_range(int player, int input) {
    return player >= 0 && player < RUI_GENESIS_PLAYERS && input >= 0 && input < RUI_GENESIS_INPUTS;
}

// A line that, after leading blanks, is `prefix`, optional blanks and "=".
bool gen_is_key_line(const std::string& line, const std::string& prefix) {
    size_t i = gen_skip_blanks(line);
    if (line.compare(i, prefix.size(), prefix) != 0) return false;
    i += prefix.size();
    while (i < line.size() && gen_blank(line[i])) ++i;
    return i < line.size() && line[i] == '=';
}

// A section header as the reader sees one: up to a NUL, after blanks, "["
// and a "]" later on. A "[" with no "]" does not end the section.
bool gen_is_header_line(const std::string& line) {
    std::string seen(line.c_str());
    size_t at = gen_skip_blanks(seen);
    return at < seen.size() && seen[at] == '[' && seen.find(']', at) != std::string::npos;
}

// The name between "[" and "]" of a header line, as the reader takes it.
std::string gen_header_name(const std::string& line) {
    std::string seen(line.c_str());
    size_t at = gen_skip_blanks(seen);
    size_t close = seen.find(']', at);
    return seen.substr(at + 1, close - at - 1);
}

bool gen_is_blank_line(const std::string& line) {
    return gen_skip_blanks(line) == line.size();
}

int gen_rewrite(const char* path, int player) {
    if (!gen_has_file(path)) return 1;
    std::string data;
    // A file that exists but cannot be read is never replaced: its other
    // settings would be lost.
    LauncherFileRead read = launcher_file_read_all(path, &data);
    if (read == kLauncherFileUnreadable) return 0;
    std::vector<std::string> lines;
    launcher_text_lines(data, &lines);
    for (std::string& line : lines)
        while (!line.empty() && line.back() == '\r') line.pop_back();

    std::vector<std::string> prefixes, fresh;
    char text[64];
    for (int i = 0; i < RUI_GENESIS_INPUTS; ++i) {
        prefixes.push_back(std::string("key.") + kGenKeyName[i]);
        snprintf(text, sizeof text, "key.%s = %d", kGenKeyName[i], s_key[player][i]);
        fresh.push_back(text);
    }
    for (int i = 0; i < RUI_GENESIS_INPUTS; ++i) {
        const RuiGenesisPad& pad = s_pad[player][i];
        char field[32];
        if (pad.kind == RUI_GENESIS_PAD_BUTTON) snprintf(field, sizeof field, "button:%d", pad.index);
        else if (pad.kind == RUI_GENESIS_PAD_AXIS)
            snprintf(field, sizeof field, "axis:%d:%c", pad.index, pad.direction < 0 ? '-' : '+');
        else snprintf(field, sizeof field, "none");
        prefixes.push_back(std::string("pad.") + kGenKeyName[i]);
        snprintf(text, sizeof text, "pad.%s = %s", kGenKeyName[i], field);
        fresh.push_back(text);
    }

    // Sections as the reader sees them: every section with the player's
    // header holds its lines (the reader takes the last copy of a key), and
    // new lines go at the end of the first.
    const std::string name = "input.p" + std::to_string(player + 1);
    std::vector<char> ours(lines.size(), 0);
    size_t begin = std::string::npos, end = lines.size();
    bool in = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (gen_is_header_line(lines[i])) {
            if (begin != std::string::npos && end == lines.size()) end = i;
            in = gen_header_name(lines[i]) == name;
            if (in && begin == std::string::npos) begin = i + 1;
            continue;
        }
        ours[i] = in;
    }

    if (begin == std::string::npos) {
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        lines.push_back("[" + name + "]");
        lines.insert(lines.end(), fresh.begin(), fresh.end());
    } else {
        for (size_t n = 0; n < fresh.size(); ++n) {
            bool hit = false;
            for (size_t i = 0; i < lines.size(); ++i)
                if (ours[i] && gen_is_key_line(lines[i], prefixes[n])) {
                    lines[i] = fresh[n];
                    hit = true;
                }
            if (hit) continue;
            size_t at = begin;
            for (size_t i = begin; i < end; ++i)
                if (!gen_is_blank_line(lines[i])) at = i + 1;
            lines.insert(lines.begin() + (long)at, fresh[n]);
            ours.insert(ours.begin() + (long)at, 1);
            ++end;
        }
    }
    std::string out = launcher_text_join(lines);
    return recomp_atomic_file_store(path, out.data(), out.size());
}

// Runs a change of one player's bindings and writes them; a failed write
// puts the player's previous bindings back.
template <typename Change>
int gen_change(const char* path, int player, Change change) {
    int keys[RUI_GENESIS_INPUTS];
    RuiGenesisPad pads[RUI_GENESIS_INPUTS];
    memcpy(keys, s_key[player], sizeof keys);
    memcpy(pads, s_pad[player], sizeof pads);
    change();
    if (gen_rewrite(path, player)) return 1;
    memcpy(s_key[player], keys, sizeof keys);
    memcpy(s_pad[player], pads, sizeof pads);
    return 0;
}

} // namespace

void rui_genesis_binds_init(const char* path) {
    gen_load(path);
}

int rui_genesis_binds_get_key(const char* path, int player, int input) {
    if (!gen_in_range(player, input)) return 0;
    gen_ensure(path);
    return s_key[player][input];
}

int rui_genesis_binds_get_pad(const char* path, int player, int input, int* kind, int* index, int* direction) {
    if (kind) *kind = 0;
    if (index) *index = 0;
    if (direction) *direction = 0;
    if (!gen_in_range(player, input)) return 0;
    gen_ensure(path);
    const RuiGenesisPad& pad = s_pad[player][input];
    if (kind) *kind = pad.kind;
    if (index) *index = pad.index;
    if (direction) *direction = pad.direction;
    return pad.direction;
}

int rui_genesis_binds_set_key(const char* path, int player, int input, int code) {
    if (!gen_in_range(player, input)) return 0;
    gen_ensure(path);
    return gen_change(path, player, [&] { s_key[player][input] = code; });
}

int rui_genesis_binds_set_pad(const char* path, int player, int input, int kind, int index, int direction) {
    if (!gen_in_range(player, input)) return 0;
    gen_ensure(path);
    int dir = kind == RUI_GENESIS_PAD_AXIS ? (direction < 0 ? -1 : 1) : 0;
    return gen_change(path, player, [&] { s_pad[player][input] = {kind, index, dir}; });
}

int rui_genesis_binds_default_key(int player, int input) {
    if (!gen_in_range(player, input)) return 0;
    return gen_default_keys(player)[input];
}

int rui_genesis_binds_reset(const char* path, int player) {
    if (player < 0 || player >= RUI_GENESIS_PLAYERS) return 0;
    gen_ensure(path);
    return gen_change(path, player, [&] {
        memcpy(s_key[player], gen_default_keys(player), sizeof s_key[player]);
        memcpy(s_pad[player], kGenDefaultPad, sizeof s_pad[player]);
    });
}
