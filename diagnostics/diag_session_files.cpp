#include "diagnostics/diag_session_files.h"

#include "diagnostics/replay_files.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace recomp::diagnostics::session_files {

std::vector<uint8_t> read(const fs::path& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) throw std::runtime_error("diagnostics report input unavailable");
    struct Closer {
        FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    if (fseeko(f, 0, SEEK_END) != 0) throw std::runtime_error("diagnostics report input too large");
    const off_t end = ftello(f);
    if (end < 0 || static_cast<uint64_t>(end) > read_limit) throw std::runtime_error("diagnostics report input too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(end), 0);
    if (fseeko(f, 0, SEEK_SET) != 0 || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        throw std::runtime_error("diagnostics report read failed");
    return bytes;
}

std::FILE* open_nofollow(const fs::path& path, bool append) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, append ? "ab" : "wb");
    if (f == nullptr) ::close(fd);
    return f;
}

void write(const fs::path& path, const void* bytes, size_t size) {
    FILE* f = open_nofollow(path, false);
    bool ok = f != nullptr && (size == 0 || std::fwrite(bytes, 1, size, f) == size);
    if (f != nullptr) std::fclose(f);  // not atomic, and the final flush is not checked
    if (!ok) throw std::runtime_error("diagnostics storage write failed");
}

std::string utf8(const fs::path& path) {
    const std::string& s = path.native();
    if (!replay_utf8_valid(s)) throw std::system_error(EILSEQ, std::generic_category(), "path is not valid UTF-8");
    return s;
}

bool owned(const fs::directory_entry& entry, std::string_view prefix, std::string_view suffix) {
    // The listing's cached type answers without a system call when it is
    // known; otherwise the entry is looked at with and without following.
    std::error_code ec;
    if (entry.is_symlink(ec) || ec) return false;
    if (!entry.is_regular_file(ec) || ec) return false;
    const std::string name = entry.path().filename().native();
    // A name that is not UTF-8 is no file of ours (the session never makes
    // one); refusing it here keeps a stray file from stopping the session.
    if (!replay_utf8_valid(name)) return false;
    return name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void prune_flat(const fs::path& folder, std::string_view prefix, std::string_view suffix, uint32_t keep,
                const fs::path* spare) {
    std::vector<fs::path> files;
    bool spared = false;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (!owned(e, prefix, suffix)) continue;
        if (spare != nullptr && e.path().filename() == spare->filename()) {
            spared = true;
            continue;
        }
        files.push_back(e.path());
    }
    const size_t others = spared && keep > 0 ? keep - 1 : keep;
    // Path order, which for names in one folder is their byte order here.
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + others < files.size(); ++i) fs::remove(files[i]);
}

std::vector<uint8_t> read_nofollow(const fs::path& path, const char* symlink_text) {
    // O_NONBLOCK: a FIFO at the name must not hold the worker in open(); only
    // a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP) throw std::runtime_error(symlink_text);
        throw std::runtime_error("diagnostics report input unavailable");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (fstat(fd, &st) != 0) throw std::runtime_error("diagnostics report input too large");
    if (!S_ISREG(st.st_mode)) throw std::runtime_error("diagnostics report input unavailable");
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > read_limit)
        throw std::runtime_error("diagnostics report input too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size), 0);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("diagnostics report read failed");
        got += static_cast<size_t>(n);
    }
    return bytes;
}

std::string number(uint64_t value, uint32_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace recomp::diagnostics::session_files
