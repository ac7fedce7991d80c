// The flag sheet: loading, which cells hold flags, rendering one.
#include "emoji_test_util.h"
#include "launcher/model/recomp_emoji.h"
#include "launcher/model/recomp_emoji_flags.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <vector>

namespace {

// A sheet of w x h pixels with a flag (opaque, its colour from the letters)
// in the cells listed as "AB" pairs.
std::string write_sheet(const ScratchDir& dir, const std::string& name, int w, int h,
                        const std::vector<std::string>& flags) {
  // The buffer starts as zeros, so a cell not named in `flags` stays fully transparent, which is
  // how the tests mark a cell without a flag.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  // Integer division: 520 x 390 gives cells of 20 x 15 pixels. A 25 x 25 sheet gives cells of zero
  // size, so it can only be written with an empty flag list.
  int cw = w / 26, ch = h / 26;
  for (const std::string& f : flags) {
    // The first letter picks the row and the second the column, so "JP" fills row 9, column 15.
    // Ten times the index stays within a byte, as Z gives 250, and lets a test tell from the
    // colour which cell was drawn.
    int r = f[0] - 'A', c = f[1] - 'A';
    for (int y = r * ch; y < (r + 1) * ch; y++) {
      for (int x = c * cw; x < (c + 1) * cw; x++) {
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(10 * r);
        p[1] = static_cast<uint8_t>(10 * c);
        p[2] = 200;
        p[3] = 255;
      }
    }
  }
  std::string path = dir / name;
  EXPECT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4));
  return path;
}

struct Size {
  int w, h;
};

Size render_size(char a, char b, int height) {
  // The size starts as 7 x 7 so that a failed render has to clear the width itself; zeros here
  // would hide an untouched image. Failure is reported as 0 x 0, which lets the case table list
  // refused input beside real sizes.
  RecompEmojiImage image{7, 7, nullptr};
  if (!recomp_emoji_flags_render(a, b, height, &image)) {
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.rgba, nullptr);
    return {0, 0};
  }
  Size s{image.width, image.height};
  recomp_emoji_free(&image);
  return s;
}

TEST(EmojiFlags, LoadKeepsTheLastGoodSheet) {
  ScratchDir dir;
  // The loaded sheet is state shared by the whole process, so these two checks hold only while
  // nothing has been loaded before them. A test that loads a sheet must not run ahead of this one
  // in the same process.
  EXPECT_EQ(recomp_emoji_flags_available(), 0);
  EXPECT_EQ(recomp_emoji_flags_has('A', 'B'), 0);
  EXPECT_EQ(recomp_emoji_flags_load(write_sheet(dir, "good.png", 520, 390, {"AB", "JP"}).c_str()), 1);
  EXPECT_EQ(recomp_emoji_flags_available(), 1);

  // A valid picture of 2 x 2 pixel cells that is never loaded itself; it only supplies the bytes
  // for the damaged files. Its cells are square, unlike those of the good sheet, so the size check
  // at the end would notice one replacing the other.
  std::string png = read_file(write_sheet(dir, "tmp.png", 52, 52, {"AB"}));
  write_file(dir / "cut.png", png.substr(0, png.size() / 2));
  write_file(dir / "text.png", "not a picture");
  write_file(dir / "empty.png", "");
  // A header claiming 5,000 x 5,000 pixels: refused before decoding.
  std::string big = png.substr(0, 33);
  // In a PNG the width sits in bytes 16 to 19 and the height in bytes 20 to 23, highest byte
  // first; 0x1388 is 5,000.
  big[16] = 0, big[17] = 0, big[18] = 0x13, big[19] = static_cast<char>(0x88);
  big[20] = 0, big[21] = 0, big[22] = 0x13, big[23] = static_cast<char>(0x88);
  write_file(dir / "big.png", big + png.substr(33));
  for (const std::string& bad :
       {write_sheet(dir, "tall.png", 520, 400, {"CD"}), write_sheet(dir, "small.png", 25, 25, {}),
        dir / "cut.png", dir / "text.png", dir / "empty.png", dir / "big.png", dir / "missing.png",
        dir.path, std::string()}) {
    // Besides the damaged files, the list holds sizes that don't divide into 26 cells (400 is 15 x
    // 26 + 10, and 25 is less than 26), a missing file, a directory and an empty path.
    EXPECT_EQ(recomp_emoji_flags_load(bad.c_str()), 0) << bad;
  }
  EXPECT_EQ(recomp_emoji_flags_load(nullptr), 0);
  // AB comes from the first sheet and CD only from the refused tall.png, so the pair of checks
  // shows that no failed load cleared or replaced the cells.
  EXPECT_EQ(recomp_emoji_flags_has('A', 'B'), 1);
  EXPECT_EQ(recomp_emoji_flags_has('C', 'D'), 0);
  Size s = render_size('A', 'B', 30);
  EXPECT_EQ(s.w, 40);  // cells of the first sheet, 20 x 15
  EXPECT_EQ(s.h, 30);
}

