// OS-9 module image builder. Layout: header, code (padded to even), the
// initialised-data block {u32 data offset, u32 byte count, bytes}, the name,
// and the CRC-24 in the last three bytes.
#include "tools/mkmod/mkmod_image.h"

#include "player/devices/disc_image.h"
#include "player/devices/os9_module.h"

namespace {

// Executable modules have extra header fields at offsets 48 to 71, so their code starts at 72.
constexpr uint32_t kExecHeaderSize = 0x48;
constexpr uint32_t kMaxImage = 0x1000000;

void put16(std::vector<uint8_t>& v, uint32_t at, uint32_t x) {
    v[at] = uint8_t(x >> 8);
    v[at + 1] = uint8_t(x);
}

void put32(std::vector<uint8_t>& v, uint32_t at, uint32_t x) {
    put16(v, at, x >> 16);
    put16(v, at + 2, x);
}

// Keeps the next part of the image on an even offset.
void pad_even(std::vector<uint8_t>& v) {
    if (v.size() & 1) v.push_back(0);
}

// Lets callers pass a null error, and returns false so that a check can report and leave in one
// statement.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool mkmod_type_is_executable(uint8_t type) {
    switch (type) {
    case kOs9TypeProgram: case kOs9TypeSubroutine: case kOs9TypeMulti: case kOs9TypeTrap:
    case kOs9TypeSystem: case kOs9TypeFileManager: case kOs9TypeDriver:
        return true;
    default:
        return false;
    }
}

uint32_t mkmod_code_offset(uint8_t type) {
    return mkmod_type_is_executable(type) ? kExecHeaderSize : kOs9HeaderSize;
}

// Checks the spec, lays the parts out in order and fills in the header once their offsets are
// known. The caller's image is replaced only on success.
bool mkmod_build(const MkmodSpec& spec, std::vector<uint8_t>* image, std::string* error) {
    if (spec.name.empty() || spec.name.size() > 63) return fail(error, "module name must have 1 to 63 characters");
    for (unsigned char c : spec.name)
        if (c < 0x21 || c > 0x7E) return fail(error, "module name must be printable ASCII without spaces");
    const bool exec = mkmod_type_is_executable(spec.type);
    if (exec) {
        if (spec.code.empty()) return fail(error, "an executable module needs code");
        if (spec.exec >= spec.code.size() || (spec.exec & 1)) return fail(error, "entry offset must be even and inside the code");
        // 0 means no trap handler, so a handler at the very start of the code cannot be expressed.
        if (spec.excpt && (spec.excpt >= spec.code.size() || (spec.excpt & 1)))
            return fail(error, "trap handler offset must be even and inside the code");
    } else if (spec.exec || spec.excpt || spec.stack || spec.mem || !spec.data.empty()) {
        // A data or descriptor module carries its contents as "code".
        return fail(error, "entry, trap handler, memory, stack and data apply only to executable modules");
    }
    // The spare 0x100 leaves room for the header, data prefix, padding, name terminator and CRC,
    // and the limit keeps offsets within 32 bits.
    if (spec.code.size() + spec.data.size() + spec.name.size() + 0x100 > kMaxImage)
        return fail(error, "module image would exceed 16 MiB");

    const uint32_t code_at = mkmod_code_offset(spec.type);
    std::vector<uint8_t> m(code_at, 0);
    m.insert(m.end(), spec.code.begin(), spec.code.end());
    pad_even(m);

    // Stays 0 when there is no initialised data, and goes into the header that way.
    uint32_t idata_at = 0;
    if (!spec.data.empty()) {
        idata_at = uint32_t(m.size());
        m.resize(m.size() + 8, 0);
        put32(m, idata_at, 0);  // copied to the start of the data area
        put32(m, idata_at + 4, uint32_t(spec.data.size()));
        m.insert(m.end(), spec.data.begin(), spec.data.end());
        pad_even(m);
    }

    const uint32_t name_at = uint32_t(m.size());
    for (size_t i = 0; i < spec.name.size(); i++) {
        uint8_t c = uint8_t(spec.name[i]);
        // With this option the name "abc" ends in 0x63 | 0x80 = 0xE3; the zero byte still follows.
        if (spec.bit7_name && i + 1 == spec.name.size()) c |= 0x80;
        m.push_back(c);
    }
    m.push_back(0);
    pad_even(m);

    // The padded image is even, so the total is odd. 10 code bytes and the name "abc" without data
    // in an executable module give 72 + 10 + 4 = 86, plus 3 = 89.
    const uint32_t size = uint32_t(m.size()) + 3;
    m.resize(size, 0);

    put16(m, 0, kOs9ModuleSync);
    put16(m, 2, spec.sysrev);
    put32(m, kOs9SizeField, size);
    put32(m, 8, spec.owner);
    put32(m, kOs9NameField, name_at);
    put16(m, 16, spec.access);
    m[18] = spec.type;
    m[19] = spec.lang;
    m[20] = spec.attr;
    m[21] = spec.revision;
    put16(m, 22, spec.edition);
    // +24 usage comment, +28 symbol table and +32..+45 stay zero.
    if (exec) {
        // The spec counts from the start of the code, the header from the start of the module:
        // entry 0x20 is stored as 0x68.
        put32(m, 48, code_at + spec.exec);
        put32(m, 52, spec.excpt ? code_at + spec.excpt : 0);
        uint32_t mem = spec.mem;
        // The memory size is raised to hold at least the initialised data, then rounded up to
        // even: 5 becomes 6.
        if (mem < spec.data.size()) mem = uint32_t(spec.data.size());
        put32(m, 56, (mem + 1) & ~1u);
        put32(m, 60, spec.stack);
        put32(m, 64, idata_at);
        put32(m, 68, 0);  // no initialised references
    }
    // Parity comes after the other header fields, which it protects, and before the CRC, which
    // covers the parity word as well.
    put16(m, kOs9ParityField, os9_module_header_parity(m.data()));

    // Leaves out the last three bytes, where the inverted result is stored with the high byte
    // first.
    const uint32_t crc = os9_module_crc24(m.data(), size - 3) ^ 0xFFFFFF;
    m[size - 3] = uint8_t(crc >> 16);
    m[size - 2] = uint8_t(crc >> 8);
    m[size - 1] = uint8_t(crc);
    *image = std::move(m);
    return true;
}
