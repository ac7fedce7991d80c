// XA ADPCM (four-bit, levels B and C) sound sectors from 16-bit PCM.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PcmAudio {
    std::vector<int16_t> samples;  // interleaved when stereo
    uint32_t channels = 1;         // 1 or 2
    uint32_t rate = 37800;         // 37,800 or 18,900 Hz
};

// A 16-bit PCM WAV file, or "tone:HZ:MS[:CHANNELS[:RATE]]" for a sine tone.
bool mkdisc_load_audio(const std::string& source, PcmAudio* out, std::string* error);
// The XA coding byte of the subheader for this format.
uint8_t mkdisc_xa_coding(const PcmAudio& pcm);
// 2,324-byte Form-2 payloads: 18 sound groups of 128 bytes, then 20 zero bytes.
std::vector<std::vector<uint8_t>> mkdisc_xa_encode(const PcmAudio& pcm);
// One audio sector every this many sectors plays in real time at 75 sectors/s.
uint32_t mkdisc_xa_realtime_stride(const PcmAudio& pcm);