TEST(EmojiFlags, CellsAndLetters) {
  ScratchDir dir;
  ASSERT_EQ(recomp_emoji_flags_load(write_sheet(dir, "s.png", 520, 390, {"AB", "JP", "ZZ"}).c_str()), 1);
  // The tool loads the good sheet and then a missing one in a single process, so the grid it
  // prints must still be that of the first. It prints one result per load, then 26 rows of 26
  // digits, with the first letter choosing the row.
  RunResult r = run_command(lmtool_emoji() + " flags " + shell_quote(dir / "s.png") + " " +
                            shell_quote(dir / "missing.png"));
  std::string want = "load 1\nload 0\n";
  for (char row = 'A'; row <= 'Z'; row++) {
    for (char col = 'A'; col <= 'Z'; col++) {
      bool on = (row == 'A' && col == 'B') || (row == 'J' && col == 'P') || (row == 'Z' && col == 'Z');
      want += on ? '1' : '0';
    }
    want += '\n';
  }
  EXPECT_EQ(r.out, want);

  // Widths follow the 20 x 15 cell: at height 7, 20 * 7 / 15 = 9.33 becomes 9. Lower-case letters
  // count as capitals, '[' is the character just after 'Z', and an empty cell, a non-letter or a
  // height below 1 is refused.
  struct Case {
    char a, b;
    int height;
    Size size;
  } cases[] = {
      {'A', 'B', 30, {40, 30}}, {'A', 'B', 7, {9, 7}},  {'a', 'b', 30, {40, 30}},
      {'j', 'P', 15, {20, 15}}, {'A', 'C', 30, {0, 0}}, {'1', 'B', 30, {0, 0}},
      {'A', 'B', 0, {0, 0}},    {'A', 'B', -3, {0, 0}}, {'[', 'B', 30, {0, 0}},
  };
  for (const Case& c : cases) {
    Size s = render_size(c.a, c.b, c.height);
    EXPECT_EQ(s.w, c.size.w) << c.a << c.b << " at " << c.height;
    EXPECT_EQ(s.h, c.size.h) << c.a << c.b << " at " << c.height;
  }
  EXPECT_EQ(recomp_emoji_flags_has('a', 'b'), 1);
  EXPECT_EQ(recomp_emoji_flags_has('1', 'B'), 0);
  EXPECT_EQ(recomp_emoji_flags_has('A', '@'), 0);

  // A flag pair the sheet holds renders from the sheet, its colours intact.
  const std::string jp = utf8({0x1F1EF, 0x1F1F5});
  RecompEmojiImage image;
  // At height 15 the cell is drawn at its own size, so the bytes can be compared exactly: J is row
  // 9 and P column 15, giving 90 and 150. The width of 20 also shows that the font's nearly square
  // glyph was not used.
  ASSERT_EQ(recomp_emoji_render(jp.data(), jp.size(), 15, &image), 1);
  EXPECT_EQ(image.width, 20);
  EXPECT_EQ(image.rgba[0], 90);
  EXPECT_EQ(image.rgba[1], 150);
  EXPECT_EQ(image.rgba[3], 255);
  recomp_emoji_free(&image);
}

