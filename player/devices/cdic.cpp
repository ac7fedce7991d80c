// CD interface controller. The controller starts at its first use of any
// kind (a tick included). Time reaches it lazily: ticks only add to the
// pending time until the next event (the transport timer, the end of the
// playing audio buffer, the end of the sector period), and every register,
// DMA or transport entry point first applies what is pending.
//
// Data buffers hold all of a sector body: 4 header, 8 subheader and 2,328
// data bytes. The header trail has two 4-byte slots right after data buffer
// 1: BCD minute, second and frame of LBA + 150, then the sector's mode byte;
// slot n's writes toggle bit 4 + n of the buffer control. The first sector
// after a start (data command or transport resume) is always delivered: when
// the selection passes it over, it arrives with zeroed data, so the guest
// sees the stream begin.
#include "player/devices/cdic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/devices/media.h"
#include "player/devices/periph.h"
#include "player/devices/xa_audio.h"

namespace {

// Offsets below this lie in the image; cdic_read, cdic_write and the 13-bit DMA word address are
// each bounded so that no access leaves it.
constexpr uint32_t kImageSize = 0x4000;
constexpr uint32_t kRegisterStart = CDIC_IRQ_ENABLE;
constexpr uint32_t kRegisterEnd = 0x25FF;
constexpr uint16_t kId = 0xCD02;
constexpr uint16_t kFlagPlaying = 0x4000;
constexpr uint16_t kFlagTimer = 0x8000;
constexpr uint16_t kFlagsAfterReset = 0x0004;
// Span of CDIC_AUDIO_POSITION for one buffer: buffer 0 counts 0 to 1151 while it plays, buffer 1
// counts 1152 to 2303.
constexpr uint32_t kPositionPerBuffer = 1152;

// Time is kept in 1/65536 ns so that a tick's fraction adds up with one
// integer addition.
constexpr int kFixedShift = 16;
constexpr double kFixedPerNs = double(1u << kFixedShift);
// Ticks are converted with the header's constant and events with this file's shift, so the two
// must agree or sectors and buffers would come at the wrong rate.
static_assert(kFixedPerNs == kCdicFixedPerNs);
constexpr uint64_t kSectorFixed = kCdicSectorNs << kFixedShift;
constexpr uint64_t kTimerFixed = kCdicTransportTimerNs << kFixedShift;
constexpr uint64_t kNever = UINT64_MAX;

struct Ciap {
    uint8_t image[kImageSize];
    bool power_on;
    // data path
    bool running, position_valid, position_held, selection, trail, first_sector;
    uint32_t lba;
    // Time since the last sector; it stays below kSectorFixed while running, which
    // recompute_deadline relies on for its subtraction.
    uint64_t sector_time;
    int next_buffer;  // used when both data buffers are free
    int header_slot;
    // audio
    bool playback, playing, stop_after;
    int audio_buffer;
    uint64_t audio_left, audio_total;
    // The coding word of each audio buffer, latched in buffer_control when that buffer is marked
    // full.
    uint16_t audio_coding[2];
    bool timer_running;
    uint64_t timer_left;
    uint16_t flags;  // transport flags, stored in the image in host byte order
    uint64_t delivered, dropped, skipped, events;
};

}  // namespace

static Ciap ciap;
static bool started;
static uint64_t pending;   // fixed-point ns not yet applied
// Counted from the moment up to which time was last applied, as pending is, so the two compare
// directly.
static uint64_t deadline;  // fixed-point ns to the next event, kNever when none
// The ticks subtract from g_cdic_due; what they took since `armed` was last
// set is still to be added to pending.
int64_t g_cdic_due = -1;
static int64_t armed = -1;

static void take_ticks() {
    // Moves what the ticks took into pending. Setting armed to the current value makes a second
    // call add nothing, and g_cdic_due stays right without a new arm().
    pending += uint64_t(armed - g_cdic_due);
    armed = g_cdic_due;
}

// Called whenever pending or deadline changed, with the ticks taken.
static void arm() {
    // Minus one makes the tick that exactly uses up the time go negative: with 100 units left the
    // value is 99, and a tick of 100 gives -1. With no event due, the difference is clamped to
    // INT64_MAX. Setting armed afresh forgets earlier ticks, so take_ticks must have run.
    if (!started)
        g_cdic_due = -1;
    else if (deadline <= pending)
        g_cdic_due = -1;
    else
        g_cdic_due = deadline - pending > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(deadline - pending) - 1;
    armed = g_cdic_due;
}

