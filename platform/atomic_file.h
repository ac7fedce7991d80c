// Whole-file writes that never leave a half-written target: the data goes to
// an exclusively created temporary beside the target, reaches the disk, and
// then replaces (or newly creates) the target in one rename.
//
// Paths are UTF-8 bytes; a path that is not valid UTF-8 is refused. Each
// handle belongs to one thread from begin to commit or abort.
#pragma once
#include <cstddef>
#include <cstdint>

struct RecompAtomicFile;

// Mode 0: the commit replaces the target (or creates it).
RecompAtomicFile* recomp_atomic_file_begin(const char* path, uint64_t expected_length);
// Mode 1: the commit fails when the target exists.
RecompAtomicFile* recomp_atomic_file_begin_create(const char* path, uint64_t expected_length);
// Mode 0 for a file only its owner may read and write (0600).
RecompAtomicFile* recomp_atomic_file_begin_private(const char* path, uint64_t expected_length);
// 1, or 0 and the handle has failed (also for more bytes than announced).
int recomp_atomic_file_write(RecompAtomicFile* file, const void* data, size_t length);
int recomp_atomic_file_flush(RecompAtomicFile* file);
// 1 when the target holds the data. The handle is released in every case.
int recomp_atomic_file_commit(RecompAtomicFile* file);
// Closes, removes the temporary and releases the handle (null is allowed).
void recomp_atomic_file_abort(RecompAtomicFile* file);

// The temporary's path while the handle lives (empty in mode 2).
const char* recomp_atomic_file_temp_path(const RecompAtomicFile* file);

// Begin, write and commit in one call; 1 or 0.
int recomp_atomic_file_store(const char* path, const void* data, size_t length);
int recomp_atomic_file_create(const char* path, const void* data, size_t length);
// recomp_atomic_file_create for a file only its owner may read and write.
int recomp_atomic_file_create_private(const char* path, const void* data, size_t length);

// Every begin in modes 0 and 1 first removes the temporaries that stores of
// the same target left behind when their process died before the commit;
// this does the same without a store (at start-up, say).
void recomp_atomic_file_sweep(const char* path);
// Writes a new target directly (no temporary); a failure after the target
// was made leaves it, partly written, in place.
int recomp_file_create_exclusive(const char* path, const void* data, size_t length);

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code
// points beyond U+10FFFF).
bool platform_valid_utf8(const char* text);

// Moves a file or folder to a name that must not exist yet (0 with errno
// EEXIST when it does), then syncs the new name's folder. 1, or 0 and errno.
int recomp_rename_noreplace(const char* from, const char* to);
// Moves a file over to in one rename, replacing it, then syncs the folder.
// The caller has synced the file. 1, or 0 and errno.
int recomp_rename_replace(const char* from, const char* to);
// fsync of a folder: its entries reach the disk. 1 or 0.
int recomp_sync_folder(const char* path);
