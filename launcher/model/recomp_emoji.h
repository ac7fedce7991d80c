/* Colour emoji in launcher texts: finding emoji sequences in UTF-8 text and
   rendering one sequence into a straight-alpha RGBA bitmap. Flag pairs come
   from the flag sheet (recomp_emoji_flags.h), everything else from the colour
   emoji font through FreeType and HarfBuzz. Main thread only. */
#ifndef LAUNCHER_MODEL_RECOMP_EMOJI_H
#define LAUNCHER_MODEL_RECOMP_EMOJI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* width x height pixels, rows top to bottom, bytes R, G, B, A, alpha not
   premultiplied. The pixels come from malloc and belong to the caller, who
   releases them with recomp_emoji_free. */
typedef struct RecompEmojiImage {
  int width;
  int height;
  uint8_t* rgba;
} RecompEmojiImage;

/* Finds the first emoji sequence starting at or after byte offset `from`:
   1 with its byte range, or 0 (outputs untouched) when there is none or the
   text or an output is null. */
int recomp_emoji_scan(const char* text, size_t length, size_t from, size_t* out_start,
                      size_t* out_length);

/* Renders one sequence at `pixel_height`: 1 with a bitmap, 0 with the image
   zeroed and nothing allocated. */
int recomp_emoji_render(const char* text, size_t length, int pixel_height, RecompEmojiImage* out);

/* Releases the pixels and zeroes the image; a null image is allowed. */
void recomp_emoji_free(RecompEmojiImage* image);

/* "freetype" once the font rasteriser has rendered its probe, else "none". */
const char* recomp_emoji_backend_name(void);
int recomp_emoji_backend_available(void);

/* The Windows rasteriser's slot; there is none on this platform: always 0. */
int recomp_emoji_render_win32(const char* text, size_t length, int pixel_height,
                              RecompEmojiImage* out);

/* The font rasteriser: the "Noto Color Emoji" family found through
   fontconfig, shaped by HarfBuzz, its colour strike read by FreeType. */
int recomp_emoji_render_freetype(const char* text, size_t length, int pixel_height,
                                 RecompEmojiImage* out);
const char* recomp_emoji_freetype_name(void);

/* Premultiplied BGRA to straight RGBA in place, `count` pixels: the last
   step of every font render. */
void recomp_emoji_unpremultiply_bgra(uint8_t* pixels, size_t count);

#ifdef __cplusplus
}
#endif

#endif