// ---- image helpers ------------------------------------------------------

static inline uint16_t get16(uint32_t off) { return uint16_t(ciap.image[off] << 8 | ciap.image[off + 1]); }
// The image keeps the guest's big-endian order whatever the host's, so byte and word accesses
// agree.
static inline void set16(uint32_t off, uint16_t v) {
    ciap.image[off] = uint8_t(v >> 8);
    ciap.image[off + 1] = uint8_t(v);
}

// Low byte first, unlike set16: flags 0x0004 are stored as 04 00, and a guest word read gives
// 0x0400. Call it after each change of ciap.flags, or the guest sees the old value.
static void store_flags() {
    ciap.image[CDIC_TRANSPORT_FLAGS] = uint8_t(ciap.flags);
    ciap.image[CDIC_TRANSPORT_FLAGS + 1] = uint8_t(ciap.flags >> 8);
}

static void set_position(uint32_t position) { set16(CDIC_AUDIO_POSITION, uint16_t(position)); }

static void raise(uint16_t bits) {
    // The status bit is latched even when it is not enabled; a later write to CDIC_IRQ_ENABLE then
    // raises it.
    set16(CDIC_IRQ_STATUS, uint16_t(get16(CDIC_IRQ_STATUS) | bits));
    ciap.events += 1;
    uint16_t config = get16(CDIC_IRQ_CONFIG);
    // The low three bits are the interrupt level, 0 meaning none, and the next eight the vector:
    // 0x0205 gives level 5 and vector 0x40.
    int level = config & 7;
    if (level && (get16(CDIC_IRQ_ENABLE) & bits)) cdi_irq_raise_vector(level, uint8_t(config >> 3));
}

// ---- start-up and resets --------------------------------------------------

static void start() {
    memset(&ciap, 0, sizeof ciap);
    cdi_audio_reset();
    ciap.power_on = true;
    set16(CDIC_ID, kId);
    ciap.flags = kFlagsAfterReset;
    store_flags();
    pending = 0;
    deadline = kNever;
    // Must be set before arm(), which would otherwise leave g_cdic_due at -1 and send the next
    // tick out of line again.
    started = true;
    arm();
}

void cdic_reset() {
    // The old contents of ciap stay in place until start() wipes them at the next use; only
    // started tells that they are void.
    started = false;
    pending = 0;
    deadline = kNever;
    arm();
}

static void reset_data_path() {
    ciap.running = false;
    ciap.selection = false;
    ciap.first_sector = false;
    ciap.sector_time = 0;
    ciap.next_buffer = 0;
    ciap.header_slot = 0;
    // Clears the full bits of both data buffers (2 and 3) and the two trail toggles (4 and 5); the
    // audio bits 0 and 1 stay. The drive position is kept too.
    set16(CDIC_BUFFER_CONTROL, uint16_t(get16(CDIC_BUFFER_CONTROL) & ~0x003C));
}

static void stop_audio() {
    ciap.playback = ciap.playing = ciap.stop_after = false;
    ciap.timer_running = false;
    ciap.audio_buffer = 0;
    ciap.audio_left = ciap.audio_total = 0;
    ciap.flags &= uint16_t(~kFlagPlaying);
    store_flags();
    set16(CDIC_BUFFER_CONTROL, uint16_t(get16(CDIC_BUFFER_CONTROL) & ~0x0003));
    set_position(0);
}

// Stops both paths before the registers are cleared. The drive position and its hold survive, as
// do the pending totals of delivered and dropped sectors, because ciap is not wiped.
static void full_reset() {
    reset_data_path();
    stop_audio();
    set16(CDIC_IRQ_STATUS, 0);
    set16(CDIC_BUFFER_CONTROL, 0);
    ciap.power_on = true;
    ciap.flags = kFlagsAfterReset;
    store_flags();
}

// ---- audio buffers --------------------------------------------------------

