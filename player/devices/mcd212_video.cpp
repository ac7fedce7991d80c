// MCD212 line composition and field output: each active line's two plane
// lines become one row of the back buffer (contribution factors, matte,
// transparency, mixing, plane order, backdrop, cursor), optionally described
// as span jobs; rows whose inputs did not change are skipped; at the field
// end the back buffer is published under a sequence counter.
#include "player/devices/mcd212_video.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "player/core/memory.h"
#include "player/devices/mcd212_decoder.h"
#include "player/shell/raster.h"

namespace {

// Turns pairs of plane lines into finished fields. mcd212_video_draw_line either finds that a
// row's inputs are unchanged and leaves its pixels alone, or has both planes decoded, merges them
// piece by piece into the back frame and draws the cursor on top; mcd212_video_end_frame then
// swaps the frames. Registers, line buffers and both frames sit in one static struct shared with
// the register loads and the decoder. Frame readers may run on other threads and depend on the
// sequence counter, which is odd while a publication is in progress. mcd212_video_reset has to run
// first, as it builds the weight table and the starting geometry.
constexpr uint32_t kMaxW = 768, kMaxH = 560;
// A run-length line of 768 one-pixel runs, each with a count byte, needs 2 * 768 = 1536 bytes and
// still fits; store_line does not cache longer lines.
constexpr uint32_t kMaxSource = 1536;  // bytes a line-cache entry keeps per plane

struct Mcd212Video {
    Mcd212Regs regs;  // the leading block a line snapshot compares
    uint32_t line[2][kMcd212LinePixels];
    uint8_t icf[64][256];  // [f][c] = f * (c - 16) / 63 + 16
    // Rows are packed at the current width, not at kMaxW, so a row's offset moves when the width
    // changes.
    uint32_t frame[2][kMaxW * kMaxH];
    // Indices into frame; after reset they are always opposite, 0 and 1 in some order.
    uint32_t back, front;
    // After each publication the back frame holds the front one's pixels;
    // until a row or the cursor is drawn into it, the two are known equal.
    bool back_written;
    // Geometry of the field being drawn; the published pair below keeps that of the last finished
    // field for readers.
    uint16_t width, height;
    // Publication; read by other threads through atomic_ref.
    uint16_t published_width, published_height;
    // published_fields counts every field end, changes only those whose pixels or size differed,
    // and sequence goes up by two for each publication.
    uint64_t published_fields, sequence, changes, hash;
    uint64_t lines_drawn, lines_direct, lines_reused;
};

// Everything a row was made from: registers, addresses, widths and source bytes, plus the decoded
// plane lines. The composed pixels are not kept here, because the back frame already holds them
// when an entry matches.
struct CompletedLine {
    uint8_t valid;
    Mcd212Regs snapshot;
    uint32_t address[2];
    uint16_t width[2];
    uint16_t bytes[2];
    uint8_t source[2][kMaxSource];
    uint32_t line[2][kMcd212LinePixels];
};

}  // namespace

static Mcd212Video video;
static CompletedLine completed_lines[kMaxH];

template <typename T>
static std::atomic_ref<T> shared(T& v) {
    // Gives atomic access to plain members, so the struct can still be cleared and compared as raw
    // memory.
    return std::atomic_ref<T>(v);
}

// Frame-buffer pixels are stored with relaxed atomic stores (plain moves on
// x86): a reader on another thread may still be copying a buffer the board
// writes again; the sequence counter makes it retry, and no access races.
static inline void put_pixels(uint32_t* dst, uint32_t value, size_t n) {
    for (size_t i = 0; i < n; ++i) shared(dst[i]).store(value, std::memory_order_relaxed);
}
static inline void copy_pixels_in(uint32_t* dst, const uint32_t* src, size_t n) {
    for (size_t i = 0; i < n; ++i) shared(dst[i]).store(src[i], std::memory_order_relaxed);
}
static inline void copy_pixels_out(uint32_t* dst, const uint32_t* src, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = shared(const_cast<uint32_t&>(src[i])).load(std::memory_order_relaxed);
}

