// Gamepad mapping store: binding pad layouts to stores, the tolerant reader, the
// D-pad healing and the writer that keeps every foreign line.
#include "launcher/bindings/rui_pad_binds.h"

#include "launcher/bindings/launcher_file_text.h"
#include "platform/atomic_file.h"

#include <SDL.h>

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds one store per pad layout, each with a default mapping and a table of devices found by
// GUID, and mirrors it in an INI file. Public calls go through pad_ready, which finds the layout's
// store and loads the file unless that same path is already loaded. Loading starts from the
// layout's defaults, parses the file over them, repairs the directions and rewrites the file if
// needed. A change edits the device record and ends in pad_commit, which writes the whole file or
// reloads the old state. The stores are static and unlocked, so callers must not overlap their
// calls.
constexpr size_t kLinePiece = 255;  // a longer line is read as several lines
// Keys are cut to 31 characters and lowered before they are looked up, so a layout's key names
// must be lower-case and no longer than that to be found.
constexpr size_t kKeySize = 32;
// Leaves room for "mapping." and a full GUID, 8 + 39 characters, so a header is not cut within its
// GUID.
constexpr size_t kSectionSize = 96;
const char kDefaultPath[] = "input.ini";
// Shown to the user for an empty token; the file says "none" instead.
const char kUnbound[] = "(unbound)";

// A store is free while its layout is null and is never given back. It keeps the layout's address,
// so the layout must outlive its use here.
RuiPadStore s_stores[RUI_PAD_MAX_STORES];

enum PadSection { kPadNone, kPadGamepads, kPadMapping, kPadDevice };

// At most size - 1 bytes of src, always terminated.
void pad_copy(char* dst, size_t size, const char* src) {
    // Room for the terminator is always kept, so size must be at least 1. A null src gives an
    // empty string.
    size_t n = 0;
    if (src)
        while (n + 1 < size && src[n]) ++n;
    memmove(dst, src ? src : "", n);
    dst[n] = '\0';
}


void pad_lower(char* s) {
    for (; *s; ++s)
        if (*s >= 'A' && *s <= 'Z') *s = (char)(*s - 'A' + 'a');
}

bool pad_blank(char c) {
    return c == ' ' || c == '\t';
}

// What the reader drops at the end of a line.
bool pad_line_end(char c) {
    return pad_blank(c) || c == '\r' || c == '\n';
}

// A device name or GUID as the file gives it back: cut to the field, then
// without the blanks the reader drops at its start and what it drops at a
// line's end (a cut can end in either).
void pad_set_name(char* dst, size_t size, const char* src) {
    while (src && pad_blank(*src)) ++src;
    pad_copy(dst, size, src);
    size_t n = strlen(dst);
    while (n > 0 && pad_line_end(dst[n - 1])) dst[--n] = '\0';
}

int pad_clamp(long v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : (int)v;
}

// Keeps a layout's count within RUI_PAD_MAX_INPUTS, the bound the loops and index checks here rely
// on.
int pad_inputs(const RuiPadSpec* layout) {
    return pad_clamp(layout->input_count, 0, RUI_PAD_MAX_INPUTS);
}

// A missing table or entry means the input is unbound by default. These strings are compared with
// lowered tokens as they stand, so they have to be lower-case to match.
const char* pad_layout_default(const RuiPadSpec* layout, int input) {
    const char* s = layout->default_sources ? layout->default_sources[input] : nullptr;
    return s ? s : "";
}

// Stores are told apart by the layout's address, not its content. All of them are searched before
// a free one is taken, or a layout could end up with two stores.
RuiPadStore* pad_bind(const RuiPadSpec* layout) {
    for (RuiPadStore& st : s_stores)
        if (st.layout == layout) return &st;
    for (RuiPadStore& st : s_stores)
        if (!st.layout) {
            // Also leaves loaded at 0, which makes pad_ready read the file.
            memset(&st, 0, sizeof st);
            st.layout = layout;
            return &st;
        }
    fprintf(stderr, "[pad_binds] no free store for spec %p \xE2\x80\x94 raise RUI_PAD_MAX_STORES\n", (const void*)layout);
    return nullptr;
}

