// Rendering emoji through the colour font.
#include "emoji_test_util.h"
#include "launcher/model/recomp_emoji.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

// The path goes to the reference tools only; the renderer is never handed it and finds its font
// itself. The comparisons hold only if both end up with the same font.
const char* kFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const uint32_t kZwj = 0x200D, kVs = 0xFE0F;

std::string grin() { return utf8({0x1F600}); }
std::string family() { return utf8({0x1F468, kZwj, 0x1F469, kZwj, 0x1F467}); }

// Width or -1 when the render fails; a failed render leaves a zeroed image.
int rendered_width(const std::string& text, int height, int* out_height = nullptr) {
  // The image starts with junk, including a non-null pointer to the stack, so a failed render must
  // overwrite all three fields and must not try to free what it was given.
  RecompEmojiImage image{5, 6, reinterpret_cast<uint8_t*>(&image)};
  if (!recomp_emoji_render(text.data(), text.size(), height, &image)) {
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.rgba, nullptr);
    return -1;
  }
  // Written only on success, so after a failure the caller's value is unchanged.
  if (out_height != nullptr) *out_height = image.height;
  int w = image.width;
  recomp_emoji_free(&image);
  EXPECT_EQ(image.rgba, nullptr);
  return w;
}

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; i++) r += s;
  return r;
}

// One emoji is 136 x 128 in the font's strike; the line is scaled to the
// height and the width is the scaled advances rounded up.
TEST(EmojiRender, SizeFollowsTheLaidOutLine) {
  // Advances are added up before rounding: at height 32 one emoji rounds up to 34, yet 30 of them
  // take 1018 and not 30 * 34 = 1020. One more would pass the limit of 1,024, which applies to the
  // height as well. At height 1, 136 / 128 = 1.06 rounds up to 2. A single character without a
  // glyph fails the whole line, even after a good emoji.
  struct Case {
    const char* what;
    std::string text;
    int height;
    int width;  // -1: the render fails
  } cases[] = {
      {"grin at the strike's size", grin(), 128, 136},
      {"grin", grin(), 32, 34},
      {"family", family(), 128, 136},
      {"family", family(), 32, 34},
      {"victory hand, tone", utf8({0x270C, 0x1F3FB}), 32, 34},
      {"thumbs up, tone", utf8({0x1F44D, 0x1F3FD}), 32, 34},
      {"keycap", utf8({'#', kVs, 0x20E3}), 32, 34},
      {"England", utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F}), 32, 34},
      {"Japan without a sheet", utf8({0x1F1EF, 0x1F1F5}), 32, 34},
      {"30 in a row", repeat(grin(), 30), 32, 1018},
      {"31 are wider than 1,024", repeat(grin(), 31), 32, -1},
      {"too high", grin(), 1025, -1},
      {"1,000 high is 1,063 wide", grin(), 1000, -1},
      {"a letter the font lacks", "A", 32, -1},
      {"emoji then a letter", grin() + "A", 32, -1},
      {"bad bytes", "\xF0\x9F", 32, -1},
      {"tiny", grin(), 1, 2},
      {"zero height", grin(), 0, -1},
      {"negative height", grin(), -5, -1},
  };
  for (const Case& c : cases) {
    int h = 0;
    EXPECT_EQ(rendered_width(c.text, c.height, &h), c.width) << c.what << " at " << c.height;
    if (c.width > 0) {
      EXPECT_EQ(h, c.height) << c.what;
    }
  }
  RecompEmojiImage image{1, 1, nullptr};
  EXPECT_EQ(recomp_emoji_render(nullptr, 4, 32, &image), 0);
  EXPECT_EQ(image.width, 0);
  // The temporary string lives until the end of the statement, so its data stays valid for the
  // call.
  EXPECT_EQ(recomp_emoji_render(grin().data(), 0, 32, &image), 0);
  EXPECT_EQ(recomp_emoji_render(grin().data(), 4, 32, nullptr), 0);
  recomp_emoji_free(nullptr);
}

