// Launcher pictures: image files decoded to RGBA and uploaded as OpenGL
// textures.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// id 0 means no texture; width and height in pixels.
typedef struct LauncherTexture {
    unsigned int id;
    int width;
    int height;
} LauncherTexture;

enum { LAUNCHER_TEXTURE_MAX_PIXELS = 16777216 };

LauncherTexture* launcher_texture_load(LauncherTexture* out, const char* path);
// As launcher_texture_load; pixels within `tolerance` (negative: 0) of the
// top-left pixel's colour become transparent.
LauncherTexture* launcher_texture_load_colorkey(LauncherTexture* out, const char* path, int tolerance);
LauncherTexture* launcher_texture_from_rgba(LauncherTexture* out, const void* rgba, int width, int height);
void launcher_texture_free(LauncherTexture* t);

// RGBA pixels of a file, rows top to bottom; null on any failure.
void* launcher_image_load_rgba(const char* path, int* width, int* height);
void launcher_image_free(void* rgba);
// The decoding half of a texture load, needing no GL context: probes the
// size, refuses sizes past the pixel limit or `max_side` (a `max_side` of 0
// or less: no limits), decodes and, for a tolerance of 0 or more, applies
// the colour key. Null on any failure.
void* launcher_image_load_checked(const char* path, int max_side, int tolerance, int* width, int* height);

#ifdef __cplusplus
}
#endif
