// A tiny module in the generated-code scheme, written by hand: the image is
// built with the mkmod library, and module 000 (and its patched twin 001)
// are translated here the way the generator would.
#pragma once
#include <cstdint>
#include <vector>

// Module image layout (offsets into the module).
inline constexpr uint32_t kFixMoveq = 0x48;   // moveq #1,d0              7001
inline constexpr uint32_t kFixAddq = 0x4A;    // addq.l #1,d0             5280
inline constexpr uint32_t kFixMoveImm = 0x4C; // move.l #imm,d1           223C iiii iiii
inline constexpr uint32_t kFixStore = 0x52;   // move.b d1,(a0)           1081
inline constexpr uint32_t kFixAdd = 0x54;     // add.l d1,d0              D081
inline constexpr uint32_t kFixRts = 0x56;     // rts                      4E75
inline constexpr uint32_t kFixImmLow = 0x51;  // last byte of the immediate (0x78)
inline constexpr uint32_t kFixOffsets[] = {kFixMoveq, kFixAddq, kFixMoveImm, kFixStore, kFixAdd, kFixRts};

enum FixtureImage {
    kFixGood = 0,       // manifest row 0, module 000
    kFixBadParity = 1,  // the good image with its header word at +46 altered (row 1)
    kFixPatched = 2,    // same size, immediate $12345679 (row 2, module 001)
    kFixUnknown = 3,    // same size, immediate $1234567A: in no manifest row
};

const std::vector<uint8_t>& fixture_image(FixtureImage which);
uint32_t fixture_size();

// Copies an image into guest RAM through the memory map, as a loader would.
void fixture_load(uint32_t base, const std::vector<uint8_t>& image);

// Guest addresses whose instruction ran as generated code, in order.
extern std::vector<uint32_t> g_fixture_native;

int cdi_module_000_dispatch(uint32_t base, uint32_t offset);
int cdi_module_001_dispatch(uint32_t base, uint32_t offset);
void cdi_module_000_func_000048();
