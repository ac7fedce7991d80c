// Native saves: import with a backup and an atomic rename, clear, and the
// UTF-8 file layer underneath.
#include "launcher/model/launcher_saves.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace {

// Longest temporary or backup path in bytes. The suffix ".import.tmp" takes 11, so an import
// target may have 588 bytes; clearing adds only ".bak" and allows 595.
const size_t kNameMax = 599;
const size_t kChunk = 8192;

// One buffer serves every model, and a call that asks the host callback overwrites it. Code that
// needs the path across calls copies it first.
char g_save_path[1024];

bool is_sep(char c) { return c == '/' || c == '\\'; }

// size must be at least 1; longer text is cut to size - 1 bytes and still terminated.
void set_text(char* out, size_t size, const char* text) {
    size_t n = strnlen(text, size - 1);
    memcpy(out, text, n);
    out[n] = '\0';
}

bool is_dir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folders above target exist, made outer first when missing.
bool make_parents(const char* target) {
    // Skipping a leading separator keeps "/game.sav" from counting as having a parent to create.
    size_t root = is_sep(target[0]) ? 1 : 0;
    size_t last = std::string::npos;
    for (size_t i = root; target[i]; ++i)
        if (is_sep(target[i])) last = i;
    if (last == std::string::npos) return true;
    std::string parent(target, last);
    if (is_dir(parent)) return true;
    // For "/a/b/c.sav" the last separator is at 4, so the loop makes "/a" at 2 and "/a/b" at 4.
    for (size_t i = root; i <= last; ++i) {
        if (i < last && !is_sep(target[i])) continue;
        std::string folder(target, i);
        // A doubled separator gives a prefix that ends in one and is skipped. The result of mkdir
        // is ignored because existing folders fail too; the closing is_dir decides.
        if (!folder.empty() && !is_sep(folder.back())) mkdir(folder.c_str(), 0777);
    }
    return is_dir(parent);
}

// Copies source into the store's temporary; true when all was written.
bool copy_to_store(FILE* in, RecompAtomicFile* out) {
    char buffer[kChunk];
    for (;;) {
        size_t n = fread(buffer, 1, sizeof buffer, in);
        if (n && !recomp_atomic_file_write(out, buffer, n)) return false;
        // A short read means either the end or an error, and the stream flags tell which. A file
        // of exactly 8192 bytes takes a second read of 0 bytes, which writes nothing and finds the
        // end.
        if (n < sizeof buffer) return !ferror(in) && feof(in);
    }
}

// The backup is opened without following a link: a link planted at its name
// fails the backup (ELOOP) instead of having its target overwritten.
FILE* open_backup(const char* path) {
    if (!path || !platform_valid_utf8(path)) {
        errno = EINVAL;
        return nullptr;
    }
    // O_TRUNC empties the previous backup as soon as the open succeeds. The mode 0600 applies only
    // when the file is created; an existing backup keeps its permissions.
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "wb");
    // The stream owns the descriptor only once fdopen succeeds, so a failure has to close it here.
    if (!f) close(fd);
    return f;
}

} // namespace

char* lm_native_save_path_wide(const char* path) {
    if (!path || !platform_valid_utf8(path)) {
        errno = EINVAL;
        return nullptr;
    }
    char* copy = strdup(path);
    if (!copy) errno = ENOMEM;
    return copy;
}

FILE* lm_fopen_utf8(const char* path, const char* mode) {
    if (!mode || strlen(mode) > 3) {
        errno = EINVAL;
        return nullptr;
    }
    char* p = lm_native_save_path_wide(path);
    if (!p) return nullptr;
    FILE* f = nullptr;
    // Plain read modes are all opened as "rb"; writing and update modes go to fopen with the mode
    // as given.
    if (mode[0] == 'r' && !strchr(mode, '+')) {
        // Only a regular file opens for reading; a FIFO would block.
        int fd = open(p, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            // Non-blocking mode was needed only for the open, so it is removed before the stream
            // reads.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            f = fdopen(fd, "rb");
            if (!f) close(fd);
        } else {
            if (fd >= 0) close(fd);
            // A failed open keeps its own errno. lm_import_file_atomic relies on that: ENOENT
            // tells it that there is no old save to back up.
            errno = fd >= 0 ? EISDIR : errno;
        }
    } else {
        f = fopen(p, mode);
    }
    free(p);
    return f;
}