static void start_timer() {
    ciap.timer_running = true;
    // A start while the timer already runs begins the full 20 microseconds again.
    ciap.timer_left = kTimerFixed;
}

static uint8_t coding_byte(uint16_t word) {
    return uint8_t(((word & 0x0800) ? XA_CODING_STEREO : 0) | ((word & 0x1000) ? XA_CODING_HALF_RATE : 0) |
                   ((word & 0x2000) ? XA_CODING_EIGHT_BIT : 0));
}

static void try_start_audio() {
    int b = ciap.audio_buffer;
    // Safe to call whenever something changed: it does nothing unless playback is on, no buffer
    // plays and the buffer whose turn it is has its full bit set.
    if (!ciap.playback || ciap.playing || !(get16(CDIC_BUFFER_CONTROL) & (1u << b))) return;
    uint32_t offset = b ? CDIC_AUDIO_BUFFER1 : CDIC_AUDIO_BUFFER0;
    // The whole buffer is decoded as it starts, with the coding latched for it. The length below
    // is multiplied out before the division, which fits 64 bits up to 281,474 frames.
    uint64_t frames = cdi_audio_decode_groups(ciap.image + offset, coding_byte(ciap.audio_coding[b]));
    // A buffer lasts its samples at 37,800 Hz.
    ciap.audio_total = ((frames * 1000000000ull) << kFixedShift) / 37800;
    // A buffer that decodes to nothing still lasts one unit, so it ends through
    // finish_audio_buffer like any other and audio_total can serve as a divisor.
    if (ciap.audio_total == 0) ciap.audio_total = 1;
    ciap.audio_left = ciap.audio_total;
    ciap.playing = true;
    ciap.flags |= kFlagPlaying;
    store_flags();
    set_position(uint32_t(b) * kPositionPerBuffer);
}

static void finish_audio_buffer() {
    int b = ciap.audio_buffer;
    // Clearing the full bit hands the buffer back to the guest. The interrupt comes last, when the
    // flags, the position and the buffer whose turn is next are already up to date.
    set16(CDIC_BUFFER_CONTROL, uint16_t(get16(CDIC_BUFFER_CONTROL) & ~(1u << b)));
    ciap.audio_buffer = b ^ 1;
    ciap.playing = false;
    ciap.flags &= uint16_t(~kFlagPlaying);
    store_flags();
    set_position(uint32_t(ciap.audio_buffer) * kPositionPerBuffer);
    raise(CDIC_ST_AUDIO);
}

static void advance_audio(uint64_t t) {
    // A long step can span several buffers: what is left of t goes on into the next one, so
    // playback has no gap. If the next buffer is not full, playing stays false but playback stays
    // on, and buffer_control starts it when the guest fills it.
    while (ciap.playing && t >= ciap.audio_left) {
        t -= ciap.audio_left;
        finish_audio_buffer();
        if (ciap.stop_after) {
            ciap.stop_after = false;
            ciap.playback = false;
            // The timer starts with its full length; the rest of t is dropped.
            start_timer();
            return;
        }
        try_start_audio();
    }
    if (!ciap.playing) return;
    ciap.audio_left -= t;
    // Here t was less than audio_left, so played is less than audio_total and the position stays
    // inside its buffer: halfway through buffer 1 it is 1152 + 576 = 1728.
    uint64_t played = ciap.audio_total - ciap.audio_left;
    set_position(uint32_t(ciap.audio_buffer) * kPositionPerBuffer +
                 uint32_t(played * kPositionPerBuffer / ciap.audio_total));
}

// ---- data path ------------------------------------------------------------

static uint8_t to_bcd(uint32_t v) { return uint8_t((v / 10) << 4 | v % 10); }

