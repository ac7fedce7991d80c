// Cover-art fetch: serial and template rules, one curl download into
// descriptors the launcher made itself, the picture check, the serial loop
// and the single background job.
#include "launcher/model/launcher_cover.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Fetches a disc's cover picture by filling its serial into an https template, running curl, and
// moving the result into place once it proves to be a PNG or JPEG of sensible size. The
// synchronous fetch tries serials in order and downloads to a ".part" file beside the target, so
// the target changes only for a checked picture. A single background job wraps that fetch: start
// copies its inputs under a lock and launches a detached thread, and the page polls for the state.
// Starting is refused while a job runs, which lets the thread read its inputs without the lock.
extern char** environ;

// Times are in milliseconds. The 30 second wait is longer than the 20 seconds curl is given by
// --max-time, so curl normally gives up by itself before it is killed.
const LauncherCoverTool launcher_cover_default_tool = {"/usr/bin/curl", 30000, 5000};

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// With no ':', '@', '?' or '%' in the set, a URL cannot carry a port, user name, query or escape
// after its scheme.
bool is_url_char(char c) { return is_letter(c) || is_digit(c) || c == '-' || c == '.' || c == '/' || c == '_'; }

const char kScheme[] = "https://";
const size_t kSchemeLength = 8;
const char kToken[] = "{serial}";
const size_t kTokenLength = 8;
// This is the 8 characters of the scheme plus the 439 that url_ok allows after it.
const size_t kMaxUrl = 447;

// The fixed arguments between the tool's name and the URL. "-q" comes first
// so that no curl configuration file can change the others.
const char* const kFixed[] = {"-q", "-s", "-S", "-L", "--max-time", "20", "--max-filesize", "8388608",
                              "--proto", "=https", "--proto-redir", "=https", "-o", "/dev/fd/3", "-w",
                              "%{http_code}"};
// The largest picture the check takes; the download stops past it.
const size_t kMaxPicture = 8388608;

void remove_file(const char* path) { unlink(path); }

// A new private file for the child to write; refuses to follow a link.
int create_private(const char* path) {
    // O_EXCL makes the open fail if the name exists again after the caller removed it, and mode
    // 0600 keeps the file to this user.
    int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    // Keep the child's descriptors 0..3 free of ours.
    if (fd < 10) {
        // The copy gets the lowest free number from 10 up. If that fails, high is -1 and the
        // caller sees an ordinary failure.
        int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        close(fd);
        fd = high;
    }
    return fd;
}

