// Whole-file reads and line splitting for the launcher's shared text files.
#include "launcher/bindings/launcher_file_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Loads a whole file into memory and converts between its bytes and lines. The reader tells a
// missing file from an unreadable one, so a caller can create the first without overwriting the
// second. Both splitters work on loaded bytes: pieces keep their line feeds and add up to the data
// again, while lines lose them and are put back together by the join.
LauncherFileRead launcher_file_read_all(const char* path, std::string* data) {
    data->clear();
    if (!path || !*path) return kLauncherFileUnreadable;
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? kLauncherFileMissing : kLauncherFileUnreadable;
    struct stat st;
    // The check uses the open descriptor, so the file tested is the file read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return kLauncherFileUnreadable;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            // A failure partway must not hand over a truncated file.
            data->clear();
            return kLauncherFileUnreadable;
        }
        data->append(buf, (size_t)n);
    }
    close(fd);
    return kLauncherFileRead;
}

void launcher_text_pieces(const std::string& data, size_t max, std::vector<std::string>* out) {
    out->clear();
    if (max == 0) return;
    size_t start = 0;
    while (start < data.size()) {
        size_t lf = data.find('\n', start);
        size_t end = lf == std::string::npos ? data.size() : lf + 1;
        // With max 4, "abcdef\n" gives "abcd" and then "ef\n".
        if (end - start > max) end = start + max;
        out->emplace_back(data, start, end - start);
        start = end;
    }
}

void launcher_text_lines(const std::string& data, std::vector<std::string>* out) {
    out->clear();
    size_t start = 0;
    while (start < data.size()) {
        size_t lf = data.find('\n', start);
        if (lf == std::string::npos) {
            out->emplace_back(data, start, data.size() - start);
            break;
        }
        size_t stop = lf;
        // Only one carriage return goes: "a\r\r\n" gives "a\r".
        if (stop > start && data[stop - 1] == '\r') --stop;
        out->emplace_back(data, start, stop - start);
        start = lf + 1;
    }
}

std::string launcher_text_join(const std::vector<std::string>& lines) {
    std::string text;
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 1;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}
