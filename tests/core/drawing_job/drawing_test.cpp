// The drawing job against the generated module code it replaces: each case
// runs with the job bound, with it disabled and purely interpreted, and the
// three must agree on registers, RAM and cycles; then with a timer interrupt
// before each step in turn (job against generated code). Plus the
// preconditions, the counters, and the module and digest the job binds to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "../jobs/jobs_expect.h"
#include "guest/guest_scheme.h"
#include "player/core/binder.h"
#include "player/core/job_routines.h"
#include "player/devices/disc_image.h"
#include "player/devices/os9_module.h"

using namespace jobs_test;

namespace {

// Runs the module's drain routine on a ring built in guest RAM and compares the resulting
// snapshots between execution modes. A Ring describes one case, setup_for turns it into a function
// that writes module, statics, entries and registers, and three_ways or the interrupt sweep runs
// that function anew for each mode. The constants are guest addresses shared with the stubs and
// entry routines. The last tests check the module file itself and the digest the generator writes
// for it.
constexpr uint32_t kModuleAt = 0x1F30, kLogPc = 0x1F04, kIntCount = 0x1F08;
constexpr uint32_t kAcc = 0x1F20, kCalls = 0x1F24, kPatchAt = 0x1F28;
constexpr uint32_t kA6 = 0x70000, kStatics = kA6 - 0x6E5A;  // base, limit, write, read
constexpr uint32_t kRing = 0x50000;

// The file is read on the first call and kept; callers share the one vector and must copy it
// before changing a byte.
const std::vector<uint8_t>& module_image() {
    static const std::vector<uint8_t> m = [] {
        std::ifstream in(DRAW_MODULE, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return m;
}

// Reads lines of hexadecimal address, type and name, and ignores lines with fewer fields. If a
// name occurs twice the later line wins, and an unknown name throws from at().
uint32_t module_sym(const std::string& name) {
    static const std::map<std::string, uint32_t> s = [] {
        std::map<std::string, uint32_t> out;
        std::ifstream in(DRAW_MODULE_SYM);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            std::string addr, type, n;
            if (ls >> addr >> type >> n) out[n] = uint32_t(strtoul(addr.c_str(), nullptr, 16));
        }
        return out;
    }();
    return s.at(name);
}

// The defaults describe an empty ring with D0 = 0 and every position at the base, so a case sets
// only what differs.
struct Ring {
    uint32_t base = 0x200000 + 0;  // module copy
    int32_t d0 = 0;
    std::vector<std::pair<uint32_t, uint32_t>> entries;  // module offset of the routine (0: raw address), argument
    uint32_t read = kRing, write = kRing, limit = kRing;
    uint32_t patch = 0;  // module offset entry_patch rewrites
};

// The closure holds its own copy of the Ring and rewrites the whole module each time, so a routine
// patched during one run is intact again for the next.
std::function<void()> setup_for(const Ring& r) {
    return [=] {
        const std::vector<uint8_t>& m = module_image();
        for (uint32_t i = 0; i < m.size(); ++i) m68k_write8(r.base + i, m[i]);
        m68k_write32(kModuleAt, r.base);
        m68k_write32(kStatics + 0, kRing);
        m68k_write32(kStatics + 4, r.limit);
        m68k_write32(kStatics + 8, r.write);
        m68k_write32(kStatics + 12, r.read);
        for (size_t i = 0; i < r.entries.size(); ++i) {
            m68k_write32(kRing + 8 * uint32_t(i), r.base + r.entries[i].first);
            m68k_write32(kRing + 8 * uint32_t(i) + 4, r.entries[i].second);
        }
        if (r.patch) m68k_write32(kPatchAt, r.base + r.patch);
        g_cpu.A[6] = kA6;
        g_cpu.D[0] = uint32_t(r.d0);
        // Recognisable values in D4 and D5 make a difference between the modes in saving or
        // changing these registers visible in the snapshots.
        g_cpu.D[4] = 0x44444444;
        g_cpu.D[5] = 0x55555555;
    };
}

CdiDrawingJobState drawing_state() {
    CdiDrawingJobState s{};
    cdi_drawing_job_state(&s);
    return s;
}

// Expected job counters for one run. {1, 0, 1, 1} means the job started once, met no empty slot,
// called one entry and then declined once.
struct Expect {
    uint64_t runs, empty, called, declines;
};

Snap three_ways(const char* stub, const Ring& r, const std::string& what, Expect e) {
    auto setup = setup_for(r);
    Snap job = run(kJob, stub, setup);
    // Read straight after the job run, before the other two modes reset the board, so the counters
    // describe that run alone.
    const CdiDrawingJobState st = drawing_state();
    Snap gen = run(kGenerated, stub, setup);
    Snap ref = run(kInterpreted, stub, setup);
    expect_same(job, gen, what + " (job / generated)");
    expect_same(job, ref, what + " (job / interpreted)");
    EXPECT_EQ(st.runs, e.runs) << what;
    EXPECT_EQ(st.empty_slots, e.empty) << what;
    EXPECT_EQ(st.entries_called, e.called) << what;
    EXPECT_EQ(st.declines, e.declines) << what;
    EXPECT_EQ(st.interrupts, 0u) << what;
    return job;
}

// The arguments 1, 2 and 4 are separate bits, so the sum 7 shows that each entry ran once. Three
// entries of 8 bytes put the write position at kRing + 24.
Ring three_adds(uint32_t base, uint32_t limit) {
    Ring r;
    r.base = base;
    r.d0 = 3;
    const uint32_t add = module_sym("entry_add");
    r.entries = {{add, 1}, {add, 2}, {add, 4}};
    r.write = kRing + 24;
    r.limit = limit;
    return r;
}

TEST(DrawingJob, BindsToTheModuleOnTheDisc) {
    reset_board(kJob);
    ASSERT_NE(cdi_drawing_entry, nullptr);
    // Has to be an ASSERT, since the next check indexes row 0 of the module table.
    ASSERT_EQ(g_cdi_native_module_count, 1u);
    EXPECT_EQ(memcmp(cdi_drawing_module_sha256, g_cdi_native_modules[0].identity, 32), 0);
}

TEST(DrawingJob, DrainsAsTheGeneratedCodeDoes) {
    Ring empty_ring;  // D0 = 0: both positions back to the base, nothing called
    empty_ring.base = 0x10000;
    empty_ring.read = kRing + 16;
    empty_ring.write = kRing + 40;
    Snap s = three_ways("call_drain", empty_ring, "D0 = 0", {1, 0, 0, 0});
    EXPECT_EQ(ram_long(s, kStatics + 8), kRing);
    EXPECT_EQ(ram_long(s, kStatics + 12), kRing);

    Ring negative = empty_ring;
    negative.d0 = -1;
    three_ways("call_drain", negative, "D0 = -1", {1, 0, 0, 0});
    Ring too_many = empty_ring;
    too_many.d0 = 1025;
    too_many.read = too_many.write = kRing;  // the generated code then skips 1,025 empty slots
    // All counters stay at 0: the job neither starts nor counts a decline for 1,025 entries, and
    // the result must still match the other modes.
    three_ways("call_drain", too_many, "D0 = 1025", {0, 0, 0, 0});

    Ring one_empty = empty_ring;
    one_empty.d0 = 2;
    one_empty.read = one_empty.write = kRing;
    three_ways("call_drain", one_empty, "read = write", {1, 2, 0, 0});

    for (uint32_t base : {0x10000u, 0x200000u}) {
        const std::string where = base == 0x10000 ? " (bank 0)" : " (bank 1)";
        // The entries lie at +0, +8 and +16. With the limit at +16 the third read wraps the
        // position to the base; with the limit at +24, as in the second case, it ends at +24 and
        // stays.
        s = three_ways("call_drain", three_adds(base, kRing + 16), "three entries, wrap" + where, {1, 0, 3, 0});
        EXPECT_EQ(ram_long(s, kAcc), 7u);
        EXPECT_EQ(ram_long(s, kStatics + 12), kRing) << "read position wrapped";
        s = three_ways("call_drain", three_adds(base, kRing + 24), "three entries, at the limit" + where, {1, 0, 3, 0});
        EXPECT_EQ(ram_long(s, kStatics + 12), kRing + 24) << "read position at the limit stays";
    }
}

TEST(DrawingJob, HandsBackWhatItCannotDoSafely) {
    // The entry's longwords at an odd address: the job declines at step 11 and
    // the generated code goes on to the same fatal fault as without the job.
    Ring odd = three_adds(0x10000, kRing + 16);
    odd.read = kRing + 1;
    // Derived from the shifted read. The first entry is the bytes 00 02 70 82 00 00 00 01,
    // followed by 00 from the next, so reading from +1 gives A0 = $02708200 and D0 = $00000100. A
    // dead process returns no snapshot, so both modes are held to this one pattern.
    const char* fault = "UNMAPPED R8 @ \\$00708200 .*\n.*D0=\\$00000100  A0=\\$02708200";
    EXPECT_DEATH(run(kJob, "call_drain", setup_for(odd)), fault);
    EXPECT_DEATH(run(kGenerated, "call_drain", setup_for(odd)), fault);

    // The statics at an odd address after an entry: decline at step 15.
    Ring bump = three_adds(0x10000, kRing + 16);
    bump.d0 = 1;
    bump.entries[0] = {module_sym("entry_bump_a6"), 0};
    three_ways("call_drain", bump, "statics made odd by an entry", {1, 0, 1, 1});

    Ring patch = three_adds(0x10000, kRing + 16);
    patch.entries[1] = {module_sym("entry_patch"), 0};
    patch.patch = 0x17058;  // rewrites ADDQ.L #1,D5 of the routine
    // Only two of the three entries are counted: after the second has rewritten the routine, the
    // job must not continue with its own idea of the code. The snapshots show that the remaining
    // work still matches.
    three_ways("call_drain", patch, "routine rewritten by an entry", {1, 0, 2, 0});

    Ring replace = three_adds(0x10000, kRing + 16);
    replace.entries[0] = {module_sym("entry_replace"), 0};
    // The first entry returns to another address, so the job counts one call and leaves the rest
    // to the guest code, without a decline.
    three_ways("call_drain", replace, "return address replaced", {1, 0, 1, 0});

    three_ways("call_drain_jsr", three_adds(0x10000, kRing + 16), "JSR in place of the BSR", {0, 0, 0, 0});
}

TEST(DrawingJob, InterruptBeforeEveryStepLeavesTheSameFrame) {
    std::set<uint32_t> seen;
    auto sweep = [&](const Ring& r, int ticks) {
        auto setup = setup_for(r);
        // The sled length shifts the start of the drain against the timer, which moves the
        // interrupt to another step. For 30 ticks the integer bound is 2880 / 7 + 2 = 413, for 6
        // ticks 84, each capped at kSled.
        for (int sled = 0; sled < std::min(kSled, ticks * 96 / 7 + 2); ++sled) {
            Snap job = run(kJob, "call_drain", setup, sled, ticks);
            Snap gen = run(kGenerated, "call_drain", setup, sled, ticks);
            expect_same(job, gen, "sled " + std::to_string(sled));
            if (::testing::Test::HasFailure()) return;
            // Only runs with exactly one interrupt count as coverage; subtracting the load address
            // turns the logged PC into a module offset.
            if (ram_long(job, kIntCount) == 1) seen.insert(ram_long(job, kLogPc) - r.base);
        }
    };
    sweep(three_adds(0x10000, kRing + 16), 30);
    Ring zero;
    zero.base = 0x10000;
    // D0 = 0 takes the path that sets both positions back to the base. Offsets from both sweeps
    // are merged in the set checked below.
    sweep(zero, 6);
    // Matching snapshots alone would not show that a step was ever interrupted, so each step must
    // appear in the set. The 0x10000 added here belongs to the module offset; the load address is
    // already subtracted.
    for (const JobDrawingOp& op : kJobDrawingOps)
        EXPECT_TRUE(seen.count(0x10000u + op.offset)) << std::hex << "no interrupt at offset $" << 0x10000 + op.offset;
}

// ---- the module and the digest --------------------------------------------

TEST(DrawingModule, PassesTheOs9ChecksAndHoldsTheRoutine) {
    const std::vector<uint8_t>& m = module_image();
    ASSERT_GE(m.size(), 0x17076u);
    EXPECT_EQ(m[0], 0x4A);
    EXPECT_EQ(m[1], 0xFC);
    EXPECT_EQ(os9_module_header_parity_ok(m.data()), 1);
    // The checksum runs over the whole module including its three stored CRC bytes, which for an
    // intact module gives a fixed residue.
    EXPECT_EQ(os9_module_crc24(m.data(), m.size()), kOs9CrcResidue);
    // GNU as encoded the routine's 29 instructions to exactly its fixed bytes.
    EXPECT_EQ(memcmp(&m[kJobDrawingOffset], kJobDrawingCode, sizeof kJobDrawingCode), 0);
}

// Collects the standard output of a shell command; the result is empty if the command cannot be
// started.
std::string run_text(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// Spacing and upper-case digits must equal the generator's output exactly, because the result is
// searched for as plain text.
std::string c_bytes(const uint8_t* d) {
    std::string s;
    char b[8];
    for (int i = 0; i < 32; ++i) {
        snprintf(b, sizeof b, i ? ", 0x%02X" : "0x%02X", d[i]);
        s += b;
    }
    return s;
}

TEST(DrawingModule, DigestIsTheModuleFilesAndAChangedRoutineHasNone) {
    std::string want = run_text(std::string(PYTHON3) + " -c \"import hashlib; print(hashlib.sha256(open('" DRAW_MODULE
                                                       "','rb').read()).hexdigest())\"");
    // Cuts the newline that print adds after the 64 digits. Shorter output is filled with NUL
    // characters and so fails the comparison.
    want.resize(64);
    char got[65] = {};
    for (int i = 0; i < 32; ++i) snprintf(got + 2 * i, 3, "%02x", cdi_drawing_module_sha256[i]);
    EXPECT_EQ(std::string(got), want);

    // A copy with one routine byte changed (CRC and parity kept whole).
    std::vector<uint8_t> m = module_image();
    m[kJobDrawingOffset + 0x40] ^= 0x01;
    // Computed after the byte is changed, over everything but the last three bytes, then
    // complemented and stored high byte first. The module thus still passes its CRC check, and
    // only the routine differs.
    const uint32_t crc = ~os9_module_crc24(m.data(), m.size() - 3) & 0xFFFFFF;
    m[m.size() - 3] = uint8_t(crc >> 16), m[m.size() - 2] = uint8_t(crc >> 8), m[m.size() - 1] = uint8_t(crc);
    const std::string dir = testing::TempDir() + "drawing_changed";
    ASSERT_EQ(system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    {
        // The inner block closes the file, so all bytes are written before the generator opens it.
        std::ofstream out(dir + "/changed.mod", std::ios::binary);
        out.write(reinterpret_cast<const char*>(m.data()), std::streamsize(m.size()));
    }
    ASSERT_EQ(system((std::string(RECOMP) + " --rom " JOBS_ROM " --module '" + dir + "/changed.mod' --out '" + dir +
                      "' --name changed > /dev/null")
                         .c_str()),
              0);
    std::ifstream in(dir + "/changed_tables.cpp");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const uint8_t zero[32] = {};
    EXPECT_NE(text.find("cdi_drawing_module_sha256[32] = {" + c_bytes(zero) + "}"), std::string::npos);
}

}  // namespace
