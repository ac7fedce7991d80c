// INI key-value writer: one key of one section set, everything else kept.
#include "launcher/bindings/launcher_ini.h"

#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

struct IniLines {
    std::vector<std::string> lines;
};

enum IniRead { kIniMissing, kIniRead, kIniUnreadable };

// Only a file that does not exist counts as empty: one that cannot be opened,
// is not a regular file (a FIFO would block) or fails to read is left alone.
IniRead ini_read_all(const char* path, std::string* data) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? kIniMissing : kIniUnreadable;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return kIniUnreadable;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return kIniUnreadable;
        }
        data->append(buf, (size_t)n);
    }
    close(fd);
    return kIniRead;
}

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
    IniRead read = ini_read_all(path, &data);
    if (read == kIniUnreadable) return 0;
    if (read == kIniRead) ini_split(data, &file);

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
