// XA ADPCM decoder. A sound group is 128 bytes: 16 bytes of sound parameters
// (each unit's filter and shift, stored twice) and 112 bytes of samples, 28
// per unit, interleaved across the units. Four-bit sound has 8 units per
// group, eight-bit sound 4.
#include "player/devices/xa_audio.h"

#include <bit>
#include <cstring>

#include "player/devices/xa_hash.h"

namespace {

constexpr int kGroups = 18;
constexpr int kGroupSize = 128;
constexpr int kSamplesPerUnit = 28;
constexpr int kFilter[4][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}};
constexpr uint32_t kXaSectorFrames = 8064;  // the most a decode emits: mono 18,900 Hz

struct History {
    int32_t s1, s2;
};

struct Audio {
    History history[2];  // left, right
    int16_t ring[kXaRingFrames][2];
    int16_t stage[kXaSectorFrames][2];  // a decode that does not fit the ring as one run
    uint32_t write, read;
    uint64_t decodes, frames, hash, dropped;
};

}  // namespace

static Audio audio = {{}, {}, {}, 0, 0, 0, 0, kXaHashStart, 0};

void cdi_audio_reset() {
    audio.history[0] = audio.history[1] = History{};
    audio.write = audio.read = 0;
    audio.decodes = audio.frames = audio.dropped = 0;
    audio.hash = kXaHashStart;
}

// One sound unit: where its samples are and its filter and shift. Units
// above 3 in the filter index predict nothing: their coefficients are 0,
// and (64 v + 32) >> 6 is v again, inside 16 bits, so one formula serves.
struct Unit {
    const uint8_t* src;
    uint32_t mask;  // four-bit: the unit's nibble of the byte
    int up;         // four-bit: the left shift that puts that nibble in bits 28-31
    int down;       // four-bit: the arithmetic right shift from there to 64 v; eight-bit: the shift
    int32_t k0, k1;
};

static inline Unit unit_of(const uint8_t* group, int unit, bool eight_bit) {
    const uint8_t param = group[4 + (unit & 3) + ((unit & 4) ? 8 : 0)];
    const int filter = param >> 4;
    const int shift = (param & 0x0F) > 12 ? 12 : (param & 0x0F);
    Unit u;
    u.src = eight_bit ? group + 16 + unit : group + 16 + unit / 2;
    u.mask = (unit & 1) ? 0xF0 : 0x0F;
    u.up = (unit & 1) ? 24 : 28;
    // 64 v = (d << 12 >> shift) << 6 = d << (18 - shift), exact for shift <= 12.
    u.down = eight_bit ? shift : 10 + shift;
    u.k0 = filter <= 3 ? kFilter[filter][0] : 0;
    u.k1 = filter <= 3 ? kFilter[filter][1] : 0;
    return u;
}

// The filter recursion is the decoder's serial chain: v, scaled by 64, is
// folded into the rounding term before the shift, so that only the multiply
// by k0, one add, the shift and the clamp wait on the previous sample.
template <bool kEightBit>
static inline int32_t sample(const Unit& u, int j, History* h) {
    int32_t v64;
    if (kEightBit)
        v64 = ((int32_t(int8_t(u.src[4 * j])) * 256) >> u.down) * 64;
    else
        v64 = int32_t((u.src[4 * j] & u.mask) << u.up) >> u.down;  // the signed nibble
    // Clamped before the shift, so that both compares run beside it.
    const int32_t a = u.k0 * h->s1 + (u.k1 * h->s2 + 32 + v64);
    int32_t s = a >> 6;
    s = a > 32767 * 64 + 63 ? 32767 : s;
    s = a < -32768 * 64 ? -32768 : s;
    h->s2 = h->s1;
    h->s1 = s;
    return s;
}

static inline uint64_t frame_of(int32_t left, int32_t right) {
    return uint32_t(uint16_t(left)) | uint32_t(uint16_t(right)) << 16;
}

// Decodes a group's frames to out (kRepeat copies of each); returns the
// frames written.
template <bool kEightBit, bool kStereo, int kRepeat>
static uint32_t decode_group(const uint8_t* group, uint8_t* out, History* left, History* right) {
    constexpr int kUnits = kEightBit ? 4 : 8;
    uint8_t* o = out;
    // repeated: the frame, or its two copies under 18,900 Hz, as stored.
    auto put = [&](uint64_t repeated) {
        if (kRepeat == 2) {
            std::memcpy(o, &repeated, 8);
        } else {
            const uint32_t one = uint32_t(repeated);
            std::memcpy(o, &one, 4);
        }
        o += 4 * kRepeat;
    };
    constexpr uint64_t kCopies = kRepeat == 2 ? 0x100000001ull : 1;
    if (kStereo) {
        for (int u = 0; u < kUnits; u += 2) {
            const Unit a = unit_of(group, u, kEightBit), b = unit_of(group, u + 1, kEightBit);
            for (int j = 0; j < kSamplesPerUnit; ++j) {
                const int32_t l = sample<kEightBit>(a, j, left);
                const int32_t r = sample<kEightBit>(b, j, right);
                put(frame_of(l, r) * kCopies);
            }
        }
    } else {
        for (int u = 0; u < kUnits; ++u) {
            const Unit a = unit_of(group, u, kEightBit);
            for (int j = 0; j < kSamplesPerUnit; ++j) {
                const int32_t s = sample<kEightBit>(a, j, left);
                put(uint64_t(uint16_t(s)) * (0x10001 * kCopies));  // left = right
            }
        }
    }
    return uint32_t(o - out) / 4;
}

