// The board clock: turns the CPU's cycle charges into device time, counts the
// MCD212's video lines and fields, and owns its directly addressed registers.
#include "player/devices/mcd212.h"

#include <cstdio>
#include <cstdlib>

#include "mods/mod_session.h"
#include "player/core/cpu.h"
#include "player/core/timing.h"
#include "player/devices/cdic.h"
#include "player/devices/mcd212_programs.h"
#include "player/devices/mcd212_video.h"
#include "player/devices/media.h"
#include "player/devices/nvram.h"
#include "player/devices/periph.h"
#include "player/devices/slave.h"

namespace {

constexpr uint32_t kQuantumCycles = 25;
constexpr double kQuantumNs = 1655.0920562201668;
constexpr uint64_t kQuantumWholeNs = 1655;  // for devices that count whole nanoseconds
// Caps a batch at 1600 cycles, about 106 microseconds of device time.
constexpr uint32_t kMaxBatch = 64;

constexpr uint8_t kStatusActive = 0x80;
constexpr uint8_t kStatusParity = 0x20;

struct Vdsc {
    uint8_t display_status;
    uint8_t interrupt_status;
    uint32_t line_counter;  // lines begun in this field
    uint16_t field_line;    // row the next active line is drawn into
};

struct BoardJobs {
    uint64_t batches, quanta, declined, early_stops;
};

}  // namespace

uint16_t g_mcd212_slot[32];
double g_mcd212_line_time;
static Vdsc vdsc;
static BoardJobs board_jobs;
// Pixels handed to the field hook live here and are overwritten by the next copied field, so a
// hook that keeps them must make its own copy.
static uint32_t shot[kMcd212FieldPixels];

CdiFieldHook g_mcd212_field_hook;

static inline double line_length() { return mcd212_line_length(); }
static inline uint32_t lines_per_field() { return (g_mcd212_slot[DCR1] & 0x2000) ? 262 : 312; }
static inline int interlaced() { return (g_mcd212_slot[DCR1] >> 12) & 1; }

// The first active line is the one after this. Against lines_per_field this leaves 262 - 22 = 240
// active lines, or 312 - 32 = 280, or 312 - 72 = 240.
uint32_t mcd212_last_blanking_line() {
    if (g_mcd212_slot[DCR1] & 0x2000) return 22;
    return (g_mcd212_slot[CSR1W] & 0x0002) ? 72 : 32;
}

static uint16_t field_width() {
    return ((g_mcd212_slot[CSR1W] & 0x0002) || (g_mcd212_slot[DCR1] & 0x4000)) ? 384 : 360;
}

static uint16_t field_height() {
    return ((g_mcd212_slot[DCR1] & 0x2000) || field_width() == 360) ? 240 : 280;
}

uint16_t* mcd212_slots() { return g_mcd212_slot; }
uint8_t mcd212_display_status() { return vdsc.display_status; }
uint8_t mcd212_interrupt_status() { return vdsc.interrupt_status; }
void mcd212_set_interrupt_status(uint8_t value) { vdsc.interrupt_status = value; }

void mcd212_reset() {
    vdsc = Vdsc{};
    for (uint16_t& slot : g_mcd212_slot) slot = 0;
    g_mcd212_line_time = 0.0;
    board_jobs = BoardJobs{};
    mcd212_video_reset();
}

static void begin_field() {
    mcd212_video_begin_frame(field_width(), field_height(), interlaced());
}

// Adds a plane's consumed bytes to its 22-bit line-data address, whose top six
// bits live in DCRn bits 0-5; keep_mask selects the DCRn bits that survive.
static void advance_line_data(uint32_t dcr, uint32_t vsr, uint16_t keep_mask, uint16_t advance) {
    // Example: DCR bits 0x01 and VSR 0xFFF0 form 0x1FFF0; adding 0x180 gives 0x20170, stored as
    // 0x02 and 0x0170. A carry beyond 22 bits is dropped. keep_mask must have bits 0-5 clear,
    // since the new top bits are ORed in.
    uint32_t addr = (uint32_t(g_mcd212_slot[dcr] & 0x3F) << 16 | g_mcd212_slot[vsr]) + advance;
    g_mcd212_slot[vsr] = uint16_t(addr);
    g_mcd212_slot[dcr] = uint16_t((g_mcd212_slot[dcr] & keep_mask) | ((addr >> 16) & 0x3F));
}

