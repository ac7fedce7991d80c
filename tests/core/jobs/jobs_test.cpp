// The loader, memory and service jobs against the generated code they
// replace: every case runs with the jobs bound, with the jobs disabled and
// purely interpreted, and must leave the same registers, RAM and cycles;
// then again with a timer interrupt falling before each step of the run in
// turn (job against generated code: the interpreter alone takes no
// interrupts), with equal frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <set>

#include "guest/guest_scheme.h"
#include "jobs_expect.h"
#include "player/core/job_routines.h"
#include "player/core/sha256.h"

using namespace jobs_test;

namespace {

// Each test hands a setup function and the name of a ROM stub to the harness, which resets the
// board, runs the setup and calls the stub, then snapshots registers, RAM and cycles for
// comparison. The job counters are read afterwards, so the last run before such a read must be one
// with the jobs bound. Interrupt sweeps read a log in low RAM, at the addresses below, that holds
// the status register, the PC and the number of interrupts taken. The final group checks the step
// tables, digests and binding against the ROM image itself.
constexpr uint32_t kLogSr = 0x1F00, kLogPc = 0x1F04, kIntCount = 0x1F08;
// Parameters of the fill stubs: fill_setup() writes them to these RAM cells, while destination and
// width go in D0 and D1.
constexpr uint32_t kRows = 0x1F10, kValue = 0x1F14, kPitch = 0x1F18;

using CaseSetup = std::function<void()>;

// The three runs of a case agree; returns the job run.
Snap three_ways(const char* stub, const CaseSetup& setup, const std::string& what) {
    Snap job = run(kJob, stub, setup);
    Snap gen = run(kGenerated, stub, setup);
    Snap ref = run(kInterpreted, stub, setup);
    // The trampoline and the interpreter report a normal end with different codes, so each is
    // tested against its own.
    EXPECT_EQ(job.end, CDI_TRAMPOLINE_STOPPED) << what;
    EXPECT_EQ(ref.end, INTERP_DONE) << what;
    expect_same(job, gen, what + " (job / generated)");
    expect_same(job, ref, what + " (job / interpreted)");
    return job;
}

// Sweeps a timer interrupt across the run: for each sled length the job run
// equals the generated run (frame included). The interrupt comes after
// ticks x 96 cycles; each sled instruction moves the call 7 cycles later, so
// sleds up to that many cycles bring every step under it. Returns the frame
// PCs seen.
std::set<uint32_t> interrupt_sweep(const char* stub, const CaseSetup& setup, int ticks, const std::string& what) {
    std::set<uint32_t> pcs;
    // The count covers the wait before the interrupt in steps of 7 cycles, plus two for rounding
    // and the far edge: 40 ticks are 3840 cycles, 3840 / 7 is 548, so 550 sleds. The ROM has kSled
    // sled instructions, and a larger count would start before them.
    const int sleds = std::min(kSled, ticks * 96 / 7 + 2);
    for (int sled = 0; sled < sleds; ++sled) {
        Snap job = run(kJob, stub, setup, sled, ticks);
        Snap gen = run(kGenerated, stub, setup, sled, ticks);
        const std::string at = what + " sled " + std::to_string(sled);
        expect_same(job, gen, at);
        // HasFailure() covers the whole test, so the sweep ends at the first mismatch instead of
        // repeating it for hundreds of sled lengths. The set is then incomplete, and the caller's
        // coverage checks may fail too.
        if (::testing::Test::HasFailure()) return pcs;
        // RAM is cleared at reset, so a count of 0 means no interrupt was logged and the PC cell
        // holds nothing useful. Just the runs with exactly one interrupt add to the coverage.
        if (ram_long(job, kIntCount) == 1) pcs.insert(ram_long(job, kLogPc));
    }
    return pcs;
}

// ---- loader ---------------------------------------------------------------

constexpr uint32_t kBlock = 0x13000;

// The setup is returned as a closure because run() must call it after its reset, which clears RAM.
// It captures by value, since it outlives these parameters.
CaseSetup loader_setup(uint32_t d3, uint32_t a0 = kBlock) {
    return [=] {
        for (uint32_t i = 0; i < 600; ++i) m68k_write32(kBlock + 4 * i, 0x9E3779B9u * (i + 1));
        // The pattern stays at kBlock whatever a0 is, so a refusal case can point A0 elsewhere
        // without writing outside RAM.
        g_cpu.A[0] = a0;
        g_cpu.D[1] = 0x12345678;
        g_cpu.D[3] = d3;
        g_cpu.D[5] = 0x04C11DB7;
    };
}

CdiLoaderJobState loader_state() {
    CdiLoaderJobState s{};
    cdi_loader_job_state(&s);
    return s;
}

TEST(LoaderJob, FoldsAsTheGeneratedCodeDoes) {
    struct {
        uint32_t d3;
        // Passes are the low byte of D3 plus one: 5 gives 6, while $100 has a low byte of 0 and
        // gives 1. One handover is expected whatever the number of passes.
        uint64_t passes, handovers;
    } cases[] = {{0, 1, 1}, {5, 6, 1}, {0x100, 1, 1}};
    for (auto& c : cases) {
        const std::string what = "D3=" + std::to_string(c.d3);
        Snap s = three_ways("call_loader", loader_setup(c.d3), what);
        (void)s;
        // three_ways() ends with an interpreted run after its own reset, so the job runs once more
        // before its counters are read. Expecting one run in each case relies on the counters
        // starting again from zero with every board.
        run(kJob, "call_loader", loader_setup(c.d3));
        const CdiLoaderJobState st = loader_state();
        EXPECT_EQ(st.runs, 1u) << what;
        EXPECT_EQ(st.passes, c.passes) << what;
        EXPECT_EQ(st.handovers, c.handovers) << what;
        EXPECT_EQ(st.interrupts, 0u) << what;
    }
}

// A refusal must return 0 and leave no trace, because the caller then goes on with the generated
// code from the same CPU state. With D3 = 5 six longwords are read, 24 bytes: from $7FFF8 they
// reach $8000F, 16 bytes past the end of RAM bank 0.
TEST(LoaderJob, RefusesBlocksItCannotReadSafely) {
    struct {
        const char* what;
        uint32_t a0, d3;
    } cases[] = {
        {"A0 odd", kBlock + 1, 3},
        {"D3 above $FFFF", kBlock, 0x10000},
        {"across $80000", 0x7FFF8, 5},
        {"across $280000", 0x27FFF8, 5},
    };
    for (auto& c : cases) {
        reset_board(kJob);
        ASSERT_NE(cdi_loader_entry, nullptr);
        loader_setup(c.d3, c.a0)();
        // The copy is taken after the setup and compared as raw bytes, so a change to any register
        // or flag counts as a failure.
        const M68kCpuState before = g_cpu;
        const uint64_t ops = g_hle_operation_count;
        EXPECT_EQ(cdi_loader_dispatch(cdi_loader_entry), 0) << c.what;
        EXPECT_EQ(memcmp(&before, &g_cpu, sizeof g_cpu), 0) << c.what;
        EXPECT_EQ(g_hle_operation_count, ops) << c.what;
        EXPECT_EQ(loader_state().runs, 0u) << c.what;
    }
}

TEST(LoaderJob, InterruptBeforeEveryStepLeavesTheSameFrame) {
    std::set<uint32_t> want;
    // The loader and service tables hold offsets into the ROM, so kRomBase is added; the memory
    // table further down holds full addresses.
    for (int i = 0; i < kJobLoaderSteps; ++i) want.insert(kRomBase + kJobLoaderStepPc[i]);
    // These three addresses lie in the routine's fingerprinted range and must be seen as interrupt
    // points as well. The set absorbs any that the step table already gave.
    want.insert(0x406C38);
    want.insert(0x406C3A);
    want.insert(0x406C5E);
    // Passes of about 500 cycles, six of them: the interrupt falls in each.
    std::set<uint32_t> seen = interrupt_sweep("call_loader", loader_setup(5), 40, "loader D3=5");
    // Equal frames alone would prove little if the interrupt missed some steps, so each wanted PC
    // must have turned up in the sweep.
    for (uint32_t pc : want) EXPECT_TRUE(seen.count(pc)) << std::hex << "no interrupt at $" << pc;
}

// ---- memory ---------------------------------------------------------------

constexpr uint32_t kRect = 0x14000;

CaseSetup fill_setup(uint32_t dest, uint32_t width, uint32_t rows, uint32_t value, uint32_t pitch) {
    return [=] {
        g_cpu.D[0] = dest;
        g_cpu.D[1] = width;
        m68k_write32(kRows, rows);
        m68k_write32(kValue, value);
        m68k_write32(kPitch, pitch);
    };
}

CdiMemoryJobState memory_state() {
    CdiMemoryJobState s{};
    cdi_memory_job_state(&s);
    return s;
}

TEST(MemoryJob, FillsAsTheGeneratedCodeDoes) {
    struct {
        const char* what;
        const char* stub;
        // Width and rows count by their low word, and pitch is the distance between row starts.
        // The two cases with a zero low word store 65,536 bytes from $14000 to $23FFF, which stays
        // inside RAM bank 0, so no decline is expected.
        uint32_t width, rows, pitch;
        uint64_t bytes, row_count;
    } cases[] = {
        {"width 1, one row", "call_memory", 1, 1, 16, 1, 1},
        {"width 1, five rows", "call_memory", 1, 5, 16, 5, 5},
        {"4 x 8 by JSR (A3)", "call_memory_an", 8, 4, 32, 32, 4},
        {"4 x 8 by BSR", "call_memory_bsr", 8, 4, 32, 32, 4},
        {"width 0: 65,536 per row", "call_memory", 0, 1, 0x10000, 65536, 1},
        {"rows 0: 65,536 rows", "call_memory", 1, 0x30000, 1, 65536, 65536},
    };
    for (auto& c : cases) {
        CaseSetup setup = fill_setup(kRect, c.width, c.rows, 0xA5, c.pitch);
        Snap s = three_ways(c.stub, setup, c.what);
        // A count of 0 in a low word runs 65,536 times; each row ends at start + width.
        const uint32_t rows = (c.rows & 0xFFFF) ? (c.rows & 0xFFFF) : 0x10000;
        const uint32_t width = (c.width & 0xFFFF) ? (c.width & 0xFFFF) : 0x10000;
        // D0 ends one row past the last. For 4 x 8 with pitch 32 that is $14000 + 4 * 32 = $14080;
        // for width 0 with pitch $10000 the row stores $10000 bytes and then moves on by $10000
        // more, giving $34000.
        EXPECT_EQ(s.cpu.D[0], kRect + rows * (c.pitch - c.width + width)) << c.what;
        run(kJob, c.stub, setup);
        const CdiMemoryJobState st = memory_state();
        EXPECT_EQ(st.runs, 1u) << c.what;
        EXPECT_EQ(st.bytes_stored, c.bytes) << c.what;
        EXPECT_EQ(st.rows, c.row_count) << c.what;
        EXPECT_EQ(st.declines, 0u) << c.what;
    }
}

// The dispatch returns 1 although the job stops halfway: it has done part of the work and passes
// the rest to the generated code through the tail frame. Registers must therefore stand exactly as
// they would before the first store it did not make.
TEST(MemoryJob, DeclinesAtTheStoreThatLeavesRam) {
    reset_board(kJob);
    ASSERT_NE(cdi_memory_entry, nullptr);
    // The call as a JSR abs.L at a stub address would make it: return address pushed.
    const uint32_t call = sym("call_memory") + 12;  // the JSR memory_fill.l
    // The offset 12 depends on how the stub is assembled. Checking for the JSR abs.L opcode stops
    // the test here if the stub changes.
    ASSERT_EQ(m68k_read16(call), 0x4EB9);
    // The routine's arguments are three longwords on the stack with rows lowest. The return
    // address goes below them, as the call itself would push it.
    g_cpu.A[7] = kSsp - 12;
    m68k_write32(kSsp - 12, 1);        // rows
    m68k_write32(kSsp - 8, 0x77);      // value
    m68k_write32(kSsp - 4, 32);        // pitch
    g_cpu.A[7] -= 4;
    // JSR abs.L is 6 bytes long, so it returns to call + 6.
    m68k_write32(g_cpu.A[7], call + 6);
    // PC stays at the calling instruction, not at the routine, because the job checks which call
    // brought it here.
    g_cpu.PC = call;
    g_cpu.D[0] = 0x7FFF0;
    g_cpu.D[1] = 32;
    // The frame is a local, so the global pointer to it is cleared right after the dispatch and
    // cannot outlive it.
    TailFrame frame{0, 0, nullptr};
    g_recomp_tail_frame = &frame;
    EXPECT_EQ(cdi_memory_dispatch(cdi_memory_entry), 1);
    g_recomp_tail_frame = nullptr;
    EXPECT_EQ(frame.pending, 1u);
    // The generated code takes over in the middle of the routine, at the store for $80000, not at
    // its entry.
    EXPECT_EQ(frame.target, 0x446206u);
    EXPECT_EQ(g_cpu.PC, 0x446206u);
    EXPECT_EQ(g_cpu.A[0], 0x80000u);
    // The counter is one less than the stores to come: 32 stores start it at 31, and 16 stores
    // made leave 15.
    EXPECT_EQ(g_cpu.D[1] & 0xFFFF, 15u);  // 16 of the 32 stores left
    for (uint32_t a = 0x7FFF0; a < 0x80000; ++a) EXPECT_EQ(g_ram0[a], 0x77) << std::hex << a;
    const CdiMemoryJobState st = memory_state();
    EXPECT_EQ(st.declines, 1u);
    EXPECT_EQ(st.bytes_stored, 16u);
}

TEST(MemoryJob, RefusesOtherTargetsAndReturnAddresses) {
    // The board is reset before the opcode check because the reset loads the ROM that is read
    // there.
    reset_board(kJob);
    const uint32_t jsr_abs = sym("call_memory") + 12, jsr_an = sym("call_memory_an") + 18;
    ASSERT_EQ(m68k_read16(jsr_an), 0x4E93);
    struct {
        const char* what;
        // ret_delta is the distance from the call to the pushed return address: 2 fits JSR (A3)
        // and 6 fits JSR abs.L. The third case pushes 8, so its return address does not match the
        // instruction. The last has the right distance but no call at its PC.
        uint32_t pc, a3, ret_delta;
        int accepted;
    } cases[] = {
        {"JSR (A3) at the routine", jsr_an, 0x4461EC, 2, 1},
        {"JSR (A3) elsewhere", jsr_an, 0x4461EE, 2, 0},
        {"JSR abs.L, return address replaced", jsr_abs, 0, 8, 0},
        {"not a call", sym("call_memory"), 0, 6, 0},
    };
    for (auto& c : cases) {
        reset_board(kJob);
        g_cpu.A[7] = kSsp - 16;
        m68k_write32(kSsp - 16, c.pc + c.ret_delta);
        m68k_write32(kSsp - 12, 1);
        m68k_write32(kSsp - 8, 0x11);
        m68k_write32(kSsp - 4, 4);
        g_cpu.PC = c.pc;
        g_cpu.A[3] = c.a3;
        g_cpu.D[0] = kRect;
        g_cpu.D[1] = 4;
        EXPECT_EQ(cdi_memory_dispatch(cdi_memory_entry), c.accepted) << c.what;
        // Accepting a call and counting a run go together: a refused call must leave the counter
        // at 0.
        EXPECT_EQ(memory_state().runs, uint64_t(c.accepted)) << c.what;
    }
}

TEST(MemoryJob, InterruptBetweenStoresLeavesTheSameFrame) {
    std::set<uint32_t> seen = interrupt_sweep("call_memory", fill_setup(kRect, 8, 4, 0x3C, 32), 20, "fill 4 x 8");
    // These PCs are full addresses, so no ROM base is added.
    for (const JobStep& s : kJobMemorySteps) EXPECT_TRUE(seen.count(s.pc)) << std::hex << "no interrupt at $" << s.pc;
}

// ---- service --------------------------------------------------------------

constexpr uint32_t kSystem = 0x15000, kTable = 0x15100, kEntryA = 0x15200, kEntryB = 0x15300;

// A table of three entries: 1 with its number, 2 empty, 3 with another number.
CaseSetup lookup_setup(uint16_t number, uint16_t count = 3, uint32_t table = kTable) {
    return [=] {
        // Just the pointer varies; the table itself stays at kTable. The bad-pointer cases thus
        // differ from a hit in this one longword.
        m68k_write32(kSystem + 68, table);
        m68k_write16(kTable, count);
        m68k_write32(kTable + 4, kEntryA);
        m68k_write32(kTable + 8, 0);
        m68k_write32(kTable + 12, kEntryB);
        m68k_write16(kEntryA, 1);
        m68k_write16(kEntryB, 7);
        g_cpu.A[6] = kSystem;
        // The upper half of D0 is filled because the number is a word. D1 and A1 get known values
        // so that a change to either shows.
        g_cpu.D[0] = 0xABCD0000u | number;
        g_cpu.D[1] = 0x11112222;
        g_cpu.A[1] = 0x33334444;
    };
}

CdiServiceJobState service_state() {
    CdiServiceJobState s{};
    cdi_service_job_state(&s);
    return s;
}

TEST(ServiceJob, LooksUpAsTheGeneratedCodeDoes) {
    struct {
        const char* what;
        // The number is shifted left by two as a word to index the table. $4000 then becomes 0,
        // the same offset as number 0, and both must miss.
        uint16_t number, count;
        uint32_t table;
        bool found;
        uint64_t declines;
    } cases[] = {
        {"number = count, present", 1, 1, kTable, true, 0},
        {"count + 1", 2, 1, kTable, false, 0},
        {"number 0", 0, 3, kTable, false, 0},
        {"number $4000", 0x4000, 0xFFFF, kTable, false, 0},
        {"empty slot", 2, 3, kTable, false, 0},
        {"other first word", 3, 3, kTable, false, 0},
        {"table pointer odd", 1, 3, kTable + 1, false, 1},
        {"table pointer outside RAM", 1, 3, 0x300000, false, 1},
    };
    for (auto& c : cases) {
        CaseSetup setup = lookup_setup(c.number, c.count, c.table);
        Snap s = three_ways("call_service", setup, c.what);
        if (c.declines == 0) {  // (the STOP that ends the run replaces the flags)
            // A miss puts $00E0 in the low word of D1 and keeps its high word; a hit leaves D1
            // alone.
            EXPECT_EQ(s.cpu.D[1], c.found ? 0x11112222u : 0x111100E0u) << c.what;
        }
        if (c.found) {
            EXPECT_EQ(s.cpu.A[1], kEntryA) << c.what;
        }
        run(kJob, "call_service", setup);
        const CdiServiceJobState st = service_state();
        EXPECT_EQ(st.runs, 1u) << c.what;
        EXPECT_EQ(st.declines, c.declines) << c.what;
        // A decline is not a failure: the job has then given no answer and the generated code
        // finishes the lookup.
        EXPECT_EQ(st.failures, c.found || c.declines ? 0u : 1u) << c.what;
    }
}

TEST(ServiceJob, InterruptAtEachOperationLeavesTheSameFrame) {
    std::set<uint32_t> seen = interrupt_sweep("call_service", lookup_setup(1, 3), 3, "lookup hit");
    // Ops 13 and 14 are not on the path of a hit, so a second sweep with a lookup that misses
    // covers them. Three ticks are 288 cycles, which makes 43 sleds.
    for (int op : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15})
        EXPECT_TRUE(seen.count(kRomBase + kJobServiceOpPc[op])) << "no interrupt at op " << op;
    seen = interrupt_sweep("call_service", lookup_setup(3, 3), 3, "lookup miss");
    for (int op : {13, 14}) EXPECT_TRUE(seen.count(kRomBase + kJobServiceOpPc[op])) << "no interrupt at op " << op;
}

