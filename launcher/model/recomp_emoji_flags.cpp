// The country-flag sheet: loading, which cells hold a flag, and rendering one
// cell with area averaging.
#include "launcher/model/recomp_emoji_flags.h"

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps one decoded RGBA sheet of 26 x 26 flag cells in memory and scales single cells out of it.
// Loading validates a new sheet, swaps it in and records which cells hold visible pixels; the
// lookups and the renderer then rely on that table and the stored cell size, so nothing is found
// or drawn until a load has succeeded. Sequence decoding is independent of the sheet and only
// turns text into the two letters that select a cell.
constexpr int kGrid = 26;
// Sheets past this many pixels are refused before decoding, as the texture
// loader refuses them.
constexpr long long kMaxSheetPixels = 16777216;

// Null until the first successful load, then owned here until another successful load replaces it.
// The sizes below and g_present always describe this buffer and change together with it.
uint8_t* g_sheet = nullptr;
int g_sheet_w = 0;
int g_cell_w = 0;
int g_cell_h = 0;
bool g_present[kGrid][kGrid];

int letter_index(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

}  // namespace

extern "C" int recomp_emoji_flags_load(const char* path) {
  if (path == nullptr || path[0] == '\0') return 0;
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return 0;
  int w = 0, h = 0, channels = 0;
  uint8_t* pixels = nullptr;
  // Reading the header first gives the size without decoding; stb_image puts the file position
  // back, so the load below starts from the same place.
  if (stbi_info_from_file(f, &w, &h, &channels) && w > 0 && h > 0 &&
      static_cast<long long>(w) * h <= kMaxSheetPixels) {
    pixels = stbi_load_from_file(f, &w, &h, &channels, 4);
  }
  fclose(f);
  if (pixels == nullptr) return 0;
  // Both sides must divide evenly into cells of at least one pixel: 2600 x 1872 gives cells of 100
  // x 72, while 2610 x 1872 is refused.
  if (w <= 25 || h <= 25 || w % kGrid != 0 || h % kGrid != 0) {
    stbi_image_free(pixels);
    return 0;
  }
  // The old sheet goes only now, after the last check that can fail.
  stbi_image_free(g_sheet);
  g_sheet = pixels;
  g_sheet_w = w;
  g_cell_w = w / kGrid;
  g_cell_h = h / kGrid;
  memset(g_present, 0, sizeof g_present);
  for (int r = 0; r < kGrid; r++) {
    for (int c = 0; c < kGrid; c++) {
      bool any = false;
      // A single pixel with non-zero alpha marks the cell as a flag, and the scan of that cell
      // stops there.
      for (int y = r * g_cell_h; y < (r + 1) * g_cell_h && !any; y++) {
        const uint8_t* row = g_sheet + (static_cast<size_t>(y) * w + c * g_cell_w) * 4;
        for (int x = 0; x < g_cell_w; x++) {
          if (row[x * 4 + 3] != 0) {
            any = true;
            break;
          }
        }
      }
      g_present[r][c] = any;
    }
  }
  return 1;
}

extern "C" int recomp_emoji_flags_available(void) { return g_sheet != nullptr ? 1 : 0; }

extern "C" int recomp_emoji_flags_has(char first, char second) {
  int r = letter_index(first), c = letter_index(second);
  if (g_sheet == nullptr || r < 0 || c < 0) return 0;
  return g_present[r][c] ? 1 : 0;
}

extern "C" int recomp_emoji_flags_code(const char* text, size_t length, char* out_first,
                                       char* out_second) {
  if (text == nullptr || length != 8) return 0;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
  for (int i = 0; i < 8; i += 4) {
    // U+1F1E6 to U+1F1FF encode as F0 9F 87 A6 to F0 9F 87 BF, so the last byte alone gives the
    // letter: A9 - A6 = 3 is 'D'.
    if (s[i] != 0xF0 || s[i + 1] != 0x9F || s[i + 2] != 0x87 || s[i + 3] < 0xA6 ||
        s[i + 3] > 0xBF)
      return 0;
  }
  if (out_first != nullptr) *out_first = static_cast<char>('A' + (s[3] - 0xA6));
  if (out_second != nullptr) *out_second = static_cast<char>('A' + (s[7] - 0xA6));
  return 1;
}

