// Flat interface over ReplayWriter: an opaque handle, int results (1 queued,
// 0 not) and a sticky first error kept as static text. No exception leaves
// these functions.
#pragma once

#include <cstdint>

struct RecompReplay;

struct RecompReplayPart {
    const void* data;
    uint64_t size;
    bool flag;
};

struct RecompReplaySidecar {
    const char* value;
    const char* path;
};

RecompReplay* recomp_replay_create();
RecompReplay* recomp_replay_create_profile(uint32_t format, uint64_t capacity);
const char* recomp_replay_error(const RecompReplay* replay);
const char* recomp_replay_destroy(RecompReplay* replay);

// Sidecars beside path P: the mods file is copied to P.mods.toml, the
// configuration text written to P.config.ini and the mods text to P.mods.txt.
int recomp_replay_begin(RecompReplay* replay, const char* path, const char* header, const char* config_text,
                        const char* mods_file, const char* mods_text);
// As above, but the configuration is a file copied to P.config.ini.
int recomp_replay_begin_files(RecompReplay* replay, const char* path, const char* header, const char* config_file,
                              const char* mods_file, const char* mods_text);
int recomp_replay_begin_with_sidecars(RecompReplay* replay, const char* path, const char* header,
                                      const RecompReplaySidecar* file_sidecars, uint64_t file_count,
                                      const RecompReplaySidecar* text_sidecars, uint64_t text_count);
int recomp_replay_line(RecompReplay* replay, const char* text);
int recomp_replay_frame_parts(RecompReplay* replay, uint64_t frame, const RecompReplayPart* parts, uint64_t count);
int recomp_replay_hashes(RecompReplay* replay, uint32_t frame, const uint32_t* hashes);
int recomp_replay_snapshot(RecompReplay* replay, const void* data, uint64_t size);
int recomp_replay_snapshot_raw(RecompReplay* replay, const void* data, uint64_t size);
int recomp_replay_remove(RecompReplay* replay, const char* path);
int recomp_replay_end(RecompReplay* replay);