// GUIDs compare exactly, as far as a stored GUID reaches (39 bytes) and
// without the blanks at either end that a key of the file cannot keep.
RuiPadDevice* pad_find(RuiPadStore* st, const char* guid) {
    if (!guid || !*guid) return nullptr;
    char key[RUI_PAD_GUID_SIZE];
    pad_set_name(key, sizeof key, guid);
    if (!key[0]) return nullptr;
    for (RuiPadDevice& d : st->devices)
        if (d.used && strcmp(d.guid, key) == 0) return &d;
    return nullptr;
}

// Returns null for a GUID that is blank after trimming and when all device slots are in use.
RuiPadDevice* pad_find_or_create(RuiPadStore* st, const char* guid) {
    if (RuiPadDevice* d = pad_find(st, guid)) return d;
    char key[RUI_PAD_GUID_SIZE];
    pad_set_name(key, sizeof key, guid);
    if (!key[0]) return nullptr;
    for (RuiPadDevice& d : st->devices) {
        if (d.used) continue;
        memset(&d, 0, sizeof d);
        d.used = 1;
        d.deadzone = st->layout->default_deadzone;
        memcpy(d.guid, key, sizeof d.guid);
        // A copy of the store's mapping at this moment: a [mapping] line read later, or a later
        // change to the defaults, does not reach this device.
        memcpy(d.sources, st->defaults, sizeof d.sources);
        return &d;
    }
    return nullptr;
}

// The first listed source of a value, as a token; "none" and "disabled"
// are the empty token.
void pad_token_of(const char* value, char* out) {
    char buf[RUI_PAD_TOKEN_SIZE];
    pad_copy(buf, sizeof buf, value);
    if (char* comma = strchr(buf, ',')) *comma = '\0';
    char* s = buf;
    while (pad_blank(*s)) ++s;
    size_t n = strlen(s);
    while (n > 0 && pad_line_end(s[n - 1])) s[--n] = '\0';
    pad_lower(s);
    if (strcmp(s, "none") == 0 || strcmp(s, "disabled") == 0) *s = '\0';
    pad_copy(out, RUI_PAD_TOKEN_SIZE, s);
}

// Inputs without a key name are skipped, and the first match wins.
int pad_input_of(const RuiPadSpec* layout, const char* key) {
    for (int i = 0; i < pad_inputs(layout); ++i)
        if (layout->key_names[i] && strcmp(layout->key_names[i], key) == 0) return i;
    return -1;
}

// Text that does not start with a number gives 0, and "25%" gives 25. Out-of-range numbers become
// the int limits, which the callers then clamp or test against zero.
long pad_number(const char* text) {
    errno = 0;
    long v = strtol(text, nullptr, 10);
    if (errno == ERANGE) return v < 0 ? INT_MIN : INT_MAX;
    return v;
}

// A GUID the file can hold: written as a key of [gamepads] and in a
// "[mapping.GUID]" header, it must not read back as a comment, a header, a
// shorter name or a key that ends at its "=".
bool pad_guid_writable(const char* guid) {
    return *guid && *guid != '#' && *guid != ';' && *guid != '[' && !strchr(guid, ']') && !strchr(guid, '=');
}

// Splits the line in place at its first "=" and stores the value by section. Lines without "=" are
// ignored, and dev may be null unless section is kPadDevice.
void pad_key_line(RuiPadStore* st, PadSection section, RuiPadDevice* dev, char* line) {
    char* eq = strchr(line, '=');
    if (!eq) return;
    char* value = eq + 1;
    while (pad_blank(*value)) ++value;
    *eq = '\0';
    size_t n = strlen(line);
    while (n > 0 && pad_blank(line[n - 1])) line[--n] = '\0';
    // Handled before the cut to kKeySize, since an SDL GUID string has 32 characters and that
    // buffer holds 31.
    if (section == kPadGamepads) {
        char guid[RUI_PAD_GUID_SIZE];
        pad_set_name(guid, sizeof guid, line);
        // Header names are lowered too, so a pad's [gamepads] line and its [mapping.GUID] section
        // lead to the same record.
        pad_lower(guid);
        if (!pad_guid_writable(guid)) return;  // a device needs a GUID to be addressed at all
        if (RuiPadDevice* d = pad_find_or_create(st, guid)) pad_set_name(d->name, sizeof d->name, value);
        return;
    }
    char key[kKeySize];
    pad_copy(key, sizeof key, line);
    pad_lower(key);
    if (section == kPadDevice) {
        if (strcmp(key, "deadzone") == 0) {
            // "deadzone = 130" is kept as 100 and "deadzone = -5" as 0.
            dev->deadzone = pad_clamp(pad_number(value), 0, 100);
            return;
        }
        if (strcmp(key, "name_custom") == 0) {
            dev->name_custom = pad_number(value) != 0;
            return;
        }
        if (strcmp(key, "name") == 0) {
            // A name from [gamepads] has priority here. Since pad_write puts names in [gamepads],
            // one read from this key moves there at the next write.
            if (!dev->name[0]) pad_set_name(dev->name, sizeof dev->name, value);
            return;
        }
    }
    // Keys that the layout does not know are ignored.
    int input = pad_input_of(st->layout, key);
    if (input < 0) return;
    pad_token_of(value, section == kPadDevice ? dev->sources[input] : st->defaults[input]);
}