static void draw_line() {
    uint32_t addr_a = uint32_t(g_mcd212_slot[DCR1] & 0x3F) << 16 | g_mcd212_slot[VSR1];
    uint32_t addr_b = uint32_t(g_mcd212_slot[DCR2] & 0x3F) << 16 | g_mcd212_slot[VSR2];
    uint16_t width = field_width();
    uint16_t width_a = (g_mcd212_slot[DCR1] & 0x0800) ? uint16_t(width * 2) : width;
    uint16_t width_b = (g_mcd212_slot[DCR2] & 0x0800) ? uint16_t(width * 2) : width;
    uint16_t advance_a = 0, advance_b = 0;
    mcd212_video_draw_line(addr_a, addr_b, vdsc.field_line, width_a, width_b, &advance_a, &advance_b);
    advance_line_data(DCR1, VSR1, 0xFB00, advance_a);
    advance_line_data(DCR2, VSR2, 0x0B00, advance_b);
    // Control areas run after the addresses are written back, so this line's advance cannot
    // overwrite a register they change. Both bits 8 and 9 must be set, and each plane is tested
    // separately.
    if ((g_mcd212_slot[DCR1] & 0x0300) == 0x0300) run_dynamic_control_area(0);
    if ((g_mcd212_slot[DCR2] & 0x0300) == 0x0300) run_dynamic_control_area(1);
}

static void end_field() {
    vdsc.display_status &= uint8_t(~kStatusActive);
    vdsc.line_counter = 0;
    vdsc.field_line = 0;
    mcd212_video_end_frame();
    // The hook gets the number of the field just finished, because g_frame_count rises only
    // afterwards; the input schedule and the mods then see the number of the field to come. With
    // no hook set, the frame is not copied.
    if (CdiFieldHook hook = g_mcd212_field_hook) {
        uint16_t width = 0, height = 0;
        uint64_t sequence = 0;
        if (mcd212_video_copy_frame(shot, kMcd212FieldPixels, &width, &height, &sequence) != 0)
            hook(g_frame_count, shot, width, height);
    }
    g_frame_count += 1;
    cdi_input_schedule_advance(g_frame_count);
    cdi_mod_frame();
}

// One line has just begun (line counter already advanced).
static void video_line() {
    if (vdsc.line_counter <= mcd212_last_blanking_line()) {
        if ((g_mcd212_slot[DCR1] & 0x8000) && vdsc.line_counter == 1) {
            if (g_mcd212_slot[DCR1] & 0x0200) run_initial_control_area(0);
            if (g_mcd212_slot[DCR2] & 0x0200) run_initial_control_area(1);
        }
        return;
    }
    bool begun = false;
    if (!interlaced() || (g_frame_count & 1)) {
        vdsc.display_status |= kStatusActive | kStatusParity;
    } else {
        // The even field of an interlaced pair is drawn into rows 1, 3, 5 ...
        vdsc.display_status = uint8_t((vdsc.display_status | kStatusActive) & ~kStatusParity);
        if (vdsc.field_line == 0) {
            vdsc.field_line = 1;
            begin_field();
            begun = true;
        }
    }
    if (!begun && vdsc.field_line <= 1) begin_field();
    // With bit 15 clear nothing is drawn, but the row and line counts still move, so the field
    // ends on time.
    if (g_mcd212_slot[DCR1] & 0x8000) draw_line();
    vdsc.field_line = uint16_t(vdsc.field_line + (interlaced() ? 2 : 1));
    if (vdsc.line_counter >= lines_per_field()) end_field();
}