Mcd212Regs& mcd212_regs() { return video.regs; }
uint32_t* mcd212_plane_line(uint32_t plane) { return video.line[plane]; }
uint32_t mcd212_frame_width() { return video.width; }
uint64_t mcd212_published_fields() { return shared(video.published_fields).load(std::memory_order_relaxed); }

static void invalidate_lines() {
    for (CompletedLine& e : completed_lines) e.valid = 0;
}

void mcd212_video_reset() {
    cdi_raster_reset();
    memset(&video, 0, sizeof video);
    memset(completed_lines, 0, sizeof completed_lines);
    // Weight 63 returns c unchanged and weight 0 always gives 16. In between, f = 32 and c = 235
    // give 32 * 219 / 63 + 16 = 111 + 16 = 127.
    for (int f = 0; f < 64; ++f)
        for (int c = 0; c < 256; ++c) video.icf[f][c] = uint8_t(f * (c - 16) / 63 + 16);
    // A cleared hold count of 0 would be fatal as soon as a program enabled hold without a new
    // count.
    for (Mcd212PlaneRegs& p : video.regs.plane) {
        p.mosaic = 1;
        p.hold_count = 1;
    }
    video.regs.mixing = 1;
    video.back = 1;
    video.front = 0;
    video.width = video.published_width = 768;
    video.height = video.published_height = 280;
}

void mcd212_video_begin_frame(uint32_t width, uint32_t height, int interlace) {
    // The width comes in at half the frame's: 384 x 280 interlaced becomes 768 x 560, and 360
    // becomes 720.
    const uint32_t w = 2 * width, h = interlace ? 2 * height : height;
    if (width > 384 || h > kMaxH) mcd212_video_fatal("invalid display geometry", w << 16 | h);
    // Unchanged geometry keeps the row cache, which lets rows be reused from one field to the
    // next.
    if (w == video.width && h == video.height) return;
    video.width = uint16_t(w);
    video.height = uint16_t(h);
    // Cached rows vouch for pixels at offsets of the old width, so none may match after a change.
    invalidate_lines();
}

// ---- composition -----------------------------------------------------------