// One of the reader's pieces as it sees it: up to a NUL, without the blanks
// at its start and what ends a line. Points into piece.
char* pad_piece_text(std::string& piece) {
    // Writes a NUL into the string's own buffer, so the result is usable only while piece lives
    // and is not changed.
    char* line = piece.data();
    size_t n = strlen(line);
    while (n > 0 && pad_line_end(line[n - 1])) --n;
    line[n] = '\0';
    while (pad_blank(*line)) ++line;
    return line;
}

// The lower-case name of a header piece ("[" up to "]" or the end).
bool pad_header_name(char* line, char name[kSectionSize]) {
    // On a header the line is cut at its "]", so it should not be parsed again afterwards. Without
    // a "]" the rest of the line is the name.
    if (*line != '[') return false;
    char* close = strchr(line + 1, ']');
    if (close) *close = '\0';
    pad_copy(name, kSectionSize, line + 1);
    pad_lower(name);
    return true;
}

// Sections named here are left out of the kept lines and written anew from memory. This covers
// more than the reader accepts: "[mapping.]" is owned although it names no device.
bool pad_owned_section(const char* name) {
    return strcmp(name, "mapping") == 0 || strcmp(name, "gamepads") == 0 || strncmp(name, "mapping.", 8) == 0;
}

// Adds to what the store holds, so pad_load has to fill in the defaults and clear the devices
// first. Later lines overwrite earlier ones.
void pad_read(RuiPadStore* st, const std::string& data) {
    std::vector<std::string> pieces;
    launcher_text_pieces(data, kLinePiece, &pieces);
    PadSection section = kPadNone;
    RuiPadDevice* dev = nullptr;
    for (std::string& piece : pieces) {
        char* line = pad_piece_text(piece);
        if (!*line || *line == '#' || *line == ';') continue;
        char name[kSectionSize];
        if (pad_header_name(line, name)) {
            // Reset at each header, so that keys of a foreign section are not taken for the
            // section before it.
            section = kPadNone;
            if (strcmp(name, "gamepads") == 0) {
                section = kPadGamepads;
            } else if (strcmp(name, "mapping") == 0) {
                section = kPadMapping;
            } else if (strncmp(name, "mapping.", 8) == 0 && name[8]) {
                char guid[RUI_PAD_GUID_SIZE];
                pad_set_name(guid, sizeof guid, name + 8);
                dev = pad_guid_writable(guid) ? pad_find_or_create(st, guid) : nullptr;
                // The section is entered only with a device in hand, which lets pad_key_line use
                // dev without a check.
                if (dev) section = kPadDevice;
            }
            continue;
        }
        if (section != kPadNone) pad_key_line(st, section, dev, line);
    }
}

// A direction overwritten with a neighbour's default, while the neighbour
// still has it, gets its own default back. True when anything changed.
bool pad_heal(const RuiPadSpec* layout, char (*tokens)[RUI_PAD_TOKEN_SIZE]) {
    // A negative first index counts as 0, and the end is cut to the layout's inputs.
    int first = layout->first_cardinal < 0 ? 0 : layout->first_cardinal;
    int end = first + layout->cardinal_count;
    if (end > pad_inputs(layout)) end = pad_inputs(layout);
    // A direction healed can make another one healable that came before it,
    // so passes go on until one changes nothing; each heal is final, since a
    // direction back at its own default is passed over.
    bool changed = false;
    // Take up = dpdown, down = dpleft, left = dpleft. The first pass skips up, because down does
    // not hold dpdown, and heals down to dpdown. The second pass then finds up's duplicate and
    // sets it to dpup; the third changes nothing.
    for (bool pass = true; pass;) {
        pass = false;
        for (int i = first; i < end; ++i) {
            const char* own = pad_layout_default(layout, i);
            // Unbound directions are left unbound.
            if (!tokens[i][0] || strcmp(tokens[i], own) == 0) continue;
            for (int j = first; j < end; ++j) {
                if (j == i) continue;
                const char* dj = pad_layout_default(layout, j);
                // Both tests are needed: with up = dpdown and down = dpup neither neighbour holds
                // its own default, so a deliberate swap stays.
                if (strcmp(dj, tokens[i]) == 0 && strcmp(tokens[j], dj) == 0) {
                    pad_copy(tokens[i], RUI_PAD_TOKEN_SIZE, own);
                    pass = changed = true;
                    break;
                }
            }
        }
    }
    return changed;
}

