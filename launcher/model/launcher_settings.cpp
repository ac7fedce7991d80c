// config.ini load and save through kSettings.
#include "launcher/model/launcher_settings.h"

#include "launcher/bindings/launcher_ini.h"
#include "launcher/model/launcher_names.h"
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Loads config.ini into a LauncherSettings record and writes changed members back, with kSettings
// tying each section and key to a byte offset in the record. Loading runs from
// launcher_settings_load through settings_load_line, which tracks the current section, to
// settings_apply_line, which finds the row and stores the parsed value. Saving walks the same
// table and compares the record with the `start` copy. Both directions ask
// launcher_settings_row_applies first, which also guards the host arrays that the value checks
// read.
constexpr size_t kLineLimit = 2047;
// Longer section names are cut to this many characters, not rejected.
constexpr size_t kSectionLimit = 63;

bool settings_is_wii(const RecompLauncherCHost* host) {
    return host && lps_streq_ci(host->system_name, "NINTENDO WII");
}

// Reads a host member by the byte offset stored in a table row. The member must be 32 bits wide,
// and the special rule values must be ruled out before the call, since they are not offsets.
int32_t settings_host_int(const RecompLauncherCHost* host, int32_t offset) {
    int32_t v;
    memcpy(&v, (const char*)host + offset, sizeof v);
    return v;
}

// The fallback is a relative name, so it resolves against the working directory.
const char* settings_path(const RecompLauncherCHost* host) {
    return host->config_path && *host->config_path ? host->config_path : "config.ini";
}

