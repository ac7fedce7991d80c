/* The netplay moderation list: players ignored (chat hidden) or blocked
   (hidden everywhere, never paired), keyed by the lobby's opaque account id,
   kept in memory and in "moderation.ini". Process-wide; main thread only. */
#ifndef LAUNCHER_MODEL_RECOMP_MODERATION_H
#define LAUNCHER_MODEL_RECOMP_MODERATION_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { RECOMP_MODERATION_MAX = 512 };

/* Empties the list and reads FOLDER/moderation.ini ("." for none); 0. */
int recomp_moderation_load(const char* folder);
/* Rewrites the file whole; -1 before any load or when it cannot be written. */
int recomp_moderation_save(void);
int recomp_moderation_level(const char* id);
int recomp_moderation_is_ignored(const char* id);
int recomp_moderation_is_blocked(const char* id);
/* Level 0 removes, 1 ignores, 2 blocks; saves after every change. */
void recomp_moderation_set(const char* id, const char* label, int level);
int recomp_moderation_count(void);
int recomp_moderation_get(int index, char* id, size_t id_size, char* label, size_t label_size, int* level);
/* The blocked ids joined by ";"; returns the whole list's length. */
size_t recomp_moderation_blocked_list(char* text, size_t size);

#ifdef __cplusplus
}
#endif

#endif