// True when some line starts, after its blanks, with one of the probes; case counts. The list must
// end in a null pointer and must not itself be null.
bool pad_probe_found(const RuiPadSpec* layout, const std::string& data) {
    std::vector<std::string> lines;
    launcher_text_lines(data, &lines);
    for (const std::string& line : lines) {
        size_t i = 0;
        while (i < line.size() && pad_blank(line[i])) ++i;
        for (const char* const* p = layout->legacy_probe; *p; ++p)
            if (line.compare(i, strlen(*p), *p) == 0) return true;
    }
    return false;
}

int pad_key_width(const RuiPadSpec* layout) {
    if (layout->key_width > 0) return layout->key_width;
    // At least 11, the length of "name_custom", so the fixed keys line up with the layout's. A
    // smaller width given by the layout costs alignment but cuts no key.
    size_t width = 11;
    for (int i = 0; i < pad_inputs(layout); ++i)
        if (layout->key_names[i] && strlen(layout->key_names[i]) > width) width = strlen(layout->key_names[i]);
    return (int)width;
}

// The lines of the file outside the owned sections, empty lines dropped.
// Headers are found as the reader finds them, in its pieces of a line, each
// up to a NUL; a line that holds an owned header anywhere is owned.
void pad_foreign_lines(const std::string& data, std::vector<std::string>* kept) {
    // Carries over from line to line, so lines before the first header count as foreign.
    bool owned = false;
    size_t start = 0;
    std::vector<std::string> pieces;
    while (start < data.size()) {
        size_t lf = data.find('\n', start);
        size_t end = lf == std::string::npos ? data.size() : lf;
        std::string line(data, start, end - start);
        start = end + 1;
        if (line.empty() || line == "\r") continue;
        bool header = false, owned_header = false;
        launcher_text_pieces(line, kLinePiece, &pieces);
        for (std::string& piece : pieces) {
            char name[kSectionSize];
            if (!pad_header_name(pad_piece_text(piece), name)) continue;
            header = true;
            // The last header in a line decides for the lines that follow, while owned_header
            // decides for this line.
            owned = pad_owned_section(name);
            owned_header = owned_header || owned;
        }
        // "[video]", "vsync = 1", "[mapping]", "up = dpup", "[audio]" keeps the first two and the
        // last. Comments inside an owned section go with it.
        const bool foreign = header ? !owned_header : !owned;
        if (foreign) kept->push_back(line);
    }
}