void mcd212_run_lines() {
    // The length is read again after each line, so a change made while handling one line applies
    // to the next. Time left over stays in g_mcd212_line_time, and several lines may run in one
    // call.
    for (double len = line_length(); g_mcd212_line_time >= len; len = line_length()) {
        vdsc.line_counter += 1;
        g_mcd212_line_time -= len;
        video_line();
    }
}

// The largest j <= n for which line time + j quanta stays below the line
// length, checked with the very expression the batch adds.
static uint32_t quanta_before_line_end(uint32_t n) {
    double len = line_length();
    double room = len - g_mcd212_line_time;
    if (!(room > 0.0)) return 0;
    double fit = room / kQuantumNs;
    // With a 64000 ns line and 60000 ns elapsed, 4000 / 1655.092 is 2.41, so j is 2. The
    // conversion is in range because fit is below n here; the loop after it corrects a division
    // that rounded up.
    uint32_t j = fit >= double(n) ? n : uint32_t(fit);
    while (j > 0 && g_mcd212_line_time + double(j) * kQuantumNs >= len) j -= 1;
    return j;
}

static uint32_t decline() {
    board_jobs.declined += 1;
    return 0;
}

static uint32_t at_most(uint32_t n, uint32_t bound) { return bound < n ? bound : n; }

// Advances a halted CPU's board by several quanta in one step, provided no interrupt is pending
// and each device queried reports itself quiet for that long. Returns the quanta that elapsed; 0
// means no device time was advanced here.
uint32_t cdi_board_idle_quanta(uint32_t max_quanta, int (*pump)(void), int* quit) {
    if (!g_halted || recomp_pending_irq_mask() != 0) return decline();

    uint64_t generation = cdi_media_generation();
    // A device answering more than it was offered cannot widen the batch.
    uint32_t n = at_most(max_quanta, kMaxBatch);
    n = at_most(n, periph_quiet_quanta(n));
    n = at_most(n, slave_quiet_quanta(n, kQuantumWholeNs));
    n = at_most(n, cdi_streaming_quiet_quanta(n, kQuantumWholeNs));
    n = at_most(n, runtime_pacing_quiet_quanta(n));
    n = at_most(n, nvram_quiet_quanta(n, kQuantumNs));
    if (n == 0) return decline();

    uint32_t j = quanta_before_line_end(n);
    // The bound keeps the whole batch inside the current video line, so no line handling is needed
    // below. Anything shorter than two quanta is left to the caller.
    if (j <= 1) return decline();

    uint32_t k = j;
    bool extra_tick = false;
    bool quit_now = false;
    // This loop only polls; device time is applied afterwards in one step. The pump is called
    // between quanta, never before the first, and returns 0 to quit: if that happens at i = 3,
    // three quanta are applied.
    for (uint32_t i = 0; i < j; ++i) {
        if (i > 0 && pump && pump() == 0) {
            quit_now = true;
            if (quit) *quit = 1;
            k = i;
            break;
        }
        // The pump may have woken the CPU, changed the media or raised an interrupt, which voids
        // the quiet spans computed above. Only the i quanta before the change are then batched.
        if (!g_halted || cdi_media_generation() != generation || recomp_pending_irq_mask() != 0) {
            board_jobs.early_stops += 1;
            if (i == 0) return 0;
            k = i;
            extra_tick = true;
            break;
        }
    }

    // Every clock below must move by the same k. For k = 10 that is 250 cycles, 16550 ns for the
    // slave and CDIC, and about 16550.92 ns of line time.
    periph_advance_quiet(kQuantumCycles * k);
    slave_advance_quiet(kQuantumWholeNs * k);
    cdic_increment_time(double(kQuantumWholeNs * k));
    nvram_advance_quiet(k, kQuantumNs);
    g_mcd212_line_time += double(k) * kQuantumNs;
    g_total_cycles += uint64_t(kQuantumCycles) * k;
    runtime_pace_cycles(kQuantumCycles * k);
    board_jobs.batches += 1;
    board_jobs.quanta += k;

    // The quantum in which the change was noticed goes through the ordinary mcd212_tick and is
    // included in the result as k + 1. It is skipped if the CPU has left its halt or a quit was
    // requested.
    if (extra_tick && g_halted && !quit_now && !(quit && *quit)) {
        mcd212_tick(kQuantumCycles);
        board_jobs.declined += 1;
        return k + 1;
    }
    return k;
}