// The same sequences are one glyph of the font for HarfBuzz's own shaper.
TEST(EmojiRender, SequencesAreOneGlyph) {
  ScratchDir dir;
  for (const std::string& text :
       {utf8({0x270C, 0x1F3FB}), utf8({0x1F44D, 0x1F3FD}), utf8({'#', kVs, 0x20E3}),
        utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F}),
        utf8({0x1F1EF, 0x1F1F5}), family()}) {
    write_file(dir / "t.txt", text);
    RunResult r = run_command(std::string("hb-shape --no-positions --no-clusters --text-file=") +
                              shell_quote(dir / "t.txt") + " " + kFont);
    ASSERT_EQ(r.exit_code, 0) << "hb-shape (package libharfbuzz-bin) failed";
    // hb-shape puts '|' between glyphs, so output without one is a single glyph. Glyph 0 is what a
    // font shows for a missing character, and it would also come out as one glyph, hence the
    // second check.
    EXPECT_EQ(r.out.find('|'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[gid0]"), std::string::npos) << r.out;
  }
}

// Pillow, laying out with raqm and drawing the embedded colour bitmaps, is
// the reference; the PNGs the tool writes are valid.
TEST(EmojiRender, MatchesPillowsRendering) {
  ScratchDir dir;
  struct Case {
    std::string name, text;
  } cases[] = {{"grin", grin()}, {"family", family()}};
  for (const Case& c : cases) {
    write_file(dir / (c.name + ".txt"), c.text);
    // 128 is the strike's own height, so it compares the bitmaps without scaling; 32 adds the
    // scaling to a quarter.
    for (int height : {128, 32}) {
      std::string png = dir / (c.name + std::to_string(height) + ".png");
      RunResult r = run_command(lmtool_emoji() + " render " + shell_quote(dir / (c.name + ".txt")) +
                                " " + std::to_string(height) + " " + shell_quote(png));
      ASSERT_EQ(r.exit_code, 0) << c.name;
      EXPECT_EQ(r.out, (height == 128 ? "136 128\n" : "34 32\n")) << c.name;
      r = run_command(std::string(EMOJI_TEST_DIR "/compare_pil.py ") + kFont + " " +
                      shell_quote(dir / (c.name + ".txt")) + " " + shell_quote(png) + " " +
                      std::to_string(height));
      ASSERT_EQ(r.exit_code, 0) << r.out;
      // The script prints two differences, alpha first. Starting at 99 makes empty output, or
      // output with one number only, exceed the limits instead of passing.
      double alpha = 99, colour = 99;
      std::istringstream(r.out) >> alpha >> colour;
      EXPECT_LE(alpha, 1.0) << c.name << " at " << height;
      EXPECT_LE(colour, 2.0) << c.name << " at " << height;
      EXPECT_EQ(run_command("pngcheck -q " + shell_quote(png)).exit_code, 0) << png;
    }
  }
  std::string out = dir / "none.png";
  write_file(dir / "a.txt", "A");
  RunResult r = run_command(lmtool_emoji() + " render " + shell_quote(dir / "a.txt") + " 32 " +
                            shell_quote(out) + " 2>&1");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "render failed\n");
  // An empty result could mean an empty file or none at all; the access check after it demands
  // that a failed render creates no file.
  EXPECT_EQ(read_file(out), "");
  EXPECT_NE(access(out.c_str(), F_OK), 0);
}

