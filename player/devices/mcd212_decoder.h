// MCD212 decoder state shared by its register loads (mcd212_control.cpp),
// plane decoding (mcd212_decode.cpp) and line composition (mcd212_video.cpp).
#pragma once
#include <cstdint>
#include <type_traits>

// Coding methods as stored (the control words use the hardware's codes).
enum Mcd212Method : uint8_t {
    kMethodOff = 0,
    kMethodRgb555 = 1,
    kMethodDyuv = 2,
    kMethodClut8 = 3,
    kMethodClut7 = 4,
    kMethodClut7Bank = 5,
    kMethodClut4 = 6,
};

enum Mcd212FileType : uint8_t { kFileBitmap = 0, kFileRunLength = 1, kFileMosaic = 2 };

inline constexpr uint32_t kMcd212LinePixels = 768;

struct Mcd212PlaneRegs {
    uint8_t method, file_type, depth, mosaic;
    uint8_t transparency, icf, hold_enable, hold_count;
    uint32_t dyuv_start;  // bits 16-23 Y, 8-15 U, 0-7 V
    uint32_t transparent_colour, mask_colour;
};

// The registers control programs load. Plain and without padding: a line
// snapshot compares this block byte for byte.
struct Mcd212Regs {
    Mcd212PlaneRegs plane[2];
    uint32_t clut[256];  // 0xFFRRGGBB
    uint32_t matte[8];   // 24 bits used
    uint64_t cursor_blink_start;
    uint16_t cursor_x, cursor_y;
    uint16_t cursor_pattern[16];  // bit 15 leftmost
    uint8_t clut_bank, bank_select, two_mattes, external_video;
    uint8_t mixing, b_in_front, backdrop, cursor_enable;
    uint8_t cursor_colour, cursor_half, cursor_complement, cursor_on;
    uint8_t cursor_off, reserved[7];
};
static_assert(std::has_unique_object_representations_v<Mcd212Regs>);

// Where a plane's pixels for one row come from (scanout_source).
struct Mcd212PlaneSource {
    uint32_t address;
    uint16_t width;  // source width in plane pixels
    uint8_t scale;   // 2 when width <= 384, else 1
    uint16_t bytes;  // bytes consumed
    uint8_t direct;  // compose straight from the run-length stream
};

// The decoder state `video` lives in mcd212_video.cpp; these reach into it.
Mcd212Regs& mcd212_regs();
uint32_t* mcd212_plane_line(uint32_t plane);  // 768 pixels, 0xAARRGGBB
uint32_t mcd212_frame_width();                 // W: 768 or 720
uint64_t mcd212_published_fields();

[[noreturn]] void mcd212_video_fatal(const char* what, uint32_t value);

void mcd212_video_control(uint32_t plane, uint32_t word);
uint32_t decode_plane(uint32_t plane, uint32_t address, uint32_t other_address, uint32_t width);
void mcd212_pixel_hold(uint32_t plane);
// One DYUV pixel's colour (0xFFRRGGBB) from its Y, U and V bytes.
uint32_t mcd212_dyuv_rgb(uint8_t y, uint8_t u, uint8_t v);
Mcd212PlaneSource scanout_source(uint32_t plane, uint32_t address, uint32_t other_address, uint32_t width);

// A source byte of guest DRAM; outside both banks the decoder stops.
uint8_t mcd212_source_byte(uint32_t address);