static void deliver_one_sector() {
    // Without a position or a disc the data path keeps running but nothing is delivered and the
    // LBA stands still.
    if (!ciap.position_valid || !cdi_media_present()) return;
    uint8_t body[2340];
    if (!cdi_media_read_sector_body(ciap.lba, body)) {
        fprintf(stderr, "[ciap] media read failed at LBA %u; data path stopped\n", ciap.lba);
        debug_dump_fault_trail("CIAP media read failure");
        // The LBA is not advanced, so a later start tries the same sector again.
        ciap.running = false;
        return;
    }
    const bool mode2 = body[3] == 2;
    // The subheader is stored twice; when the copies differ, its file, channel and submode are not
    // acted on as selection or events.
    const bool copies_agree = memcmp(body + 4, body + 8, 4) == 0;
    const uint8_t file = body[4], channel = body[5], submode = body[6];
    // The file number is the low byte of the register word; 0 accepts every file.
    const uint8_t wanted_file = ciap.image[CDIC_FILE_SELECT + 1];
    const bool file_matches = wanted_file == 0 || file == wanted_file;

    bool selected = true;
    // With no selection every sector passes, Mode 1 included. With it, bit n of the 32-bit mask
    // admits channel n, and the test for channel < 32 keeps the shift in range.
    if (ciap.selection) {
        uint32_t mask = uint32_t(get16(CDIC_CHANNEL_SELECT_HIGH)) << 16 | get16(CDIC_CHANNEL_SELECT_LOW);
        selected = mode2 && copies_agree && file_matches && channel < 32 && ((mask >> channel) & 1);
    }
    // Independent of the channel mask and of free buffers: a sector that is skipped or dropped
    // below still raises these.
    if (mode2 && copies_agree && file_matches) {
        if (submode & 0x80) raise(CDIC_ST_END_OF_FILE);
        if (submode & 0x10) raise(CDIC_ST_TRIGGER);
    }
    if (ciap.trail) {
        int slot = ciap.header_slot;
        uint8_t* p = ciap.image + (slot ? CDIC_TRAIL_SLOT1 : CDIC_TRAIL_SLOT0);
        // For LBA 10000 this is 10150, giving minute 2, second 15, frame 25, stored as 02 15 25.
        // The trail is written for skipped and dropped sectors too.
        uint32_t msf = ciap.lba + 150;
        p[0] = to_bcd(msf / 4500);
        p[1] = to_bcd(msf / 75 % 60);
        p[2] = to_bcd(msf % 75);
        p[3] = body[3];
        set16(CDIC_BUFFER_CONTROL, uint16_t(get16(CDIC_BUFFER_CONTROL) ^ (0x10u << slot)));
        ciap.header_slot = slot ^ 1;
        raise(CDIC_ST_HEADER);
    }

    const bool first = ciap.first_sector;
    ciap.first_sector = false;
    bool zero_data;
    if (selected) {
        // The channel register has 16 bits, so only channels 0 to 15 can be sent to the decoder.
        // Decoding comes before the buffer check, so audio goes on while both data buffers are
        // full; the guest gets such a sector with zeroed data.
        bool audio = mode2 && (submode & 0x04) && channel <= 15 && ((get16(CDIC_AUDIO_CHANNELS) >> channel) & 1);
        if (audio) cdi_audio_decode_sector(body);
        zero_data = audio;
    } else if (first) {
        zero_data = true;
    } else {
        ciap.lba += 1;
        ciap.skipped += 1;
        return;
    }
    // Advanced before the buffer check: the disc does not wait for the guest, and a sector that
    // finds both buffers full is lost.
    ciap.lba += 1;

    // Read only now, after the trail may have toggled its bit, because the whole value is written
    // back below.
    uint16_t control = get16(CDIC_BUFFER_CONTROL);
    bool free0 = !(control & 0x04), free1 = !(control & 0x08);
    if (!free0 && !free1) {
        ciap.dropped += 1;
        return;
    }
    // Buffers alternate while both are free; otherwise the only free one is taken, and the other
    // becomes the next choice.
    int b = (free0 && free1) ? ciap.next_buffer : (free0 ? 0 : 1);
    ciap.next_buffer = b ^ 1;
    uint8_t* dst = ciap.image + (b ? CDIC_DATA_BUFFER1 : CDIC_DATA_BUFFER0);
    // The header and subheader are real even when the data is zeroed.
    memcpy(dst, body, 12);
    if (zero_data)
        memset(dst + 12, 0, kCdicDataBytes);
    else
        memcpy(dst + 12, body + 12, kCdicDataBytes);
    set16(CDIC_BUFFER_CONTROL, uint16_t(control | (0x04u << b)));
    ciap.delivered += 1;
    raise(CDIC_ST_DATA);
}