TEST(EmojiFlags, OnePixelCells) {
  ScratchDir dir;
  std::vector<uint8_t> px(26 * 26 * 4, 0);
  px[(1 * 26 + 2) * 4 + 3] = 1;  // row B, column C: barely visible still counts
  ASSERT_TRUE(stbi_write_png((dir / "s.png").c_str(), 26, 26, 4, px.data(), 26 * 4));
  ASSERT_EQ(recomp_emoji_flags_load((dir / "s.png").c_str()), 1);
  EXPECT_EQ(recomp_emoji_flags_has('B', 'C'), 1);
  // The swapped pair must be empty, which catches a lookup that mixes up rows and columns.
  EXPECT_EQ(recomp_emoji_flags_has('C', 'B'), 0);
  Size s = render_size('B', 'C', 3);
  EXPECT_EQ(s.w, 3);
  EXPECT_EQ(s.h, 3);
}

// Regional indicators run from U+1F1E6 for A to U+1F1FF for Z, so U+1F1EF is A + 9 = J. The
// refused cases include the code points just outside both ends, a single indicator and a valid
// pair with text after it.
TEST(EmojiFlags, CodeOfARegionPair) {
  struct Case {
    std::string text;
    int ok;
    char a, b;
  } cases[] = {
      {utf8({0x1F1EF, 0x1F1F5}), 1, 'J', 'P'},
      {utf8({0x1F1E6, 0x1F1FF}), 1, 'A', 'Z'},
      {utf8({0x1F1EF, 0x1F1F5, 'x'}), 0, 0, 0},
      {utf8({0x1F1EF}), 0, 0, 0},
      {utf8({0x1F1EF, 0x1F600}), 0, 0, 0},
      {utf8({0x1F1E5, 0x1F1E6}), 0, 0, 0},
      {utf8({0x1F1EF, 0x1F200}), 0, 0, 0},
  };
  for (const Case& c : cases) {
    char a = 0, b = 0;
    EXPECT_EQ(recomp_emoji_flags_code(c.text.data(), c.text.size(), &a, &b), c.ok);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
  const std::string jp = utf8({0x1F1EF, 0x1F1F5});
  // Both outputs are optional, so a caller can ask only whether the text is a flag pair.
  EXPECT_EQ(recomp_emoji_flags_code(jp.data(), jp.size(), nullptr, nullptr), 1);
  EXPECT_EQ(recomp_emoji_flags_code(nullptr, 8, nullptr, nullptr), 0);
}

// Half the cell transparent, half opaque red: the edge where both meet is
// red at partial coverage, never darkened by the transparent pixels.
TEST(EmojiFlags, EdgesAverageCoverageNotColour) {
  ScratchDir dir;
  const int w = 520, h = 390;  // 20 x 15 cells
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < 15; y++) {
    for (int x = 20 + 10; x < 40; x++) {  // cell A, B: its right half
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = 255, p[3] = 255;
    }
  }
  ASSERT_TRUE(stbi_write_png((dir / "s.png").c_str(), w, h, 4, px.data(), w * 4));
  ASSERT_EQ(recomp_emoji_flags_load((dir / "s.png").c_str()), 1);
  RecompEmojiImage image;
  // Nine columns from 20 pixels make each cover about 2.22. The colour edge at pixel 10 falls in
  // the middle of column 4 (8.89 to 11.11), so that column alone mixes both halves. Averaging red
  // without regard to alpha would give about half of 255 there.
  ASSERT_EQ(recomp_emoji_flags_render('A', 'B', 7, &image), 1);
  ASSERT_EQ(image.width, 9);
  int partial = 0;
  for (int y = 0; y < image.height; y++) {
    for (int x = 0; x < image.width; x++) {
      const uint8_t* p = &image.rgba[(y * image.width + x) * 4];
      if (p[3] == 0) {
        EXPECT_EQ(p[0], 0);
      } else {
        EXPECT_EQ(p[0], 255) << x << "," << y;
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
      }
      if (p[3] > 0 && p[3] < 255) partial++;
    }
  }
  // The count is one pixel per row, 7 in all; a sharper or wider filter would change it.
  EXPECT_EQ(partial, image.height);  // one edge column
  EXPECT_EQ(image.rgba[3], 0);
  EXPECT_EQ(image.rgba[8 * 4 + 3], 255);
  recomp_emoji_free(&image);
}

}  // namespace
