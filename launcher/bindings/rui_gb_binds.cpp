// Game Boy key bindings: sixteen "keyboard.<action>.<slot>" lines upserted
// into the runner's preferences file, the other lines kept as they are.
#include "launcher/bindings/rui_gb_binds.h"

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

// Keeps sixteen key codes in one static table and mirrors them to a text file. The first getter or
// setter call, or rui_gb_binds_init, fills the table: defaults, then the file's lines over them,
// then a pass that leaves each key on a single slot. A setter or the reset copies the table,
// changes it, writes the file and puts the copy back if the write fails, so memory and file stay
// in step.
const char* const kGbActionName[RUI_GB_ACTIONS] = {"up", "down", "left", "right", "a", "b", "start", "select"};
// Rows follow kGbActionName, and 0 means an empty slot. The nonzero codes are all distinct, so
// rui_gb_binds_reset can copy the table without running gb_resolve_duplicates.
const int kGbDefaults[RUI_GB_ACTIONS][RUI_GB_SLOTS] = {
    {82, 26},   // Up, W
    {81, 22},   // Down, S
    {80, 4},    // Left, A
    {79, 7},    // Right, D
    {29, 13},   // Z, J
    {27, 14},   // X, K
    {40, 0},    // Return
    {42, 229},  // Backspace, Right Shift
};

int s_gb_binds[RUI_GB_ACTIONS][RUI_GB_SLOTS];
bool s_gb_binds_init = false;

bool gb_blank(char c) {
    return c == ' ' || c == '\t';
}