// Each colour becomes c * 255 / alpha, cut to a whole number and capped at 255: 64 at alpha 128
// gives 127.5, so 127, while 200 at alpha 100 would be 510 and becomes 255. With alpha 0 there is
// nothing to divide by, so only the channel order changes.
TEST(EmojiRender, PremultipliedBgraToStraightRgba) {
  struct Case {
    std::array<uint8_t, 4> bgra, rgba;
  } cases[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{10, 20, 30, 0}, {30, 20, 10, 0}},
      {{1, 2, 3, 255}, {3, 2, 1, 255}},
      {{16, 32, 64, 128}, {127, 63, 31, 128}},
      {{200, 0, 0, 100}, {0, 0, 255, 100}},
      {{50, 100, 150, 200}, {191, 127, 63, 200}},
  };
  std::vector<uint8_t> pixels;
  for (const Case& c : cases) pixels.insert(pixels.end(), c.bgra.begin(), c.bgra.end());
  // The conversion works in place and its count is in pixels, not bytes. Running all cases in one
  // buffer also checks the step from pixel to pixel.
  recomp_emoji_unpremultiply_bgra(pixels.data(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); i++) {
    std::array<uint8_t, 4> got;
    memcpy(got.data(), &pixels[i * 4], 4);
    EXPECT_EQ(got, cases[i].rgba) << i;
  }
}

TEST(EmojiRender, Backend) {
  EXPECT_STREQ(recomp_emoji_backend_name(), "freetype");
  EXPECT_EQ(recomp_emoji_backend_available(), 1);
  EXPECT_EQ(run_command(lmtool_emoji() + " backend").out, "freetype 1\n");
  RecompEmojiImage image{1, 1, nullptr};
  // The Win32 entry point can be called here too, but must refuse and clear the image.
  EXPECT_EQ(recomp_emoji_render_win32(grin().data(), 4, 32, &image), 0);
  EXPECT_EQ(image.width, 0);
  EXPECT_STREQ(recomp_emoji_freetype_name(), "freetype");
}

// Without the font (a fontconfig configuration that lists no fonts) the
// backend is none, emoji fail and only sheet flags render.
TEST(EmojiRender, WithoutTheFontOnlySheetFlags) {
  ScratchDir dir;
  write_file(dir / "fonts.conf",
             "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
             "<fontconfig><cachedir>" + dir.path + "/cache</cachedir></fontconfig>\n");
  std::vector<uint8_t> sheet(26 * 26 * 4, 0);
  // Row 9, column 15 of one-pixel cells: an opaque red dot is the whole flag of Japan.
  sheet[(('J' - 'A') * 26 + ('P' - 'A')) * 4 + 0] = 255;
  sheet[(('J' - 'A') * 26 + ('P' - 'A')) * 4 + 3] = 255;
  ASSERT_TRUE(stbi_write_png((dir / "flags.png").c_str(), 26, 26, 4, sheet.data(), 26 * 4));
  write_file(dir / "grin.txt", grin());
  write_file(dir / "jp.txt", utf8({0x1F1EF, 0x1F1F5}));
  write_file(dir / "fr.txt", utf8({0x1F1EB, 0x1F1F7}));
  // The variable is set for the child command alone, so this process and the fonts it may already
  // have open are not affected. That is why the checks here go through the tool and not through
  // direct calls.
  const std::string env = "FONTCONFIG_FILE=" + shell_quote(dir / "fonts.conf") + " ";
  EXPECT_EQ(run_command(env + lmtool_emoji() + " backend").out, "none 0\n");
  auto render = [&](const std::string& file, bool with_sheet) {
    return run_command(env + lmtool_emoji() + " render " + shell_quote(dir / file) + " 32 " +
                       shell_quote(dir / "out.png") +
                       (with_sheet ? " --flags " + shell_quote(dir / "flags.png") : "") +
                       " 2>/dev/null");
  };
  EXPECT_EQ(render("grin.txt", true).exit_code, 1);
  EXPECT_EQ(render("jp.txt", false).exit_code, 1);
  EXPECT_EQ(render("fr.txt", true).exit_code, 1);  // the sheet lacks it
  RunResult r = render("jp.txt", true);
  EXPECT_EQ(r.exit_code, 0);
  // A square cell scales to 32 x 32, whereas the font's glyph would be 34 wide, so the size shows
  // where the picture came from.
  EXPECT_EQ(r.out, "32 32\n");
}

}  // namespace
