// The colour emoji rasteriser: "Noto Color Emoji" found through fontconfig,
// the text shaped by HarfBuzz so that joined, modified, keycap, flag and tag
// sequences become the font's one glyph, and the glyphs' colour strike
// bitmaps area-averaged from the strike's size to the requested height.
#include "launcher/model/recomp_emoji.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kFamily = "Noto Color Emoji";
constexpr int kMaxSide = 1024;

struct FontState {
  bool tried = false;
  bool ok = false;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  double units_to_px = 0;  // HarfBuzz font units to strike pixels
  double ascender = 0;     // strike pixels above the baseline
  double line = 0;         // ascender to descender, strike pixels
};

FontState g;

// The file of the family itself; fontconfig's stand-in for a missing family
// is no colour emoji font.
std::string find_font_file(int* index) {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return path;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match != nullptr) {
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int idx = 0;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        strcmp(reinterpret_cast<const char*>(family), kFamily) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) != FcResultMatch) idx = 0;
      path = reinterpret_cast<const char*>(file);
      *index = idx;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

bool set_up() {
  if (g.tried) return g.ok;
  g.tried = true;
  int index = 0;
  std::string path = find_font_file(&index);
  if (path.empty()) return false;
  if (FT_Init_FreeType(&g.library) != 0) return false;
  if (FT_New_Face(g.library, path.c_str(), index, &g.face) != 0) return false;
  if (!FT_HAS_COLOR(g.face) || g.face->num_fixed_sizes <= 0) return false;
  int best = 0;
  for (int i = 1; i < g.face->num_fixed_sizes; i++) {
    if (g.face->available_sizes[i].y_ppem > g.face->available_sizes[best].y_ppem) best = i;
  }
  if (FT_Select_Size(g.face, best) != 0) return false;
  const FT_Size_Metrics& m = g.face->size->metrics;
  g.ascender = m.ascender / 64.0;
  g.line = (m.ascender - m.descender) / 64.0;
  if (!(g.line > 0) || m.x_ppem == 0) return false;

  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
  hb_blob_destroy(blob);
  unsigned upem = hb_face_get_upem(face);
  g.font = hb_font_create(face);
  hb_face_destroy(face);
  if (upem == 0) return false;
  g.units_to_px = static_cast<double>(m.x_ppem) / upem;
  g.ok = true;
  return true;
}

// Adds one glyph bitmap, placed at (left, top) in strike pixels, to the
// premultiplied BGRA sums of the output: each source pixel is spread over the
// output pixels its scaled square covers, weighted by the area covered.
// Glyphs that share an output pixel add up, which is exact for glyphs that
// do not overlap in the strike.
struct Cover {
  float part;  // the share of the output pixel's side
  int at;      // the output column or row
};

void add_glyph(std::vector<float>& acc, int w, int h, const FT_Bitmap& bm, double left,
               double top, double scale) {
  const int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
  if (bw == 0 || bh == 0) return;
  auto spans = [scale](double origin, int n, int limit, std::vector<int>& first,
                       std::vector<int>& count, std::vector<Cover>& weights) {
    first.resize(n);
    count.resize(n);
    weights.clear();
    for (int i = 0; i < n; i++) {
      double a = (origin + i) * scale, b = (origin + i + 1) * scale;
      int lo = static_cast<int>(std::floor(a)), hi = static_cast<int>(std::ceil(b));
      if (lo < 0) lo = 0;
      if (hi > limit) hi = limit;
      first[i] = static_cast<int>(weights.size());
      count[i] = 0;
      for (int o = lo; o < hi; o++) {
        double cover = std::fmin(b, o + 1.0) - std::fmax(a, static_cast<double>(o));
        if (cover <= 0) continue;
        weights.push_back(Cover{static_cast<float>(cover), o});
        count[i]++;
      }
    }
  };
  std::vector<int> cx_first, cx_count, cy_first, cy_count;
  std::vector<Cover> cx_w, cy_w;
  spans(left, bw, w, cx_first, cx_count, cx_w);
  spans(top, bh, h, cy_first, cy_count, cy_w);
  const bool bgra = bm.pixel_mode == FT_PIXEL_MODE_BGRA;
  for (int y = 0; y < bh; y++) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < bw; x++) {
      float px[4];
      if (bgra) {
        const uint8_t* p = row + x * 4;
        if (p[3] == 0 && p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        px[0] = p[0], px[1] = p[1], px[2] = p[2], px[3] = p[3];
      } else {
        // Coverage only: white ink.
        if (row[x] == 0) continue;
        px[0] = px[1] = px[2] = px[3] = row[x];
      }
      for (int j = 0; j < cy_count[y]; j++) {
        const Cover& cy = cy_w[cy_first[y] + j];
        float* out_row = acc.data() + static_cast<size_t>(cy.at) * w * 4;
        for (int i = 0; i < cx_count[x]; i++) {
          const Cover& cx = cx_w[cx_first[x] + i];
          float wgt = cy.part * cx.part;
          float* o = out_row + cx.at * 4;
          o[0] += px[0] * wgt;
          o[1] += px[1] * wgt;
          o[2] += px[2] * wgt;
          o[3] += px[3] * wgt;
        }
      }
    }
  }
}

}  // namespace