// D0.W = $4001 against a count of $FFFF: ASL.W #2 makes $0004 and sets V
// (bits 15-13 were 0, 1, 0); the frame of an interrupt at op 4 shows it.
TEST(ServiceJob, FrameAtOp4CarriesTheShiftOverflow) {
    const uint32_t op4 = kRomBase + kJobServiceOpPc[4];
    bool found = false;
    for (int sled = 0; sled < 60 && !found; ++sled) {
        CaseSetup setup = lookup_setup(0x4001, 0xFFFF);
        Snap job = run(kJob, "call_service", setup, sled, 3);
        // Skips the sled lengths where the interrupt fell elsewhere, which also saves their
        // generated run.
        if (ram_long(job, kIntCount) != 1 || ram_long(job, kLogPc) != op4) continue;
        found = true;
        const uint16_t sr = uint16_t(job.ram0[kLogSr] << 8 | job.ram0[kLogSr + 1]);
        EXPECT_TRUE(sr & SR_V) << std::hex << sr;
        expect_same(job, run(kGenerated, "call_service", setup, sled, 3), "op 4 frame");
    }
    // Without this the test would pass silently if no sled length put the interrupt at op 4.
    EXPECT_TRUE(found);
}

// ---- tables and build data -------------------------------------------------

TEST(JobTables, CyclesAreTheInstructionsCycles) {
    // The reset loads the ROM from which the instructions below are decoded.
    reset_board(kJob);
    M68kInsn in;
    g_cpu.D[2] = 23;  // step 19 shifts by D2, which step 18 sets to 23
    for (int i = 0; i < kJobLoaderSteps; ++i) {
        // A failed decode must end the test, since the cycle check would otherwise use a stale
        // instruction.
        ASSERT_GT(m68k_interp_decode_at(kRomBase + kJobLoaderStepPc[i], &in), 0);
        EXPECT_EQ(m68k_cycles(in), kJobLoaderStepCycles[i]) << "loader step " << i;
    }
    for (int i = 0; i < 17; ++i) {
        ASSERT_GT(m68k_interp_decode_at(kJobMemorySteps[i].pc, &in), 0);
        EXPECT_EQ(m68k_cycles(in), kJobMemorySteps[i].cycles) << "memory step " << i;
    }
    for (int i = 0; i < kJobServiceOps; ++i) {
        ASSERT_GT(m68k_interp_decode_at(kRomBase + kJobServiceOpPc[i], &in), 0);
        EXPECT_EQ(m68k_cycles(in), kJobServiceOpCycles[i]) << "service op " << i;
    }
}