void pad_append(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void pad_append(std::string* text, const char* format, ...) {
    // A formatted line has to fit in 511 characters, or its end is cut off along with the line
    // break.
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *text += line;
}

void pad_append_tokens(std::string* text, const RuiPadSpec* layout, int width,
                       const char (*tokens)[RUI_PAD_TOKEN_SIZE]) {
    // An empty token is written as "none", which pad_token_of turns back into an empty one.
    for (int i = 0; i < pad_inputs(layout); ++i)
        pad_append(text, "%-*s = %s\n", width, layout->key_names[i] ? layout->key_names[i] : "",
                   tokens[i][0] ? tokens[i] : "none");
}

// The whole file in one atomic replace. An existing file that cannot be
// read is left alone, so no foreign line is lost.
int pad_write(const RuiPadStore* st) {
    const RuiPadSpec* layout = st->layout;
    std::string data;
    if (launcher_file_read_all(st->path, &data) == kLauncherFileUnreadable) return 0;
    std::vector<std::string> kept;
    pad_foreign_lines(data, &kept);
    // The foreign lines go first, because those without a header would otherwise fall into the
    // last mapping section. The seed comment stands in when there are none; it must end in a line
    // break, as a header follows directly.
    std::string text = kept.empty() ? std::string(layout->seed_comment ? layout->seed_comment : "")
                                    : launcher_text_join(kept);
    int width = pad_key_width(layout);
    bool named = false;
    for (const RuiPadDevice& d : st->devices)
        if (d.used && d.name[0]) named = true;
    // The section is left out when no device has a name; unnamed devices still get their mapping
    // section below.
    if (named) {
        text += "[gamepads]\n";
        for (const RuiPadDevice& d : st->devices)
            if (d.used && d.name[0]) pad_append(&text, "%s = %s\n", d.guid, d.name);
        text += '\n';
    }
    text += "[mapping]\n";
    pad_append_tokens(&text, layout, width, st->defaults);
    text += '\n';
    for (const RuiPadDevice& d : st->devices) {
        if (!d.used) continue;
        pad_append(&text, "[mapping.%s]\n", d.guid);
        pad_append(&text, "%-*s = %d\n", width, "deadzone", pad_clamp(d.deadzone, 0, 100));
        pad_append(&text, "%-*s = %d\n", width, "name_custom", d.name_custom ? 1 : 0);
        pad_append_tokens(&text, layout, width, d.sources);
        text += '\n';
    }
    return recomp_atomic_file_store(st->path, text.data(), text.size());
}

// Returns 0 only when a rewrite was needed and failed. A missing file is created here from the
// layout's defaults.
int pad_load(RuiPadStore* st, const char* path) {
    char given[RUI_PAD_PATH_SIZE];
    pad_copy(given, sizeof given, path ? path : kDefaultPath);
    memcpy(st->path, given, sizeof given);
    const RuiPadSpec* layout = st->layout;
    memset(st->defaults, 0, sizeof st->defaults);
    // Must precede pad_read, so that inputs the file does not mention keep the layout's source.
    for (int i = 0; i < pad_inputs(layout); ++i) pad_copy(st->defaults[i], RUI_PAD_TOKEN_SIZE, pad_layout_default(layout, i));
    memset(st->devices, 0, sizeof st->devices);
    recomp_atomic_file_sweep(st->path);
    std::string data;
    LauncherFileRead read = launcher_file_read_all(st->path, &data);
    if (read == kLauncherFileRead) pad_read(st, data);
    bool healed = pad_heal(layout, st->defaults);
    for (RuiPadDevice& d : st->devices)
        if (d.used && pad_heal(layout, d.sources)) healed = true;
    bool probe = layout->legacy_probe && layout->legacy_probe[0];
    // The file is also rewritten when the layout has probes and no line starts with one of them.
    bool rewrite = read == kLauncherFileMissing || healed || (probe && !pad_probe_found(layout, data));
    int ok = rewrite ? pad_write(st) : 1;
    // Set even after a failed write, so pad_ready does not load again on each call with the same
    // path.
    st->loaded = 1;
    return ok;
}

bool pad_same_path(const RuiPadStore* st, const char* path) {
    // Cut the same way as the stored path; otherwise a path too long for the field would never
    // match and would be loaded on each call.
    char given[RUI_PAD_PATH_SIZE];
    pad_copy(given, sizeof given, path);
    return strcmp(st->path, given) == 0;
}

RuiPadStore* pad_ready(const RuiPadSpec* layout, const char* path) {
    if (!layout) return nullptr;
    RuiPadStore* st = pad_bind(layout);
    if (!st) return nullptr;
    // A null or empty path loads on each call, null meaning kDefaultPath. Another path replaces
    // the store's content with that file's.
    if (!(st->loaded && path && st->path[0] && pad_same_path(st, path))) pad_load(st, path);
    return st;
}

// Writes a change through; when that fails the store goes back to what the
// unchanged file holds.
int pad_commit(RuiPadStore* st) {
    // A failed write ends in a reload that clears and refills the device table, so a device
    // pointer must not be used after pad_commit.
    if (pad_write(st)) return 1;
    char path[RUI_PAD_PATH_SIZE];
    memcpy(path, st->path, sizeof path);
    pad_load(st, path);
    return 0;
}

bool pad_has(const char* text) {
    return text && *text;
}

} // namespace