void sleep_ms(int ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

// Waits up to ms for pid; true with its status once it has ended.
bool wait_child(pid_t pid, int ms, int* status) {
    // Checks every 10 ms without blocking, so a limit of 5000 means about 500 tries. A waitpid
    // error other than an interruption ends the wait early.
    for (int waited = 0;; waited += 10) {
        pid_t r = waitpid(pid, status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return false;
        if (waited >= ms) return false;
        sleep_ms(10);
    }
}

// write(2) until every byte is out.
bool write_all(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t w = write(fd, data, length);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        length -= size_t(w);
    }
    return true;
}

int64_t now_ms() {
    struct timespec t;
    // The monotonic clock keeps a change of the system time from moving the download's deadline.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Copies what the tool writes into the part file while it runs, up to the
// largest picture: one byte more ends the download. False on any failure or
// when the tool outlives its time; the tool has been waited for either way.
bool copy_download(pid_t pid, const LauncherCoverTool* tool, int in, int part_fd, int* status) {
    char buffer[65536];
    size_t total = 0;
    bool ok = true, reading = true, ended = false;
    const int64_t deadline = now_ms() + tool->wait_ms;
    // Both ends must be reached: the pipe may still hold data after the tool has exited, and the
    // exit status is not known merely because the pipe has closed.
    while (ok && (reading || !ended)) {
        if (now_ms() >= deadline) {
            ok = false;
            break;
        }
        if (reading) {
            struct pollfd p = {in, POLLIN, 0};
            // The 10 ms limit lets the loop get back to the deadline and the child's state while
            // no data arrives.
            int r = poll(&p, 1, 10);
            if (r < 0 && errno != EINTR) {
                ok = false;
            } else if (r > 0) {
                ssize_t n = read(in, buffer, sizeof buffer);
                if (n == 0) reading = false;
                else if (n < 0) ok = errno == EINTR || errno == EAGAIN;
                else if (total + size_t(n) > kMaxPicture || !write_all(part_fd, buffer, size_t(n))) ok = false;
                else total += size_t(n);
            }
        } else {
            sleep_ms(10);
        }
        if (!ended) {
            pid_t r = waitpid(pid, status, WNOHANG);
            if (r == pid) ended = true;
            else if (r < 0 && errno != EINTR) ok = false;
        }
    }
    if (ok) return true;
    // A tool that is still running is killed and then waited for, so it does not stay behind as a
    // zombie process.
    if (!ended) {
        kill(pid, SIGKILL);
        wait_child(pid, tool->kill_wait_ms, status);
    }
    return false;
}

// Runs the tool with a pipe on descriptor 3 and its standard output in the
// code file; true when it ran to the end with exit code 0 and at most the
// largest picture reached the part file.
bool run_tool(const LauncherCoverTool* tool, const char* url, int part_fd, int code_fd) {
    // The tool's name, 16 fixed arguments, the URL and the closing null take 19 of the 24 slots.
    const char* argv[24];
    int n = 0;
    argv[n++] = "curl";
    for (const char* a : kFixed) argv[n++] = a;
    argv[n++] = url;
    argv[n] = nullptr;

    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return false;
    }
    // The child gets /dev/null for input and errors, the code file as standard output for the -w
    // text, and the pipe as descriptor 3, which -o names. Closing from 4 up keeps the launcher's
    // other descriptors out of it.
    bool ok = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
              posix_spawn_file_actions_adddup2(&actions, code_fd, 1) == 0 &&
              posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0 &&
              posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 3) == 0 &&
              posix_spawn_file_actions_addclosefrom_np(&actions, 4) == 0;
    posix_spawnattr_t attr;
    bool attr_ok = posix_spawnattr_init(&attr) == 0;
    if (attr_ok) {
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        // An ignored SIGPIPE or a blocked signal would be inherited by the child. With the default
        // restored, curl ends when it writes to a pipe whose reader has gone.
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    pid_t pid = -1;
    if (ok && attr_ok)
        ok = posix_spawn(&pid, tool->path, &actions, &attr, const_cast<char* const*>(argv), environ) == 0;
    else
        ok = false;
    if (attr_ok) posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end, or reading would never reach the end of the data
    // after the child exits.
    close(pipe_fds[1]);
    if (!ok) {
        close(pipe_fds[0]);
        return false;
    }
    int status = 0;
    ok = copy_download(pid, tool, pipe_fds[0], part_fd, &status);
    close(pipe_fds[0]);
    // Exit code 0 does not mean the picture was found: without a fail option curl also ends
    // normally on a 404, so the caller reads the HTTP code as well.
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool url_ok(const char* url) {
    if (!url || strncmp(url, kScheme, kSchemeLength) != 0) return false;
    size_t n = 0;
    // The 440th character after the scheme arrives with n at 439 and is refused, so at most 439
    // pass.
    for (const char* p = url + kSchemeLength; *p; ++p, ++n)
        if (!is_url_char(*p) || n >= 439) return false;
    return n >= 1;
}

uint32_t be16(const uint8_t* p) { return (uint32_t)p[0] << 8 | p[1]; }
uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

// Reads exactly n bytes or fails; pread may return fewer at a time, and the end of the file counts
// as a failure.
bool read_at(int fd, uint64_t offset, void* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t r = pread(fd, static_cast<uint8_t*>(out) + done, n - done, (off_t)(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        done += (size_t)r;
    }
    return true;
}

// The JPEG marker walk; true with the frame's size.
bool jpeg_size(int fd, uint64_t size, uint32_t* w, uint32_t* h) {
    // Starts after the two-byte start marker that the caller has already matched. The step limit
    // bounds the walk on a file made of endless tiny segments or fill bytes.
    uint64_t pos = 2;
    for (int step = 0; step < 4096; ++step) {
        uint8_t m[2];
        if (pos + 2 > size || !read_at(fd, pos, m, 2) || m[0] != 0xFF) return false;
        uint8_t k = m[1];
        // A marker may be preceded by extra 0xFF fill bytes, so the walk moves one byte and looks
        // again.
        if (k == 0xFF) {
            pos += 1;
            continue;
        }
        // These markers stand alone, with no length field to skip.
        if (k == 0x01 || (k >= 0xD0 && k <= 0xD7)) {
            pos += 2;
            continue;
        }
        // Compressed data follows 0xDA, so a frame header has to come before it; the others are
        // invalid or out of place here.
        if (k == 0x00 || k == 0xD8 || k == 0xD9 || k == 0xDA) return false;
        uint8_t l[2];
        if (pos + 4 > size || !read_at(fd, pos + 2, l, 2)) return false;
        uint32_t length = be16(l);
        // The length counts its own two bytes but not the marker, so a segment spans 2 + length
        // bytes and must end within the file.
        if (length < 2 || pos + 2 + length > size) return false;
        if (k == 0xC0 || k == 0xC1 || k == 0xC2) {
            uint8_t f[6];
            if (length < 8 || !read_at(fd, pos + 4, f, 6)) return false;
            uint32_t components = f[5];
            // The frame holds 8 bytes plus 3 for each component: a usual colour picture with 3
            // components has length 17. Height comes before width in f, after one precision byte.
            if (components < 1 || components > 4 || length != 8 + 3 * components) return false;
            *h = be16(f + 1);
            *w = be16(f + 3);
            return true;
        }
        // The remaining frame types are refused, while 0xC4, 0xC8 and 0xCC share the range without
        // being frame headers and are skipped like other segments.
        if (k >= 0xC0 && k <= 0xCF && k != 0xC4 && k != 0xC8 && k != 0xCC) return false;
        pos += 2 + length;
    }
    return false;
}

// The job, guarded by g_cover_lock.
struct CoverJob {
    char url_template[400];
    char serials[4][16];
    int serial_count;
    char target_path[1025];
    LauncherCoverFetchFn fetch;
    void* user;
    char found_serial[16];
    int state;
    int phase; // 0 idle, 1 running, 2 finished
    int just_finished;
};

std::mutex g_cover_lock;
CoverJob g_cover_job;

void cover_thread_main() {
    // The starter wrote these before the thread began; a running job refuses
    // a new start, so nobody changes them meanwhile.
    const char* serials[4];
    for (int i = 0; i < g_cover_job.serial_count; ++i) serials[i] = g_cover_job.serials[i];
    char found[16];
    // Runs without the lock, so polling stays quick during the download; only publishing the
    // result takes it.
    int state = launcher_cover_fetch_sync(g_cover_job.url_template, serials, g_cover_job.serial_count,
                                          g_cover_job.target_path, g_cover_job.fetch, g_cover_job.user, found);
    std::lock_guard<std::mutex> hold(g_cover_lock);
    g_cover_job.state = state;
    g_cover_job.phase = 2;
    g_cover_job.just_finished = 1;
    memcpy(g_cover_job.found_serial, found, sizeof found);
}

} // namespace

// Brings the spellings of a serial to one form: "slus_005.94" gives letters SLUS, skips the
// underscore, reads 005, skips the dot, reads 94 and yields "SLUS-00594". Text left over after the
// fifth digit is refused, and out is written only on success.
bool launcher_cover_serial(const char* text, char out[11]) {
    if (!text) return false;
    const char* p = text;
    char letters[4];
    for (int i = 0; i < 4; ++i, ++p) {
        if (!is_letter(*p)) return false;
        letters[i] = (char)(*p >= 'a' ? *p - 'a' + 'A' : *p);
    }
    if (*p == '-' || *p == '_') ++p;
    char digits[5];
    for (int i = 0; i < 5; ++i, ++p) {
        if (i == 3 && *p == '.') ++p;
        if (!is_digit(*p)) return false;
        digits[i] = *p;
    }
    if (*p) return false;
    memcpy(out, letters, 4);
    out[4] = '-';
    memcpy(out + 5, digits, 5);
    out[10] = '\0';
    return true;
}

bool launcher_cover_template_ok(const char* t) {
    if (!t || strncmp(t, kScheme, kSchemeLength) != 0) return false;
    size_t length = strlen(t);
    if (length >= 400 || length - kSchemeLength < 1) return false;
    const char* p = t + kSchemeLength;
    // The host part must begin with a letter or digit, so a template cannot open with the token
    // right after the scheme.
    if (!is_letter(*p) && !is_digit(*p)) return false;
    int tokens = 0;
    while (*p) {
        if (strncmp(p, kToken, kTokenLength) == 0) {
            ++tokens;
            p += kTokenLength;
        } else if (is_url_char(*p)) {
            ++p;
        } else {
            return false;
        }
    }
    // At least one token is required, otherwise every disc would ask for the same address.
    return tokens > 0;
}

bool launcher_cover_fetch_offered(const char* url_template, bool suppressed) {
    return !suppressed && launcher_cover_template_ok(url_template);
}

// Each 8-character token becomes a 10-character serial, so a 30-character template with one token
// gives 32 characters and needs a buffer of 33. Failure leaves the buffer empty.
bool launcher_cover_url(const char* t, const char* serial, char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    buffer[0] = '\0';
    char normal[11];
    if (!launcher_cover_template_ok(t) || !launcher_cover_serial(serial, normal)) return false;
    size_t n = 0;
    for (const char* p = t; *p;) {
        const char* run = p;
        size_t run_length = 1;
        if (strncmp(p, kToken, kTokenLength) == 0) {
            run = normal;
            run_length = 10;
            p += kTokenLength;
        } else {
            ++p;
        }
        if (n + run_length >= size) {
            buffer[0] = '\0';
            return false;
        }
        memcpy(buffer + n, run, run_length);
        n += run_length;
    }
    buffer[n] = '\0';
    return true;
}

bool launcher_cover_tool_at(const char* path) {
    struct stat st;
    // stat follows links, so a link to an executable regular file is accepted, while a directory
    // is not.
    return path && stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

bool launcher_cover_tool_available(void) { return launcher_cover_tool_at(launcher_cover_default_tool.path); }

int launcher_cover_fetch_curl(void*, const char* url, const char* out_path) {
    return launcher_cover_fetch_with_tool(&launcher_cover_default_tool, url, out_path);
}

int launcher_cover_fetch_with_tool(const LauncherCoverTool* tool, const char* url, const char* out) {
    if (!tool || !launcher_cover_tool_at(tool->path)) return LAUNCHER_COVER_FETCH_NO_TOOL;
    // The limit leaves room in code_path: 1039 characters, ".code" and the final zero make 1045 of
    // its 1046 bytes.
    if (!url_ok(url) || !out || !out[0] || strlen(out) >= 1040) return LAUNCHER_COVER_FETCH_ERROR;
    char code_path[1046];
    snprintf(code_path, sizeof code_path, "%s.code", out);

    // Whatever sits at either name, a planted link included, is removed and
    // the files are made anew, so the child only writes what we created.
    remove_file(out);
    remove_file(code_path);
    int part_fd = create_private(out);
    if (part_fd < 0) return LAUNCHER_COVER_FETCH_ERROR;
    int code_fd = create_private(code_path);
    if (code_fd < 0) {
        close(part_fd);
        remove_file(out);
        return LAUNCHER_COVER_FETCH_ERROR;
    }
    bool ran = run_tool(tool, url, part_fd, code_fd);
    close(part_fd);

    char code[9] = {0};
    ssize_t got = pread(code_fd, code, 8, 0);
    close(code_fd);
    remove_file(code_path);
    // Fewer than three bytes means curl wrote no full code, and a fourth digit means the text is
    // not a plain three-digit one.
    if (got < 3 || (got >= 4 && is_digit(code[3]))) {
        remove_file(out);
        return LAUNCHER_COVER_FETCH_ERROR;
    }
    int status = -1;
    if (is_digit(code[0]) && is_digit(code[1]) && is_digit(code[2]))
        status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
    // On success the file stays at out for the caller to check; each other outcome removes it.
    if (ran && status == 200) return LAUNCHER_COVER_FETCH_OK;
    remove_file(out);
    return ran && status == 404 ? LAUNCHER_COVER_FETCH_404 : LAUNCHER_COVER_FETCH_ERROR;
}

bool launcher_cover_check_file(const char* path, int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (!path) return false;
    // O_NONBLOCK keeps the open from hanging on a named pipe; fstat then refuses anything but a
    // regular file.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool usable = false;
    uint32_t w = 0, h = 0;
    uint8_t head[24];
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 1024 && uint64_t(st.st_size) <= kMaxPicture &&
        read_at(fd, 0, head, sizeof head)) {
        static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (memcmp(head, kPng, 8) == 0) {
            // A PNG must start with a 13-byte IHDR chunk. Its width sits at offset 16 and its
            // height at 20, both high byte first, which is why 24 bytes are read.
            if (be32(head + 8) == 13 && memcmp(head + 12, "IHDR", 4) == 0) {
                w = be32(head + 16);
                h = be32(head + 20);
                usable = true;
            }
        } else if (head[0] == 0xFF && head[1] == 0xD8) {
            usable = jpeg_size(fd, (uint64_t)st.st_size, &w, &h);
        }
    }
    close(fd);
    // Each side must be 64 to 4096 pixels. The outputs were zeroed at the start and stay 0 on
    // refusal.
    if (!usable || w < 64 || w > 4096 || h < 64 || h > 4096) return false;
    if (width) *width = (int)w;
    if (height) *height = (int)h;
    return true;
}

int launcher_cover_fetch_sync(const char* t, const char* const* serials, int count, const char* target,
                              LauncherCoverFetchFn fetch, void* user, char out_serial[16]) {
    if (out_serial) out_serial[0] = '\0';
    if (!target || !target[0] || strlen(target) > 1024) return LAUNCHER_COVER_NOT_SAVED;
    if (!launcher_cover_template_ok(t)) return LAUNCHER_COVER_NO_SOURCE;
    if (!fetch) fetch = launcher_cover_fetch_curl;
    // Fits the longest target: 1024 characters, ".part" and the final zero make 1030 bytes.
    char part[1031];
    snprintf(part, sizeof part, "%s.part", target);
    if (!serials || count < 1) return LAUNCHER_COVER_NO_SERIAL;

    char seen[64][11];
    int seen_count = 0;
    int attempts = 0;
    bool failed = false, not_picture = false;
    for (int i = 0; i < count; ++i) {
        char normal[11];
        if (!launcher_cover_serial(serials[i], normal)) continue;
        bool repeated = false;
        // Comparison uses the normal form, so two spellings of one serial cause a single download.
        for (int k = 0; k < seen_count; ++k) repeated = repeated || strcmp(seen[k], normal) == 0;
        if (repeated) continue;
        if (seen_count < 64) memcpy(seen[seen_count++], normal, sizeof normal);
        char url[kMaxUrl + 1];
        if (!launcher_cover_url(t, normal, url, sizeof url)) continue;
        // A leftover from an earlier run must go first, or a fetch callback that wrote nothing
        // could have the old file taken for its result.
        remove_file(part);
        int r = fetch(user, url, part);
        if (r == LAUNCHER_COVER_FETCH_NO_TOOL) {
            remove_file(part);
            // Other serials would meet the same missing tool, so the loop ends here. A verdict
            // from an earlier serial outranks the missing tool.
            return not_picture ? LAUNCHER_COVER_NOT_PICTURE : failed ? LAUNCHER_COVER_FAILED : LAUNCHER_COVER_NO_TOOL;
        }
        ++attempts;
        if (r != LAUNCHER_COVER_FETCH_OK) {
            remove_file(part);
            // A 404 only says this serial has no cover; any other error is remembered, since the
            // cover may exist.
            if (r != LAUNCHER_COVER_FETCH_404) failed = true;
            continue;
        }
        if (launcher_cover_check_file(part, nullptr, nullptr)) {
            // The part file lies in the target's folder, so the rename replaces an old cover in
            // one step without copying.
            if (rename(part, target) != 0) {
                remove_file(target);
                if (rename(part, target) != 0) {
                    remove_file(part);
                    return LAUNCHER_COVER_NOT_SAVED;
                }
            }
            if (out_serial) memcpy(out_serial, normal, sizeof normal);
            return LAUNCHER_COVER_SAVED;
        }
        remove_file(part);
        not_picture = true;
        if (i == count - 1) return LAUNCHER_COVER_NOT_PICTURE;
    }
    // The order ranks the outcomes: one 404 and one network error report FAILED, two 404s report
    // NOT_FOUND, and any file that was no picture outranks both.
    if (attempts == 0) return LAUNCHER_COVER_NO_SERIAL;
    if (not_picture) return LAUNCHER_COVER_NOT_PICTURE;
    if (!failed) return LAUNCHER_COVER_NOT_FOUND;
    return LAUNCHER_COVER_FAILED;
}

bool launcher_cover_job_start(const char* t, const char* const* serials, int count, const char* target,
                              LauncherCoverFetchFn fetch, void* user) {
    if (!target || !target[0] || strlen(target) > 1024) return false;
    {
        std::lock_guard<std::mutex> hold(g_cover_lock);
        if (g_cover_job.phase == 1) return false;
        CoverJob& j = g_cover_job;
        j.serial_count = 0;
        // Keeps the first four distinct valid serials in normal form; the copies let the caller
        // free its strings once this returns. The user pointer is not copied and must outlive the
        // job.
        for (int i = 0; serials && i < count && j.serial_count < 4; ++i) {
            char normal[11];
            if (!launcher_cover_serial(serials[i], normal)) continue;
            bool repeated = false;
            for (int k = 0; k < j.serial_count; ++k) repeated = repeated || strcmp(j.serials[k], normal) == 0;
            if (!repeated) memcpy(j.serials[j.serial_count++], normal, sizeof normal);
        }
        size_t tl = t ? strlen(t) : 0;
        // A template too long for the field becomes empty, and the fetch then reports that there
        // is no source.
        if (tl >= sizeof j.url_template) tl = 0;
        if (tl) memcpy(j.url_template, t, tl);
        j.url_template[tl] = '\0';
        snprintf(j.target_path, sizeof j.target_path, "%s", target);
        j.found_serial[0] = '\0';
        j.just_finished = 0;
        j.fetch = fetch ? fetch : launcher_cover_fetch_curl;
        j.user = user;
        j.state = LAUNCHER_COVER_FAILED;
        // Set before the lock is released, so a second start is refused even before the thread
        // exists.
        j.phase = 1;
    }
    try {
        std::thread(cover_thread_main).detach();
    } catch (...) {
        std::lock_guard<std::mutex> hold(g_cover_lock);
        // Creating the thread can throw. Without going back to idle, each later start would be
        // refused as if a job were running.
        g_cover_job.phase = 0;
        return false;
    }
    return true;
}

int launcher_cover_job_poll(char* out_serial) {
    std::lock_guard<std::mutex> hold(g_cover_lock);
    if (g_cover_job.phase == 0) return 0;
    if (g_cover_job.phase == 1) return 1;
    // Copies 16 bytes, so out_serial needs that much room. The finished state is reported again on
    // each poll until a new job starts.
    if (out_serial) memcpy(out_serial, g_cover_job.found_serial, sizeof g_cover_job.found_serial);
    return g_cover_job.state;
}

bool launcher_cover_job_take_finished(void) {
    std::lock_guard<std::mutex> hold(g_cover_lock);
    bool finished = g_cover_job.just_finished != 0;
    // Clearing the flag under the lock hands each finish to one caller only, apart from the state
    // that polling keeps reporting.
    g_cover_job.just_finished = 0;
    return finished;
}

const char* launcher_cover_state_text(int state) {
    // Takes the poll's result directly: 1 is its value for a running job, and 0 for idle falls
    // through to the empty text.
    switch (state) {
    case 1: return "Fetching the cover...";
    case 2: return "Cover saved.";
    case 3: return "No cover for this disc at the source.";
    case 4: return "The cover could not be fetched (no network?).";
    case 5: return "The file that came back is not a picture.";
    case 6: return "This disc has no serial to look up.";
    case 7: return "This system has no curl to fetch the cover with.";
    case 8: return "The cover could not be saved in the game folder.";
    case 9: return "This game does not name a place to fetch covers from.";
    default: return "";
    }
}