std::string hex(const uint8_t* d, int n) {
    std::string s;
    char b[3];
    for (int i = 0; i < n; ++i) {
        snprintf(b, sizeof b, "%02x", d[i]);
        s += b;
    }
    return s;
}

// Python's hashlib gives a second opinion that shares no code with the digests under test. If it
// cannot be run or prints nothing, the result is empty and the comparison fails.
std::string python_sha256(uint32_t offset, uint32_t length) {
    const std::string cmd = std::string(PYTHON3) + " -c \"import hashlib,sys; d=open('" JOBS_ROM "','rb').read(); "
                            "print(hashlib.sha256(d[" + std::to_string(offset) + ":" +
                            std::to_string(offset + length) + "]).hexdigest())\"";
    FILE* p = popen(cmd.c_str(), "r");
    // Room for 64 hex digits, the newline and the terminator.
    char buf[80] = {};
    if (p) {
        if (!fgets(buf, sizeof buf, p)) buf[0] = 0;
        pclose(p);
    }
    std::string s(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

TEST(JobTables, DigestsAreThoseOfTheImage) {
    // The loader range is $6BC0 to $6C67 and the service range $829A to $82BF. The changed-byte
    // tests below pick offsets inside them.
    EXPECT_EQ(hex(cdi_loader_fingerprint_sha256, 32), python_sha256(0x6BC0, 168));
    EXPECT_EQ(hex(cdi_service_fingerprint_sha256, 32), python_sha256(0x829A, 38));
}

// The generator given the image with one loop byte changed writes no loader
// digest (zeros) and keeps the service digest.
TEST(JobTables, TheGeneratorTakesNoDigestOfAChangedRoutine) {
    std::vector<uint8_t> image = rom();
    image[0x6C00] ^= 0x01;
    const std::string dir = testing::TempDir() + "jobs_changed";
    // Starts from an empty directory, so tables left by an earlier run cannot satisfy the checks.
    ASSERT_EQ(system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
    {
        // The enclosing block closes the file, so that all of it is on disk before the generator
        // reads it.
        std::ofstream out(dir + "/changed.rom", std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    // The generator must still succeed: a routine it does not recognise costs the digest, not the
    // build.
    ASSERT_EQ(system((std::string(RECOMP) + " --rom '" + dir + "/changed.rom' --out '" + dir +
                      "' --name changed > /dev/null").c_str()),
              0);
    std::ifstream in(dir + "/changed_tables.cpp");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string zeros;
    for (int i = 0; i < 32; ++i) zeros += i ? ", 0x00" : "0x00";
    EXPECT_NE(text.find("cdi_loader_fingerprint_sha256[32] = {" + zeros + "}"), std::string::npos);
    std::string service;
    for (int i = 0; i < 32; ++i) {
        char b[8];
        // The text search is exact, so this repeats the generator's layout: upper-case digits, and
        // a comma and space before all but the first byte.
        snprintf(b, sizeof b, i ? ", 0x%02X" : "0x%02X", cdi_service_fingerprint_sha256[i]);
        service += b;
    }
    EXPECT_NE(text.find("cdi_service_fingerprint_sha256[32] = {" + service + "}"), std::string::npos);
}

// One changed byte in a fingerprinted range unbinds that job, and only it.
TEST(JobTables, AChangedByteUnbindsTheJob) {
    struct {
        const char* what;
        uint32_t offset;
        // The address of the global entry is kept, not its value, because runtime_init() sets the
        // entry anew for each image.
        void (**entry)(void);
    } cases[] = {
        {"loader loop", 0x6C00, &cdi_loader_entry},
        {"loader bit table", 0x6BC5, &cdi_loader_entry},
        {"memory routine", 0x46200, &cdi_memory_entry},
        {"service routine", 0x82B0, &cdi_service_entry},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> image = rom();
        image[c.offset] ^= 0x01;
        // Binding is decided in runtime_init() from the ROM in place at that moment, so the
        // changed image has to be loaded first.
        cdi_bus_load_rom(image.data(), image.size());
        runtime_init();
        EXPECT_EQ(*c.entry, nullptr) << c.what;
        // Two of these three still bound, together with the null entry above, proves that the
        // change cost one job alone.
        int bound = (cdi_loader_entry != nullptr) + (cdi_memory_entry != nullptr) + (cdi_service_entry != nullptr);
        EXPECT_EQ(bound, 2) << c.what;
    }
    // Puts the intact image back for later tests and shows that a lost binding returns. The
    // drawing job stays unbound even with this ROM.
    cdi_bus_load_rom(rom().data(), rom().size());
    runtime_init();
    EXPECT_NE(cdi_loader_entry, nullptr);
    EXPECT_NE(cdi_memory_entry, nullptr);
    EXPECT_NE(cdi_service_entry, nullptr);
    EXPECT_EQ(cdi_drawing_entry, nullptr);
}

}  // namespace
