// The INI key-value writer shared by every launcher file that the user and
// the console runtimes also edit by hand.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Sets `key` to `value` under [section] of the file at `path` and keeps every
// other line. A missing or unreadable file counts as empty. The new text
// replaces the file in one rename, so a failed write leaves the old file
// whole; failures are silent.
void launcher_ini_kv_write(const char* path, const char* section, const char* key, const char* value);

#ifdef __cplusplus
}
#endif