namespace {

// 4-bit colour of the backdrop and the cursor: bit 0 blue, 1 green, 2 red,
// each 255 with bit 3 set, else 127.
uint32_t four_bit_colour(uint32_t c) {
    const uint32_t level = (c & 8) ? 255 : 127;
    return 0xFF000000u | ((c & 4) ? level << 16 : 0) | ((c & 2) ? level << 8 : 0) | ((c & 1) ? level : 0);
}

// One matte command stream: commands [next, end) of the eight, applied
// in order once their X is reached.
struct MatteStream {
    uint32_t next, end;
    bool ended;
    // An exhausted or ended stream reports the largest value, so it never bounds a piece and never
    // runs again.
    uint32_t x() const { return (ended || next >= end) ? ~0u : video.regs.matte[next] & 0x3FF; }
};

// Weights and matte flags in force at the current X. compose_row starts them afresh from the
// registers on each row, so matte changes do not carry over to the next one.
struct LineState {
    uint32_t icf_a, icf_b;
    bool flag[2];
};

void apply_matte(MatteStream& s, uint32_t stream, LineState& st, uint32_t x) {
    // Runs every command whose X has been reached, so a command with a smaller X than its
    // predecessor takes effect together with it: X 100 followed by X 40 applies both at 100.
    // Afterwards the next X lies beyond x, which guarantees compose_row a piece of at least one
    // pixel.
    while (s.x() <= x) {
        const uint32_t cmd = video.regs.matte[s.next++];
        // Command $D0FC64 splits into operation 13, value 63 and X 100: from pixel 100 on, plane
        // A's weight is 63 and this stream's flag is set.
        const uint32_t value = (cmd >> 10) & 63;
        switch ((cmd >> 20) & 15) {
        // Ends the stream for the rest of the row, even if commands follow.
        case 0: s.ended = true; return;
        case 4: st.icf_a = value; break;
        case 6: st.icf_b = value; break;
        case 8: st.flag[stream] = false; break;
        case 9: st.flag[stream] = true; break;
        case 12: st.icf_a = value; st.flag[stream] = false; break;
        case 13: st.icf_a = value; st.flag[stream] = true; break;
        case 14: st.icf_b = value; st.flag[stream] = false; break;
        case 15: st.icf_b = value; st.flag[stream] = true; break;
        default: break;
        }
    }
}

inline uint32_t weighted(uint32_t icf, uint32_t p) {
    // The result has no alpha; compose_row adds it.
    const uint8_t* t = video.icf[icf];
    return uint32_t(t[(p >> 16) & 255]) << 16 | uint32_t(t[(p >> 8) & 255]) << 8 | t[p & 255];
}

[[gnu::always_inline]] inline bool transparent(const Mcd212PlaneRegs& pr, uint32_t pixel, const LineState& st) {
    const uint32_t k = pr.transparency;
    auto key = [&] {
        // Bits set in the mask are ignored, and so are the two lowest bits of each channel, so
        // $101010 and $131313 count as the same key colour.
        return (((pixel | pr.mask_colour) ^ (pr.transparent_colour | pr.mask_colour)) & 0xFCFCFC) == 0;
    };
    bool cond;
    switch (k & 7) {
    case 0: cond = true; break;
    case 1: cond = key(); break;
    // Bit 31 is the top bit of an RGB555 source word; loaded colour-table entries and DYUV pixels
    // have it set.
    case 2: cond = (pixel >> 31) != 0; break;
    case 3: cond = st.flag[0]; break;
    case 4: cond = st.flag[1]; break;
    case 5: cond = st.flag[0] || key(); break;
    case 6: cond = st.flag[1] || key(); break;
    default: cond = false; break;
    }
    // Bit 3 reverses the test. Code 0 makes the plane always transparent and 8 never; 1 hides
    // pixels that match the key, 9 those that do not.
    return cond == !(k & 8);
}

// A plane's pixels along the row: its line buffer, or for a run-length row
// taken straight from its stream, the runs read from guest memory.
struct PlaneInput {
    const uint32_t* pixels;  // null for a stream
    // Each run covers at least one source pixel and a row has at most 768, so the arrays cannot
    // overflow.
    uint32_t run_colour[kMaxW];
    uint32_t run_end[kMaxW];
    uint32_t runs, run;
    uint32_t bytes;  // stream bytes read
    // The run the last scan of the line buffer found: [same_from, same_until)
    // all same_value, closed when the pixel at same_until differs. The other
    // plane's runs cut a long one into many pieces, each found here at once.
    uint32_t same_from, same_until, same_value;
    bool same_closed;
};

void read_stream(PlaneInput& in, uint32_t plane, uint32_t address, uint32_t width) {
    const Mcd212Regs& r = video.regs;
    const Mcd212PlaneRegs& pr = r.plane[plane];
    // This parsing has to stay in step with clut_base and decode_run_length, which handle the same
    // streams when a row goes through the line buffer. A difference would change colours or the
    // reported byte count depending on the path taken.
    const uint32_t base = plane == 1 ? 128 : (pr.method == kMethodClut7Bank && r.bank_select) ? 128 : 0;
    const uint32_t t = pr.depth == 2 ? video.width : width;
    const uint32_t twice = t < 385 ? 2 : 1;
    uint32_t filled = 0, read = 0;
    in.runs = 0;
    in.run = 0;
    while (filled < t) {
        const uint8_t u = mcd212_source_byte(address + read++);
        uint32_t length = 1;
        if (u & 0x80) {
            length = mcd212_source_byte(address + read++);
            // A zero count fills the rest of the line: with t = 384, bytes $85 $00 at the start
            // make one run of entry 5 that ends at pixel 768 after doubling.
            if (length == 0) length = t - filled;
        }
        // A run that passes the line's end is cut, not carried into the next line.
        length = std::min(length, t - filled);
        filled += length;
        in.run_colour[in.runs] = r.clut[((u & 127) + base) & 255];
        in.run_end[in.runs] = std::min(filled * twice, kMaxW);
        in.runs += 1;
    }
    in.bytes = read;
}

// The first pixel from e on (below limit) that is not v, or limit. Rows are
// mostly long runs of one colour, so eight pixels are compared at a time.
inline uint32_t equal_until(const uint32_t* p, uint32_t e, uint32_t limit, uint32_t v) {
#if defined(__SSE2__)
    const __m128i vv = _mm_set1_epi32(int(v));
    for (; e + 8 <= limit; e += 8) {
        const __m128i lo = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + e)), vv);
        const __m128i hi = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + e + 4)), vv);
        const uint32_t m = uint32_t(_mm_movemask_ps(_mm_castsi128_ps(lo))) |
                           uint32_t(_mm_movemask_ps(_mm_castsi128_ps(hi))) << 4;
        // Each equal pixel sets one bit of m, so the lowest clear bit is the first difference: m =
        // 11100111 binary gives e + 3.
        if (m != 0xFF) return e + uint32_t(__builtin_ctz(~m));
    }