extern "C" int recomp_emoji_flags_render(char first, char second, int pixel_height,
                                         RecompEmojiImage* out) {
  if (out == nullptr) return 0;
  *out = RecompEmojiImage{0, 0, nullptr};
  int row = letter_index(first), col = letter_index(second);
  if (row < 0 || col < 0 || g_sheet == nullptr || !g_present[row][col] || pixel_height <= 0)
    return 0;
  const int h = pixel_height;
  // Keeps the cell's proportions, rounded to the nearest pixel: a 100 x 72 cell at height 20 gives
  // 27.78 + 0.5, cut to 28.
  const float wf =
      static_cast<float>(g_cell_w) * static_cast<float>(h) / static_cast<float>(g_cell_h) + 0.5f;
  // A picture past the sheet bound is refused rather than allocated.
  if (!(wf < static_cast<float>(kMaxSheetPixels)) ||
      static_cast<long long>(wf) * h > kMaxSheetPixels)
    return 0;
  const int w = static_cast<int>(wf);
  // A very narrow cell at a small height can round to no width at all.
  if (w <= 0) return 0;
  uint8_t* pixels = static_cast<uint8_t*>(malloc(static_cast<size_t>(w) * h * 4));
  if (pixels == nullptr) return 0;
  const float sx = static_cast<float>(g_cell_w) / static_cast<float>(w);
  const float sy = static_cast<float>(g_cell_h) / static_cast<float>(h);
  const uint8_t* cell =
      g_sheet + (static_cast<size_t>(row) * g_cell_h * g_sheet_w + static_cast<size_t>(col) * g_cell_w) * 4;
  for (int i = 0; i < h; i++) {
    int y0 = static_cast<int>(static_cast<float>(i) * sy);
    int y1 = static_cast<int>(static_cast<float>(i + 1) * sy);
    // When enlarging, a step can be shorter than one source row, so at least one row is taken:
    // with sy = 0.5, output row 0 spans 0 to 0 and becomes 0 to 1.
    if (y1 < y0 + 1) y1 = y0 + 1;
    if (y1 > g_cell_h) y1 = g_cell_h;
    for (int j = 0; j < w; j++) {
      int x0 = static_cast<int>(static_cast<float>(j) * sx);
      int x1 = static_cast<int>(static_cast<float>(j + 1) * sx);
      if (x1 < x0 + 1) x1 = x0 + 1;
      if (x1 > g_cell_w) x1 = g_cell_w;
      float sr = 0, sg = 0, sb = 0, sw = 0;
      int n = 0;
      for (int y = y0; y < y1; y++) {
        const uint8_t* p = cell + (static_cast<size_t>(y) * g_sheet_w + x0) * 4;
        for (int x = x0; x < x1; x++, p += 4) {
          // Colours are weighted by alpha so that the hidden colour of transparent pixels does not
          // bleed into the edges.
          float wgt = static_cast<float>(p[3]) / 255.0f;
          sr += p[0] * wgt;
          sg += p[1] * wgt;
          sb += p[2] * wgt;
          sw += wgt;
          n++;
        }
      }
      uint8_t* o = pixels + (static_cast<size_t>(i) * w + j) * 4;
      if (n == 0 || !(sw > 0)) {
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        // Colour divides by the alpha sum, alpha by the pixel count: one opaque pixel of red 255
        // beside a clear one gives red 255 with alpha 128.
        o[0] = static_cast<uint8_t>(static_cast<int>(sr / sw + 0.5f));
        o[1] = static_cast<uint8_t>(static_cast<int>(sg / sw + 0.5f));
        o[2] = static_cast<uint8_t>(static_cast<int>(sb / sw + 0.5f));
        o[3] = static_cast<uint8_t>(static_cast<int>(sw / static_cast<float>(n) * 255.0f + 0.5f));
      }
    }
  }
  *out = RecompEmojiImage{w, h, pixels};
  return 1;
}