static void advance_data(uint64_t t) {
    if (!ciap.running) return;
    ciap.sector_time += t;
    // Running is tested each time round because a failed read clears it. The remainder carries
    // over: 30 ms from zero delivers two sectors and leaves 3,333,334 ns.
    while (ciap.running && ciap.sector_time >= kSectorFixed) {
        ciap.sector_time -= kSectorFixed;
        deliver_one_sector();
    }
}

// ---- time -----------------------------------------------------------------

static void advance_streaming(uint64_t t) {
    // The timer goes before the audio, so a timer that advance_audio starts is not charged with
    // time that passed before it began.
    if (ciap.timer_running) {
        if (t >= ciap.timer_left) {
            ciap.timer_running = false;
            ciap.flags |= kFlagTimer;
            store_flags();
            raise(CDIC_ST_TIMER);
        } else {
            ciap.timer_left -= t;
        }
    }
    advance_audio(t);
    advance_data(t);
}

// Call with pending applied, and after every change to the timer, audio or data state; otherwise
// the next event would be armed for the wrong time.
static void recompute_deadline() {
    uint64_t d = kNever;
    if (ciap.timer_running && ciap.timer_left < d) d = ciap.timer_left;
    if (ciap.playing && ciap.audio_left < d) d = ciap.audio_left;
    if (ciap.running) {
        uint64_t to_sector = kSectorFixed - ciap.sector_time;
        if (to_sector < d) d = to_sector;
    }
    deadline = d;
    arm();
}

static void apply_pending() {
    take_ticks();
    uint64_t t = pending;
    // Cleared first, as the time now belongs to t. The deadline still dates from before this step,
    // so each user of this function goes on to recompute_deadline.
    pending = 0;
    if (t) advance_streaming(t);
    arm();
}

// Every entry point but the tick: started, and nothing pending.
static void enter() {
    if (!started) start();
    apply_pending();
}

[[gnu::noinline]] static void catch_up() {
    apply_pending();
    recompute_deadline();
}

// A tick brought g_cdic_due below zero: the first tick starts the controller
// (its time counts from there), any other has reached the next event.
void cdic_catch_up() {
    if (!started) {
        // Must be read before start(), which arms anew and would make the difference zero.
        const uint64_t taken = uint64_t(armed - g_cdic_due);
        start();
        pending = taken;
    } else {
        take_ticks();
    }
    // Not reached right after a start, when no event is due, nor when only the INT64_MAX clamp ran
    // out; then re-arming is enough.
    if (pending >= deadline)
        catch_up();
    else
        arm();
}

uint32_t cdi_streaming_quiet_quanta(uint32_t n, uint64_t quantum_ns) {
    // Zero because the next tick has to start the controller and so cannot be batched away.
    if (!started) return 0;
    take_ticks();
    if (deadline == kNever || quantum_ns == 0) return n;
    // A batch may end on the event, never pass it.
    uint64_t k = (deadline - pending) / (quantum_ns << kFixedShift);
    return k < n ? uint32_t(k) : n;
}

void cdi_streaming_sync() {
    if (!started) return;
    catch_up();
}

void cdi_streaming_job_state(CdiStreamingJobState* out) {
    if (!out) return;
    *out = CdiStreamingJobState{};
    out->started = started;
    if (!started) return;
    // Only collects the ticks: the fields show the state as last applied, and pending_ns tells how
    // much time is still to be applied to them.
    take_ticks();
    out->data_running = ciap.running;
    out->position_valid = ciap.position_valid;
    out->position_held = ciap.position_held;
    out->lba = ciap.lba;
    out->playing = ciap.playing;
    out->playback_enabled = ciap.playback;
    out->pending_ns = pending >> kFixedShift;
    out->sectors_delivered = ciap.delivered;
    out->sectors_dropped = ciap.dropped;
    out->sectors_skipped = ciap.skipped;
    out->events = ciap.events;
}

// ---- registers --------------------------------------------------------------