#endif
    while (e < limit && p[e] == v) ++e;
    return e;
}

// The end of the run of equal input starting at x, at most `limit`.
inline uint32_t run_end(PlaneInput& in, uint32_t x, uint32_t limit, uint32_t* value) {
    // The caller must pass a limit above x; the returned end is then above x too, which keeps
    // compose_row moving.
    if (in.pixels) {
        uint32_t from;
        if (x >= in.same_from && x < in.same_until) {
            *value = in.same_value;
            // The known run already covers the whole piece, so no pixel is read again.
            if (in.same_until >= limit) return limit;
            if (in.same_closed) return in.same_until;
            // The earlier scan stopped at its limit and not at a different pixel, so the search
            // goes on from there.
            from = in.same_until;
        } else {
            in.same_from = x;
            in.same_value = in.pixels[x];
            *value = in.same_value;
            from = x + 1;
        }
        const uint32_t e = equal_until(in.pixels, from, limit, in.same_value);
        in.same_until = e;
        in.same_closed = e < limit;
        return e;
    }
    while (in.run + 1 < in.runs && in.run_end[in.run] <= x) ++in.run;
    *value = in.run_colour[in.run];
    // The run index only moves forward, so x must not decrease within a row; read_stream sets it
    // back to the first run.
    return std::min(in.run_end[in.run], limit);
}

void compose_row(uint32_t row, PlaneInput& a, PlaneInput& b) {
    const Mcd212Regs& r = video.regs;
    const uint32_t w = video.width;
    uint32_t* out = video.frame[video.back] + size_t(row) * w;
    // Without this mark mcd212_video_end_frame would skip its comparison and publish the field as
    // unchanged.
    video.back_written = true;
    const bool capture = g_cdi_raster_capture_enabled != 0;

    // The row is cut wherever a matte command, plane A's run or plane B's run ends, and each piece
    // gets one colour. With a matte command at 100, A's run ending at 300 and B's at 40, the first
    // piece is [0, 40) and the next ends at 100 at the latest.
    LineState st{r.plane[0].icf, r.plane[1].icf, {false, false}};
    MatteStream ms[2];
    // Two mattes split the commands four and four, each half driving its own flag. Otherwise all
    // eight drive the flag named by bit 16 of the first command, and the other flag stays false.
    if (r.two_mattes) {
        ms[0] = {0, 4, false};
        ms[1] = {4, 8, false};
    } else {
        const uint32_t chosen = (r.matte[0] >> 16) & 1;
        ms[chosen] = {0, 8, false};
        ms[chosen ^ 1] = {0, 0, true};
    }
    const uint32_t backdrop = four_bit_colour(r.backdrop);
    const bool b_front = r.b_in_front != 0;

    for (uint32_t x = 0; x < w;) {
        // Stream 0 goes first, so when both set the same weight at one X, stream 1's value holds.
        apply_matte(ms[0], 0, st, x);
        apply_matte(ms[1], 1, st, x);
        uint32_t limit = std::min({w, ms[0].x(), ms[1].x()});
        uint32_t pa, pb;
        limit = run_end(a, x, limit, &pa);
        limit = run_end(b, x, limit, &pb);

        const bool ta = transparent(r.plane[0], pa, st), tb = transparent(r.plane[1], pb, st);
        uint32_t colour, span_a, span_b = 0, mode;
        // Mixing needs both planes opaque; if either is transparent, the plane order below
        // decides.
        if (r.mixing && !ta && !tb) {
            const uint32_t wa = weighted(st.icf_a, pa), wb = weighted(st.icf_b, pb);
            colour = 0xFF000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                // Each weighted channel carries its own offset of 16, so one is taken off the sum:
                // 100 + 120 - 16 = 204, while 200 + 150 - 16 = 334 is clamped to 255.
                const int c = int((wa >> shift) & 255) + int((wb >> shift) & 255) - 16;
                colour |= uint32_t(c < 0 ? 0 : c > 255 ? 255 : c) << shift;
            }
            span_a = pa;
            span_b = pb;
            // The low two bits tell the kind of span (0 backdrop, 1 one plane, 2 mixed), with
            // weights from bit 2 and bit 8. Spans carry the plane colours before weighting.
            mode = st.icf_a << 2 | st.icf_b << 8 | 2;
        } else {
            const bool front_opaque = b_front ? !tb : !ta, back_opaque = b_front ? !ta : !tb;
            // The rear plane shows only where the front one is transparent: with A in front, B
            // needs A transparent and itself opaque.
            const bool show_b = b_front ? front_opaque : (!front_opaque && back_opaque);
            if (front_opaque || back_opaque) {
                const uint32_t p = show_b ? pb : pa, icf = show_b ? st.icf_b : st.icf_a;
                colour = 0xFF000000u | weighted(icf, p);
                span_a = p;
                mode = icf << 2 | 1;
            } else {
                colour = backdrop;
                span_a = backdrop;
                mode = 0;
            }
        }
        put_pixels(out + x, colour, limit - x);
        if (capture) cdi_raster_span(x, limit, span_a, span_b, mode);
        x = limit;
    }
}