uint8_t mcd212_read(uint32_t address, uint32_t size) {
    if (address == 0x4FFFF0 || address == 0x4FFFF1) return vdsc.display_status;
    if (address == 0x4FFFE0 || address == 0x4FFFE1) {
        uint8_t status = vdsc.interrupt_status;
        // Reading acknowledges: a second read returns 0 until the status is set again. Code that
        // only wants to look uses mcd212_interrupt_status.
        vdsc.interrupt_status = 0;
        return status;
    }
    fprintf(stderr, "[mcd212] read%d @ $%08X: write-only or unmapped register\n", int(size * 8), address);
    abort();
}

void mcd212_write(uint32_t address, uint32_t value, uint32_t size) {
    if (address < kMcd212RegBase || address > kMcd212RegBase + 31) {
        fprintf(stderr, "[mcd212] write%d @ $%08X = $%X outside registers\n", int(size * 8), address, value);
        abort();
    }
    // Slots are indexed by byte address, so the range check admits offsets 0 to 31 and a word
    // write at an even address leaves the odd neighbour's slot alone.
    uint16_t& slot = g_mcd212_slot[address - kMcd212RegBase];
    if (size == 1) {
        // A byte lands in its own address's slot: high half when even, low when odd.
        if (address & 1)
            slot = uint16_t((slot & 0xFF00) | (value & 0xFF));
        else
            slot = uint16_t((slot & 0x00FF) | (value & 0xFF) << 8);
    } else {
        slot = uint16_t(value);
    }
}

// The buffer must have room for kMcd212FieldPixels entries.
uint32_t mcd212_render_frame(uint32_t* pixels) {
    uint16_t width, height;
    uint64_t sequence;
    return mcd212_video_copy_frame(pixels, kMcd212FieldPixels, &width, &height, &sequence);
}

void mcd212_framebuffer_info(uint16_t* width, uint16_t* height, uint64_t* sequence) {
    uint16_t w = 0, h = 0;
    uint64_t seq = 0;
    // A null pixel pointer asks for the size and sequence alone; the zeros set above are what
    // callers get if the copy fills in nothing.
    mcd212_video_copy_frame(nullptr, kMcd212FieldPixels, &w, &h, &seq);
    if (width) *width = w;
    if (height) *height = h;
    if (sequence) *sequence = seq;
}

uint64_t mcd212_framebuffer_hash(uint16_t* width, uint16_t* height, uint64_t* sequence) {
    uint16_t w = 0, h = 0;
    uint64_t seq = 0;
    uint64_t hash = mcd212_video_frame_hash(&w, &h, &seq);
    if (width) *width = w;
    if (height) *height = h;
    if (sequence) *sequence = seq;
    return hash;
}

// Any pointer may be null. Unlike a register read, this leaves the interrupt status uncleared.
void mcd212_debug_state(uint16_t slots[32], uint8_t* display_status, uint8_t* interrupt_status,
                        uint32_t* line_counter, uint16_t* field_line) {
    if (slots)
        for (int i = 0; i < 32; ++i) slots[i] = g_mcd212_slot[i];
    if (display_status) *display_status = vdsc.display_status;
    if (interrupt_status) *interrupt_status = vdsc.interrupt_status;
    if (line_counter) *line_counter = vdsc.line_counter;
    if (field_line) *field_line = vdsc.field_line;
}

double mcd212_debug_line_time() { return g_mcd212_line_time; }

// The declined count covers refused batches and also the single ticks run after an early stop.
void cdi_board_job_state(uint64_t* batches, uint64_t* quanta, uint64_t* declined, uint64_t* early_stops) {
    if (batches) *batches = board_jobs.batches;
    if (quanta) *quanta = board_jobs.quanta;
    if (declined) *declined = board_jobs.declined;
    if (early_stops) *early_stops = board_jobs.early_stops;
}
