// Every first word against binutils' 68000 disassembler: whether it is an
// instruction and how long it is.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "player/core/decoder.h"

namespace {

constexpr const char* kObjdump = "/usr/bin/m68k-linux-gnu-objdump";
constexpr uint32_t kStride = 16;
constexpr uint32_t kCases = 65536;

// Slot layout: opcode, four extension words that make every addressing mode
// look sane ((0,An,D0.W) indexes, abs.L $00000004, bit #0, mask 0), then
// NOPs. Whatever objdump does not take as part of the opcode decodes as
// ORI.B #n,Dn pairs and NOPs that end inside the slot, so the listing is back
// in step at every slot start.
std::vector<uint8_t> make_image() {
    static const uint16_t tail[7] = {0x0000, 0x0004, 0x0000, 0x0004, 0x4E71, 0x4E71, 0x4E71};
    std::vector<uint8_t> img(size_t(kCases) * kStride);
    for (uint32_t op = 0; op < kCases; op++) {
        uint8_t* p = &img[size_t(op) * kStride];
        p[0] = uint8_t(op >> 8);
        p[1] = uint8_t(op);
        for (int i = 0; i < 7; i++) {
            p[2 + 2 * i] = uint8_t(tail[i] >> 8);
            p[3 + 2 * i] = uint8_t(tail[i]);
        }
    }
    return img;
}

struct Oracle {
    std::vector<int> length;  // per opcode: bytes, 0 = not an instruction, -1 = no line at slot
};

// Runs objdump once over the whole image and reads the listing.
bool run_objdump(const std::vector<uint8_t>& img, Oracle* out, std::string* err) {
    std::string path = ::testing::TempDir() + "decoder_oracle_" + std::to_string(getpid()) + ".bin";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) { *err = "cannot write " + path; return false; }
    std::fwrite(img.data(), 1, img.size(), f);
    std::fclose(f);
    std::string cmd = std::string(kObjdump) + " -D -b binary -m m68k:68000 " + path;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) { *err = "cannot run objdump"; std::remove(path.c_str()); return false; }
    out->length.assign(kCases, -1);
    char line[512];
    long prev_slot = -1;
    uint32_t prev_addr = 0;
    bool prev_valid = false;
    while (std::fgets(line, sizeof line, p)) {
        unsigned addr;
        int n = 0;
        if (std::sscanf(line, " %x:%n", &addr, &n) != 1 || n == 0 || line[n] != '\t') continue;
        const char* text = std::strchr(line + n + 1, '\t');
        if (!text) continue;  // continuation of a long instruction's bytes
        text++;
        if (prev_slot >= 0) out->length[prev_slot] = prev_valid ? int(addr - prev_addr) : 0;
        prev_slot = (addr % kStride == 0 && addr / kStride < kCases) ? long(addr / kStride) : -1;
        prev_addr = addr;
        prev_valid = text[0] != '.';  // ".short 0x...." marks an undecodable word
    }
    int rc = pclose(p);
    std::remove(path.c_str());
    if (prev_slot >= 0) out->length[prev_slot] = prev_valid ? int(img.size() - prev_addr) : 0;
    if (rc != 0) { *err = "objdump failed"; return false; }
    return true;
}

// Where binutils and a 68000 part ways. Each entry names the opcodes by mask
// and value and says why; every entry must still be seen to disagree.
struct Disagreement {
    uint16_t mask, value;
    bool for_68000;  // also applies to m68k_decode_68000
    const char* why;
};

const Disagreement kKnown[] = {
    // $4AFD: objdump's "swbegl" pseudo-op for switch tables; on a 68000 it is
    // TAS with the unused mode 7.5, an illegal instruction.
    {0xFFFF, 0x4AFD, true, "swbegl pseudo-op"},
    // MOVEC is 68010+; we decode it (one extension word) so the generator can
    // report it, and m68k_decode_68000 reads it as a one-word ILLEGAL.
    {0xFFFE, 0x4E7A, true, "MOVEC"},
    // SUBQ.B #q,An: objdump accepts it although byte size on An is not a
    // 68000 encoding (it does reject the matching ADDQ.B #q,An).
    {0xF1F8, 0x5108, true, "SUBQ.B to An"},
    // Bcc with displacement byte $FF is the 68020 32-bit form; objdump reads
    // a short branch to addr + 1. m68k_decode rejects it, m68k_decode_68000
    // reads it like objdump.
    {0xF0FF, 0x60FF, false, "68020 long-branch escape"},
    // F-line: objdump decodes 68881/68851 coprocessor forms even for a
    // 68000; the 68000 itself takes the F-line trap.
    {0xF000, 0xF000, true, "F-line coprocessor"},
};

const Disagreement* known(uint32_t op, bool for_68000) {
    for (const Disagreement& d : kKnown)
        if ((op & d.mask) == d.value && (!for_68000 || d.for_68000)) return &d;
    return nullptr;
}

}  // namespace

TEST(DecoderOracle, EveryOpcodeMatchesObjdump) {
    if (access(kObjdump, X_OK) != 0) GTEST_SKIP() << kObjdump << " not installed";
    std::vector<uint8_t> img = make_image();
    Oracle oracle;
    std::string err;
    ASSERT_TRUE(run_objdump(img, &oracle, &err)) << err;
    M68kImageView view{img.data(), uint32_t(img.size())};
    int unexpected = 0;
    std::vector<int> seen(std::size(kKnown), 0);
    for (int pass = 0; pass < 2; pass++) {
        bool d68000 = pass == 1;
        for (uint32_t op = 0; op < kCases; op++) {
            uint32_t base = op * kStride;
            int theirs = oracle.length[op];
            ASSERT_GE(theirs, 0) << "objdump listing out of step at opcode " << std::hex << op;
            M68kInsn insn;
            int ok = d68000 ? m68k_decode_68000(&view, base, &insn) : m68k_decode(&view, base, &insn);
            int ours = ok ? insn.length : 0;
            if (ours == theirs) continue;
            if (const Disagreement* d = known(op, d68000)) {
                seen[d - kKnown]++;
                continue;
            }
            if (++unexpected <= 40)
                ADD_FAILURE() << (d68000 ? "m68k_decode_68000" : "m68k_decode") << " $" << std::hex
                              << op << std::dec << ": length " << ours << ", objdump " << theirs;
        }
    }
    EXPECT_EQ(unexpected, 0);
    for (size_t i = 0; i < std::size(kKnown); i++)
        EXPECT_GT(seen[i], 0) << "listed disagreement no longer seen: " << kKnown[i].why;
}