void draw_cursor(uint32_t row) {
    const Mcd212Regs& r = video.regs;
    if (!r.cursor_enable || row < r.cursor_y || row >= uint32_t(r.cursor_y) + 16) return;
    uint32_t colour = four_bit_colour(r.cursor_colour);
    if (r.cursor_off) {
        // Periods count in units of 12 published fields: on 3 and off 1 make a cycle of 48, with
        // the cursor in its own colour for phases 0-35 and hidden or complemented for 36-47.
        const uint64_t cycle = uint64_t(r.cursor_on + r.cursor_off) * 12;
        const uint64_t phase = (mcd212_published_fields() - r.cursor_blink_start) % cycle;
        if (phase >= uint64_t(r.cursor_on) * 12) {
            if (!r.cursor_complement) return;
            colour = 0xFF000000u | (~colour & 0xFFFFFF);
        }
    }
    const uint32_t w = video.width;
    uint32_t* out = video.frame[video.back] + size_t(row) * w;
    video.back_written = true;
    const uint16_t pattern = r.cursor_pattern[row - r.cursor_y];
    // A pattern bit covers one pixel in half mode and two otherwise, so the cursor is 16 or 32
    // pixels wide.
    const uint32_t step = r.cursor_half ? 1 : 2;
    for (uint32_t i = 0; i < 16; ++i) {
        if (!(pattern & (0x8000 >> i))) continue;
        const uint32_t x = r.cursor_x + i * step;
        if (x >= w) break;
        // At the right edge only one pixel is written, as the second would land at the start of
        // the next row.
        put_pixels(out + x, colour, (step == 2 && x + 1 < w) ? 2 : 1);
        if (g_cdi_raster_capture_enabled) cdi_raster_overlay(x, x + step, colour);
    }
}

// The DRAM bytes [address, address + length) as one host run, or null when
// they leave their bank.
const uint8_t* bank_bytes(uint32_t address, uint32_t length) {
    // A plane that is off consumes no bytes, and its address need not lie in DRAM. Returning a
    // non-null pointer keeps such a row cacheable.
    return length == 0 ? reinterpret_cast<const uint8_t*>("") : cdi_ram_ptr(address, length);
}

bool reusable(const CompletedLine& e, const uint32_t address[2], const uint16_t width[2]) {
    if (!e.valid) return false;
    for (int p = 0; p < 2; ++p)
        if (e.address[p] != address[p] || e.width[p] != width[p]) return false;
    // The whole block is compared, so any register load that changes a value, even a cursor move,
    // makes every row drawn before it miss.
    if (memcmp(&e.snapshot, &video.regs, sizeof video.regs) != 0) return false;
    for (int p = 0; p < 2; ++p) {
        // The guest may rewrite DRAM without touching a register, so the source bytes are compared
        // as they are now.
        const uint8_t* now = bank_bytes(e.address[p], e.bytes[p]);
        if (!now || memcmp(now, e.source[p], e.bytes[p]) != 0) return false;
    }
    return true;
}