static void data_command(uint16_t v) {
    if (v == 0x0100) {
        reset_data_path();
    } else if (v == 0x0040) {
        ciap.running = false;
    } else if (v == 0x0008) {
        ciap.selection = true;
    } else if (v == 0x0010 || v == 0x0094 || (v & 0xFF7F) == 0x0044) {
        // Four values start the path: 0x0010, 0x0094, 0x0044 and 0x00C4, the last without the
        // header trail. A start while running begins a new sector period. Other values not listed
        // here do nothing.
        ciap.running = true;
        ciap.sector_time = 0;
        ciap.trail = v != 0x00C4;
        ciap.power_on = false;
        ciap.first_sector = true;
    }
}

static void audio_command(uint16_t v) {
    if (v == 0x0200) {
        set16(CDIC_IRQ_STATUS, uint16_t(get16(CDIC_IRQ_STATUS) & ~CDIC_ST_TIMER));
        ciap.flags &= uint16_t(~kFlagTimer);
        store_flags();
    } else if (v == 0x0006) {
        stop_audio();
    } else if (v == 0x0040 || v == 0x0140) {
        ciap.playback = true;
        // 0x0140 begins at buffer 0 unless a buffer is playing; 0x0040 goes on with the buffer
        // whose turn it is.
        if (v == 0x0140 && !ciap.playing) ciap.audio_buffer = 0;
        try_start_audio();
    } else if (v == 0x0020) {
        // A playing buffer is heard to its end, and advance_audio then starts the timer, so both
        // ways end in CDIC_ST_TIMER.
        if (ciap.playing)
            ciap.stop_after = true;
        else
            start_timer();  // nothing plays: the transport stops at once
    } else if (v == 0x00A0 || (v & 0x0100)) {
        start_timer();
    }
}

static void buffer_control(uint16_t v) {
    uint16_t old = get16(CDIC_BUFFER_CONTROL);
    // A written 1 toggles audio bits 0 and 1 but clears bits 2 to 7; the high byte is stored as it
    // is. Old 0x000D with 0x0005 written gives 0x0008: audio buffer 0 and data buffer 0 are no
    // longer full.
    uint16_t now = uint16_t((old ^ (v & 0x0003)) & ~(v & 0x00FC));
    now = uint16_t((now & 0x00FF) | (v & 0xFF00));
    set16(CDIC_BUFFER_CONTROL, now);
    // Latched on the change from empty to full, so the guest can set another coding for the next
    // buffer while this one waits or plays.
    for (int b = 0; b < 2; ++b)
        if (!(old & (1u << b)) && (now & (1u << b))) ciap.audio_coding[b] = get16(CDIC_AUDIO_CODING);
    try_start_audio();
}

static void register_write(uint32_t off, uint16_t v) {
    switch (off) {
    case CDIC_IRQ_ENABLE: {
        set16(off, v);
        uint16_t config = get16(CDIC_IRQ_CONFIG);
        // A status bit latched while disabled raises its interrupt as soon as it is enabled.
        if ((config & 7) && (get16(CDIC_IRQ_STATUS) & v)) cdi_irq_raise_vector(config & 7, uint8_t(config >> 3));
        break;
    }
    case CDIC_BUFFER_CONTROL: buffer_control(v); break;
    case CDIC_DATA_COMMAND: set16(off, v); data_command(v); break;
    case CDIC_AUDIO_COMMAND: set16(off, v); audio_command(v); break;
    case CDIC_TRANSPORT_FLAGS:
        ciap.flags = v;
        store_flags();
        break;
    case CDIC_DMA_CONTROL:
        // Stored before the request, since the DMA word functions take their address from this
        // register.
        set16(off, v);
        if (v & 0x4000) periph_ciap_dma_request(v);
        break;
    case CDIC_ID: break;
    case CDIC_RESET:
        set16(off, v);
        if (v & 1) full_reset();
        break;
    default: set16(off, v);
    }
}

[[noreturn]] static void read_fault(uint32_t address, uint32_t size) {
    fprintf(stderr, "[ciap] read%d @ $%08X (offset $%X) outside readable registers\n", int(size * 8), address,
            address - kCiapBase);
    debug_dump_fault_trail("CIAP read outside readable registers");
    abort();
}

