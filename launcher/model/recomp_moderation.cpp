// Moderation list: load, lookups, changes and the file they rewrite.
#include "launcher/model/recomp_moderation.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"

namespace {

// Holds a bounded list of account ids, each with a display label and a level, and mirrors it in
// moderation.ini. Loading chooses the path and fills the array from the file's two sections;
// lookups then search the array by id alone. A change edits the array and rewrites the whole file
// at once, so load has to come first for changes to reach the disk. Ids are cut to the same length
// when stored through a change and when looked up, which keeps long ids matching.
struct Entry {
    char id[40];
    char label[64];
    int level; // 1 ignored, 2 blocked
};

Entry g_entries[RECOMP_MODERATION_MAX];
int g_count = 0;
bool g_loaded = false;
// Set by load and reused by each save.
char g_path[1024];

const char kHeader[] =
    "# Players you have chosen not to hear from, or not to meet.\n#\n"
    "# The key on the left is an opaque account id from the lobby server.\n"
    "# The name on the right is only a LABEL, so this file is readable --\n"
    "# it is never matched on, and it is whatever the player was last\n"
    "# called. Renaming does not escape this list, and nobody inherits an\n"
    "# entry by taking a name.\n#\n"
    "#   [ignored]  their chat is hidden\n"
    "#   [blocked]  hidden everywhere, and the matchmaker is asked not to\n"
    "#              pair you\n#\n"
    "# Written by the launcher; safe to edit by hand while it is closed.\n";
static_assert(sizeof kHeader - 1 == 561, "the file's comment is 561 bytes");

// Takes an unsigned char so that UTF-8 bytes from 0x80 up do not count as negative and therefore
// as control bytes.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Copies at most size - 1 bytes of text, dropping control bytes, so that a
// label never breaks the line it is written on.
void copy_label(char* out, size_t size, const char* text) {
    size_t n = 0;
    for (const unsigned char* p = (const unsigned char*)text; *p && n + 1 < size; ++p)
        if (!is_control(*p)) out[n++] = (char)*p;
    // Outer blanks would not read back.
    while (n && (out[n - 1] == ' ' || out[n - 1] == '\t')) --n;
    out[n] = '\0';
    size_t lead = 0;
    while (out[lead] == ' ' || out[lead] == '\t') ++lead;
    // The extra byte moves the terminator along with the text.
    if (lead) memmove(out, out + lead, n - lead + 1);
}

// The id as it is stored and looked up: its first 39 bytes.
void cut_id(char out[40], const char* id) {
    size_t n = strnlen(id, 39);
    memcpy(out, id, n);
    out[n] = '\0';
}

// Whether the file would read the id back as it is.
bool id_writable(const char* id) {
    // A leading '[' would read back as a section and '#' or ';' as a comment.
    if (!id[0] || id[0] == '[' || id[0] == '#' || id[0] == ';') return false;
    size_t n = strlen(id);
    // Trimming on load would strip outer spaces and change the id; tabs already fall under the
    // control bytes below.
    if (id[0] == ' ' || id[n - 1] == ' ') return false;
    for (const unsigned char* p = (const unsigned char*)id; *p; ++p)
        if (is_control(*p) || *p == '=') return false;
    return true;
}

// Returns the index of the first match, or -1. The key is cut here too, so callers may pass an id
// of any length.
int find(const char* id) {
    char key[40];
    cut_id(key, id);
    for (int i = 0; i < g_count; ++i)
        if (strcmp(g_entries[i].id, key) == 0) return i;
    return -1;
}

// Shortens the string in place and returns a pointer into the same buffer, so the result lives
// only as long as that buffer. Removing '\r' lets files with Windows line ends load, as the file
// is opened in binary mode.
char* trim(char* s) {
    while (*s == ' ' || *s == '\t') ++s;
    size_t n = strlen(s);
    while (n && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r' || s[n - 1] == '\n')) s[--n] = '\0';
    return s;
}

// Reads one line's first 511 bytes into head; the rest of a longer line is
// skipped. False at the end of the file.
bool read_line_head(FILE* f, char head[512]) {
    int c = getc(f);
    // Only an end of file before any byte ends the reading; a last line without a newline is still
    // returned.
    if (c == EOF) return false;
    size_t n = 0;
    while (c != EOF && c != '\n') {
        if (n < 511) head[n++] = (char)c;
        c = getc(f);
    }
    head[n] = '\0';
    return true;
}

} // namespace

int recomp_moderation_load(const char* folder) {
    // The list is emptied before the file is opened, so a missing file means an empty list.
    g_count = 0;
    g_loaded = true;
    snprintf(g_path, sizeof g_path, "%s/moderation.ini", folder && folder[0] ? folder : ".");
    FILE* f = fopen(g_path, "rb");
    if (!f) return 0;
    char head[512];
    int section = 0; // 0 none or another, 1 ignored, 2 blocked
    while (g_count < RECOMP_MODERATION_MAX && read_line_head(f, head)) {
        char* line = trim(head);
        if (!line[0] || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // An unknown section resets this to 0, and its lines are skipped until a known one
            // follows.
            section = strcmp(line, "[ignored]") == 0 ? 1 : strcmp(line, "[blocked]") == 0 ? 2 : 0;
            continue;
        }
        if (!section) continue;
        // Only the first '=' splits the line, so a label may contain more: "abc = x=y" gives id
        // "abc" and label "x=y". Without '=' the whole line is the id and the label is empty.
        char* eq = strchr(line, '=');
        const char* label = "";
        if (eq) {
            *eq = '\0';
            label = trim(eq + 1);
        }
        char* id = trim(line);
        size_t n = strlen(id);
        // An overlong id is skipped, not cut; 39 bytes and the terminator fill the field exactly.
        if (n == 0 || n > 39) continue;
        Entry& e = g_entries[g_count++];
        memcpy(e.id, id, n + 1);
        copy_label(e.label, sizeof e.label, label);
        e.level = section;
    }
    fclose(f);
    return 0;
}

// Rebuilds the file from the header and the list, so comments or other sections added by hand are
// not kept. Returns -1 before the first load, when there is no path yet. A section without entries
// is left out.
int recomp_moderation_save(void) {
    if (!g_loaded) return -1;
    std::string text(kHeader);
    for (int level = 1; level <= 2; ++level) {
        bool any = false;
        for (int i = 0; i < g_count; ++i) {
            if (g_entries[i].level != level) continue;
            if (!any) text += level == 1 ? "\n[ignored]\n" : "\n[blocked]\n";
            any = true;
            text += g_entries[i].id;
            text += " = ";
            text += g_entries[i].label;
            text += '\n';
        }
    }
    return recomp_atomic_file_store(g_path, text.data(), text.size()) ? 0 : -1;
}

int recomp_moderation_level(const char* id) {
    if (!id || !id[0]) return 0;
    int i = find(id);
    return i < 0 ? 0 : g_entries[i].level;
}

// Blocked includes ignored, hence the comparison with >= here.
int recomp_moderation_is_ignored(const char* id) { return recomp_moderation_level(id) >= 1; }
int recomp_moderation_is_blocked(const char* id) { return recomp_moderation_level(id) == 2; }

void recomp_moderation_set(const char* id, const char* label, int level) {
    if (!id || !id[0] || level < 0 || level > 2) return;
    char key[40];
    cut_id(key, id);
    int i = find(key);
    if (i >= 0) {
        if (level == 0) {
            // The last entry fills the gap, so order is not kept: removing index 1 of 5 moves
            // entry 4 there. Indexes used with recomp_moderation_get may then name another entry.
            g_entries[i] = g_entries[--g_count];
        } else {
            // A null or empty label keeps the one already stored.
            if (label && label[0]) copy_label(g_entries[i].label, sizeof g_entries[i].label, label);
            g_entries[i].level = level;
        }
        recomp_moderation_save();
        return;
    }
    if (level == 0) return;
    // Tests the cut key, as cutting may leave a space at the end. A full list refuses new ids but
    // still accepts changes to existing ones.
    if (g_count >= RECOMP_MODERATION_MAX || !id_writable(key)) return;
    Entry& e = g_entries[g_count++];
    memcpy(e.id, key, sizeof key);
    e.label[0] = '\0';
    if (label) copy_label(e.label, sizeof e.label, label);
    e.level = level;
    recomp_moderation_save();
}

int recomp_moderation_count(void) { return g_count; }

int recomp_moderation_get(int index, char* id, size_t id_size, char* label, size_t label_size, int* level) {
    if (index < 0 || index >= g_count) return 0;
    const Entry& e = g_entries[index];
    if (id && id_size) snprintf(id, id_size, "%s", e.id);
    if (label && label_size) snprintf(label, label_size, "%s", e.label);
    if (level) *level = e.level;
    return 1;
}

// Joins the blocked ids with ';' and returns the length of the full list without the terminator,
// whatever fits, so a null text measures it. A result of size or more means something was left
// out.
size_t recomp_moderation_blocked_list(char* text, size_t size) {
    size_t total = 0, written = 0;
    if (text && size) text[0] = '\0';
    for (int i = 0; i < g_count; ++i) {
        if (g_entries[i].level != 2) continue;
        size_t n = strlen(g_entries[i].id);
        size_t sep = total ? 1 : 0;
        total += sep + n;
        if (!text || !size) continue;
        size_t wsep = written ? 1 : 0;
        // An id that does not fit whole is skipped, though a shorter one later may still fit:
        // "abc" and "de" in 6 bytes need 3 + 1 + 2 + 1 = 7, so only "abc" is written and 6
        // returned.
        if (written + wsep + n + 1 > size) continue;
        if (wsep) text[written++] = ';';
        memcpy(text + written, g_entries[i].id, n);
        written += n;
        text[written] = '\0';
    }
    return total;
}
