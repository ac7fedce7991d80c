// The INI key-value writer shared by every launcher file that the user and
// the console runtimes also edit by hand.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Sets `key` to `value` under [section] of the file at `path` and keeps every
// other line. Only a missing file counts as empty: one that exists but cannot
// be opened, is not a regular file or fails to read is never replaced. The new
// text replaces the file in one rename, so a failed write leaves the old file
// whole. 1 when the file holds the new text, else 0.
int launcher_ini_kv_write_status(const char* path, const char* section, const char* key, const char* value);

// The same, for callers that do not ask whether it worked.
void launcher_ini_kv_write(const char* path, const char* section, const char* key, const char* value);

#ifdef __cplusplus
}
#endif