void lm_remove_utf8(const char* path) {
    if (path) remove(path);
}

// Takes over both streams whatever the outcome, so callers can pass the result of an open
// unchecked: if one is null, the other is still closed.
int lm_copy_open_files(FILE* source, FILE* destination) {
    if (!source || !destination) {
        if (source) fclose(source);
        if (destination) fclose(destination);
        return 0;
    }
    char buffer[kChunk];
    bool ok = true;
    for (;;) {
        size_t n = fread(buffer, 1, sizeof buffer, source);
        if (n && fwrite(buffer, 1, n, destination) != n) {
            ok = false;
            break;
        }
        if (n < sizeof buffer) {
            ok = !ferror(source) && feof(source);
            break;
        }
    }
    // fflush only hands the data to the system, so fsync follows it. A failed copy skips both.
    ok = ok && fflush(destination) == 0 && fsync(fileno(destination)) == 0;
    // fclose stands on the left so that it runs even when ok is already false.
    ok = fclose(source) == 0 && ok;
    ok = fclose(destination) == 0 && ok;
    return ok ? 1 : 0;
}

// The caller releases the buffer with free. Both outputs are written only on success.
int lm_read_whole_file(const char* path, uint8_t** data, size_t* size) {
    if (!data || !size) return 0;
    FILE* f = lm_fopen_utf8(path, "rb");
    if (!f) return 0;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || st.st_size < 0) {
        fclose(f);
        return 0;
    }
    size_t n = (size_t)st.st_size;
    // malloc(0) may return null, which would look like a failure, so an empty file gets one byte.
    uint8_t* buffer = static_cast<uint8_t*>(malloc(n ? n : 1));
    // A file that shrank after fstat gives a short read and fails.
    if (!buffer || fread(buffer, 1, n, f) != n) {
        free(buffer);
        fclose(f);
        return 0;
    }
    fclose(f);
    *data = buffer;
    *size = n;
    return 1;
}

int64_t launcher_native_save_size(const char* path) {
    if (!path || !path[0]) return -1;
    FILE* f = lm_fopen_utf8(path, "rb");
    if (!f) return -1;
    int64_t size = -1;
    if (fseeko(f, 0, SEEK_END) == 0) size = (int64_t)ftello(f);
    fclose(f);
    return size;
}

const char* launcher_model_native_save_path(const LauncherModel* m) {
    if (!m) return nullptr;
    if (m->native_save_path_fn) {
        // Emptied first, so a callback that reports success without writing a path falls through
        // to the fixed path.
        g_save_path[0] = '\0';
        if (m->native_save_path_fn(m->native_save_user, m->image_path, g_save_path, sizeof g_save_path) &&
            g_save_path[0]) {
            g_save_path[sizeof g_save_path - 1] = '\0';
            return g_save_path;
        }
    }
    return m->native_save_path;
}

