// Headless capture. The field hook drains the audio decoder into a queue,
// gives every field 630 or 631 audio frames (the fraction carried), drops the
// audio outside the range, writes it (padded with silence) within it, writes
// each field of the range as "frame_%06llu.ppm", and ends the process at the
// last field. Every output failure ends the process with exit code 2; what
// was written stays on disk.
#include "player/shell/capture.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "player/devices/mcd212.h"
#include "player/devices/xa_audio.h"

namespace {

// Arguments are stored first, then cdi_capture_begin opens the outputs and installs the field
// hook, and from there each completed field drives the work. The hook moves decoder audio into one
// growing sample queue, takes that field's share from the front, and writes audio and picture if
// the field is in range. All state is file-static, so there is one capture per process until
// cdi_capture_reset. The WAV header is written twice: with zero frames at the start and with the
// real count in cdi_capture_finish.
constexpr size_t kPathBytes = 1024;
constexpr uint32_t kDrainBlock = 4096;

}  // namespace

static int s_requested;
static char s_out[kPathBytes];
static char s_wav_path[kPathBytes];
static bool s_out_too_long, s_wav_too_long;
static uint64_t s_from;
// With no upper bound given, the hook does not reach its last field in practice, and the capture
// ends through cdi_capture_finish instead.
static uint64_t s_to = UINT64_MAX;
static FILE* s_wav;
static uint64_t s_wav_frames;
static uint64_t s_written;
// Fraction of an audio frame owed from earlier fields, below 1 between hook calls.
static double s_audio_due;
static int16_t* s_queue;
static size_t s_queue_n, s_queue_cap;  // in samples (two per frame)
static size_t s_queue_head;            // samples already taken from the front
static int s_active, s_done;
// Reads up to the given number of stereo frames and returns how many it gave; 0 means empty for
// now.
static uint32_t (*s_read_frames)(int16_t*, uint32_t) = cdi_audio_read_frames;

[[noreturn]] static void fail(const char* step) {
    fprintf(stderr, "cdi capture: %s failed\n", step);
    exit(2);
}

[[noreturn]] static void cannot_write(const char* path) {
    fprintf(stderr, "cdi capture: cannot write %s\n", path);
    exit(2);
}

// Paths longer than the buffer are remembered as such and refused later:
// a truncated path would name another file. The refusal names the path
// whole, so its text is kept too.
static char* s_out_whole;
static char* s_wav_whole;

// Keeps a shortened copy in dst in any case. If strdup fails, the refusal in cdi_capture_begin
// falls back to that copy. A repeated option replaces the earlier path and frees its whole text.
static void store_path(char* dst, bool* too_long, char** whole, const char* src) {
    size_t n = strlen(src);
    *too_long = n >= kPathBytes;
    free(*whole);
    *whole = *too_long ? strdup(src) : nullptr;
    if (*too_long) n = kPathBytes - 1;
    memcpy(dst, src, n);
    dst[n] = '\0';
}

// Returns 1 and leaves *index on the value, so the caller's own loop step moves past it. An
// unknown option, or one with no value after it, returns 0 with *index untouched. Numbers are read
// in base 0: "0x10" is 16 and "010" is 8.
int cdi_capture_parse_arg(int argc, char** argv, int* index) {
    const char* a = argv[*index];
    if (*index + 1 >= argc) return 0;
    const char* value = argv[*index + 1];
    if (strcmp(a, "--capture-out") == 0)
        store_path(s_out, &s_out_too_long, &s_out_whole, value);
    else if (strcmp(a, "--capture-wav") == 0)
        store_path(s_wav_path, &s_wav_too_long, &s_wav_whole, value);
    else if (strcmp(a, "--capture-from") == 0)
        s_from = strtoull(value, nullptr, 0);
    else if (strcmp(a, "--capture-to") == 0)
        s_to = strtoull(value, nullptr, 0);
    else
        return 0;
    *index += 1;
    s_requested = 1;
    return 1;
}

int cdi_capture_requested() { return s_requested; }

void cdi_capture_set_audio_source(uint32_t (*read_frames)(int16_t*, uint32_t)) {
    s_read_frames = read_frames ? read_frames : cdi_audio_read_frames;
}

void cdi_capture_set_wav_frames(uint64_t frames) { s_wav_frames = frames; }

