// Emoji sequences in UTF-8 text, and the choice of who renders one: the flag
// sheet for region pairs it holds, the font rasteriser for everything else.
#include "launcher/model/recomp_emoji.h"

#include "launcher/model/recomp_emoji_flags.h"

#include <cstdlib>

namespace {

// Both ends are included. A table of these must be ascending and without overlaps, because
// in_ranges does a binary search.
struct CodeRange {
  uint32_t first;
  uint32_t last;
};

// Emoji by default. U+1F7F0 (heavy equals sign) is here too: without it the
// fully-qualified sequence of that symbol would not be found.
constexpr CodeRange kDefaultEmoji[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},
    {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
    {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F},
    {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0}, {0x1F900, 0x1F9FF},
    {0x1FA70, 0x1FAFF},
};

// Emoji only when U+FE0F follows.
constexpr CodeRange kVariationEmoji[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C},   {0x2049, 0x2049},
    {0x2122, 0x2122},   {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA},
    {0x2328, 0x2328},   {0x23CF, 0x23CF},   {0x23ED, 0x23EF},   {0x23F1, 0x23F2},
    {0x23F8, 0x23FA},   {0x24C2, 0x24C2},   {0x25AA, 0x25AB},   {0x25B6, 0x25B6},
    {0x25C0, 0x25C0},   {0x25FB, 0x25FC},   {0x2600, 0x2604},   {0x260E, 0x260E},
    {0x2611, 0x2611},   {0x2618, 0x2618},   {0x261D, 0x261D},   {0x2620, 0x2620},
    {0x2622, 0x2623},   {0x2626, 0x2626},   {0x262A, 0x262A},   {0x262E, 0x262F},
    {0x2638, 0x263A},   {0x2640, 0x2640},   {0x2642, 0x2642},   {0x265F, 0x2660},
    {0x2663, 0x2663},   {0x2665, 0x2666},   {0x2668, 0x2668},   {0x267B, 0x267B},
    {0x267E, 0x267E},   {0x2692, 0x2692},   {0x2694, 0x2697},   {0x2699, 0x2699},
    {0x269B, 0x269C},   {0x26A0, 0x26A0},   {0x26A2, 0x26A7},   {0x26B0, 0x26B1},
    {0x26C8, 0x26CD},   {0x26CF, 0x26CF},   {0x26D1, 0x26D1},   {0x26D3, 0x26D3},
    {0x26E9, 0x26E9},   {0x26EB, 0x26F1},   {0x26F4, 0x26F4},   {0x26F7, 0x26F9},
    {0x2702, 0x2704},   {0x2708, 0x2709},   {0x270C, 0x270D},   {0x270F, 0x270F},
    {0x2712, 0x2712},   {0x2714, 0x2714},   {0x2716, 0x2716},   {0x271D, 0x271D},
    {0x2721, 0x2721},   {0x2733, 0x2734},   {0x2744, 0x2744},   {0x2747, 0x2747},
    {0x2763, 0x2764},   {0x27A1, 0x27A1},   {0x2934, 0x2935},   {0x2B05, 0x2B07},
    {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},
    {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F202, 0x1F202}, {0x1F237, 0x1F237},
};

// Stands for bytes that are not complete UTF-8. It is in neither table, so a broken byte never
// starts an emoji.
constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kVariationSelector = 0xFE0F;
constexpr uint32_t kKeycap = 0x20E3;
constexpr uint32_t kJoiner = 0x200D;
constexpr uint32_t kCancelTag = 0xE007F;

template <size_t N>
bool in_ranges(const CodeRange (&ranges)[N], uint32_t cp) {
  size_t lo = 0, hi = N;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (cp < ranges[mid].first) {
      hi = mid;
    } else if (cp > ranges[mid].last) {
      lo = mid + 1;
    } else {
      return true;
    }
  }
  return false;
}

