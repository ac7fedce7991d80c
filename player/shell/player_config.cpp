// Player preferences: the strict reader and the writer of "player.cfg", its
// default place and the files kept beside it.
#include "player/shell/player_config.h"
#include "platform/atomic_file.h"
#include <SDL.h>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void cdi_player_config_defaults(PlayerConfig* c) {
    memset(c, 0, sizeof *c);
    c->enable_mouse = 1;
    c->fit_to_screen = 1;
    c->window_width = 1024;
    c->volume = 100;
    c->audio_enabled = 1;
    c->recording = 1;
    c->source = 1;
    static const int32_t keys[6] = {80, 82, 79, 81, 29, 27};
    static const int32_t pads[6] = {14, 12, 15, 13, 1, 2};
    memcpy(c->key, keys, sizeof keys);
    memcpy(c->pad, pads, sizeof pads);
    c->sensitivity = 0.06f;
    c->bind[0] = 4;
    c->bind[1] = 5;
    c->bind[2] = -1;
}

namespace {

enum class FieldKind : uint8_t { Bool, Int, Real, Text };

struct ConfigField {
    const char* section;
    const char* key;
    FieldKind kind;
    size_t offset;
    long lo, hi;  // integer range; for texts the array size
};

}  // namespace

#define CFG_FIELD(sec, name, member, kind, lo, hi) {sec, name, FieldKind::kind, offsetof(PlayerConfig, member), lo, hi}
static const ConfigField kFields[] = {
    CFG_FIELD("input", "capture_mouse", capture_mouse, Bool, 0, 1),
    CFG_FIELD("input", "enable_mouse", enable_mouse, Bool, 0, 1),
    CFG_FIELD("input", "source", source, Int, 0, 2),
    CFG_FIELD("input", "gamepad_guid", gamepad_guid, Text, 0, sizeof PlayerConfig::gamepad_guid),
    CFG_FIELD("rtc", "sync_host_on_startup", sync_host_on_startup, Bool, 0, 1),
    CFG_FIELD("display", "fit_to_screen", fit_to_screen, Bool, 0, 1),
    CFG_FIELD("display", "window_width", window_width, Int, 320, 7680),
    CFG_FIELD("display", "fullscreen", fullscreen, Int, 0, 2),
    CFG_FIELD("display", "linear_filter", linear_filter, Bool, 0, 1),
    CFG_FIELD("audio", "volume", volume, Int, 0, 100),
    CFG_FIELD("audio", "enabled", audio_enabled, Bool, 0, 1),
    CFG_FIELD("launcher", "skip_on_boot", skip_on_boot, Bool, 0, 1),
    CFG_FIELD("diagnostics", "recording", recording, Bool, 0, 1),
    CFG_FIELD("mouse", "sensitivity", sensitivity, Real, 0, 0),
    CFG_FIELD("mouse", "invert_x", invert_x, Bool, 0, 1),
    CFG_FIELD("mouse", "invert_y", invert_y, Bool, 0, 1),
    CFG_FIELD("assets", "bios", bios, Text, 0, sizeof PlayerConfig::bios),
    CFG_FIELD("assets", "disc", disc, Text, 0, sizeof PlayerConfig::disc),
};
#undef CFG_FIELD

static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Strips white space at both ends in place; returns the new start.
static char* strip(char* s) {
    while (is_space(*s)) ++s;
    char* end = s + strlen(s);
    while (end > s && is_space(end[-1])) --end;
    *end = '\0';
    return s;
}

// The numbered keys: key0..key5 and pad0..pad5 in [input], bind0..bind2 in
// [mouse]. Sets *field and returns 1 for one of them, returns 0 for another
// key (of these families or not) that names no field.
static int numbered_field(const char* section, const char* key, ConfigField* field) {
    size_t len = strlen(key);
    if (strcmp(section, "input") == 0 && len == 4 && key[3] >= '0' && key[3] <= '5') {
        int n = key[3] - '0';
        if (strncmp(key, "key", 3) == 0) {
            *field = {section, key, FieldKind::Int, offsetof(PlayerConfig, key) + n * sizeof(int32_t), 0, 511};
            return 1;
        }
        if (strncmp(key, "pad", 3) == 0) {
            *field = {section, key, FieldKind::Int, offsetof(PlayerConfig, pad) + n * sizeof(int32_t), 0, 999};
            return 1;
        }
    }
    if (strcmp(section, "mouse") == 0 && len == 5 && strncmp(key, "bind", 4) == 0 && key[4] >= '0' && key[4] <= '2') {
        int n = key[4] - '0';
        *field = {section, key, FieldKind::Int, offsetof(PlayerConfig, bind) + n * sizeof(int32_t), -1, 5};
        return 1;
    }
    return 0;
}