void store_line(CompletedLine& e, const uint32_t address[2], const uint16_t width[2], const uint16_t bytes[2]) {
    for (int p = 0; p < 2; ++p)
        if (bytes[p] > kMaxSource || !bank_bytes(address[p], bytes[p])) return;
    e.snapshot = video.regs;
    for (int p = 0; p < 2; ++p) {
        e.address[p] = address[p];
        e.width[p] = width[p];
        e.bytes[p] = bytes[p];
        memcpy(e.source[p], bank_bytes(address[p], bytes[p]), bytes[p]);
        memcpy(e.line[p], video.line[p], sizeof e.line[p]);
    }
    e.valid = 1;
}

// Working space for one row. The draw call sets up each input again before composing, so nothing
// here needs to survive between rows.
PlaneInput s_input[2];

}  // namespace

void mcd212_video_draw_line(uint32_t addr_a, uint32_t addr_b, uint32_t row, uint16_t width_a, uint16_t width_b,
                            uint16_t* advance_a, uint16_t* advance_b) {
    video.lines_drawn += 1;
    const Mcd212Regs& r = video.regs;
    const bool rgb = r.plane[1].method == kMethodRgb555;
    const bool capture = g_cdi_raster_capture_enabled != 0;
    if (capture && row < video.height) cdi_raster_begin(row, video.width, video.height);

    // A row below the field is decoded only for its byte counts and line buffers; it has no place
    // in the frame or in completed_lines.
    if (row >= video.height) {
        const uint32_t bytes_a = decode_plane(0, addr_a, addr_b, width_a);
        mcd212_pixel_hold(0);
        const uint32_t bytes_b = decode_plane(1, addr_b, addr_a, width_b);
        mcd212_pixel_hold(1);
        *advance_a = uint16_t(rgb ? bytes_b : bytes_a);
        *advance_b = uint16_t(bytes_b);
        return;
    }

    const uint32_t address[2] = {addr_a, addr_b};
    const uint16_t width[2] = {width_a, width_b};
    // The blink phase follows the published field count, which is not part of the snapshot, so
    // these 16 rows must be drawn anew each time.
    const bool blinking_cursor = r.cursor_enable && r.cursor_off != 0 && row >= r.cursor_y &&
                                 row < uint32_t(r.cursor_y) + 16;
    // In RGB555 a pixel takes one byte from each plane's address, and such rows are always
    // composed again.
    const bool cacheable = !rgb && !blinking_cursor;
    CompletedLine& e = completed_lines[row];
    if (cacheable && reusable(e, address, width)) {
        // The frame is left alone: the back frame starts each field equal to the front one, so the
        // row's pixels are already there. Only the line buffers are restored, as if the row had
        // been decoded.
        memcpy(video.line, e.line, sizeof video.line);
        *advance_a = e.bytes[0];
        *advance_b = e.bytes[1];
        video.lines_reused += 1;
        if (capture) cdi_raster_finish();
        return;
    }
    // Cleared before drawing because store_line may decline the new row. An old entry left valid
    // could match later, when the frame no longer holds its pixels.
    e.valid = 0;

    uint16_t bytes[2];
    bool direct = false;
    for (uint32_t p = 0; p < 2; ++p) {
        const Mcd212PlaneSource src = scanout_source(p, address[p], address[p ^ 1], width[p]);
        PlaneInput& in = s_input[p];
        if (src.direct) {
            in.pixels = nullptr;
            read_stream(in, p, address[p], width[p]);
            bytes[p] = uint16_t(in.bytes);
            direct = true;
        } else {
            in.pixels = video.line[p];
            // An empty interval makes run_end forget the run remembered from the previous row.
            in.same_from = in.same_until = 0;
            bytes[p] = src.bytes;
        }
    }
    // Both planes supply one byte per pixel in RGB555, so plane A advances by plane B's count.
    if (rgb) bytes[0] = bytes[1];
    if (direct) video.lines_direct += 1;
    compose_row(row, s_input[0], s_input[1]);
    // Has to follow compose_row, which overwrites the full width of the row.
    draw_cursor(row);
    if (cacheable) store_line(e, address, width, bytes);
    *advance_a = bytes[0];
    *advance_b = bytes[1];
    if (capture) cdi_raster_finish();
}