bool is_default_emoji(uint32_t cp) { return cp >= 0x231A && in_ranges(kDefaultEmoji, cp); }
bool is_variation_emoji(uint32_t cp) { return cp >= 0xA9 && in_ranges(kVariationEmoji, cp); }
bool is_keycap_base(uint32_t cp) { return cp == '#' || cp == '*' || (cp >= '0' && cp <= '9'); }
bool is_regional(uint32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
bool is_skin_tone(uint32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }
bool is_tag(uint32_t cp) { return cp >= 0xE0020 && cp <= 0xE007E; }

// These four take a skin tone right after the base: the qualified forms with
// a tone carry no U+FE0F.
bool takes_bare_tone(uint32_t cp) {
  return cp == 0x261D || cp == 0x26F9 || cp == 0x270C || cp == 0x270D;
}

// Lenient decoding of the code point at pos (pos < length): a byte that does
// not start a complete sequence is U+FFFD of length 1.
uint32_t decode(const uint8_t* s, size_t length, size_t pos, size_t* n) {
  uint8_t b = s[pos];
  size_t need;
  uint32_t cp;
  if (b < 0x80) {
    *n = 1;
    return b;
  } else if (b >= 0xC0 && b <= 0xDF) {
    need = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 2;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF7) {
    need = 3;
    cp = b & 0x07;
  } else {
    *n = 1;
    return kReplacement;
  }
  // need bytes must follow the first one. A three-byte sequence with only two bytes left gives
  // U+FFFD and length 1, so the scan goes on at the next byte.
  if (length - pos <= need) {
    *n = 1;
    return kReplacement;
  }
  for (size_t i = 1; i <= need; i++) {
    uint8_t c = s[pos + i];
    if ((c & 0xC0) != 0x80) {
      *n = 1;
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  *n = need + 1;
  return cp;
}

// The code point at pos, or 0 with n = 0 at the end of the text.
uint32_t peek(const uint8_t* s, size_t length, size_t pos, size_t* n) {
  // Callers test the length, not the code point, for the end: a zero byte in the text also decodes
  // to 0, but with length 1.
  if (pos >= length) {
    *n = 0;
    return 0;
  }
  return decode(s, length, pos, n);
}

// Byte length of the emoji element starting at pos, 0 when none starts there.
size_t element_at(const uint8_t* s, size_t length, size_t pos) {
  // Reads one base and what belongs to it, moving end forward and keeping next as the code point
  // behind it. Joiners are left to recomp_emoji_scan.
  size_t n;
  uint32_t cp = peek(s, length, pos, &n);
  if (n == 0) return 0;
  size_t end = pos + n;
  size_t m;
  uint32_t next = peek(s, length, end, &m);

  if (is_keycap_base(cp)) {
    // The selector is optional: '1', U+FE0F, U+20E3 gives 1 + 3 + 3 = 7 bytes, without the
    // selector 4. A digit without U+20E3 is plain text and gives 0.
    if (m != 0 && next == kVariationSelector) {
      end += m;
      next = peek(s, length, end, &m);
    }
    return (m != 0 && next == kKeycap) ? end + m - pos : 0;
  }
  if (is_regional(cp)) {
    // Two regional letters form one flag of 8 bytes; a single one counts as an element of 4. Pairs
    // are taken from the left, so four letters in a row are two flags.
    return (m != 0 && is_regional(next)) ? end + m - pos : n;
  }
  if (is_default_emoji(cp)) {
    if (m != 0 && next == kVariationSelector) {
      end += m;
      next = peek(s, length, end, &m);
    }
    // The tone code points are in the default table themselves, so a tone as base must not swallow
    // a second one.
    if (m != 0 && is_skin_tone(next) && !is_skin_tone(cp)) {
      end += m;
      next = peek(s, length, end, &m);
    }
    // A tag run belongs to the base only if the cancel tag closes it; otherwise end stays before
    // the run. U+1F3F4 with five tags and the cancel tag is 7 times 4, 28 bytes.
    if (m != 0 && is_tag(next)) {
      size_t t = end;
      while (m != 0 && is_tag(next)) {
        t += m;
        next = peek(s, length, t, &m);
      }
      if (m != 0 && next == kCancelTag) end = t + m;
    }
    return end - pos;
  }
  if (is_variation_emoji(cp)) {
    // These are text by default: U+2764 alone gives 0, with U+FE0F it gives 6 bytes.
    if (m != 0 && next == kVariationSelector) {
      end += m;
      next = peek(s, length, end, &m);
      if (m != 0 && is_skin_tone(next)) end += m;
      return end - pos;
    }
    if (m != 0 && is_skin_tone(next) && takes_bare_tone(cp)) return end + m - pos;
    return 0;
  }
  return 0;
}

bool g_probed = false;
bool g_backend = false;

// Renders U+1F600 at 16 pixels once and remembers whether that worked. A failure is remembered
// too, so a rasteriser that becomes usable later is not noticed in the same process.
bool probe_backend() {
  if (!g_probed) {
    g_probed = true;
    RecompEmojiImage probe;
    g_backend = recomp_emoji_render_freetype("\xF0\x9F\x98\x80", 4, 16, &probe) != 0;
    recomp_emoji_free(&probe);
  }
  return g_backend;
}

}  // namespace

// Finds the first emoji at or after from. On 0 the outputs are not written. To walk a text, call
// again with from set to start plus length.
extern "C" int recomp_emoji_scan(const char* text, size_t length, size_t from, size_t* out_start,
                                 size_t* out_length) {
  if (text == nullptr || out_start == nullptr || out_length == nullptr) return 0;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
  size_t pos = from;
  while (pos < length) {
    // Plain ASCII other than the keycap bases starts nothing.
    uint8_t b = s[pos];
    if (b < 0x80 && b != '#' && b != '*' && (b < '0' || b > '9')) {
      pos++;
      continue;
    }
    size_t len = element_at(s, length, pos);
    if (len == 0) {
      size_t n;
      decode(s, length, pos, &n);
      pos += n;
      continue;
    }
    size_t end = pos + len;
    // Joins elements across U+200D: two 4-byte emoji with the 3-byte joiner between them are one
    // run of 11 bytes. A joiner with no element behind it stays outside the run.
    for (;;) {
      size_t n;
      uint32_t cp = peek(s, length, end, &n);
      if (n == 0 || cp != kJoiner) break;
      size_t joined = element_at(s, length, end + n);
      if (joined == 0) break;
      end += n + joined;
    }
    *out_start = pos;
    *out_length = end - pos;
    return 1;
  }
  return 0;
}

extern "C" int recomp_emoji_render(const char* text, size_t length, int pixel_height,
                                   RecompEmojiImage* out) {
  if (out != nullptr) *out = RecompEmojiImage{0, 0, nullptr};
  if (text == nullptr || length == 0 || pixel_height <= 0 || out == nullptr) return 0;
  char first, second;
  // Flags in the sheet come before the probe, so they do not depend on the font rasteriser being
  // available. Other region pairs go on to the rasteriser.
  if (recomp_emoji_flags_code(text, length, &first, &second) &&
      recomp_emoji_flags_has(first, second)) {
    return recomp_emoji_flags_render(first, second, pixel_height, out);
  }
  if (!probe_backend()) return 0;
  return recomp_emoji_render_freetype(text, length, pixel_height, out);
}

// The fields are reset after the free, so a second call hands free a null pointer, which does
// nothing. rgba has to come from malloc.
extern "C" void recomp_emoji_free(RecompEmojiImage* image) {
  if (image == nullptr) return;
  free(image->rgba);
  *image = RecompEmojiImage{0, 0, nullptr};
}

extern "C" const char* recomp_emoji_backend_name(void) {
  return probe_backend() ? recomp_emoji_freetype_name() : "none";
}

extern "C" int recomp_emoji_backend_available(void) { return probe_backend() ? 1 : 0; }

extern "C" int recomp_emoji_render_win32(const char*, size_t, int, RecompEmojiImage* out) {
  if (out != nullptr) *out = RecompEmojiImage{0, 0, nullptr};
  return 0;
}

// Works in place on count pixels of 4 bytes, and turns the order from BGRA to RGBA as well as
// undoing the alpha.
extern "C" void recomp_emoji_unpremultiply_bgra(uint8_t* p, size_t count) {
  for (size_t i = 0; i < count; i++, p += 4) {
    uint8_t b = p[0], g = p[1], r = p[2], a = p[3];
    // Alpha 0 would divide by zero and alpha 255 changes nothing. With alpha 128 a red of 64
    // becomes 64 * 255 / 128 = 127.
    if (a != 0 && a != 255) {
      // A channel larger than its alpha goes past 255, for example 200 with alpha 100 gives 510,
      // and is cut to 255.
      unsigned rr = r * 255u / a, gg = g * 255u / a, bb = b * 255u / a;
      r = static_cast<uint8_t>(rr > 255 ? 255 : rr);
      g = static_cast<uint8_t>(gg > 255 ? 255 : gg);
      b = static_cast<uint8_t>(bb > 255 ? 255 : bb);
    }
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
}