int rui_pad_binds_init(const RuiPadSpec* layout, const char* path) {
    if (!layout) return 0;
    RuiPadStore* st = pad_bind(layout);
    if (!st) return 0;
    // Forces a fresh read even when this path is already loaded, and so picks up changes made to
    // the file meanwhile.
    st->loaded = 0;
    return pad_load(st, path);
}

int rui_pad_binds_remember(const RuiPadSpec* layout, const char* path, const char* guid, const char* name,
                           int deadzone) {
    RuiPadStore* st = pad_ready(layout, path);
    if (!st || !pad_has(guid)) return 0;
    RuiPadDevice* d = pad_find_or_create(st, guid);
    if (!d) return 0;
    // A name the user chose is not replaced by the reported one, and the generic "Gamepad" is
    // never stored from here.
    if (pad_has(name) && strcmp(name, "Gamepad") != 0 && (!d->name_custom || !d->name[0]))
        pad_set_name(d->name, sizeof d->name, name);
    // A negative value keeps the device's deadzone.
    if (deadzone >= 0) d->deadzone = deadzone > 100 ? 100 : deadzone;
    return pad_commit(st);
}

int rui_pad_binds_save_profile(const RuiPadSpec* layout, const char* path, const char* guid, const char* name,
                               int name_custom, int deadzone) {
    RuiPadStore* st = pad_ready(layout, path);
    if (!st || !pad_has(guid)) return 0;
    RuiPadDevice* d = pad_find_or_create(st, guid);
    if (!d) return 0;
    // An empty name keeps the old one, while the custom flag is taken over in either case.
    if (pad_has(name)) pad_set_name(d->name, sizeof d->name, name);
    d->name_custom = name_custom != 0;
    // Here a negative value means the layout's default, unlike in rui_pad_binds_remember.
    d->deadzone = pad_clamp(deadzone < 0 ? layout->default_deadzone : deadzone, 0, 100);
    return pad_commit(st);
}

int rui_pad_binds_rename(const RuiPadSpec* layout, const char* path, const char* guid, const char* name) {
    RuiPadStore* st = pad_ready(layout, path);
    if (!st || !pad_has(guid) || !pad_has(name)) return 0;
    RuiPadDevice* d = pad_find_or_create(st, guid);
    if (!d) return 0;
    pad_set_name(d->name, sizeof d->name, name);
    // The flag protects the new name from the one rui_pad_binds_remember brings.
    d->name_custom = 1;
    return pad_commit(st);
}

int rui_pad_binds_delete(const RuiPadSpec* layout, const char* path, const char* guid) {
    RuiPadStore* st = pad_ready(layout, path);
    RuiPadDevice* d = st ? pad_find(st, guid) : nullptr;
    if (!d) return 0;
    // Clearing the record frees its slot. The write then leaves out its name line and mapping
    // section, since both are owned and rebuilt from memory.
    memset(d, 0, sizeof *d);
    return pad_commit(st);
}

void rui_pad_binds_label(const RuiPadSpec* layout, const char* path, const char* guid, int input, char* out,
                         int size) {
    if (!out || size <= 0) return;
    RuiPadStore* st = pad_ready(layout, path);
    const char* token = "";
    if (st && input >= 0 && input < pad_inputs(layout)) {
        RuiPadDevice* d = pad_find(st, guid);
        // A device without a record shows the store's default mapping. A bad input index leaves
        // the token empty and shows as unbound.
        token = d ? d->sources[input] : st->defaults[input];
    }
    snprintf(out, (size_t)size, "%s", *token ? token : kUnbound);
}

int rui_pad_binds_set(const RuiPadSpec* layout, const char* path, const char* guid, int input, int kind, int code,
                      int direction) {
    RuiPadStore* st = pad_ready(layout, path);
    if (!st || !pad_has(guid) || input < 0 || input >= pad_inputs(layout)) return 0;
    // A new device starts with a copy of the store's defaults, so the inputs not set here keep a
    // source.
    RuiPadDevice* d = pad_find_or_create(st, guid);
    if (!d) return 0;
    // Stays empty for any kind other than 1 and 2, which unbinds the input; a button code out of
    // range does the same.
    char token[32] = "";
    if (kind == 1) {
        const char* s = code >= 0 && code < SDL_CONTROLLER_BUTTON_MAX
                            ? SDL_GameControllerGetStringForButton((SDL_GameControllerButton)code)
                            : nullptr;
        snprintf(token, sizeof token, "%s", s ? s : "");
    } else if (kind == 2) {
        const char* s = code >= 0 && code < SDL_CONTROLLER_AXIS_MAX
                            ? SDL_GameControllerGetStringForAxis((SDL_GameControllerAxis)code)
                            : nullptr;
        // The sign is part of the token: code 0 with direction -1 gives "leftx-". A direction of 0
        // counts as positive.
        snprintf(token, sizeof token, "%s%c", s ? s : "axis", direction < 0 ? '-' : '+');
    }
    pad_copy(d->sources[input], RUI_PAD_TOKEN_SIZE, token);
    return pad_commit(st);
}