// ---- field output -----------------------------------------------------------

static uint64_t fnv1a(const uint32_t* pixels, size_t count) {
    uint64_t h = 0x14650FB0739D0383ull;
    const auto* p = reinterpret_cast<const uint8_t*>(pixels);
    for (size_t i = 0; i < count * 4; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

void mcd212_video_end_frame() {
    const uint32_t w = video.width, h = video.height;
    const size_t n = size_t(w) * h;
    uint32_t* back = video.frame[video.back];
    const uint32_t* front = video.frame[video.front];
    // The count is raised only further down, so the capture is given the number this field is
    // about to get.
    if (g_cdi_raster_capture_enabled) cdi_raster_publish(back, w, h, video.published_fields + 1);

    auto seq = shared(video.sequence);
    // Until something has been published the field never counts as unchanged, so the first one
    // always stores its size and hash.
    const bool was_published = shared(video.changes).load(std::memory_order_relaxed) != 0;
    const bool unchanged = was_published && video.published_width == w && video.published_height == h &&
                           (!video.back_written || memcmp(back, front, n * 4) == 0);
    video.back_written = false;
    // The frames still swap, but as their pixels are equal neither the hash nor a copy is needed,
    // and changes stays put so that readers can skip the field.
    if (unchanged) {
        seq.fetch_add(1, std::memory_order_acq_rel);
        shared(video.front).store(video.back, std::memory_order_relaxed);
        shared(video.published_fields).fetch_add(1, std::memory_order_relaxed);
        seq.fetch_add(1, std::memory_order_release);
        video.back ^= 1;
        return;
    }
    // Hashing runs before the counter turns odd, so readers are held up only for the few stores
    // that follow.
    const uint64_t hash = fnv1a(back, n);
    seq.fetch_add(1, std::memory_order_acq_rel);
    shared(video.front).store(video.back, std::memory_order_relaxed);
    shared(video.published_width).store(uint16_t(w), std::memory_order_relaxed);
    shared(video.published_height).store(uint16_t(h), std::memory_order_relaxed);
    shared(video.hash).store(hash, std::memory_order_relaxed);
    shared(video.changes).fetch_add(1, std::memory_order_relaxed);
    shared(video.published_fields).fetch_add(1, std::memory_order_relaxed);
    seq.fetch_add(1, std::memory_order_release);
    // The copy after this swap is what row reuse rests on: without it, skipped rows would show
    // pixels from two fields ago.
    video.back ^= 1;
    // The next field starts from the one just published.
    copy_pixels_in(video.frame[video.back], video.frame[video.front], n);
}

namespace {

struct Published {
    uint16_t width, height;
    uint64_t fields, changes, hash;
    uint32_t pixels;
};

// Reads the publication (and copies its pixels when dst is set) under the
// sequence counter: never while a field is being published, and again when
// one was published meanwhile.
Published read_published(uint32_t* dst, uint32_t capacity, bool hash_before_first) {
    auto seq = shared(video.sequence);
    for (;;) {
        const uint64_t before = seq.load(std::memory_order_acquire);
        // An odd count means a publication is under way, so the reader spins until it ends.
        if (before & 1) continue;
        Published p;
        p.width = shared(video.published_width).load(std::memory_order_relaxed);
        p.height = shared(video.published_height).load(std::memory_order_relaxed);
        p.fields = shared(video.published_fields).load(std::memory_order_relaxed);
        p.changes = shared(video.changes).load(std::memory_order_relaxed);
        p.hash = shared(video.hash).load(std::memory_order_relaxed);
        p.pixels = uint32_t(p.width) * p.height;
        const uint32_t* front = video.frame[shared(video.front).load(std::memory_order_relaxed)];
        if (dst) {
            if (capacity < p.pixels) mcd212_video_fatal("framebuffer destination too small", capacity);
            copy_pixels_out(dst, front, p.pixels);
        }
        // No hash is stored before the first publication, so it is computed from the front frame
        // as it stands.
        if (hash_before_first && p.changes == 0) p.hash = fnv1a(front, p.pixels);
        // The fence keeps the relaxed loads above ahead of the second look at the counter; an
        // equal value then proves that no publication overlapped them.
        std::atomic_thread_fence(std::memory_order_acquire);
        if (seq.load(std::memory_order_relaxed) == before) return p;
    }
}

}  // namespace

uint32_t mcd212_video_copy_frame(uint32_t* dst, uint32_t capacity, uint16_t* width, uint16_t* height,
                                 uint64_t* sequence) {
    const Published p = read_published(dst, capacity, false);
    if (width) *width = p.width;
    if (height) *height = p.height;
    // Callers get the number of published fields as the sequence, not the internal counter that
    // guards the copy.
    if (sequence) *sequence = p.fields;
    return p.pixels;
}

uint32_t mcd212_video_copy_changed_frame(uint32_t* dst, uint32_t capacity, uint64_t known_changes, uint16_t* width,
                                         uint16_t* height, uint64_t* sequence, uint64_t* changes) {
    // Look first without copying: an unchanged field costs no copy. The
    // field's size, sequence and change count are reported either way (the
    // presentation shows a new field of unchanged pixels, or redraws one).
    Published p = read_published(nullptr, 0, false);
    // If a caller passes 7 from its last call and a field with equal pixels follows, changes is
    // still 7: the result is 0 although the sequence has moved on.
    const bool unchanged = p.changes == 0 || p.changes == known_changes;
    // Another field may be published between the two reads, so every reported value comes from the
    // second one, matching the copied pixels.
    if (!unchanged && dst) p = read_published(dst, capacity, false);
    if (width) *width = p.width;
    if (height) *height = p.height;
    if (sequence) *sequence = p.fields;
    if (changes) *changes = p.changes;
    if (p.changes == 0 || p.changes == known_changes) return 0;
    return p.pixels;
}

uint64_t mcd212_video_frame_hash(uint16_t* width, uint16_t* height, uint64_t* sequence) {
    const Published p = read_published(nullptr, 0, true);
    if (width) *width = p.width;
    if (height) *height = p.height;
    if (sequence) *sequence = p.fields;
    return p.hash;
}

void mcd212_video_capture_raster(int on) {
    // Reused rows emit no spans, so the cache is dropped when capture starts and every row is
    // composed and described again.
    if (cdi_raster_capture(on) && on) invalidate_lines();
}

void mcd212_video_debug_cursor(Mcd212CursorInfo* info) {
    if (!info) return;
    const Mcd212Regs& r = video.regs;
    info->x = r.cursor_x;
    info->y = r.cursor_y;
    memcpy(info->pattern, r.cursor_pattern, sizeof info->pattern);
    // Puts the flags and the colour back at the bit positions they have in control word $CE; the
    // blink periods are reported separately.
    info->control = uint32_t(r.cursor_enable) << 23 | uint32_t(r.cursor_complement) << 22 |
                    uint32_t(r.cursor_half) << 15 | r.cursor_colour;
    info->on_period = r.cursor_on;
    info->off_period = r.cursor_off;
}

void mcd212_video_debug_state(Mcd212VideoDebugState* state) {
    if (!state) return;
    const Mcd212Regs& r = video.regs;
    for (int p = 0; p < 2; ++p) {
        state->method[p] = r.plane[p].method;
        state->file_type[p] = r.plane[p].file_type;
        state->depth[p] = r.plane[p].depth;
        // Covers all 768 pixels, the cleared tail included. A row composed straight from its
        // stream does not refresh the visible part of this buffer.
        state->line_hash[p] = fnv1a(video.line[p], kMcd212LinePixels);
    }
    state->width = video.width;
    state->height = video.height;
    state->lines_drawn = video.lines_drawn;
    state->lines_direct = video.lines_direct;
    state->lines_reused = video.lines_reused;
}

void mcd212_video_debug_clut(uint32_t clut[256]) {
    if (clut) memcpy(clut, video.regs.clut, sizeof video.regs.clut);
}