static int find_field(const char* section, const char* key, ConfigField* field) {
    for (const ConfigField& f : kFields) {
        if (strcmp(f.section, section) == 0 && strcmp(f.key, key) == 0) {
            *field = f;
            return 1;
        }
    }
    return numbered_field(section, key, field);
}

static int parse_bool(const char* v, int32_t* out) {
    static const char* const kTrue[] = {"true", "1", "yes", "on"};
    static const char* const kFalse[] = {"false", "0", "no", "off"};
    for (const char* t : kTrue)
        if (strcmp(v, t) == 0) return *out = 1, 1;
    for (const char* t : kFalse)
        if (strcmp(v, t) == 0) return *out = 0, 1;
    return 0;
}

static int parse_int(const char* v, long lo, long hi, int32_t* out) {
    const char* digits = v + (*v == '+' || *v == '-');
    if (*digits < '0' || *digits > '9') return 0;  // also refuses strtol's leading blanks
    errno = 0;
    char* end;
    long n = strtol(v, &end, 10);
    if (errno == ERANGE || *end || n < lo || n > hi) return 0;
    *out = int32_t(n);
    return 1;
}

// A plain decimal real: strtof's hexadecimal, infinity and NaN spellings are
// no preference value.
static int parse_real(const char* v, float* out) {
    const char* p = v + (*v == '+' || *v == '-');
    if (!((*p >= '0' && *p <= '9') || *p == '.') || strpbrk(v, "xX")) return 0;
    char* end;
    float f = strtof(v, &end);
    if (end == v || *end) return 0;
    if (!(f >= 0.01f && f <= 0.5f)) return 0;
    *out = f;
    return 1;
}

static int apply(const ConfigField& field, const char* value, PlayerConfig* config) {
    char* base = reinterpret_cast<char*>(config);
    switch (field.kind) {
    case FieldKind::Bool: return parse_bool(value, reinterpret_cast<int32_t*>(base + field.offset));
    case FieldKind::Int: return parse_int(value, field.lo, field.hi, reinterpret_cast<int32_t*>(base + field.offset));
    case FieldKind::Real: return parse_real(value, reinterpret_cast<float*>(base + field.offset));
    case FieldKind::Text: {
        // A carriage return inside the text would end its line when saved.
        size_t len = strlen(value);
        if (len >= size_t(field.hi) || strchr(value, '\r')) return 0;
        memset(base + field.offset, 0, size_t(field.hi));
        memcpy(base + field.offset, value, len);
        return 1;
    }
    }
    return 0;
}

// One stripped, non-empty, non-comment line: a section header or a pair.
// Returns 0 when the line is malformed.
static int read_line(char* line, char section[32], PlayerConfig* config) {
    if (line[0] == '[') {
        char* close = strchr(line, ']');
        if (!close || *strip(close + 1)) return 0;
        *close = '\0';
        char* name = strip(line + 1);
        size_t len = strlen(name);
        if (len < 1 || len > 31) return 0;
        memcpy(section, name, len + 1);
        return 1;
    }
    char* eq = strchr(line, '=');
    if (!eq) return 0;
    *eq = '\0';
    char* key = strip(line);
    char* value = strip(eq + 1);
    if (strcmp(section, "assets") != 0) {
        value[strcspn(value, "#;")] = '\0';
        value = strip(value);
    }
    ConfigField field;
    if (!find_field(section, key, &field)) return 1;
    return apply(field, value, config);
}

int cdi_player_config_load(const char* path, PlayerConfig* config) {
    cdi_player_config_defaults(config);
    FILE* f = fopen(path, "r");
    if (!f) {
        if (errno == ENOENT) return 0;
        fprintf(stderr, "[config] cannot read %s: %s\n", path, strerror(errno));
        return -1;
    }
    // Lines are read whole, so a path up to its 511-byte limit reads back
    // as the writer wrote it.
    char section[32] = "";
    char* line = nullptr;
    size_t cap = 0;
    unsigned number = 0;
    int result = 1;
    for (;;) {
        errno = 0;
        if (getline(&line, &cap, f) < 0) {
            if (!feof(f)) {
                fprintf(stderr, "[config] cannot read %s: %s\n", path, strerror(errno ? errno : EIO));
                result = -1;
            }
            break;
        }
        number += 1;
        char* text = strip(line);
        if (!*text || *text == '#' || *text == ';') continue;
        if (!read_line(text, section, config)) {
            fprintf(stderr, "[config] malformed %s at line %u\n", path, number);
            cdi_player_config_defaults(config);
            result = -1;
            break;
        }
    }
    free(line);
    fclose(f);
    return result;
}

