// XA ADPCM decoding: sound groups from real-time audio sectors or from the
// CD interface's audio buffers become 16-bit stereo frames at 37,800 Hz in
// a ring that the audio output and the capture writer drain.
#pragma once
#include <cstdint>

inline constexpr uint32_t kXaRingFrames = 131072;
inline constexpr uint32_t kXaGroupBytes = 2304;  // 18 sound groups of 128 bytes
inline constexpr uint64_t kXaHashStart = 0xCBF29CE484222325ull;

// XA coding byte: bits 0-1 = 1 stereo, bits 2-3 = 1 half rate, bits 4-5 = 1 eight-bit.
enum : uint8_t { XA_CODING_STEREO = 0x01, XA_CODING_HALF_RATE = 0x04, XA_CODING_EIGHT_BIT = 0x10 };

void cdi_audio_reset();
// Decodes kXaGroupBytes bytes; returns the frames emitted.
uint32_t cdi_audio_decode_groups(const uint8_t* data, uint8_t coding);
// A 2,340-byte sector body; 1 when it was a Mode-2 audio sector that emitted frames.
int cdi_audio_decode_sector(const uint8_t* body);
// Interleaved left, right; returns the frames copied.
uint32_t cdi_audio_read_frames(int16_t* dst, uint32_t max_frames);

struct CdiAudioDebugState {
    uint64_t decodes;          // calls that decoded sound data
    uint64_t frames_emitted;
    uint64_t hash;             // FNV-1a 64 of every emitted frame
    uint64_t frames_dropped;   // emitted while the ring was full
    uint32_t ring_write, ring_read;
};
void cdi_audio_debug_state(CdiAudioDebugState* out);