extern "C" const char* recomp_emoji_freetype_name(void) { return "freetype"; }

extern "C" int recomp_emoji_render_freetype(const char* text, size_t length, int pixel_height,
                                            RecompEmojiImage* out) {
  if (out != nullptr) *out = RecompEmojiImage{0, 0, nullptr};
  if (text == nullptr || length == 0 || pixel_height <= 0 || out == nullptr) return 0;
  if (pixel_height > kMaxSide || length > 0x7FFFFFFF || !set_up()) return 0;

  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf8(buffer, text, static_cast<int>(length), 0, static_cast<int>(length));
  hb_buffer_set_language(buffer, hb_language_from_string("en-us", -1));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(g.font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);

  int ok = 0;
  double advance = 0;
  bool missing = count == 0;
  for (unsigned i = 0; i < count; i++) {
    advance += pos[i].x_advance * g.units_to_px;
    if (info[i].codepoint == 0) missing = true;  // the font lacks a character
  }
  const double scale = pixel_height / g.line;
  const double wd = std::ceil(advance * scale);
  if (!missing && wd >= 1 && wd <= kMaxSide) {
    const int w = static_cast<int>(wd), h = pixel_height;
    std::vector<float> acc(static_cast<size_t>(w) * h * 4, 0.0f);
    double pen = 0;
    bool drawn = true;
    for (unsigned i = 0; i < count && drawn; i++) {
      if (FT_Load_Glyph(g.face, info[i].codepoint, FT_LOAD_COLOR) != 0) {
        drawn = false;
        break;
      }
      const FT_GlyphSlot slot = g.face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      if (bm.pixel_mode != FT_PIXEL_MODE_BGRA && bm.pixel_mode != FT_PIXEL_MODE_GRAY &&
          bm.width != 0) {
        drawn = false;
        break;
      }
      double left = pen + pos[i].x_offset * g.units_to_px + slot->bitmap_left;
      double top = g.ascender - pos[i].y_offset * g.units_to_px - slot->bitmap_top;
      add_glyph(acc, w, h, bm, left, top, scale);
      pen += pos[i].x_advance * g.units_to_px;
    }
    uint8_t* pixels = drawn ? static_cast<uint8_t*>(malloc(acc.size())) : nullptr;
    if (pixels != nullptr) {
      for (size_t k = 0; k < acc.size(); k++) {
        float v = acc[k] + 0.5f;
        pixels[k] = static_cast<uint8_t>(v >= 255.0f ? 255 : static_cast<int>(v));
      }
      recomp_emoji_unpremultiply_bgra(pixels, static_cast<size_t>(w) * h);
      *out = RecompEmojiImage{w, h, pixels};
      ok = 1;
    }
  }
  hb_buffer_destroy(buffer);
  return ok;
}
