// Launcher images and textures, decoded with stb_image.
#include "launcher/model/launcher_texture.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <stb_image.h>

namespace {

void texture_clear(LauncherTexture* t) {
    t->id = 0;
    t->width = 0;
    t->height = 0;
}

// Needs at least one pixel of four bytes. Only alpha is written, so keyed pixels keep their
// colour. With tolerance 8 and a key of (255, 0, 255), (250, 6, 255) turns transparent and (240,
// 0, 255) stays, its red being 15 away.
void texture_colour_key(unsigned char* px, int width, int height, int tolerance) {
    const int r = px[0], g = px[1], b = px[2];
    const size_t n = (size_t)width * (size_t)height;
    for (size_t i = 0; i < n; ++i) {
        unsigned char* p = px + i * 4;
        if (abs(p[0] - r) <= tolerance && abs(p[1] - g) <= tolerance && abs(p[2] - b) <= tolerance) p[3] = 0;
    }
}

LauncherTexture* texture_load(LauncherTexture* out, const char* path, int tolerance) {
    if (!out) return out;
    texture_clear(out);
    // Starts at 0 so that a query which writes nothing is read as having no context.
    GLint max_side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
    if (max_side <= 0) return out;  // no context: nothing can be uploaded
    int w = 0, h = 0;
    void* px = launcher_image_load_checked(path, max_side, tolerance, &w, &h);
    if (!px) return out;
    launcher_texture_from_rgba(out, px, w, h);
    stbi_image_free(px);
    return out;
}

} // namespace

void* launcher_image_load_checked(const char* path, int max_side, int tolerance, int* width, int* height) {
    if (!path || !*path) return nullptr;
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The header alone first: an oversized picture is never decoded.
    bool limited = max_side > 0;
    // stb_image puts the file position back after probing, so the decode below starts at the
    // header again. The product is taken in 64 bits; 5000 x 4000 is 20,000,000 pixels and is
    // refused even where both sides fit.
    if (!stbi_info_from_file(f, &w, &h, &channels) || w < 1 || h < 1 ||
        (limited && ((long long)w * h > LAUNCHER_TEXTURE_MAX_PIXELS || w > max_side || h > max_side))) {
        fclose(f);
        return nullptr;
    }
    int dw = 0, dh = 0;
    unsigned char* px = stbi_load_from_file(f, &dw, &dh, &channels, 4);
    fclose(f);
    if (!px) return nullptr;
    // The limits were checked on the header's size, and the colour key walks that size, so the
    // decoded one must agree.
    if (dw != w || dh != h) {
        stbi_image_free(px);
        return nullptr;
    }
    if (tolerance > -1) texture_colour_key(px, w, h, tolerance);
    *width = w;
    *height = h;
    return px;
}

LauncherTexture* launcher_texture_load(LauncherTexture* out, const char* path) {
    return texture_load(out, path, -1);
}

LauncherTexture* launcher_texture_load_colorkey(LauncherTexture* out, const char* path, int tolerance) {
    // -1 means no key to texture_load, so a negative tolerance is raised to 0, an exact match.
    return texture_load(out, path, tolerance < 0 ? 0 : tolerance);
}

// Needs a current GL context. out is cleared before the arguments are checked, so a failure leaves
// id 0; a texture it already held has to be freed beforehand, as its id is overwritten.
LauncherTexture* launcher_texture_from_rgba(LauncherTexture* out, const void* rgba, int width, int height) {
    if (!out) return out;
    texture_clear(out);
    if (!rgba || width <= 0 || height <= 0) return out;
    GLuint id = 0;
    glGenTextures(1, &id);
    if (!id) return out;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    out->id = id;
    out->width = width;
    out->height = height;
    return out;
}

void launcher_texture_free(LauncherTexture* t) {
    if (!t || !t->id) return;
    GLuint id = t->id;
    glDeleteTextures(1, &id);
    // A second free then does nothing; width and height keep their values.
    t->id = 0;
}

void* launcher_image_load_rgba(const char* path, int* width, int* height) {
    int w = 0, h = 0;
    // A max_side of 0 lifts the pixel limit as well as the side limit, and -1 leaves the colours
    // unkeyed.
    void* px = launcher_image_load_checked(path, 0, -1, &w, &h);
    if (!px) return nullptr;
    if (width) *width = w;
    if (height) *height = h;
    return px;
}

void launcher_image_free(void* rgba) {
    if (rgba) stbi_image_free(rgba);
}