bool gb_space(char c) {
    return gb_blank(c) || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string gb_key(int action, int slot) {
    return std::string("keyboard.") + kGbActionName[action] + "." + std::to_string(slot);
}

// Text that does not start with a number gives 0, so "key:abc" empties the slot. Values beyond int
// are held to its limits.
int gb_number(const char* text) {
    errno = 0;
    long v = strtol(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

void gb_parse(const std::string& data) {
    std::vector<std::string> pieces;
    launcher_text_pieces(data, 255, &pieces);
    for (const std::string& piece : pieces) {
        std::string line(piece.c_str());
        size_t start = 0;
        while (start < line.size() && gb_blank(line[start])) ++start;
        if (start == line.size() || line[start] == '#' || line[start] == ';') continue;
        size_t eq = line.find('=', start);
        if (eq == std::string::npos) continue;
        size_t key_end = eq;
        while (key_end > start && gb_blank(line[key_end - 1])) --key_end;
        std::string key = line.substr(start, key_end - start);
        size_t vb = eq + 1, ve = line.size();
        while (vb < ve && gb_blank(line[vb])) ++vb;
        while (ve > vb && gb_space(line[ve - 1])) --ve;
        std::string value = line.substr(vb, ve - vb);
        for (int a = 0; a < RUI_GB_ACTIONS; ++a)
            for (int s = 0; s < RUI_GB_SLOTS; ++s) {
                // A later line for the same slot overwrites an earlier one, so the last copy in
                // the file counts. "keyboard.a.1 = key:30" puts 30 in row 4, slot 1; a value that
                // is neither "key:" nor "none" leaves the slot as it was.
                if (key != gb_key(a, s)) continue;
                if (value.compare(0, 4, "key:") == 0) s_gb_binds[a][s] = gb_number(value.c_str() + 4);
                else if (value == "none") s_gb_binds[a][s] = 0;
            }
    }
}

// Whether slot (a, s) keeps its key over slot (b, t) holding the same key:
// a key the user chose beats a default, then slot 0 beats slot 1, then the
// lower action wins.
bool gb_keeps_over(int a, int s, int b, int t) {
    // Chosen means different from the default: a file line that repeats the default code still
    // counts as a default.
    bool mine = s_gb_binds[a][s] != kGbDefaults[a][s];
    bool theirs = s_gb_binds[b][t] != kGbDefaults[b][t];
    if (mine != theirs) return mine;
    if (s != t) return s == 0;
    return a < b;
}

// For each held key, finds the slot that beats the others and sets the rest to 0. If the file
// gives b slot 0 the code 29, the default of a slot 0, then b differs from its own default 27 and
// wins, and a slot 0 becomes empty.
void gb_resolve_duplicates() {
    for (int a = 0; a < RUI_GB_ACTIONS; ++a)
        for (int s = 0; s < RUI_GB_SLOTS; ++s) {
            int code = s_gb_binds[a][s];
            if (code == 0) continue;
            int ka = a, ks = s;
            for (int b = 0; b < RUI_GB_ACTIONS; ++b)
                for (int t = 0; t < RUI_GB_SLOTS; ++t)
                    if ((b != ka || t != ks) && s_gb_binds[b][t] == code && gb_keeps_over(b, t, ka, ks)) {
                        ka = b;
                        ks = t;
                    }
            for (int b = 0; b < RUI_GB_ACTIONS; ++b)
                for (int t = 0; t < RUI_GB_SLOTS; ++t)
                    if ((b != ka || t != ks) && s_gb_binds[b][t] == code) s_gb_binds[b][t] = 0;
        }
}

void gb_load(const char* path) {
    // Defaults go in first, so slots the file does not name keep them.
    memcpy(s_gb_binds, kGbDefaults, sizeof s_gb_binds);
    if (path && *path) {
        recomp_atomic_file_sweep(path);
        std::string data;
        LauncherFileRead read = launcher_file_read_all(path, &data);
        if (read == kLauncherFileUnreadable)
            fprintf(stderr, "[GB] cannot read %s; using the default keys\n", path);
        if (read == kLauncherFileRead) gb_parse(data);
    }
    // Needed after parsing because a file line can claim a key that is another slot's default. The
    // result stays in memory until the next write.
    gb_resolve_duplicates();
    s_gb_binds_init = true;
}

// Once the table is loaded the path is not used here; only rui_gb_binds_init reads the file again.
void gb_ensure(const char* path) {
    if (!s_gb_binds_init) gb_load(path);
}

// A line that, after leading blanks, is `key`, optional blanks and "=".
bool gb_is_key_line(const std::string& line, const std::string& key) {
    size_t i = 0;
    while (i < line.size() && gb_blank(line[i])) ++i;
    if (line.compare(i, key.size(), key) != 0) return false;
    i += key.size();
    while (i < line.size() && gb_blank(line[i])) ++i;
    return i < line.size() && line[i] == '=';
}

int gb_write(const char* path) {
    if (!path || !*path) return 1;
    std::string data;
    // A file that exists but cannot be read is never replaced: the runner's
    // other preferences would be lost.
    LauncherFileRead read = launcher_file_read_all(path, &data);
    if (read == kLauncherFileUnreadable) return 0;
    std::vector<std::string> lines;
    launcher_text_lines(data, &lines);
    // All sixteen slots are written, not just the changed one, because a set or the duplicate pass
    // may have emptied others.
    for (int a = 0; a < RUI_GB_ACTIONS; ++a)
        for (int s = 0; s < RUI_GB_SLOTS; ++s) {
            std::string key = gb_key(a, s);
            std::string line = key + (s_gb_binds[a][s] ? "=key:" + std::to_string(s_gb_binds[a][s]) : "=none");
            bool hit = false;
            // Every copy of the key is replaced: a reader takes the last one.
            for (std::string& existing : lines)
                if (gb_is_key_line(existing, key)) {
                    existing = line;
                    hit = true;
                }
            if (!hit) lines.push_back(line);
        }
    std::string out = launcher_text_join(lines);
    return recomp_atomic_file_store(path, out.data(), out.size());
}

bool gb_in_range(int action, int slot) {
    return action >= 0 && action < RUI_GB_ACTIONS && slot >= 0 && slot < RUI_GB_SLOTS;
}

} // namespace

void rui_gb_binds_init(const char* path) {
    gb_load(path);
}

int rui_gb_binds_get_slot(const char* path, int action, int slot) {
    if (!gb_in_range(action, slot)) return 0;
    gb_ensure(path);
    return s_gb_binds[action][slot];
}

int rui_gb_binds_get(const char* path, int action) {
    return rui_gb_binds_get_slot(path, action, 0);
}

int rui_gb_binds_set_slot(const char* path, int action, int slot, int code) {
    if (!gb_in_range(action, slot) || code < 0 || code >= 512) return 0;
    gb_ensure(path);
    int old[RUI_GB_ACTIONS][RUI_GB_SLOTS];
    // The whole table is saved, since taking the key away can change a slot other than the one
    // being set.
    memcpy(old, s_gb_binds, sizeof old);
    if (code != 0)
        for (int a = 0; a < RUI_GB_ACTIONS; ++a)
            for (int s = 0; s < RUI_GB_SLOTS; ++s)
                if (s_gb_binds[a][s] == code) s_gb_binds[a][s] = 0;
    // Comes after the loop, which would wipe the new code again.
    s_gb_binds[action][slot] = code;
    if (gb_write(path)) return 1;
    memcpy(s_gb_binds, old, sizeof old);
    return 0;
}

int rui_gb_binds_set(const char* path, int action, int code) {
    return rui_gb_binds_set_slot(path, action, 0, code);
}

int rui_gb_binds_default(int action, int slot) {
    if (!gb_in_range(action, slot)) return 0;
    return kGbDefaults[action][slot];
}

int rui_gb_binds_reset(const char* path) {
    // Loads before copying, so a failed write puts back the loaded bindings and not an unfilled
    // table.
    gb_ensure(path);
    int old[RUI_GB_ACTIONS][RUI_GB_SLOTS];
    memcpy(old, s_gb_binds, sizeof old);
    memcpy(s_gb_binds, kGbDefaults, sizeof s_gb_binds);
    if (gb_write(path)) return 1;
    memcpy(s_gb_binds, old, sizeof old);
    return 0;
}
