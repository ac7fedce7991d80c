/* Country flags from one PNG sheet: a 26 x 26 grid, row by the first letter
   of the region code, column by the second. Main thread only. */
#ifndef LAUNCHER_MODEL_RECOMP_EMOJI_FLAGS_H
#define LAUNCHER_MODEL_RECOMP_EMOJI_FLAGS_H

#include "launcher/model/recomp_emoji.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the sheet at `path` loaded and replaced the previous one; 0 with
   the previous sheet kept. */
int recomp_emoji_flags_load(const char* path);
int recomp_emoji_flags_available(void);
/* 1 when a sheet is loaded and holds a flag for the two letters (either case). */
int recomp_emoji_flags_has(char first, char second);
/* 1 and the two upper-case letters when the text is exactly one pair of
   regional indicators; the outputs may be null. */
int recomp_emoji_flags_code(const char* text, size_t length, char* out_first, char* out_second);
/* 1 with the flag area-averaged to `pixel_height`; 0 with the image zeroed. */
int recomp_emoji_flags_render(char first, char second, int pixel_height, RecompEmojiImage* out);

#ifdef __cplusplus
}
#endif

#endif
