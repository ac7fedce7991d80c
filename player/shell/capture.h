// Headless capture: a range of completed fields as binary PPM files and the
// title's audio as one WAV file. The capture lives in the MCD212's per-field
// hook and ends the process with exit code 0 after the last field of the
// range; output failures end it with exit code 2.
#pragma once
#include <cstdint>

int cdi_capture_parse_arg(int argc, char** argv, int* index);
int cdi_capture_requested();
int cdi_capture_begin();
// Finishes a capture that is still running (header rewritten, hook removed);
// nothing otherwise. Start-up calls it when a run ends before the range does.
void cdi_capture_finish();

// Audio frames each field carries, at the NTSC field rate whatever the
// display standard. (37,800 x 1,001 / 60,000 is exactly 630.63, whose double
// sum over 1,000 fields comes out one frame short of 630,630; this value
// gives 630,630.)
inline constexpr double kCaptureFramesPerField = 630.6306306306307;
inline constexpr uint64_t kCaptureWavFrameLimit = 0x3FFFFFF6;

// For tests: the field hook itself, the audio source it drains (the XA
// decoder's ring unless replaced), and a way back to the unparsed state.
void cdi_capture_field_hook(uint64_t field, const uint32_t* pixels, uint16_t width, uint16_t height);
void cdi_capture_set_audio_source(uint32_t (*read_frames)(int16_t* dst, uint32_t max_frames));
void cdi_capture_reset();
// Pretends this many frames are already in the WAV file (for the size limit).
void cdi_capture_set_wav_frames(uint64_t frames);