template <bool kEightBit, bool kStereo, int kRepeat>
static uint32_t decode_all(const uint8_t* data, uint8_t* out) {
    // Local copies: the frame stores cannot alias them, so they stay in registers.
    History lh = audio.history[0], rh = audio.history[1];
    uint32_t n = 0;
    for (int g = 0; g < kGroups; ++g)
        n += decode_group<kEightBit, kStereo, kRepeat>(data + g * kGroupSize, out + 4 * size_t(n), &lh, &rh);
    audio.history[0] = lh;
    audio.history[1] = rh;
    return n;
}

using DecodeAll = uint32_t (*)(const uint8_t*, uint8_t*);

uint32_t cdi_audio_decode_groups(const uint8_t* data, uint8_t coding) {
    static_assert((kXaRingFrames & (kXaRingFrames - 1)) == 0, "the ring index is a mask");
    static_assert(std::endian::native == std::endian::little, "frames are hashed as their stored bytes");
    if (!data) return 0;
    const bool stereo = (coding & 0x03) == 1;
    const bool half_rate = ((coding >> 2) & 0x03) == 1;  // 18,900 Hz: every frame twice
    const bool eight_bit = ((coding >> 4) & 0x03) == 1;
    static constexpr DecodeAll kDecoders[8] = {
        decode_all<false, false, 1>, decode_all<false, false, 2>, decode_all<false, true, 1>,
        decode_all<false, true, 2>,  decode_all<true, false, 1>,  decode_all<true, false, 2>,
        decode_all<true, true, 1>,   decode_all<true, true, 2>,
    };
    const uint32_t count =
        uint32_t(kGroups * (eight_bit ? 4 : 8) * kSamplesPerUnit * (half_rate ? 2 : 1) / (stereo ? 2 : 1));
    const uint32_t w = audio.write;
    const uint32_t room = kXaRingFrames - (w - audio.read);
    const uint32_t kept = count < room ? count : room;
    const uint32_t at = w & (kXaRingFrames - 1);
    // The frames go straight into the ring when they all fit without
    // wrapping; otherwise through the stage, and only those with room are kept.
    const bool direct = kept == count && at + count <= kXaRingFrames;
    uint8_t* out = direct ? reinterpret_cast<uint8_t*>(audio.ring[at]) : reinterpret_cast<uint8_t*>(audio.stage);
    kDecoders[(eight_bit ? 4 : 0) | (stereo ? 2 : 0) | (half_rate ? 1 : 0)](data, out);
    // Every frame is hashed, kept or dropped, once the sector is decoded: the
    // wide hash works best on long runs.
    audio.hash = cdi_audio_hash_fold(audio.hash, out, 4 * size_t(count));
    if (!direct) {
        const uint32_t first = kept < kXaRingFrames - at ? kept : kXaRingFrames - at;
        std::memcpy(audio.ring[at], audio.stage, 4 * size_t(first));
        std::memcpy(audio.ring[0], audio.stage[first], 4 * size_t(kept - first));
    }
    audio.write = w + kept;
    audio.frames += count;
    audio.dropped += count - kept;
    audio.decodes += 1;
    return count;
}

int cdi_audio_decode_sector(const uint8_t* body) {
    if (!body || body[3] != 2 || !(body[6] & 0x04)) return 0;
    return cdi_audio_decode_groups(body + 12, body[7]) > 0;
}

uint32_t cdi_audio_read_frames(int16_t* dst, uint32_t max_frames) {
    if (!dst || max_frames == 0) return 0;
    uint32_t available = audio.write - audio.read;
    uint32_t n = max_frames < available ? max_frames : available;
    const uint32_t at = audio.read & (kXaRingFrames - 1);
    const uint32_t first = n < kXaRingFrames - at ? n : kXaRingFrames - at;
    std::memcpy(dst, audio.ring[at], 4 * size_t(first));
    std::memcpy(dst + 2 * first, audio.ring[0], 4 * size_t(n - first));
    audio.read += n;
    return n;
}

void cdi_audio_debug_state(CdiAudioDebugState* out) {
    if (!out) return;
    out->decodes = audio.decodes;
    out->frames_emitted = audio.frames;
    out->hash = audio.hash;
    out->frames_dropped = audio.dropped;
    out->ring_write = audio.write;
    out->ring_read = audio.read;
}