bool settings_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string settings_trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && settings_blank(s[b])) ++b;
    while (e > b && settings_blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool settings_iequal(const std::string& a, const char* b) {
    return a.size() == strlen(b) && a.find('\0') == std::string::npos && lps_streq_ci(a.c_str(), b);
}

// A decimal number spanning the whole text, with an optional sign, that
// fits 32 bits.
bool settings_parse_int(const std::string& s, int32_t* out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return false;
    // 64 bits leave room for one step past the limit: "-2147483648" passes the check in the loop
    // as 2147483648 and is then negated, while the same digits without a minus fail the final
    // range check.
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        if (v > (int64_t)INT32_MAX + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *out = (int32_t)v;
    return true;
}

// Relies on launcher_settings_row_applies having checked that resolution_values is not null.
bool settings_in_values(const RecompLauncherCHost* host, int32_t v) {
    for (int32_t i = 0; i < host->resolution_count; ++i)
        if (host->resolution_values[i] == v) return true;
    return false;
}

bool settings_parse_value(const LauncherSettingDef* row, const RecompLauncherCHost* host, const std::string& raw,
                          int32_t* out) {
    // Cuts a trailing comment, so "1 ; on" becomes "1". Empty text is refused by each type below,
    // and `*out` is written only when the result is true.
    std::string s = raw.substr(0, raw.find_first_of("#;"));
    s = settings_trim(s);
    int32_t v = 0;
    switch (row->type) {
    case LAUNCHER_SETTING_BOOL:
        if (settings_iequal(s, "true")) { *out = 1; return true; }
        if (settings_iequal(s, "false")) { *out = 0; return true; }
        // Lets a BOOL row accept numbers too; its bounds in kSettings limit them to 0 and 1.
        [[fallthrough]];
    case LAUNCHER_SETTING_INT:
        if (!settings_parse_int(s, &v) || v < row->min || v > row->max) return false;
        *out = v;
        return true;
    case LAUNCHER_SETTING_OUTPUT_METHOD:
        if (settings_iequal(s, "SDL")) *out = 0;
        else if (settings_iequal(s, "SDL-Software")) *out = 1;
        else if (settings_iequal(s, "OpenGL")) *out = 2;
        else return false;
        return true;
    case LAUNCHER_SETTING_VSYNC:
        // The record holds 1 for on, 2 for off and 3 for adaptive, so a "0" in the file becomes 2.
        if (settings_iequal(s, "adaptive")) *out = 3;
        else if (settings_iequal(s, "1") || settings_iequal(s, "true")) *out = 1;
        else if (settings_iequal(s, "0") || settings_iequal(s, "false")) *out = 2;
        else return false;
        return true;
    case LAUNCHER_SETTING_DISPLAY_ASPECT:
        if (settings_iequal(s, "4:3") || settings_iequal(s, "CRT") || s == "0") *out = 0;
        else if (settings_iequal(s, "8:7") || settings_iequal(s, "SquarePixels") || s == "1") *out = 1;
        else if (settings_iequal(s, "1:1") || settings_iequal(s, "SquareFrame") || s == "2") *out = 2;
        else return false;
        return true;
    case LAUNCHER_SETTING_VIEW_MODE:
        // The upper bound comes from the host, not the row: three labels allow 0 to 2.
        if (!settings_parse_int(s, &v) || v < row->min || v > host->view_mode_label_count - 1) return false;
        *out = v;
        return true;
    case LAUNCHER_SETTING_INTERNAL_RESOLUTION:
        if (!settings_parse_int(s, &v) || v < row->min || v > row->max || !settings_in_values(host, v))
            return false;
        *out = v;
        return true;
    default:
        return false;
    }
}

// Ends at the first row that matches and applies, even if its value is refused. A refused value
// keeps what the member held; when a key is repeated, the last valid line wins.
void settings_apply_line(LauncherSettings* settings, const RecompLauncherCHost* host, const std::string& section,
                         const std::string& key, const std::string& value) {
    for (int i = 0; i < LAUNCHER_SETTINGS_ROWS; ++i) {
        const LauncherSettingDef* row = &kSettings[i];
        if (!settings_iequal(section, row->section) || !settings_iequal(key, row->key)) continue;
        if (!launcher_settings_row_applies(row, host)) continue;
        char* member = (char*)settings + row->field;
        if (row->type == LAUNCHER_SETTING_TEXT) {
            // Taken as it stands, comment characters included; a text that
            // does not fit, or holds a NUL, is ignored.
            if (value.size() < row->size && value.find('\0') == std::string::npos)
                memcpy(member, value.c_str(), value.size() + 1);
        } else {
            int32_t v;
            if (settings_parse_value(row, host, value, &v)) memcpy(member, &v, sizeof v);
        }
        return;
    }
}

void settings_load_line(LauncherSettings* settings, const RecompLauncherCHost* host, const std::string& raw,
                        std::string* section) {
    std::string line = settings_trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') return;
    if (line[0] == '[') {
        // Takes the text between the brackets and ignores what follows: in "[Sound] x" the bracket
        // is at 6, so five characters from index 1 give "Sound".
        size_t close = line.find(']');
        if (close == std::string::npos) *section = "";
        else *section = settings_trim(line.substr(1, close - 1)).substr(0, kSectionLimit);
        return;
    }
    // Splits at the first '=', so a text value may contain further ones.
    size_t eq = line.find('=');
    if (eq == std::string::npos) return;
    settings_apply_line(settings, host, *section, settings_trim(line.substr(0, eq)),
                        settings_trim(line.substr(eq + 1)));
}

bool settings_text_ended(const char* member, size_t size) {
    return memchr(member, '\0', size) != nullptr;
}

// The value to write for a row, or false when the row is left alone.
bool settings_save_value(const LauncherSettingDef* row, const RecompLauncherCHost* host, const char* current,
                         const char* start, std::string* out) {
    if (row->type == LAUNCHER_SETTING_TEXT) {
        // Both members must hold a terminator before strcmp, which would otherwise read past their
        // end.
        if (!settings_text_ended(current, row->size) || !settings_text_ended(start, row->size)) return false;
        // A line break inside the text would split the entry into two lines of the file.
        if (strcmp(current, start) == 0 || strpbrk(current, "\r\n")) return false;
        *out = current;
        return true;
    }
    int32_t v, s;
    memcpy(&v, current, sizeof v);
    memcpy(&s, start, sizeof s);
    // Being below the minimum also keeps a VSync of 0 out of the file, as its row starts at 1.
    if (v == s || v < row->min) return false;
    if (row->type == LAUNCHER_SETTING_VIEW_MODE) {
        if (v >= host->view_mode_label_count) return false;
    } else if (v > row->max) {
        return false;
    }
    if (row->type == LAUNCHER_SETTING_INTERNAL_RESOLUTION && !settings_in_values(host, v)) return false;
    // These arrays are indexed by the value itself, so the range checks above have to come first;
    // both rows run from 0 to 2.
    static const char* const kOutputNames[] = {"SDL", "SDL-Software", "OpenGL"};
    static const char* const kAspectNames[] = {"4:3", "8:7", "1:1"};
    switch (row->type) {
    case LAUNCHER_SETTING_OUTPUT_METHOD: *out = kOutputNames[v]; break;
    case LAUNCHER_SETTING_DISPLAY_ASPECT: *out = kAspectNames[v]; break;
    case LAUNCHER_SETTING_VSYNC: *out = v == 2 ? "0" : v == 3 ? "adaptive" : "1"; break;
    // BOOL values are written as "0" or "1", which loading accepts as well as the words.
    default: *out = std::to_string(v); break;
    }
    return true;
}

} // namespace

int equal(const char* a, const char* b) {
    return lps_streq_ci(a, b);
}

int launcher_settings_supported(const RecompLauncherCHost* host) {
    if (!host || !host->system_name) return 0;
    return lps_streq_ci(host->system_name, "SUPER NINTENDO") || lps_streq_ci(host->system_name, "NINTENDO WII");
}

int launcher_settings_row_applies(const LauncherSettingDef* row, const RecompLauncherCHost* host) {
    if (!row || !host) return 0;
    // Has to come before any use of host_rule as an offset, because this value is a marker.
    if (row->host_rule == LAUNCHER_RULE_WII_ONLY) return settings_is_wii(host);
    if (strcmp(row->section, "HostShortcuts") == 0)
        return settings_is_wii(host) && settings_host_int(host, row->host_rule) != 0;
    // DisplayAspect and ViewMode rows share one member, so this row is off whenever the host
    // offers the display aspect; otherwise both keys would set it.
    if (row->type == LAUNCHER_SETTING_VIEW_MODE)
        return settings_is_wii(host) && !host->display_aspect_offered && host->view_mode_labels &&
               host->view_mode_label_count >= 1;
    if (row->type == LAUNCHER_SETTING_INTERNAL_RESOLUTION)
        return host->resolution_offered && host->resolution_values && host->resolution_count >= 1 &&
               host->resolution_labels;
    return row->host_rule == LAUNCHER_RULE_ALWAYS || settings_host_int(host, row->host_rule) != 0;
}

void launcher_settings_load(LauncherSettings* settings, const RecompLauncherCHost* host) {
    if (!settings || !launcher_settings_supported(host)) return;
    // Saves cut short by a crash of an earlier run leave temporaries.
    recomp_atomic_file_sweep(settings_path(host));
    // Only a regular file is read: a FIFO would hold the launcher up.
    int fd = open(settings_path(host), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // Tests the opened descriptor, not the path, so the file checked is the file read. O_NONBLOCK
    // lets the open of a FIFO return and reach this test.
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
    }
    FILE* f = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!f) {
        // A failed fdopen leaves the descriptor open; after a successful one, fclose closes it
        // too.
        if (fd >= 0) close(fd);
        return;
    }
    std::string section, line;
    bool too_long = false;
    for (;;) {
        int c = getc(f);
        // End of file is handled like a line end, so a last line without a newline still counts.
        // The '\r' of a CRLF file stays in the line and is trimmed later.
        if (c == EOF || c == '\n') {
            // A line of 2047 characters is applied, one of 2048 is dropped.
            if (!too_long) settings_load_line(settings, host, line, &section);
            line.clear();
            too_long = false;
            if (c == EOF) break;
            continue;
        }
        // A line longer than the reader's limit is skipped whole.
        if (line.size() < kLineLimit) line += (char)c;
        else too_long = true;
    }
    fclose(f);
}

void launcher_settings_save(const LauncherSettings* current, const LauncherSettings* start,
                            const RecompLauncherCHost* host) {
    if (!current || !start || !launcher_settings_supported(host)) return;
    const char* path = settings_path(host);
    for (int i = 0; i < LAUNCHER_SETTINGS_ROWS; ++i) {
        const LauncherSettingDef* row = &kSettings[i];
        if (!launcher_settings_row_applies(row, host)) continue;
        std::string value;
        if (settings_save_value(row, host, (const char*)current + row->field, (const char*)start + row->field,
                                &value))
            launcher_ini_kv_write(path, row->section, row->key, value.c_str());
    }
    // These two keys have no row in kSettings and are derived from the source: when player 1 goes
    // from 1 to 2, SourceP1 becomes 2 and EnableGamepad1 becomes "true".
    static const char* const kEnableKeys[2] = {"EnableGamepad1", "EnableGamepad2"};
    for (int p = 0; p < 2; ++p)
        if (current->SourceP[p] != start->SourceP[p])
            launcher_ini_kv_write(path, "GamepadMap", kEnableKeys[p], current->SourceP[p] == 2 ? "true" : "false");
}