void cdi_capture_reset() {
    if (s_wav) fclose(s_wav);
    // The hook is cleared only if it is still this one, so a hook installed by someone else stays.
    if (g_mcd212_field_hook == cdi_capture_field_hook) g_mcd212_field_hook = nullptr;
    free(s_queue);
    s_requested = 0;
    s_out[0] = s_wav_path[0] = '\0';
    s_out_too_long = s_wav_too_long = false;
    free(s_out_whole);
    free(s_wav_whole);
    s_out_whole = s_wav_whole = nullptr;
    s_from = 0;
    s_to = UINT64_MAX;
    s_wav = nullptr;
    s_wav_frames = s_written = 0;
    s_audio_due = 0;
    s_queue = nullptr;
    s_queue_n = s_queue_cap = s_queue_head = 0;
    s_active = s_done = 0;
    s_read_frames = cdi_audio_read_frames;
}

// ---- WAV -----------------------------------------------------------------

static void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
static void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

static void write_wav_header(uint64_t frames, const char* flush_step) {
    // The RIFF size field must fit 32 bits. At the limit, 0x3FFFFFF6 * 4 + 36 is 0xFFFFFFFC; one
    // frame more would wrap to 0.
    if (frames > kCaptureWavFrameLimit) fail("WAV size limit");
    uint8_t h[44];
    memcpy(h, "RIFF", 4);
    put32(h + 4, uint32_t(frames * 4 + 36));
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 2);
    put32(h + 24, 37800);
    put32(h + 28, 37800 * 4);
    put16(h + 32, 4);
    put16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    put32(h + 40, uint32_t(frames * 4));
    if (fwrite(h, 1, sizeof h, s_wav) != sizeof h) fail("output write");
    // A null flush_step leaves the flush to the fclose that follows in cdi_capture_finish.
    if (flush_step && fflush(s_wav) != 0) fail(flush_step);
}

// count is in samples, two per frame. Blocks of 4096 samples go through a byte buffer, so the file
// is little-endian on any host.
static void write_samples(const int16_t* samples, size_t count) {
    uint8_t buf[4096 * 2];
    while (count > 0) {
        size_t n = count < 4096 ? count : 4096;
        for (size_t i = 0; i < n; ++i) put16(buf + 2 * i, uint16_t(samples[i]));
        if (fwrite(buf, 2, n, s_wav) != n) fail("output write");
        samples += n;
        count -= n;
    }
}

static void write_silence(size_t frames) {
    static const int16_t kZero[4096] = {};
    while (frames > 0) {
        size_t n = frames < 2048 ? frames : 2048;
        write_samples(kZero, 2 * n);
        frames -= n;
    }
}

// ---- audio queue ---------------------------------------------------------

static void drain_decoder() {
    for (;;) {
        // Each read needs room for 2 * 4096 = 8192 samples. Closing the gap at the front is tried
        // first, and the buffer grows only if that is not enough.
        if (s_queue_cap - s_queue_n < 2 * kDrainBlock && s_queue_head > 0) {
            // Taken samples leave the front only when the room is needed.
            memmove(s_queue, s_queue + s_queue_head, (s_queue_n - s_queue_head) * sizeof *s_queue);
            s_queue_n -= s_queue_head;
            s_queue_head = 0;
        }
        if (s_queue_cap - s_queue_n < 2 * kDrainBlock) {
            // The first allocation holds 32768 samples, four full reads; later ones double.
            size_t cap = s_queue_cap ? 2 * s_queue_cap : 8 * kDrainBlock;
            while (cap - s_queue_n < 2 * kDrainBlock) cap *= 2;
            int16_t* grown = static_cast<int16_t*>(realloc(s_queue, cap * sizeof *s_queue));
            if (!grown) {
                fprintf(stderr, "cdi capture: out of memory\n");
                exit(2);
            }
            s_queue = grown;
            s_queue_cap = cap;
        }
        uint32_t got = s_read_frames(s_queue + s_queue_n, kDrainBlock);
        // The loop ends only when the source has nothing left, so a source that never returns 0
        // would hold the field hook here.
        if (got == 0) return;
        s_queue_n += 2 * size_t(got);
    }
}

static void drop_frames(size_t frames) {
    s_queue_head += 2 * frames;
    // An emptied queue starts again at the beginning of the buffer, which spares the memmove on
    // the next drain.
    if (s_queue_head == s_queue_n) s_queue_head = s_queue_n = 0;
}

// ---- PPM -------------------------------------------------------------------

