/*
 * Turns a WAV file or a generated sine tone into XA ADPCM sector payloads. Loading yields
 * interleaved 16-bit samples with a checked channel count and rate, on which the coding byte, the
 * stride and the encoder rely. The encoder cuts the samples into units of 28, picks the best
 * filter and shift for each by trial, and packs eight units into a 128-byte group. Decoder state
 * is carried from unit to unit for each channel, so units must be encoded in playing order.
 */
#include "xa.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Prediction weights for the last and the second last output sample, in 64ths: 60 means 60/64 =
// 0.9375.
const int kK0[4] = {0, 60, 115, 98};
const int kK1[4] = {0, 0, -52, -55};

int clamp16(int v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }

// The last two decoded samples of one channel, s1 being the newer.
struct History {
    int s1 = 0, s2 = 0;
};

// Encodes 28 samples into one sound unit, trying every filter and shift and
// keeping the choice the decoder reproduces best.
uint8_t encode_unit(const int* x, History* h, uint8_t nibbles[28]) {
    // Starting at the maximum lets the first trial win, so the nibbles and best_h are set in any
    // case. Squared errors over 28 samples can pass 32 bits.
    long long best = std::numeric_limits<long long>::max();
    uint8_t best_param = 0;
    History best_h;
    for (int f = 0; f < 4; ++f) {
        for (int sh = 0; sh <= 12; ++sh) {
            // The size of one nibble step at this shift: 4096 at shift 0, 1 at shift 12.
            int step = 1 << (12 - sh);
            History t = *h;
            long long err = 0;
            uint8_t n[28];
            for (int j = 0; j < 28; ++j) {
                // Predicts from decoded samples, not from the input, so the encoder stays in step
                // with the decoder and errors do not build up unseen. Adding 32 rounds the
                // division by 64.
                int p = (kK0[f] * t.s1 + kK1[f] * t.s2 + 32) >> 6;
                int r = x[j] - p;
                // Rounds to the nearest step. With step 16, a residual of 100 gives floor(108 /
                // 16) = 6, decoded as 96; -100 gives floor(-92 / 16) = -6, where integer division
                // would give -5.
                int d = int(std::floor((double(r) + step / 2) / step));
                d = d < -8 ? -8 : d > 7 ? 7 : d;
                int out = clamp16(((d * 4096) >> sh) + p);
                err += (long long)(out - x[j]) * (out - x[j]);
                n[j] = uint8_t(d & 0xF);
                t.s2 = t.s1;
                t.s1 = out;
            }
            // On a tie the earlier trial stays, so silence after silence gets filter 0 and shift
            // 0.
            if (err < best) {
                best = err;
                // Filter 2 with shift 9 is stored as 0x29.
                best_param = uint8_t(f << 4 | sh);
                best_h = t;
                memcpy(nibbles, n, 28);
            }
        }
    }
    *h = best_h;
    return best_param;
}

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool load_wav(const std::string& path, PcmAudio* out, std::string* error) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open audio " + path;
        return false;
    }
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
    fclose(f);
    if (d.size() < 12 || memcmp(d.data(), "RIFF", 4) || memcmp(d.data() + 8, "WAVE", 4)) {
        *error = path + ": not a WAV file";
        return false;
    }
    bool have_fmt = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        uint32_t len = le32(&d[at + 4]);
        const uint8_t* c = &d[at + 8];
        // A length running past the end of the file is cut to the bytes present, so the reads
        // below stay inside the buffer.
        if (len > d.size() - at - 8) len = uint32_t(d.size() - at - 8);
        if (!memcmp(&d[at], "fmt ", 4) && len >= 16) {
            if (le16(c) != 1 || le16(c + 14) != 16) {
                *error = path + ": only 16-bit PCM WAV is supported";
                return false;
            }
            out->channels = le16(c + 2);
            out->rate = le32(c + 4);
            have_fmt = true;
        } else if (!memcmp(&d[at], "data", 4)) {
            // Samples cannot be judged without the format, so a data chunk before it ends in the
            // error after the loop.
            if (!have_fmt) break;
            out->samples.resize(len / 2);
            for (size_t i = 0; i < out->samples.size(); ++i) out->samples[i] = int16_t(le16(c + 2 * i));
            if (out->channels != 1 && out->channels != 2) {
                *error = path + ": WAV must be mono or stereo";
                return false;
            }
            if (out->rate != 37800 && out->rate != 18900) {
                *error = path + ": WAV rate must be 37800 or 18900 Hz (XA has no other)";
                return false;
            }
            return true;
        }
        // Chunks are padded to even length: one with 5 data bytes takes 8 + 5 + 1 = 14.
        at += 8 + size_t(len) + (len & 1);
    }
    *error = path + ": WAV without fmt and data chunks";
    return false;
}

