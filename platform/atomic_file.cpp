// Atomic file store: exclusive temporary, fflush + fsync, rename(2) (or
// renameat2 without replacing), then fsync of the folder.
#include "platform/atomic_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum Mode : uint8_t { kReplace = 0, kCreate = 1, kCreateDirect = 2 };

}  // namespace

struct RecompAtomicFile {
    char* path;         // the target's absolute path
    char* temp;         // the temporary's name (modes 0 and 1)
    uint64_t expected;  // the most that may be written
    uint64_t written;
    uint8_t failed;
    uint8_t temp_exists;
    uint8_t mode;
    mode_t permissions;  // of the new file, before the umask
    int fd;        // mode 2 writes here directly
    FILE* stream;  // modes 0 and 1
};

bool platform_valid_utf8(const char* text) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        unsigned c = *s;
        int extra;
        uint32_t cp, min;
        if (c < 0x80) {
            s += 1;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if ((s[i] & 0xC0) != 0x80) return false;  // also stops at the NUL
            cp = cp << 6 | (s[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        s += extra + 1;
    }
    return true;
}

// The absolute form of path, joined to the working folder when relative;
// malloc'ed, or null.
static char* absolute_path(const char* path) {
    if (path[0] == '/') return strdup(path);
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return nullptr;
    size_t n = strlen(cwd) + 1 + strlen(path) + 1;
    char* out = static_cast<char*>(malloc(n));
    if (out) snprintf(out, n, "%s%s%s", cwd, cwd[strlen(cwd) - 1] == '/' ? "" : "/", path);
    return out;
}

static void release(RecompAtomicFile* f) {
    free(f->path);
    free(f->temp);
    free(f);
}

static void remove_temp(RecompAtomicFile* f) {
    if (f->temp_exists) unlink(f->temp);
    f->temp_exists = 0;
}

// Closes whatever is open; 0 when the close reported an error.
static int close_output(RecompAtomicFile* f) {
    int ok = 1;
    if (f->stream) {
        ok = fclose(f->stream) == 0;
        f->stream = nullptr;
    }
    if (f->fd >= 0) {
        ok = close(f->fd) == 0;
        f->fd = -1;
    }
    return ok;
}

static int fail_commit(RecompAtomicFile* f) {
    close_output(f);
    remove_temp(f);
    release(f);
    return 0;
}

// The new name's directory entry reaches the disk with its folder. Failing
// here no longer changes the result: the target already holds the data.
static void sync_folder(const char* path) {
    const char* slash = strrchr(path, '/');
    size_t len = slash == path ? 1 : size_t(slash - path);
    char* folder = strndup(path, len);
    if (!folder) return;
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    free(folder);
}

// Whether name is a temporary of this store for the target file base:
// "<base>.tmp-<pid>-0x<hex>-<try>"; *pid gets the writer's process id.
static bool temp_name_of(const char* name, const char* base, size_t base_len, pid_t* pid) {
    if (strncmp(name, base, base_len) != 0 || strncmp(name + base_len, ".tmp-", 5) != 0) return false;
    const char* p = name + base_len + 5;
    unsigned long long v = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && v <= INT_MAX) v = v * 10 + unsigned(*p++ - '0');
    if (p == digits || v == 0 || v > INT_MAX || strncmp(p, "-0x", 3) != 0) return false;
    p += 3;
    const char* hex = p;
    while ((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f')) ++p;
    if (p == hex || *p++ != '-') return false;
    const char* attempt = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == attempt || *p) return false;
    *pid = pid_t(v);
    return true;
}

// A store that was killed between begin and commit leaves its temporary
// behind. Those of writers that no longer run are removed; a live writer's
// (another process's, or this process's on another thread) is left alone.
static void sweep_stale(const char* absolute) {
    const char* slash = strrchr(absolute, '/');
    const char* base = slash + 1;
    char* folder = strndup(absolute, slash == absolute ? 1 : size_t(slash - absolute));
    if (!folder) return;
    DIR* d = opendir(folder);
    free(folder);
    if (!d) return;
    const size_t base_len = strlen(base);
    const pid_t self = getpid();
    while (dirent* e = readdir(d)) {
        pid_t pid;
        if (!temp_name_of(e->d_name, base, base_len, &pid) || pid == self) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

void recomp_atomic_file_sweep(const char* path) {
    if (!path || !*path || !platform_valid_utf8(path)) return;
    char* absolute = absolute_path(path);
    if (!absolute) return;
    sweep_stale(absolute);
    free(absolute);
}

static RecompAtomicFile* begin(const char* path, uint64_t expected, Mode mode, mode_t permissions = 0666) {
    if (!path || !*path || !platform_valid_utf8(path)) return nullptr;
    RecompAtomicFile* f = static_cast<RecompAtomicFile*>(malloc(sizeof(RecompAtomicFile)));
    if (!f) return nullptr;
    f->temp = nullptr;
    f->expected = expected;
    f->written = 0;
    f->failed = 0;
    f->temp_exists = 0;
    f->mode = mode;
    f->permissions = permissions;
    f->fd = -1;
    f->stream = nullptr;
    f->path = absolute_path(path);
    if (!f->path) {
        release(f);
        return nullptr;
    }
    if (mode == kCreateDirect) {
        f->fd = open(f->path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, permissions);
        if (f->fd < 0) {
            release(f);
            return nullptr;
        }
        return f;
    }

    // Only a regular file (or a link, which the rename replaces, never
    // following it) is replaced: a device or a FIFO at the target would be
    // swapped for a plain file.
    struct stat st;
    if (lstat(f->path, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        release(f);
        errno = EINVAL;
        return nullptr;
    }
    sweep_stale(f->path);
    size_t size = strlen(f->path) + 64;
    f->temp = static_cast<char*>(malloc(size));
    if (!f->temp) {
        release(f);
        return nullptr;
    }
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        snprintf(f->temp, size, "%s.tmp-%lu-%p-%u", f->path, static_cast<unsigned long>(getpid()),
                 static_cast<void*>(f), attempt);
        fd = open(f->temp, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, f->permissions);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        release(f);
        return nullptr;
    }
    f->temp_exists = 1;
    f->stream = fdopen(fd, "wb");
    if (!f->stream) {
        close(fd);
        remove_temp(f);
        release(f);
        return nullptr;
    }
    return f;
}

RecompAtomicFile* recomp_atomic_file_begin(const char* path, uint64_t expected_length) {
    return begin(path, expected_length, kReplace);
}

RecompAtomicFile* recomp_atomic_file_begin_create(const char* path, uint64_t expected_length) {
    return begin(path, expected_length, kCreate);
}

RecompAtomicFile* recomp_atomic_file_begin_private(const char* path, uint64_t expected_length) {
    return begin(path, expected_length, kReplace, 0600);
}

// write(2) until every byte is out; short writes continue where they ended.
static int write_whole(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        data += n;
        length -= size_t(n);
    }
    return 1;
}

int recomp_atomic_file_write(RecompAtomicFile* f, const void* data, size_t length) {
    if (!f) return 0;
    if (f->failed || (!data && length > 0) || length > f->expected - f->written) {
        f->failed = 1;
        return 0;
    }
    if (length == 0) return 1;
    int ok = f->mode == kCreateDirect ? write_whole(f->fd, static_cast<const uint8_t*>(data), length)
                                      : fwrite(data, 1, length, f->stream) == length;
    if (!ok) {
        f->failed = 1;
        return 0;
    }
    f->written += length;
    return 1;
}

int recomp_atomic_file_flush(RecompAtomicFile* f) {
    if (!f || f->failed) return 0;
    if (f->stream && fflush(f->stream) != 0) {
        f->failed = 1;
        return 0;
    }
    return 1;
}

int recomp_atomic_file_commit(RecompAtomicFile* f) {
    if (!f) return 0;
    if (f->failed) return fail_commit(f);
    if (f->stream && (fflush(f->stream) != 0 || ferror(f->stream))) return fail_commit(f);
    int fd = f->stream ? fileno(f->stream) : f->fd;
    if (fsync(fd) != 0) return fail_commit(f);
    if (!close_output(f)) return fail_commit(f);

    if (f->mode == kReplace) {
        if (rename(f->temp, f->path) != 0) return fail_commit(f);
    } else if (f->mode == kCreate) {
        if (renameat2(AT_FDCWD, f->temp, AT_FDCWD, f->path, RENAME_NOREPLACE) != 0) {
            // File systems without the flag: a hard link refuses an existing
            // target the same way.
            if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return fail_commit(f);
            if (link(f->temp, f->path) != 0) return fail_commit(f);
            unlink(f->temp);
        }
    }
    f->temp_exists = 0;
    sync_folder(f->path);
    release(f);
    return 1;
}

void recomp_atomic_file_abort(RecompAtomicFile* f) {
    if (!f) return;
    close_output(f);
    remove_temp(f);
    release(f);
}

const char* recomp_atomic_file_temp_path(const RecompAtomicFile* f) { return f && f->temp ? f->temp : ""; }

static int store(const char* path, const void* data, size_t length, Mode mode, mode_t permissions = 0666) {
    if (!data && length > 0) return 0;
    RecompAtomicFile* f = begin(path, length, mode, permissions);
    if (!f) return 0;
    recomp_atomic_file_write(f, data, length);
    return recomp_atomic_file_commit(f);
}

int recomp_atomic_file_store(const char* path, const void* data, size_t length) {
    return store(path, data, length, kReplace);
}

int recomp_atomic_file_create(const char* path, const void* data, size_t length) {
    return store(path, data, length, kCreate);
}

int recomp_atomic_file_create_private(const char* path, const void* data, size_t length) {
    return store(path, data, length, kCreate, 0600);
}

int recomp_file_create_exclusive(const char* path, const void* data, size_t length) {
    return store(path, data, length, kCreateDirect);
}

// The folder of a path that may have no slash at all.
int recomp_sync_folder(const char* path);
static void sync_parent(const char* path) {
    if (strchr(path, '/')) sync_folder(path);
    else recomp_sync_folder(".");
}

int recomp_rename_noreplace(const char* from, const char* to) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return 0;
        // File systems without the flag: test, then move (not atomic there).
        if (access(to, F_OK) == 0 || errno != ENOENT) {
            errno = EEXIST;
            return 0;
        }
        if (rename(from, to) != 0) return 0;
    }
    sync_parent(to);
    return 1;
}

int recomp_rename_replace(const char* from, const char* to) {
    if (rename(from, to) != 0) return 0;
    sync_parent(to);
    return 1;
}

int recomp_sync_folder(const char* path) {
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int ok = fsync(fd) == 0;
    close(fd);
    return ok;
}