static void write_field(uint64_t field, const uint32_t* pixels, uint16_t width, uint16_t height) {
    // Large enough for the longest accepted folder: 1023 characters, "/frame_", up to 20 digits,
    // ".ppm" and the terminator make 1055.
    char path[1100];
    snprintf(path, sizeof path, "%s/frame_%06llu.ppm", s_out, (unsigned long long)field);
    FILE* f = fopen(path, "wb");
    if (!f) cannot_write(path);
    if (fprintf(f, "P6\n%d %d\n255\n", int(width), int(height)) < 0) fail("frame header write");
    // The extra byte keeps the request above zero for a field of width 0.
    uint8_t* row = static_cast<uint8_t*>(malloc(size_t(width) * 3 + 1));
    if (!row) fail("frame allocation");
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* src = pixels + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            // Pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte
            // is dropped.
            row[3 * x] = uint8_t(src[x] >> 16);
            row[3 * x + 1] = uint8_t(src[x] >> 8);
            row[3 * x + 2] = uint8_t(src[x]);
        }
        if (fwrite(row, 3, width, f) != width) fail("output write");
    }
    free(row);
    if (fclose(f) != 0) fail("frame close");
    // Counted after a successful close, so the final report covers complete files.
    s_written += 1;
}

// ---- the capture ---------------------------------------------------------

int cdi_capture_begin() {
    if (!s_requested) return 0;
    if (s_out_too_long) cannot_write(s_out_whole ? s_out_whole : s_out);
    if (s_wav_too_long) cannot_write(s_wav_whole ? s_wav_whole : s_wav_path);
    if (s_out[0]) mkdir(s_out, 0777);  // an existing folder is fine; a failure shows at the first field
    if (s_wav_path[0]) {
        s_wav = fopen(s_wav_path, "wb");
        if (!s_wav) cannot_write(s_wav_path);
        // Flushing the empty header at once shows an unwritable file before any field has run.
        write_wav_header(0, "WAV header flush");
    }
    s_active = 1;
    g_mcd212_field_hook = cdi_capture_field_hook;
    printf("cdi capture: out=%s from=%llu to=%llu wav=%s\n", s_out[0] ? s_out : "(none)",
           (unsigned long long)s_from, (unsigned long long)s_to, s_wav_path[0] ? s_wav_path : "(none)");
    return 1;
}

// s_done is set before any output, so a second call, or a hook call after it, does nothing.
void cdi_capture_finish() {
    if (!s_active || s_done) return;
    s_done = 1;
    if (s_wav) {
        if (fflush(s_wav) != 0) fail("WAV data flush");
        if (fseek(s_wav, 0, SEEK_SET) != 0) fail("WAV header seek");
        write_wav_header(s_wav_frames, nullptr);
        int closed = fclose(s_wav);
        s_wav = nullptr;
        if (closed != 0) fail("WAV close");
    }
    if (g_mcd212_field_hook == cdi_capture_field_hook) g_mcd212_field_hook = nullptr;
    free(s_queue);
    s_queue = nullptr;
    s_queue_n = s_queue_cap = s_queue_head = 0;
    printf("cdi capture: done fields_written=%llu audio_frames=%llu\n", (unsigned long long)s_written,
           (unsigned long long)s_wav_frames);
}

void cdi_capture_field_hook(uint64_t field, const uint32_t* pixels, uint16_t width, uint16_t height) {
    if (s_done) return;
    drain_decoder();
    double due = s_audio_due + kCaptureFramesPerField;
    // The whole part is this field's share and the rest is carried: 630.63 gives 630, then 0.63 +
    // 630.63 = 631.26 gives 631, leaving 0.26.
    size_t n = size_t(due);
    s_audio_due = due - double(n);
    size_t queued = (s_queue_n - s_queue_head) / 2;
    size_t take = n < queued ? n : queued;
    if (field >= s_from && field <= s_to) {
        if (s_wav) {
            // Tested before writing, with padding included, since n frames go to the file even
            // when fewer are queued.
            if (s_wav_frames + n > kCaptureWavFrameLimit) fail("WAV size limit");
            write_samples(s_queue + s_queue_head, 2 * take);
            write_silence(n - take);
            s_wav_frames += n;
        }
        if (s_out[0]) write_field(field, pixels, width, height);
    }
    // Audio leaves the queue for fields outside the range too; otherwise the first captured field
    // would begin with sound from the start of the run.
    drop_frames(take);
    // Compared with >= so the run also ends if the field numbers step over s_to.
    if (field >= s_to) {
        cdi_capture_finish();
        exit(0);
    }
}
