// CD interface controller ("ciap"): delivers the mounted disc's sectors at
// single speed into two data buffers, sends real-time XA audio to the ADPCM
// decoder, plays decoded audio buffers, keeps a header trail, raises its
// vectored interrupt and serves DMA words to the SCC68070's channel 1. Its
// guest face is a 16 KiB register and buffer image at $300000-$303FFF.
#pragma once
#include <cstdint>

inline constexpr uint32_t kCiapBase = 0x300000;
inline constexpr uint32_t kCiapReadableEnd = 0x3025FF;

// Image offsets.
enum : uint32_t {
    CDIC_AUDIO_BUFFER0 = 0x0000,
    CDIC_AUDIO_BUFFER1 = 0x0900,
    CDIC_DATA_BUFFER0 = 0x1200,
    CDIC_DATA_BUFFER1 = 0x1BC2,
    CDIC_TRAIL_SLOT0 = 0x24E6,  // 4 bytes each: BCD minute, second, frame, mode byte
    CDIC_TRAIL_SLOT1 = 0x24EA,
    CDIC_IRQ_ENABLE = 0x2584,
    CDIC_IRQ_STATUS = 0x2586,
    CDIC_AUDIO_CHANNELS = 0x2588,
    CDIC_CHANNEL_SELECT_LOW = 0x258C,
    CDIC_CHANNEL_SELECT_HIGH = 0x2590,
    CDIC_FILE_SELECT = 0x2592,
    CDIC_BUFFER_CONTROL = 0x2594,
    CDIC_DATA_COMMAND = 0x2596,
    CDIC_AUDIO_CODING = 0x259A,
    CDIC_AUDIO_COMMAND = 0x25A6,
    CDIC_TRANSPORT_FLAGS = 0x25AA,
    CDIC_AUDIO_POSITION = 0x25B4,
    CDIC_IRQ_CONFIG = 0x25C0,
    CDIC_DMA_CONTROL = 0x25C2,
    CDIC_ID = 0x25C4,
    CDIC_RESET = 0x25FE,
};

// Interrupt status bits.
enum : uint16_t {
    CDIC_ST_DATA = 0x0001,
    CDIC_ST_AUDIO = 0x0002,
    CDIC_ST_HEADER = 0x0004,
    CDIC_ST_TIMER = 0x0008,
    CDIC_ST_TRIGGER = 0x0200,
    CDIC_ST_END_OF_FILE = 0x0400,
};

inline constexpr uint32_t kCdicDataBytes = 2328;      // after 4 header and 8 subheader bytes
inline constexpr uint64_t kCdicSectorNs = 13333333;   // 75 sectors a second
inline constexpr uint64_t kCdicTransportTimerNs = 20000;

uint16_t cdic_read(uint32_t address, uint32_t size);
void cdic_write(uint32_t address, uint32_t value, uint32_t size);
// The drive's clock in 1/65536 ns. Between its events (a sector, a buffer of
// audio, the transport timer) the board clock's charge is inline: a
// subtraction and a sign test; the start and the events are out of line.
// g_cdic_due is the time the controller can still take before its next
// event, minus one (-1 before its start, so the first tick starts it).
extern int64_t g_cdic_due;
inline constexpr double kCdicFixedPerNs = 65536.0;
[[gnu::cold]] void cdic_catch_up();
constexpr uint64_t cdic_fixed_of(double ns) { return uint64_t(int64_t(ns * kCdicFixedPerNs)); }
// The tick with its duration already converted.
[[gnu::always_inline]] inline void cdic_increment_fixed(uint64_t t) {
    g_cdic_due -= int64_t(t);
    if (g_cdic_due < 0) [[unlikely]]
        cdic_catch_up();
}
[[gnu::always_inline]] inline void cdic_increment_time(double ns) { cdic_increment_fixed(cdic_fixed_of(ns)); }
uint32_t cdi_streaming_quiet_quanta(uint32_t n, uint64_t quantum_ns);
uint16_t cdic_dma_pull_word();
void cdic_dma_push_word(uint16_t word);
void cdic_dma_complete();

// Disc positioning by the slave controller's channel-D commands.
void cdic_set_drive_position(uint32_t lba, int hold);
void cdic_transport_resume();
void cdic_transport_pause();

// Diagnostics; the player calls neither.
struct CdiStreamingJobState {
    int started;
    int data_running, position_valid, position_held;
    uint32_t lba;
    int playing, playback_enabled;
    uint64_t pending_ns;
    uint64_t sectors_delivered, sectors_dropped, sectors_skipped, events;
};
void cdi_streaming_job_state(CdiStreamingJobState* out);
void cdi_streaming_sync();  // applies the pending time now
// Back to the state before first use (tests).
void cdic_reset();