// The new data is written completely, then the old save is backed up, and only the commit replaces
// the target. A failure before the commit leaves the target as it was.
int lm_import_file_atomic(const char* source, const char* target) {
    if (!source || !target || !target[0]) return 0;
    // This name is only tested for a leftover; nothing is written to it here.
    std::string temp = std::string(target) + ".import.tmp";
    std::string backup = std::string(target) + ".bak";
    if (temp.size() > kNameMax || backup.size() > kNameMax) return 0;
    if (!platform_valid_utf8(target) || !platform_valid_utf8(source)) return 0;
    FILE* in = lm_fopen_utf8(source, "rb");
    if (!in) return 0;
    if (!make_parents(target)) {
        fclose(in);
        return 0;
    }
    // A leftover "NAME.import.tmp" fails the import and stays. The copy goes
    // through the atomic store, whose temporaries are named by their writer:
    // one that a killed import left is removed by the next store or start.
    struct stat st;
    // lstat also sees a dangling link at that name. An error other than ENOENT counts as a
    // leftover too, because absence was not established.
    if (lstat(temp.c_str(), &st) == 0 || errno != ENOENT) {
        fclose(in);
        errno = EEXIST;
        return 0;
    }
    // The store takes at most the source's size: a source that grows while
    // it is copied fails the import.
    RecompAtomicFile* out = nullptr;
    if (fstat(fileno(in), &st) == 0) out = recomp_atomic_file_begin_private(target, uint64_t(st.st_size));
    if (!out) {
        fclose(in);
        return 0;
    }
    bool ok = copy_to_store(in, out);
    fclose(in);
    if (!ok) {
        recomp_atomic_file_abort(out);
        return 0;
    }
    // The backup waits until the source has been copied whole, so an unreadable source cannot cost
    // the previous backup.
    FILE* old = lm_fopen_utf8(target, "rb");
    if (old) {
        if (!lm_copy_open_files(old, open_backup(backup.c_str()))) {
            // Kept across the abort so that launcher_model_import_sram logs why the backup failed.
            const int e = errno;
            recomp_atomic_file_abort(out);
            errno = e;
            return 0;
        }
    } else if (errno != ENOENT) {
        // A missing target is normal and needs no backup. Any other error may mean a save that
        // could not be read, so it must not be replaced.
        const int e = errno;
        recomp_atomic_file_abort(out);
        errno = e;
        return 0;
    }
    // The commit syncs the data, renames and syncs the folder.
    return recomp_atomic_file_commit(out);
}

void launcher_model_import_sram(LauncherModel* m, const char* source) {
    if (!m) return;
    const char* target = launcher_model_native_save_path(m);
    if (!source || !source[0] || !target || !target[0]) return;
    std::string t(target); // the path text may be rewritten by a later call
    // Importing the save onto itself would only replace the older backup with a copy of the
    // current save.
    if (strcmp(source, t.c_str()) == 0) {
        set_text(m->save_message, sizeof m->save_message, "That file is already the current save.");
        return;
    }
    long size = (long)launcher_native_save_size(source);
    // An expected size of 0 accepts any non-empty file. With 8192 expected, a file of 8200 bytes
    // is rejected and both numbers are shown.
    size_t expected = m->native_save_size > 0 ? (size_t)m->native_save_size : 0;
    if (size > 0 && (expected == 0 || (size_t)size == expected)) {
        if (lm_import_file_atomic(source, t.c_str())) {
            snprintf(m->save_message, sizeof m->save_message, "Imported %ld native save bytes.", size);
            fprintf(stderr, "[launcher:save-import] imported source=\"%s\" target=\"%s\" bytes=%ld\n", source,
                    t.c_str(), size);
        } else {
            set_text(m->save_message, sizeof m->save_message, "Could not import the save; the existing save was kept.");
            fprintf(stderr, "[launcher:save-import] failed source=\"%s\" target=\"%s\": %s\n", source, t.c_str(),
                    strerror(errno));
        }
        return;
    }
    // A source that cannot be opened has size -1 and ends up here as well.
    if (expected)
        snprintf(m->save_message, sizeof m->save_message, "Save import rejected: %ld bytes; expected %zu native save bytes.",
                 size, expected);
    else
        set_text(m->save_message, sizeof m->save_message, "Save import rejected: the file is empty or unreadable.");
    fprintf(stderr, "[launcher:save-import] rejected source=\"%s\" target=\"%s\" bytes=%ld expected=%zu\n", source,
            t.c_str(), size, expected);
}

// A null model yields a null path and stops at the first test. No outcome is written to
// save_message.
void launcher_model_clear_sram(LauncherModel* m) {
    const char* target = launcher_model_native_save_path(m);
    if (!target || !target[0]) return;
    std::string t(target);
    std::string backup = t + ".bak";
    if (backup.size() > kNameMax) return;
    FILE* in = lm_fopen_utf8(t.c_str(), "rb");
    if (!in) return;
    // The save is removed only after its backup has been written, synced and closed. If the backup
    // cannot be opened, the copy closes the save and reports failure, and the save stays.
    if (lm_copy_open_files(in, open_backup(backup.c_str()))) lm_remove_utf8(t.c_str());
}