static uint8_t status_low_and_clear() {
    // The power-on bits 0x09 are added to what is read, not stored, so they show at each read
    // until a data command starts the path.
    uint8_t low = uint8_t(get16(CDIC_IRQ_STATUS) | (ciap.power_on ? 0x09 : 0));
    // The whole word goes, so a byte read of the low half also discards the end-of-file and
    // trigger bits.
    set16(CDIC_IRQ_STATUS, 0);
    int level = get16(CDIC_IRQ_CONFIG) & 7;
    if (level) cdi_irq_clear(level);
    return low;
}

uint16_t cdic_read(uint32_t address, uint32_t size) {
    if (address < kCiapBase || address > kCiapReadableEnd) read_fault(address, size);
    enter();
    uint32_t off = address - kCiapBase;
    uint16_t v;
    if (size == 1) {
        v = off == CDIC_IRQ_STATUS + 1 ? status_low_and_clear() : ciap.image[off];
    } else {
        // Read before the low half, whose read clears the status word.
        uint8_t high = ciap.image[off];
        uint8_t low = off == CDIC_IRQ_STATUS ? status_low_and_clear() : ciap.image[off + 1];
        v = uint16_t(high << 8 | low);
    }
    recompute_deadline();
    return v;
}

void cdic_write(uint32_t address, uint32_t value, uint32_t size) {
    // A write outside the image is ignored, whereas a read outside the readable range ends the
    // program.
    if (address < kCiapBase || address - kCiapBase >= kImageSize) return;
    enter();
    uint32_t off = address - kCiapBase;
    // Only an aligned word write has register effects; a byte write to a command register is
    // merely stored.
    if (size == 2 && !(off & 1) && off >= kRegisterStart && off <= kRegisterEnd) {
        register_write(off, uint16_t(value));
    } else {
        // Stored bytes, the identification word excepted.
        uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
        const uint8_t* src = size == 2 ? bytes : bytes + 1;
        for (uint32_t i = 0; i < (size == 2 ? 2u : 1u); ++i) {
            uint32_t o = off + i;
            if (o >= kImageSize || o == CDIC_ID || o == CDIC_ID + 1) continue;
            ciap.image[o] = src[i];
        }
    }
    recompute_deadline();
}

// ---- DMA and transport ---------------------------------------------------

uint16_t cdic_dma_pull_word() {
    enter();
    uint16_t control = get16(CDIC_DMA_CONTROL);
    // The low 13 bits count words: control 0x4900 addresses offset 0x1200, data buffer 0, and
    // becomes 0x4901. After 0x1FFF the address wraps to 0 without touching the top three bits.
    uint32_t off = uint32_t(control & 0x1FFF) * 2;
    uint16_t word = get16(off);
    set16(CDIC_DMA_CONTROL, uint16_t((control & 0xE000) | ((control + 1) & 0x1FFF)));
    recompute_deadline();
    return word;
}

void cdic_dma_push_word(uint16_t word) {
    enter();
    uint16_t control = get16(CDIC_DMA_CONTROL);
    uint32_t off = uint32_t(control & 0x1FFF) * 2;
    // Stored straight into the image, so a word pushed onto a register's offset does not run its
    // command.
    set16(off, word);
    set16(CDIC_DMA_CONTROL, uint16_t((control & 0xE000) | ((control + 1) & 0x1FFF)));
    recompute_deadline();
}

void cdic_dma_complete() {
    enter();
    // Drops the request bit; the address stays after the last word moved.
    set16(CDIC_DMA_CONTROL, uint16_t(get16(CDIC_DMA_CONTROL) & ~0x4000));
    recompute_deadline();
}

void cdic_set_drive_position(uint32_t lba, int hold) {
    // Sectors due before the move are delivered from the old position first.
    enter();
    ciap.lba = lba;
    ciap.position_valid = true;
    ciap.position_held = hold != 0;
    if (hold) ciap.running = false;
    recompute_deadline();
}

void cdic_transport_resume() {
    enter();
    // Nothing happens when already running, so the sector period is not restarted. A held position
    // stays stopped until it is set again without hold.
    if (!ciap.running && ciap.position_valid && !ciap.position_held) {
        ciap.running = true;
        ciap.sector_time = 0;
        ciap.first_sector = true;
    }
    recompute_deadline();
}

void cdic_transport_pause() {
    enter();
    // The LBA is kept, so a resume goes on at the next sector with a fresh period.
    ciap.running = false;
    recompute_deadline();
}
