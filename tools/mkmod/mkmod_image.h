// Building OS-9 module images: header, code, initialised data, name, CRC.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// OS-9 module types (the high nibble is not used here: type and language
// are separate bytes in the 68000 header).
enum : uint8_t {
    kOs9TypeProgram = 1, kOs9TypeSubroutine = 2, kOs9TypeMulti = 3, kOs9TypeData = 4,
    kOs9TypeTrap = 11, kOs9TypeSystem = 12, kOs9TypeFileManager = 13, kOs9TypeDriver = 14,
    kOs9TypeDescriptor = 15,
};

struct MkmodSpec {
    std::string name;                 // 1..63 printable ASCII characters
    std::vector<uint8_t> code;        // placed right after the header
    std::vector<uint8_t> data;        // initialised data, copied by the loader
    uint32_t exec = 0;                // entry point, offset within the code
    uint32_t excpt = 0;               // trap handler, offset within the code (0: none)
    uint8_t type = kOs9TypeProgram;
    uint8_t lang = 1;                 // object code
    uint8_t attr = 0x80;              // re-entrant
    uint8_t revision = 0;
    uint16_t edition = 1;
    uint16_t access = 0x0555;         // read and execute for everyone
    uint16_t sysrev = 1;
    uint32_t owner = 0;
    uint32_t mem = 0;                 // data area size; at least the initialised data
    uint32_t stack = 0;               // extra stack the process needs
    bool bit7_name = true;            // last name character carries bit 7 (then a NUL)
};

// Module offset at which the code starts for a module of this type: after the
// executable header (entry, trap handler, memory, stack, data) or right after
// the common header for data and descriptor modules.
uint32_t mkmod_code_offset(uint8_t type);
bool mkmod_type_is_executable(uint8_t type);

// Builds the image. On failure returns false and sets *error.
bool mkmod_build(const MkmodSpec& spec, std::vector<uint8_t>* image, std::string* error);
