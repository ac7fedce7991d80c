// XA ADPCM decoder. A sound group is 128 bytes: 16 bytes of sound parameters
// (each unit's filter and shift, stored twice) and 112 bytes of samples, 28
// per unit, interleaved across the units. Four-bit sound has 8 units per
// group, eight-bit sound 4.
#include "player/devices/xa_audio.h"

namespace {

constexpr int kGroups = 18;
constexpr int kGroupSize = 128;
constexpr int kSamplesPerUnit = 28;
constexpr int kFilter[4][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}};
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

struct History {
    int32_t s1, s2;
};

struct Audio {
    History history[2];  // left, right
    int16_t ring[kXaRingFrames][2];
    uint32_t write, read;
    uint64_t decodes, frames, hash, dropped;
};

}  // namespace

static Audio audio = {{}, {}, 0, 0, 0, 0, kXaHashStart, 0};

void cdi_audio_reset() {
    audio.history[0] = audio.history[1] = History{};
    audio.write = audio.read = 0;
    audio.decodes = audio.frames = audio.dropped = 0;
    audio.hash = kXaHashStart;
}

static inline uint64_t hash_frame(uint64_t h, int16_t left, int16_t right) {
    const uint16_t l = uint16_t(left), r = uint16_t(right);
    h = (h ^ (l & 0xFF)) * kFnvPrime;
    h = (h ^ (l >> 8)) * kFnvPrime;
    h = (h ^ (r & 0xFF)) * kFnvPrime;
    return (h ^ (r >> 8)) * kFnvPrime;
}

static inline int32_t clamp16(int32_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }

// One sound unit: where its samples are and its filter and shift. Units
// above 3 in the filter index predict nothing.
struct Unit {
    const uint8_t* src;
    int nibble_shift;
    int shift;
    int32_t k0, k1;
    bool filtered;
};

static inline Unit unit_of(const uint8_t* group, int unit, bool eight_bit) {
    const uint8_t param = group[4 + (unit & 3) + ((unit & 4) ? 8 : 0)];
    const int filter = param >> 4;
    Unit u;
    u.src = eight_bit ? group + 16 + unit : group + 16 + unit / 2;
    u.nibble_shift = (unit & 1) ? 4 : 0;
    u.shift = (param & 0x0F) > 12 ? 12 : (param & 0x0F);
    u.filtered = filter <= 3;
    u.k0 = u.filtered ? kFilter[filter][0] : 0;
    u.k1 = u.filtered ? kFilter[filter][1] : 0;
    return u;
}

template <bool kEightBit>
static inline int16_t sample(const Unit& u, int j, History* h) {
    int32_t v;
    if (kEightBit) {
        v = (int32_t(int8_t(u.src[4 * j])) * 256) >> u.shift;
    } else {
        int32_t d = (u.src[4 * j] >> u.nibble_shift) & 0x0F;
        v = (((d ^ 8) - 8) * 4096) >> u.shift;  // signed nibble
    }
    int32_t s = u.filtered ? clamp16(v + ((u.k0 * h->s1 + u.k1 * h->s2 + 32) >> 6)) : v;
    h->s2 = h->s1;
    h->s1 = s;
    return int16_t(s);
}

// Decodes a group and emits its frames in one pass, so that the filter
// recursion and the hash, two independent chains, overlap. Every frame is
// hashed; it is kept while the ring has room.
template <bool kEightBit>
static void decode_group(const uint8_t* group, bool stereo, int repeat) {
    const int units = kEightBit ? 4 : 8;
    uint64_t h = audio.hash;
    const uint32_t w = audio.write;
    const uint32_t room = kXaRingFrames - (w - audio.read);
    const uint32_t count = uint32_t(units * kSamplesPerUnit * repeat / (stereo ? 2 : 1));
    const uint32_t kept = count < room ? count : room;
    uint32_t n = 0;
    auto put = [&](int16_t l, int16_t r) {
        h = hash_frame(h, l, r);
        if (n < kept) {
            int16_t* slot = audio.ring[(w + n) & (kXaRingFrames - 1)];
            slot[0] = l;
            slot[1] = r;
        }
        n += 1;
    };
    // Local copies: the ring stores cannot alias them, so they stay in registers.
    History lh = audio.history[0], rh = audio.history[1];
    History* left = &lh;
    History* right = &rh;
    if (stereo) {
        for (int u = 0; u < units; u += 2) {
            const Unit a = unit_of(group, u, kEightBit), b = unit_of(group, u + 1, kEightBit);
            for (int j = 0; j < kSamplesPerUnit; ++j) {
                int16_t l = sample<kEightBit>(a, j, left);
                int16_t r = sample<kEightBit>(b, j, right);
                for (int k = 0; k < repeat; ++k) put(l, r);
            }
        }
    } else {
        for (int u = 0; u < units; ++u) {
            const Unit a = unit_of(group, u, kEightBit);
            for (int j = 0; j < kSamplesPerUnit; ++j) {
                int16_t s = sample<kEightBit>(a, j, left);
                for (int k = 0; k < repeat; ++k) put(s, s);
            }
        }
    }
    audio.history[0] = lh;
    audio.history[1] = rh;
    audio.hash = h;
    audio.write = w + kept;
    audio.frames += count;
    audio.dropped += count - kept;
}

uint32_t cdi_audio_decode_groups(const uint8_t* data, uint8_t coding) {
    static_assert((kXaRingFrames & (kXaRingFrames - 1)) == 0, "the ring index is a mask");
    if (!data) return 0;
    const bool stereo = (coding & 0x03) == 1;
    const int repeat = ((coding >> 2) & 0x03) == 1 ? 2 : 1;  // 18,900 Hz: every frame twice
    const bool eight_bit = ((coding >> 4) & 0x03) == 1;
    const uint64_t before = audio.frames;
    for (int g = 0; g < kGroups; ++g) {
        if (eight_bit)
            decode_group<true>(data + g * kGroupSize, stereo, repeat);
        else
            decode_group<false>(data + g * kGroupSize, stereo, repeat);
    }
    audio.decodes += 1;
    return uint32_t(audio.frames - before);
}

int cdi_audio_decode_sector(const uint8_t* body) {
    if (!body || body[3] != 2 || !(body[6] & 0x04)) return 0;
    return cdi_audio_decode_groups(body + 12, body[7]) > 0;
}

uint32_t cdi_audio_read_frames(int16_t* dst, uint32_t max_frames) {
    if (!dst || max_frames == 0) return 0;
    uint32_t available = audio.write - audio.read;
    uint32_t n = max_frames < available ? max_frames : available;
    for (uint32_t i = 0; i < n; ++i) {
        const int16_t* slot = audio.ring[(audio.read + i) % kXaRingFrames];
        dst[2 * i] = slot[0];
        dst[2 * i + 1] = slot[1];
    }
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