static const char* yes_no(int32_t v) { return v ? "true" : "false"; }

// A text field as written: up to its NUL or the end of its array.
#define CFG_TEXT(field) int(strnlen(field, sizeof field)), field

// A line break inside a text would end its line early and make the rest a
// line of its own: an injected key or a malformed file at the next start.
static bool has_line_break(const char* text, size_t size) {
    size_t len = strnlen(text, size);
    return memchr(text, '\n', len) || memchr(text, '\r', len);
}

int cdi_player_config_save(const char* path, const PlayerConfig* c) {
    if (has_line_break(c->gamepad_guid, sizeof c->gamepad_guid) || has_line_break(c->bios, sizeof c->bios) ||
        has_line_break(c->disc, sizeof c->disc))
        return 0;
    // The text is made in memory and then stored in one rename: a crash or
    // a full disk during the save leaves the old file whole.
    char* text = nullptr;
    size_t length = 0;
    FILE* f = open_memstream(&text, &length);
    if (!f) return 0;
    fprintf(f, "# zantrope player preferences (persistent, not per-title)\n");
    fprintf(f, "[input]\ncapture_mouse = %s\nenable_mouse = %s\n\n", yes_no(c->capture_mouse), yes_no(c->enable_mouse));
    fprintf(f, "[rtc]\nsync_host_on_startup = %s\n\n", yes_no(c->sync_host_on_startup));
    fprintf(f, "[display]\nfit_to_screen = %s\nwindow_width = %d\nfullscreen = %d\nlinear_filter = %s\n\n",
            yes_no(c->fit_to_screen), c->window_width, c->fullscreen, yes_no(c->linear_filter));
    fprintf(f, "[audio]\nvolume = %d\nenabled = %s\n\n", c->volume, yes_no(c->audio_enabled));
    fprintf(f, "[input]\nsource = %d\ngamepad_guid = %.*s\n", c->source, CFG_TEXT(c->gamepad_guid));
    for (int n = 0; n < 6; ++n) fprintf(f, "key%d = %d\npad%d = %d\n", n, c->key[n], n, c->pad[n]);
    fprintf(f, "\n[mouse]\nsensitivity = %.6f\ninvert_x = %s\ninvert_y = %s\n", double(c->sensitivity),
            yes_no(c->invert_x), yes_no(c->invert_y));
    for (int n = 0; n < 3; ++n) fprintf(f, "bind%d = %d\n", n, c->bind[n]);
    fprintf(f, "\n[launcher]\nskip_on_boot = %s\n\n", yes_no(c->skip_on_boot));
    fprintf(f, "[assets]\nbios = %.*s\ndisc = %.*s\n", CFG_TEXT(c->bios), CFG_TEXT(c->disc));
    fprintf(f, "\n[diagnostics]\nrecording = %s\n", yes_no(c->recording));
    const bool made = fflush(f) == 0 && !ferror(f);
    const bool closed = fclose(f) == 0;
    const int stored = made && closed && recomp_atomic_file_store(path, text, length);
    free(text);
    return stored ? 1 : 0;
}
#undef CFG_TEXT

int cdi_player_config_default_path(char* buffer, size_t size) {
    char* folder = SDL_GetPrefPath("zantrope", "player");
    if (!folder) return 0;
    int n = snprintf(buffer, size, "%splayer.cfg", folder);
    SDL_free(folder);
    return n > 0 && size_t(n) < size;
}

int cdi_player_config_sibling_path(const char* config_path, const char* name, char* out, size_t out_size) {
    if (!name || !*name) return 0;
    // The later of the last slash and the last backslash ends the folder.
    size_t prefix = 0;
    for (size_t i = 0; config_path[i]; ++i)
        if (config_path[i] == '/' || config_path[i] == '\\') prefix = i + 1;
    size_t len = strlen(name);
    if (out_size < prefix + len + 1) return 0;
    memmove(out, config_path, prefix);
    memcpy(out + prefix, name, len + 1);
    return 1;
}