bool make_tone(const std::string& spec, PcmAudio* out, std::string* error) {
    double hz = 0, ms = 0;
    unsigned channels = 1, rate = 37800;
    // Fields left out keep the defaults above; frequency and duration are required.
    int fields = sscanf(spec.c_str(), "tone:%lf:%lf:%u:%u", &hz, &ms, &channels, &rate);
    if (fields < 2 || hz <= 0 || ms <= 0 || ms > 600000 || (channels != 1 && channels != 2) ||
        (rate != 37800 && rate != 18900)) {
        *error = "bad tone '" + spec + "' (tone:HZ:MS[:CHANNELS[:RATE]])";
        return false;
    }
    out->channels = channels;
    out->rate = rate;
    // Cuts any fraction of a frame. A very short tone may have no frames, which the encoder turns
    // into one silent sector.
    size_t frames = size_t(ms * rate / 1000.0);
    out->samples.resize(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        int16_t v = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * hz * double(i) / rate)));
        for (unsigned c = 0; c < channels; ++c) out->samples[i * channels + c] = v;
    }
    return true;
}

}  // namespace

bool mkdisc_load_audio(const std::string& source, PcmAudio* out, std::string* error) {
    *out = PcmAudio();
    if (source.rfind("tone:", 0) == 0) return make_tone(source, out, error);
    return load_wav(source, out, error);
}

// Mono at 37800 Hz gives 0, stereo at 18900 Hz gives 5.
uint8_t mkdisc_xa_coding(const PcmAudio& pcm) {
    return uint8_t((pcm.channels == 2 ? 0x01 : 0) | (pcm.rate == 18900 ? 0x04 : 0));
}

// The four allowed formats divide evenly: 302400 / 37800 = 8 for mono and 4 for stereo; at 18900
// Hz it is 16 and 8.
uint32_t mkdisc_xa_realtime_stride(const PcmAudio& pcm) {
    // A sector holds 4,032 four-bit samples; the drive reads 75 sectors a second.
    return uint32_t(75ull * 4032 / (uint64_t(pcm.rate) * pcm.channels));
}

std::vector<std::vector<uint8_t>> mkdisc_xa_encode(const PcmAudio& pcm) {
    const uint32_t per_sector = 18 * 8 * 28;  // samples of all channels
    size_t total = pcm.samples.size();
    // 5000 samples need 2 sectors. Empty input still gives one, which callers rely on.
    size_t sectors = total ? (total + per_sector - 1) / per_sector : 1;
    std::vector<std::vector<uint8_t>> out(sectors, std::vector<uint8_t>(2324, 0));
    // One history for each channel, kept across units, groups and sectors; resetting it would
    // break the prediction at the seams.
    History hist[2];
    bool stereo = pcm.channels == 2;
    // Reads past the end give silence, which fills up the last sector.
    auto sample = [&](size_t i) -> int { return i < total ? pcm.samples[i] : 0; };
    for (size_t s = 0; s < sectors; ++s) {
        for (int g = 0; g < 18; ++g) {
            uint8_t* grp = out[s].data() + 128 * g;
            size_t group_base = s * per_sector + size_t(g) * 8 * 28;
            for (int u = 0; u < 8; ++u) {
                int x[28];
                int ch = stereo ? (u & 1) : 0;
                for (int j = 0; j < 28; ++j) {
                    // In stereo, even units take the left and odd units the right samples of the
                    // same 28 frames. For unit 5 and j = 3 the offset is (2 * 28 + 3) * 2 + 1 =
                    // 119; in mono it is 5 * 28 + 3 = 143.
                    size_t i = stereo ? group_base + (size_t(u / 2) * 28 + j) * 2 + ch : group_base + size_t(u) * 28 + j;
                    x[j] = sample(i);
                }
                uint8_t nib[28];
                uint8_t param = encode_unit(x, &hist[ch], nib);
                // Each unit's parameters are stored twice (bytes 0-7 for units
                // 0-3, bytes 8-15 for units 4-7).
                int p = (u & 3) + ((u & 4) ? 8 : 0);
                // Unit 5 has p = 1 + 8 = 9, so its copies are at bytes 9 and 13.
                grp[p] = param;
                grp[p + 4] = param;
                for (int j = 0; j < 28; ++j) {
                    // Two units share a byte, the even one in the low nibble. Unit 5, sample 3
                    // goes to the high nibble of byte 16 + 2 + 12 = 30.
                    uint8_t& b = grp[16 + u / 2 + 4 * j];
                    b = (u & 1) ? uint8_t((b & 0x0F) | nib[j] << 4) : uint8_t((b & 0xF0) | nib[j]);
                }
            }
        }
    }
    return out;
}
