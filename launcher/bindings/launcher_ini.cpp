// INI key-value writer: one key of one section set, everything else kept.
#include "launcher/bindings/launcher_ini.h"

#include "launcher/bindings/launcher_file_text.h"
#include "platform/atomic_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct IniLines {
    std::vector<std::string> lines;
};

// Lines split at line feeds; a carriage return before a line feed, or at the
// very end of the data, is dropped. A trailing line feed adds no empty line.
void ini_split(const std::string& data, IniLines* out) {
    out->lines.reserve(64);
    size_t start = 0;
    while (start < data.size()) {
        size_t lf = data.find('\n', start);
        size_t end = lf == std::string::npos ? data.size() : lf;
        size_t stop = end;
        if (stop > start && data[stop - 1] == '\r') --stop;
        if (lf == std::string::npos && stop == start) break;
        out->lines.emplace_back(data, start, stop - start);
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
}

size_t ini_skip_blanks(const std::string& s, size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
}

int ini_fold(int c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

bool ini_equal_ci(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (ini_fold((unsigned char)a[i]) != ini_fold((unsigned char)b[i])) return false;
    return true;
}

bool ini_is_header(const std::string& line) {
    size_t i = ini_skip_blanks(line, 0);
    return i < line.size() && line[i] == '[';
}

// The header's name: after "[" up to the first "]" or the end, untrimmed.
bool ini_header_names(const std::string& line, const char* section) {
    size_t i = ini_skip_blanks(line, 0) + 1;
    size_t close = line.find(']', i);
    size_t end = close == std::string::npos ? line.size() : close;
    size_t len = strlen(section);
    return end - i == len && ini_equal_ci(line.data() + i, section, len);
}

bool ini_is_blank(const std::string& line) {
    return ini_skip_blanks(line, 0) == line.size();
}

// Key text at position i, then blanks or tabs, then "=".
bool ini_key_at(const std::string& line, size_t i, const char* key) {
    size_t len = strlen(key);
    if (line.size() - i < len || !ini_equal_ci(line.data() + i, key, len)) return false;
    size_t j = ini_skip_blanks(line, i + len);
    return j < line.size() && line[j] == '=';
}

bool ini_is_key_line(const std::string& line, const char* key) {
    return ini_key_at(line, ini_skip_blanks(line, 0), key);
}

bool ini_is_commented_key_line(const std::string& line, const char* key) {
    size_t i = ini_skip_blanks(line, 0);
    if (i >= line.size() || line[i] != '#') return false;
    return ini_key_at(line, ini_skip_blanks(line, i + 1), key);
}

} // namespace

int launcher_ini_kv_write_status(const char* path, const char* section, const char* key, const char* value) {
    if (!path || !*path || !section || !key) return 0;
    std::string data;
    IniLines file;
    // Only a missing file counts as empty; any other failure leaves it alone.
    LauncherFileRead read = launcher_file_read_all(path, &data);
    if (read == kLauncherFileUnreadable) return 0;
    if (read == kLauncherFileRead) ini_split(data, &file);

    char key_line[768];
    snprintf(key_line, sizeof key_line, "%s = %s", key, value ? value : "");
    char header[96];
    snprintf(header, sizeof header, "[%s]", section);

    std::vector<std::string>& lines = file.lines;
    bool found = false;
    size_t begin = 0, end = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!ini_is_header(lines[i])) continue;
        if (!found) {
            if (ini_header_names(lines[i], section)) {
                found = true;
                begin = i + 1;
            }
        } else {
            end = i;
            break;
        }
    }

    if (!found) {
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        lines.emplace_back(header);
        lines.emplace_back(key_line);
    } else {
        size_t hit = end;
        for (size_t i = begin; i < end && hit == end; ++i)
            if (ini_is_key_line(lines[i], key)) hit = i;
        for (size_t i = begin; i < end && hit == end; ++i)
            if (ini_is_commented_key_line(lines[i], key)) hit = i;
        if (hit != end) {
            lines[hit] = key_line;
        } else {
            size_t at = begin;
            for (size_t i = begin; i < end; ++i)
                if (!ini_is_blank(lines[i])) at = i + 1;
            lines.insert(lines.begin() + (long)at, std::string(key_line));
        }
    }

    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    // One rename puts the new text in place: a failed write leaves the old file.
    return recomp_atomic_file_store(path, text.data(), text.size());
}

void launcher_ini_kv_write(const char* path, const char* section, const char* key, const char* value) {
    (void)launcher_ini_kv_write_status(path, section, key, value);
}