int rui_pad_binds_reset(const RuiPadSpec* layout, const char* path, const char* guid) {
    RuiPadStore* st = pad_ready(layout, path);
    if (!st || !pad_has(guid)) return 0;
    RuiPadDevice* d = pad_find_or_create(st, guid);
    if (!d) return 0;
    // Takes the layout's built-in sources, not the store's [mapping] defaults that a new device
    // gets. Name and deadzone stay as they are.
    for (int i = 0; i < pad_inputs(layout); ++i) pad_copy(d->sources[i], RUI_PAD_TOKEN_SIZE, pad_layout_default(layout, i));
    return pad_commit(st);
}

int rui_pad_binds_known_count(const RuiPadSpec* layout, const char* path) {
    RuiPadStore* st = pad_ready(layout, path);
    int count = 0;
    if (st)
        for (const RuiPadDevice& d : st->devices) count += d.used ? 1 : 0;
    return count;
}

int rui_pad_binds_known_at(const RuiPadSpec* layout, const char* path, int n, char* guid_out, int guid_size,
                           char* name_out, int name_size) {
    RuiPadStore* st = pad_ready(layout, path);
    if (!st || n < 0) return 0;
    for (const RuiPadDevice& d : st->devices) {
        // n counts down over used slots only. With slots used, free, used and n = 1, the first
        // lowers n to 0, the free one leaves it alone and the third is reported.
        if (!d.used || n-- > 0) continue;
        if (guid_out && guid_size > 0) snprintf(guid_out, (size_t)guid_size, "%s", d.guid);
        if (name_out && name_size > 0) {
            size_t len = strlen(d.guid);
            if (d.name[0] && strcmp(d.name, "Gamepad") != 0)
                snprintf(name_out, (size_t)name_size, "%s", d.name);
            else if (len >= 8)
                snprintf(name_out, (size_t)name_size, "Controller \xE2\x80\xA6%s", d.guid + len - 8);
            else
                snprintf(name_out, (size_t)name_size, "Controller");
        }
        return 1;
    }
    return 0;
}

// Gives the stored name as it is, empty for an unknown or unnamed pad, without the "Controller"
// text of rui_pad_binds_known_at.
void rui_pad_binds_name(const RuiPadSpec* layout, const char* path, const char* guid, char* out, int size) {
    if (!out || size <= 0) return;
    RuiPadStore* st = pad_ready(layout, path);
    const RuiPadDevice* d = st ? pad_find(st, guid) : nullptr;
    snprintf(out, (size_t)size, "%s", d ? d->name : "");
}

int rui_pad_binds_name_is_custom(const RuiPadSpec* layout, const char* path, const char* guid) {
    RuiPadStore* st = pad_ready(layout, path);
    const RuiPadDevice* d = st ? pad_find(st, guid) : nullptr;
    return d && d->name_custom ? 1 : 0;
}

int rui_pad_binds_deadzone(const RuiPadSpec* layout, const char* path, const char* guid) {
    // Checked here because the fallback below reads the layout even when there is no store.
    if (!layout) return 0;
    RuiPadStore* st = pad_ready(layout, path);
    const RuiPadDevice* d = st ? pad_find(st, guid) : nullptr;
    return d ? pad_clamp(d->deadzone, 0, 100) : layout->default_deadzone;
}

void rui_pad_binds_sibling_path(const char* base, const char* name, char* out, int size) {
    if (!out || size <= 0) return;
    if (!name || !*name) {
        out[0] = '\0';
        return;
    }
    size_t folder = 0;
    if (base)
        for (const char* p = base; *p; ++p)
            if (*p == '/' || *p == '\\') folder = size_t(p - base) + 1;
    std::string text = std::string(base ? base : "", folder) + name;
    snprintf(out, (size_t)size, "%s", text.c_str());
}
