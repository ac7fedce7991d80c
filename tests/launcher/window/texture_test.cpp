// Pictures: decoding limits and the colour key without a GL context, and
// texture upload, read-back and free in a real context.
#include "tests/launcher/window/window_test_util.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <cstring>
#include <stb_image_write.h>
#include <vector>

#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_texture.h"

namespace {

// Tests picture decoding in this process and texture handling in a child process that opens its
// own window and GL context. The two writers below put PNG files in a new directory, one complete
// and one holding only a header, and pass the path on to the loaders. The decoder cases look at
// returned bytes, alpha values and untouched size outputs. Adding the display environment from a
// namespace-scope initializer registers it before the tests run, and googletest then owns the
// object.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new XvfbDisplay);

// Rows are tightly packed, so the stride is w * 4 and rgba must hold w * h * 4 bytes.
std::string write_png(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
    EXPECT_TRUE(stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4));
    return path;
}

// A PNG signature and header claiming w x h, with no picture data after it.
std::string write_png_header(const std::string& path, uint32_t w, uint32_t h) {
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Four length bytes (13), four type bytes, 13 data bytes and a four-byte checksum make 25.
    // Whatever is not set below, the checksum included, stays zero.
    unsigned char ihdr[25] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        // PNG stores sizes with the high byte first: 5000 is 0x1388 and becomes 00 00 13 88.
        ihdr[8 + i] = (unsigned char)(w >> (24 - 8 * i));
        ihdr[12 + i] = (unsigned char)(h >> (24 - 8 * i));
    }
    ihdr[16] = 8;  // bit depth
    ihdr[17] = 6;  // RGBA
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(sig, 1, 8, f);
    fwrite(ihdr, 1, sizeof ihdr, f);
    fclose(f);
    return path;
}

} // namespace

TEST(Image, ColourKey) {
    std::string dir = window_test_dir();
    // White corner, then 250-grey, then 246-grey, then red.
    std::vector<unsigned char> px = {255, 255, 255, 255, 250, 250, 250, 255, 246, 246, 246, 255, 255, 0, 0, 255};
    std::string path = write_png(dir + "/key.png", 4, 1, px);
    // With tolerance 8 the 250-grey pixel goes transparent because each channel is 5 from white,
    // although the three differences add up to 15; 246 is 9 away and stays opaque. Tolerance 0
    // clears the exact colour only.
    const struct {
        int tolerance;
        unsigned char alpha[4];
    } cases[] = {{0, {0, 255, 255, 255}}, {8, {0, 0, 255, 255}}, {-3, {0, 255, 255, 255}}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        // The clamp is done here, so the -3 row reaches the loader as 0 and has to repeat the
        // first row's alphas.
        unsigned char* out =
            (unsigned char*)launcher_image_load_checked(path.c_str(), 16384, c.tolerance < 0 ? 0 : c.tolerance, &w, &h);
        ASSERT_NE(out, nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.alpha[i], out[i * 4 + 3]) << c.tolerance << " pixel " << i;
        launcher_image_free(out);
    }
    int w = 0, h = 0;
    // Without a key the white corner of the same file keeps its alpha of 255.
    unsigned char* plain = (unsigned char*)launcher_image_load_rgba(path.c_str(), &w, &h);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(4, w);
    EXPECT_EQ(255, plain[3]);
    launcher_image_free(plain);
}

TEST(Image, RefusedFilesGiveNothing) {
    std::string dir = window_test_dir();
    std::string huge = write_png_header(dir + "/huge.png", 5000, 4000);
    // One pixel over the 16384 limit, with complete picture data, so the side length is what gets
    // it refused. The header-only file keeps both sides under that limit but claims 20,000,000
    // pixels.
    std::string wide = write_png(dir + "/wide.png", 16385, 1, std::vector<unsigned char>(16385 * 4, 7));
    std::string corrupt = dir + "/corrupt.png";
    std::vector<unsigned char> ok(8 * 8 * 4, 9);
    write_png(corrupt, 8, 8, ok);
    // "r+b" keeps the rest of the file, where "wb" would empty it. The signature and header chunk
    // end at byte 33, so damage from byte 60 on leaves a proper PNG beginning.
    FILE* f = fopen(corrupt.c_str(), "r+b");
    fseek(f, 60, SEEK_SET);
    fwrite("garbage-garbage-garbage", 1, 23, f);
    fclose(f);
    std::string text = dir + "/text.png";
    f = fopen(text.c_str(), "wb");
    fputs("not a picture", f);
    fclose(f);
    // No picture has a width of -1, so the last check can tell an untouched output from one that
    // was set to 0.
    int w = -1, h = -1;
    EXPECT_EQ(nullptr, launcher_image_load_checked(huge.c_str(), 16384, -1, &w, &h));
    EXPECT_EQ(nullptr, launcher_image_load_checked(wide.c_str(), 16384, -1, &w, &h));
    EXPECT_EQ(nullptr, launcher_image_load_checked(corrupt.c_str(), 16384, -1, &w, &h));
    EXPECT_EQ(nullptr, launcher_image_load_rgba(text.c_str(), &w, &h));
    EXPECT_EQ(nullptr, launcher_image_load_rgba("", &w, &h));
    EXPECT_EQ(nullptr, launcher_image_load_rgba(nullptr, nullptr, nullptr));
    EXPECT_EQ(-1, w);  // sizes are written only on success
}

TEST(Texture, UploadReadBackAndFree) {
    std::string dir = window_test_dir();
    std::string wide = write_png(dir + "/wide.png", 16385, 1, std::vector<unsigned char>(16385 * 4, 7));
    std::string huge = write_png_header(dir + "/huge.png", 5000, 4000);
    std::string small = write_png(dir + "/small.png", 2, 2, std::vector<unsigned char>(16, 200));
    // The body ends in exit(0), so a failure reaches the parent only through CHILD_CHECK, which
    // exits with 1. An upload of height 0 clears all three fields of t, and the 24 distinct bytes
    // of the 3 x 2 upload would show swapped channels or rows. Freeing resets the id but keeps
    // width and height, which makes a second free harmless.
    IN_CHILD("", {
        LauncherPlatform p;
        CHILD_CHECK(launcher_platform_open(&p, "textures", 320, 240));
        LauncherTexture t = {99, 99, 99};
        launcher_texture_from_rgba(&t, "abcd", 4, 0);
        CHILD_CHECK(t.id == 0 && t.width == 0 && t.height == 0);
        const unsigned char px[3 * 2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                             13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
        launcher_texture_from_rgba(&t, px, 3, 2);
        CHILD_CHECK(t.id == 1);  // the refused upload used no texture name
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        CHILD_CHECK(bound == 0);
        unsigned char back[sizeof px] = {0};
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
        glBindTexture(GL_TEXTURE_2D, 0);
        CHILD_CHECK(memcmp(back, px, sizeof px) == 0);
        GLuint id = t.id;
        launcher_texture_free(&t);
        CHILD_CHECK(t.id == 0 && t.width == 3 && t.height == 2 && !glIsTexture(id));
        launcher_texture_free(&t);
        launcher_texture_free(nullptr);

        LauncherTexture loaded;
        launcher_texture_load(&loaded, wide.c_str());
        CHILD_CHECK(loaded.id == 0);
        launcher_texture_load(&loaded, huge.c_str());
        CHILD_CHECK(loaded.id == 0);
        launcher_texture_load_colorkey(&loaded, small.c_str(), -3);
        CHILD_CHECK(loaded.id != 0 && loaded.width == 2 && loaded.height == 2);
        launcher_texture_free(&loaded);
        launcher_platform_close(&p);
    });
}
