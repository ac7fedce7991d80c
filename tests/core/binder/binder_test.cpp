// Module binder: lazy binding, instruction guards, tags, tokens and faults,
// driven with the hand-written module of binder_fixture.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "player/core/binder.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"
#include "tests/core/binder/binder_fixture.h"

namespace {

constexpr uint32_t kBase = 0x1000;      // bank 0
constexpr uint32_t kBase2 = 0x3000;     // bank 0, a second copy
constexpr uint32_t kBase3 = 0x210000;   // bank 1
constexpr uint32_t kScratch = 0x8000;   // store target away from every module
constexpr uint32_t kStack = 0x9000;
constexpr uint32_t kStopAt = 0x7000;    // stop #$2700

// A snapshot: call it again after each action whose counters matter.
CdiNativeStats state() {
    CdiNativeStats s;
    cdi_native_state(&s);
    return s;
}

// What one top-level entry ran as generated code, and where it redirected.
struct NativeRun {
    int dispatched;
    std::vector<uint32_t> native;
    uint32_t redirect;  // 0: none
};

// Clears the log and any pending redirect first, so the result belongs to this dispatch alone, and
// clears the redirect again so that the next run starts clean. It does not follow the redirect; a
// test does that with a second call.
NativeRun run_native(uint32_t address) {
    g_fixture_native.clear();
    g_redirect_pending = 0;
    NativeRun r;
    r.dispatched = cdi_native_dispatch(address);
    r.native = g_fixture_native;
    r.redirect = g_redirect_pending ? g_redirect_addr : 0;
    g_redirect_pending = 0;
    return r;
}

std::vector<uint32_t> at(uint32_t base, std::initializer_list<uint32_t> offsets) {
    std::vector<uint32_t> v;
    for (uint32_t o : offsets) v.push_back(base + o);
    return v;
}

class Binder : public testing::Test {
protected:
    // RAM is cleared before the reset because the reset scans it for module headers. The memset
    // bypasses the write hook, so in the other order tags would describe old contents.
    void SetUp() override {
        memset(g_ram0, 0, sizeof g_ram0);
        memset(g_ram1, 0, sizeof g_ram1);
        cdi_native_reset();
        g_cpu = M68kCpuState{};
        // Supervisor mode with interrupts masked at level 7.
        g_cpu.SR = 0x2700;
        // By default the module's store lands outside every module; tests of self-modification
        // move A0.
        g_cpu.A[0] = kScratch;
        g_cpu.A[7] = kStack;
        g_halted = 0;
        g_redirect_pending = 0;
        g_rte_resume = 0;
        *g_rte_pending_ptr = 0;
        g_recomp_tail_frame = nullptr;
        g_fixture_native.clear();
    }
    const std::vector<uint8_t>& good = fixture_image(kFixGood);
};

TEST_F(Binder, BindsOnFirstContactAndRunsTheModuleNatively) {
    fixture_load(kBase, good);
    EXPECT_EQ(state().bindings_made, 0u) << "binding is lazy";
    EXPECT_EQ(state().manifest_size, 3u);
    // The query itself makes the binding, not just dispatch: loading only tagged the header.
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    CdiNativeStats s = state();
    EXPECT_EQ(s.bindings_made, 1u);
    EXPECT_EQ(s.active_bindings, 1u);
    EXPECT_EQ(s.identity_rejections, 0u);

    // Only instruction boundaries of the module count.
    struct { uint32_t address; int known; } cases[] = {
        {kBase + kFixAddq, 1}, {kBase + kFixRts, 1}, {kBase + kFixMoveImm + 2, 0}, {kBase + kFixAddq + 1, 0},
        {kBase, 0}, {kBase + fixture_size(), 0}, {kBase - 2, 0}, {0x500000, 0}, {0xFFFFFFFE, 0},
    };
    for (auto& c : cases) EXPECT_EQ(cdi_native_has_address(c.address), c.known) << std::hex << c.address;

    NativeRun r = run_native(kBase + kFixMoveq);
    EXPECT_EQ(r.dispatched, 1);
    EXPECT_EQ(r.native, at(kBase, {kFixMoveq, kFixAddq, kFixMoveImm, kFixStore, kFixAdd, kFixRts}));
    EXPECT_EQ(r.redirect, 0u);
    // moveq gives 1, addq makes it 2, and the add brings in D1, the immediate.
    EXPECT_EQ(g_cpu.D[0], 2u + 0x12345678u);
    EXPECT_EQ(g_ram0[kScratch], 0x78);
    // The counter counts entries into a module, not instructions: six ran, one dispatch.
    EXPECT_EQ(state().dispatches, 1u);
    EXPECT_EQ(state().bindings_made, 1u);
    // An odd address is no instruction, so nothing runs and the counter stays.
    EXPECT_EQ(run_native(kBase + kFixAddq + 1).dispatched, 0);
    EXPECT_EQ(state().dispatches, 1u);
}

TEST_F(Binder, HeaderThatFailsTheParityTestIsNeverBound) {
    // The manifest holds this very image (row 1): only the parity test refuses it.
    fixture_load(kBase, fixture_image(kFixBadParity));
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveq), 0);
    NativeRun r = run_native(kBase + kFixMoveq);
    EXPECT_EQ(r.dispatched, 0);
    EXPECT_TRUE(r.native.empty());
    CdiNativeStats s = state();
    EXPECT_EQ(s.bindings_made, 0u);
    EXPECT_EQ(s.active_bindings, 0u);
    // A rejection is counted when a hashed copy matches no row; this one never gets that far.
    EXPECT_EQ(s.identity_rejections, 0u) << "refused before hashing";
    EXPECT_EQ(s.dispatches, 0u);
}

TEST_F(Binder, HeadersThatDoNotFitTheirBankAreNeverBound) {
    std::vector<uint8_t> img = good;
    // Header straddling the end of bank 0, and a module running past it.
    const uint32_t straddle = kRamBankSize - 32;
    // Ends one or two bytes past the bank: an even size gives 2, while an odd size gives an odd
    // start, which is rounded down and leaves 1.
    const uint32_t overrun = (kRamBankSize - fixture_size() + 2) & ~1u;
    for (size_t i = 0; i < img.size() && straddle + i < kRamBankSize; i++) m68k_write8(straddle + uint32_t(i), img[i]);
    // Offset +8 is asked for because +0x48 would already lie outside the bank.
    EXPECT_EQ(cdi_native_has_address(straddle + 8), 0);
    memset(g_ram0 + straddle, 0, kRamBankSize - straddle);
    // The memset above went past the write hook, so the reset is needed to drop the old tag.
    cdi_native_reset();
    for (size_t i = 0; i < img.size() && overrun + i < kRamBankSize; i++) m68k_write8(overrun + uint32_t(i), img[i]);
    EXPECT_EQ(cdi_native_has_address(overrun + kFixMoveq), 0);
    EXPECT_EQ(state().bindings_made, 0u);
}

TEST_F(Binder, SameValueWriteRedirectsOnceAndTheBindingStaysLive) {
    fixture_load(kBase, good);
    g_cpu.A[0] = kBase + kFixImmLow;  // the module stores $78 over its own immediate's $78
    // Taken after loading, whose writes are not part of what is measured.
    const uint64_t epoch = g_cdi_native_invalidation_epoch;

    NativeRun r = run_native(kBase + kFixMoveq);
    // The store itself completes; the write it makes changes the binding's generation, and the
    // check before kFixAdd is the first to compare the token again.
    EXPECT_EQ(r.native, at(kBase, {kFixMoveq, kFixAddq, kFixMoveImm, kFixStore}));
    EXPECT_EQ(r.redirect, kBase + kFixAdd) << "the next instruction sees the new generation";
    EXPECT_EQ(g_cdi_native_invalidation_epoch, epoch + 1);

    CdiNativeStats s = state();
    EXPECT_EQ(s.guarded_writes, 1u);
    EXPECT_EQ(s.active_bindings, 1u);
    EXPECT_EQ(s.identity_invalidations, 0u);
    for (uint32_t o : kFixOffsets) EXPECT_EQ(cdi_native_has_address(kBase + o), 1) << std::hex << o;
    uint32_t base = 0;
    uint64_t token = 0;
    // A job binding needs a copy identical to its manifest row, so 1 proves that the write changed
    // nothing.
    EXPECT_EQ(cdi_native_job_binding(&g_cdi_native_modules[0], kBase + kFixAdd, &base, &token), 1)
        << "nothing differs";

    // The top level continues at the redirect, natively, without a second redirect.
    r = run_native(kBase + kFixAdd);
    // A new dispatch takes a fresh token, so it passes where the old one failed.
    EXPECT_EQ(r.native, at(kBase, {kFixAdd, kFixRts}));
    EXPECT_EQ(r.redirect, 0u);
    EXPECT_EQ(state().identity_rejections, 0u) << "an unchanged copy is not hashed again";

    // The same holds for a same-value write into the header.
    m68k_write8(kBase + 2, good[2]);
    // Header writes do not drop a binding by themselves; the bytes have to change.
    EXPECT_EQ(state().active_bindings, 1u);
    EXPECT_EQ(state().guarded_writes, 2u);
}

TEST_F(Binder, ChangedByteMakesExactlyTheInstructionsCoveringItInterpreted) {
    fixture_load(kBase, good);
    // Bind while the copy is intact: once changed, it would match no row and get no guards.
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    // covered is the index into kFixOffsets of the instruction that owns the byte, or -1 for none.
    // The move at 0x4C owns 0x4C to 0x51, so its opcode and immediate bytes all give 2.
    struct { uint32_t byte; int covered; } cases[] = {
        {kFixMoveq, 0}, {kFixMoveq + 1, 0}, {kFixMoveImm, 2}, {kFixImmLow, 2}, {kFixMoveImm + 3, 2},
        {kFixStore + 1, 3}, {kFixRts + 1, 5}, {kFixRts + 2, -1},  // the name: no instruction
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte +" << std::hex << c.byte);
        const uint8_t was = g_ram0[kBase + c.byte];
        // The XOR with a nonzero value always changes the byte.
        m68k_write8(kBase + c.byte, uint8_t(was ^ 0x5A));
        EXPECT_EQ(state().active_bindings, 1u);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(cdi_native_has_address(kBase + kFixOffsets[i]), i == c.covered ? 0 : 1) << i;
        m68k_write8(kBase + c.byte, was);
        // Putting the byte back is enough to make the instruction native again, without a new
        // binding.
        for (uint32_t o : kFixOffsets) EXPECT_EQ(cdi_native_has_address(kBase + o), 1) << std::hex << o;
    }
    EXPECT_EQ(state().bindings_made, 1u);
}

TEST_F(Binder, ChangedImmediateRunsInterpretedAndNativeAroundIt) {
    fixture_load(kBase, good);
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    m68k_write8(kBase + kFixImmLow, 0x11);  // move.l #$12345611,d1

    NativeRun r = run_native(kBase + kFixMoveq);
    // The check at the changed move fails before it is logged, so two instructions run and the
    // redirect points at the third.
    EXPECT_EQ(r.native, at(kBase, {kFixMoveq, kFixAddq}));
    EXPECT_EQ(r.redirect, kBase + kFixMoveImm);
    CdiNativeStats s = state();
    // The dispatch tries to match the changed copy with another row; the immediate now ends in
    // 0x11, which none has.
    EXPECT_EQ(s.identity_rejections, 1u) << "the changed copy is hashed once";
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveImm), 0);
    EXPECT_EQ(state().identity_rejections, 1u) << "and not again until the next write";

    // Restored, the instruction is native again.
    m68k_write8(kBase + kFixImmLow, 0x78);
    r = run_native(kBase + kFixMoveq);
    // The old binding was kept all along, so the restored copy runs straight through.
    EXPECT_EQ(r.native.size(), 6u);
    EXPECT_EQ(r.redirect, 0u);
}

// The real top level: recomp_top_resume, the interpreter for what has no
// live generated code, and a return popped from the guest stack as the
// trampoline does.
TEST_F(Binder, TopLevelInterpretsOnlyTheChangedInstruction) {
    fixture_load(kBase, good);
    // stop #$2700 as the return target halts the CPU and ends the loop below.
    m68k_write16(kStopAt, 0x4E72);
    m68k_write16(kStopAt + 2, 0x2700);
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);  // bound while intact
    m68k_write8(kBase + kFixImmLow, 0x11);
    // Places the return address by hand, as a jsr from the top level would have done.
    g_cpu.A[7] = kStack - 4;
    m68k_write32(g_cpu.A[7], kStopAt);

    uint32_t pc = kBase + kFixMoveq;
    std::vector<uint32_t> entries;
    // The limit of ten ends the test should the guest never reach the stop.
    for (int i = 0; i < 10 && !g_halted; i++) {
        entries.push_back(pc);
        recomp_top_resume(pc);
        // Three ways out of an entry: a redirect names the next address, a halt ends the loop, and
        // otherwise the module reached its rts, whose return address is popped here because the
        // fixture leaves it on the stack.
        if (g_redirect_pending) {
            g_redirect_pending = 0;
            pc = g_redirect_addr;
        } else if (!g_halted) {
            pc = m68k_read32(g_cpu.A[7]);
            g_cpu.A[7] += 4;
        }
    }
    EXPECT_TRUE(g_halted);
    // The first entry stops at the changed move. The second interprets it, goes on natively from
    // the store to the rts and returns to the stop.
    EXPECT_EQ(entries, (std::vector<uint32_t>{kBase + kFixMoveq, kBase + kFixMoveImm, kStopAt}));
    // Five of the six instructions: the move is missing because the interpreter ran it.
    EXPECT_EQ(g_fixture_native, at(kBase, {kFixMoveq, kFixAddq, kFixStore, kFixAdd, kFixRts}));
    EXPECT_EQ(g_cpu.D[1], 0x12345611u) << "the interpreter ran the bytes now in RAM";
    EXPECT_EQ(g_cpu.D[0], 2u + 0x12345611u);
    // The pop matches the four bytes reserved above.
    EXPECT_EQ(g_cpu.A[7], kStack);
}

TEST_F(Binder, HeaderWriteDropsTheBindingAndTheNextDispatchRebindsIt) {
    fixture_load(kBase, good);
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    const uint64_t token = cdi_native_execution_token(kBase, cdi_module_000_dispatch);
    ASSERT_NE(token, 0u);

    // Flipping one bit breaks the header parity, so this write drops the whole binding, unlike a
    // change in the code, which affects single instructions.
    m68k_write8(kBase + 20, uint8_t(good[20] ^ 1));  // attributes
    CdiNativeStats s = state();
    EXPECT_EQ(s.active_bindings, 0u);
    EXPECT_EQ(s.identity_invalidations, 1u);
    EXPECT_EQ(cdi_native_execution_token(kBase, cdi_module_000_dispatch), 0u);
    // The saved token must fail as well, or code already running would go on in a module that is
    // no longer bound.
    EXPECT_EQ(cdi_native_instruction_valid(kBase + kFixMoveq, cdi_module_000_dispatch, token), 0);
    EXPECT_EQ(run_native(kBase + kFixMoveq).dispatched, 0) << "the header no longer passes its parity test";

    // The header passes again, but the binding does not come back until the next dispatch asks for
    // it.
    m68k_write8(kBase + 20, good[20]);
    NativeRun r = run_native(kBase + kFixMoveq);
    EXPECT_EQ(r.dispatched, 1);
    EXPECT_EQ(r.native.size(), 6u);
    s = state();
    EXPECT_EQ(s.active_bindings, 1u);
    EXPECT_EQ(s.bindings_made, 2u);
    const uint64_t again = cdi_native_execution_token(kBase, cdi_module_000_dispatch);
    // The low 16 bits of a token name the slot and the bits above hold the generation. Reusing the
    // slot with a higher generation keeps old tokens invalid.
    EXPECT_EQ(again & 0xFFFF, token & 0xFFFF) << "the record keeps its slot";
    EXPECT_GT(again >> 16, token >> 16);
}

TEST_F(Binder, PatchedCopyIsReboundToTheMatchingManifestRow) {
    fixture_load(kBase, good);
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    // Overwrites the bound copy byte by byte. The binding is not replaced during the load but at
    // the next lookup, when the whole image can be hashed.
    fixture_load(kBase, fixture_image(kFixPatched));  // the immediate and the CRC differ
    // Sampled after the load, so that the difference of 1 below stems from the re-binding alone.
    const uint64_t epoch = g_cdi_native_invalidation_epoch;

    NativeRun r = run_native(kBase + kFixMoveq);
    EXPECT_EQ(r.native.size(), 6u);
    EXPECT_EQ(g_cpu.D[1], 0x12345679u) << "module 001 ran";
    CdiNativeStats s = state();
    EXPECT_EQ(s.identity_invalidations, 1u);
    EXPECT_EQ(s.bindings_made, 2u);
    EXPECT_EQ(s.active_bindings, 1u);
    EXPECT_EQ(g_cdi_native_invalidation_epoch, epoch + 1) << "the re-binding";
    // A token belongs to one base and one module's dispatch function, so the old module gets 0 at
    // the same address.
    EXPECT_EQ(cdi_native_execution_token(kBase, cdi_module_000_dispatch), 0u);
    EXPECT_NE(cdi_native_execution_token(kBase, cdi_module_001_dispatch), 0u);

    // A copy that matches no row keeps the old guards: only the changed
    // instruction falls back.
    fixture_load(kBase, fixture_image(kFixUnknown));
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveImm), 0);
    EXPECT_EQ(cdi_native_has_address(kBase + kFixStore), 1);
    EXPECT_EQ(state().identity_rejections, 1u);
}

TEST_F(Binder, CopyAtANewAddressGetsItsOwnBindingAndTheOldStaysLive) {
    fixture_load(kBase, good);
    ASSERT_EQ(run_native(kBase + kFixMoveq).native.size(), 6u);
    const uint64_t first = cdi_native_execution_token(kBase, cdi_module_000_dispatch);
    fixture_load(kBase2, good);
    fixture_load(kBase3, good);
    // The token from before the two loads is still good, so neither load touched the first
    // binding's generation.
    EXPECT_EQ(cdi_native_instruction_valid(kBase + kFixAdd, cdi_module_000_dispatch, first), 1)
        << "writes beside a binding leave it alone";

    for (uint32_t base : {kBase2, kBase3}) {
        NativeRun r = run_native(base + kFixMoveq);
        EXPECT_EQ(r.native, at(base, {kFixMoveq, kFixAddq, kFixMoveImm, kFixStore, kFixAdd, kFixRts}));
    }
    CdiNativeStats s = state();
    EXPECT_EQ(s.bindings_made, 3u);
    EXPECT_EQ(s.active_bindings, 3u);
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    const uint64_t second = cdi_native_execution_token(kBase2, cdi_module_000_dispatch);
    const uint64_t third = cdi_native_execution_token(kBase3, cdi_module_000_dispatch);
    // Slots are numbered from 1 in the order of binding, which leaves 0 free to mean no binding.
    EXPECT_EQ(first & 0xFFFF, 1u);
    EXPECT_EQ(second & 0xFFFF, 2u);
    EXPECT_EQ(third & 0xFFFF, 3u);

    // A write into one copy leaves the other tokens valid.
    m68k_write8(kBase2 + kFixImmLow, 0);
    EXPECT_EQ(cdi_native_instruction_valid(kBase + kFixAdd, cdi_module_000_dispatch, first), 1);
    EXPECT_EQ(cdi_native_instruction_valid(kBase3 + kFixAdd, cdi_module_000_dispatch, third), 1);
    // The token fails even at the untouched add, since any write into the copy moves its
    // generation. has_address compares bytes instead and still accepts that instruction, refusing
    // only the move.
    EXPECT_EQ(cdi_native_instruction_valid(kBase2 + kFixAdd, cdi_module_000_dispatch, second), 0);
    EXPECT_EQ(cdi_native_has_address(kBase2 + kFixAdd), 1);
    EXPECT_EQ(cdi_native_has_address(kBase2 + kFixMoveImm), 0);
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveImm), 1);
}

TEST_F(Binder, InstructionValidChecksEveryPartOfTheToken) {
    fixture_load(kBase, good);
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    const uint64_t t = cdi_native_execution_token(kBase, cdi_module_000_dispatch);
    EXPECT_EQ(t & 0xFFFF, 1u);
    EXPECT_EQ(cdi_native_execution_token(kBase, cdi_module_001_dispatch), 0u);
    // The base must match exactly; an address inside the module does not do.
    EXPECT_EQ(cdi_native_execution_token(kBase + 2, cdi_module_000_dispatch), 0u);
    // Each refused row alters one part of a valid query. Adding 1 << 16 raises the generation by
    // one, and replacing the low 16 bits by 2 names a slot not in use, as there is one binding.
    struct { uint32_t pc; int (*fn)(uint32_t, uint32_t); uint64_t token; int valid; } cases[] = {
        {kBase + kFixMoveq, cdi_module_000_dispatch, t, 1},
        {kBase + kFixRts, cdi_module_000_dispatch, t, 1},
        {kBase + 4, cdi_module_000_dispatch, t, 1},                       // inside, nothing differs
        {kBase + kFixMoveq, cdi_module_000_dispatch, 0, 0},                // no binding named
        {kBase + kFixMoveq, cdi_module_000_dispatch, (t & ~0xFFFFull) | 2, 0},  // beyond binding_count
        {kBase + kFixMoveq, cdi_module_000_dispatch, t + (1ull << 16), 0},  // other generation
        {kBase + kFixMoveq, cdi_module_001_dispatch, t, 0},                // other module's code
        {kBase + kFixMoveq + 1, cdi_module_000_dispatch, t, 0},            // odd
        {kBase - 2, cdi_module_000_dispatch, t, 0},
        {kBase + fixture_size(), cdi_module_000_dispatch, t, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(cdi_native_instruction_valid(c.pc, c.fn, c.token), c.valid) << std::hex << c.pc << " " << c.token;

    // Ends the bindings but leaves RAM alone, so the copy is found again by the scan.
    cdi_native_reset();
    EXPECT_EQ(cdi_native_instruction_valid(kBase + kFixMoveq, cdi_module_000_dispatch, t), 0) << "reset ends tokens";
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1) << "the reset scan tagged the copy";
    EXPECT_EQ(cdi_native_instruction_valid(kBase + kFixMoveq, cdi_module_000_dispatch, t), 0)
        << "a new binding in the same slot has a new generation";
}

TEST_F(Binder, CopyMatchingNoRowIsHashedAgainOnlyAfterAWrite) {
    fixture_load(kBase, fixture_image(kFixUnknown));
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveq), 0);
    EXPECT_EQ(state().identity_rejections, 1u);
    // A different offset of the same copy: the refusal is remembered for the copy, not for the
    // address asked, so nothing is hashed again.
    EXPECT_EQ(cdi_native_has_address(kBase + kFixAdd), 0);
    EXPECT_EQ(state().identity_rejections, 1u);
    // The binder does not compare old and new values here; any write into the copy earns it
    // another hash, which raises the count to 2.
    m68k_write8(kBase + kFixRts, 0x4E);  // same value
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveq), 0);
    EXPECT_EQ(state().identity_rejections, 2u);

    // The remembered refusal does not outlive a reload, and the good image binds at the first
    // query.
    fixture_load(kBase, good);
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    EXPECT_EQ(state().bindings_made, 1u);
}

TEST_F(Binder, OutOfMemoryForGuardsRunsTheModuleInterpreted) {
    fixture_load(kBase, good);
    // Makes the guard allocation of the next binding fail.
    cdi_native_fail_allocations_for_test(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveq), 0);
    // The failure is remembered like a refusal: this second query does not try again, which is why
    // the message appears once in the captured text.
    EXPECT_EQ(cdi_native_has_address(kBase + kFixAdd), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[native-module] cannot retain instruction guards for binder_fix; using counted interpreter\n");
    EXPECT_EQ(state().bindings_made, 0u);
    EXPECT_EQ(state().active_bindings, 0u);

    // Writes the value already there, so the copy stays intact and can bind.
    m68k_write8(kBase + kFixRts, 0x4E);  // any write lets it be tried again
    EXPECT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    EXPECT_EQ(state().active_bindings, 1u);
}

TEST_F(Binder, ThousandTwentyFourBasesFitAndOneMoreIsFatal) {
    // Rounded up to an even size, so that each copy starts on a half-word, where tags are kept.
    const uint32_t stride = (fixture_size() + 1) & ~1u;
    for (uint32_t i = 0; i < 1024; i++) fixture_load(0x10000 + i * stride, good);
    // Loading binds nothing, so each copy has to be asked for to fill its slot.
    for (uint32_t i = 0; i < 1024; i++) ASSERT_EQ(cdi_native_has_address(0x10000 + i * stride + kFixMoveq), 1) << i;
    EXPECT_EQ(state().active_bindings, 1024u);
    fixture_load(0x10000 + 1024 * stride, good);
    // The query runs in a child process, so the abort does not end the test program.
    EXPECT_DEATH(cdi_native_has_address(0x10000 + 1024 * stride + kFixMoveq),
                 "\\[fault\\] native module binding capacity exceeded");
}

TEST_F(Binder, FindFunctionAndJobBinding) {
    const NativeModuleDescriptor* d = nullptr;
    const NativeModuleDescriptor& row0 = g_cdi_native_modules[0];
    // Looked up by image hash and offset in the manifest alone; no copy is in RAM yet.
    EXPECT_EQ(cdi_native_find_function(row0.identity, kFixMoveq, &d), &cdi_module_000_func_000048);
    EXPECT_EQ(d, &row0);
    EXPECT_EQ(cdi_native_find_function(row0.identity, kFixAddq, &d), nullptr) << "no entry there";
    // The descriptor is set whenever the identity is known, even if no function starts at the
    // offset. An unknown identity sets it to null, as checked below.
    EXPECT_EQ(d, &row0);
    uint8_t other[32] = {1};
    EXPECT_EQ(cdi_native_find_function(other, kFixMoveq, &d), nullptr);
    EXPECT_EQ(d, nullptr);

    uint32_t base = 0;
    uint64_t token = 0;
    // Unlike has_address, this query makes no binding of its own.
    EXPECT_EQ(cdi_native_job_binding(&row0, kBase + kFixAdd, &base, &token), 0) << "nothing bound yet";
    fixture_load(kBase, good);
    fixture_load(kBase3, good);
    ASSERT_EQ(cdi_native_has_address(kBase3 + kFixMoveq), 1);
    EXPECT_EQ(cdi_native_job_binding(&row0, kBase3 + kFixAdd, &base, &token), 1);
    EXPECT_EQ(base, kBase3);
    EXPECT_EQ(token, cdi_native_execution_token(kBase3, cdi_module_000_dispatch));
    EXPECT_EQ(cdi_native_job_binding(&row0, kBase + kFixAdd, &base, &token), 0) << "that copy is not bound";
    // Row 2 belongs to module 001, while this copy is bound to row 0.
    EXPECT_EQ(cdi_native_job_binding(&g_cdi_native_modules[2], kBase3 + kFixAdd, &base, &token), 0);
    // A job needs the whole image unchanged, so a differing CRC byte refuses it. Single
    // instructions need only their own bytes, so has_address still gives 1.
    m68k_write8(kBase3 + fixture_size() - 1, uint8_t(~good.back()));  // the CRC: no instruction
    EXPECT_EQ(cdi_native_job_binding(&row0, kBase3 + kFixAdd, &base, &token), 0);
    EXPECT_EQ(cdi_native_has_address(kBase3 + kFixAdd), 1);
}

// Tags must equal the set of half-words holding $4AFC after any sequence of
// writes through the memory map.
TEST_F(Binder, TagsFollowGuestRamExactly) {
    struct Step { int size; uint32_t address; uint32_t value; };
    // The first four steps make the tag at 0x5000, break it by its low byte and make it again. The
    // write at 0x5107 puts 0x4A at 0x5108, beside the 0xFC already at 0x5109. The long at 0x5010
    // makes two tags, of which the next step clears the first, and the last step reaches the final
    // half-word of bank 1.
    const Step steps[] = {
        {16, 0x5000, 0x4AFC}, {8, 0x5001, 0x00}, {8, 0x5000, 0x4A}, {8, 0x5001, 0xFC},
        // In a block without tags: an odd write of $4AFC lands in no half-word,
        // and a write can form $4AFC in its second half-word.
        {16, 0x5105, 0x4AFC}, {8, 0x5109, 0xFC}, {16, 0x5107, 0x004A},
        {32, 0x5010, 0x4AFC4AFC}, {16, 0x5010, 0}, {32, 0x27FFFC, 0x12344AFC},
    };
    for (const Step& s : steps) {
        if (s.size == 8) m68k_write8(s.address, uint8_t(s.value));
        if (s.size == 16) m68k_write16(s.address, uint16_t(s.value));
        if (s.size == 32) m68k_write32(s.address, s.value);
    }
    const uint32_t expect_tagged[] = {0x5000, 0x5108, 0x5012, 0x27FFFE};
    for (uint32_t a : expect_tagged) EXPECT_EQ(cdi_native_is_tagged(a), 1) << std::hex << a;
    EXPECT_EQ(cdi_native_tag_count(), 4u);
    EXPECT_EQ(cdi_native_is_tagged(0x5010), 0);
    // The odd write put 0x4A at 0x5105 and 0xFC at 0x5106, on both sides of a half-word boundary.
    EXPECT_EQ(cdi_native_is_tagged(0x5106), 0);

    // Random writes over a small window, against a brute-force scan.
    std::mt19937 rng(1234);
    // Four of the six entries are 0x4A or 0xFC, so tags are made and broken often.
    const uint8_t bytes[] = {0x4A, 0xFC, 0x00, 0x4A, 0xFC, 0x11};
    const uint32_t windows[] = {0x6000, 0x246000};
    for (int i = 0; i < 20000; i++) {
        // 96 bytes in either bank, odd addresses included, so writes overlap and split each
        // other's half-words.
        const uint32_t a = windows[rng() & 1] + (rng() % 96);
        const uint32_t v = uint32_t(bytes[rng() % 6]) << 24 | uint32_t(bytes[rng() % 6]) << 16 |
                           uint32_t(bytes[rng() % 6]) << 8 | bytes[rng() % 6];
        switch (rng() % 3) {
        case 0: m68k_write8(a, uint8_t(v)); break;
        case 1: m68k_write16(a, uint16_t(v)); break;
        default: m68k_write32(a, v); break;
        }
    }
    uint32_t count = 0;
    for (uint32_t bank : {0u, kRam1Base})
        for (uint32_t h = bank; h < bank + kRamBankSize; h += 2) {
            const bool sync = m68k_read16(h) == 0x4AFC;
            count += sync;
            // Reports only mismatches; the scan covers both banks completely, so stray tags
            // outside the windows are found too.
            if (sync != (cdi_native_is_tagged(h) == 1)) ADD_FAILURE() << "tag mismatch at " << std::hex << h;
        }
    EXPECT_EQ(cdi_native_tag_count(), count);
    // More than the four fixed tags, which shows that the random writes left some of their own.
    EXPECT_GT(count, 4u);

    // The reset scan finds what is in RAM.
    cdi_native_reset();
    EXPECT_EQ(cdi_native_tag_count(), count);
}

TEST_F(Binder, ExecutionReportCarriesTheBinderCounters) {
    fixture_load(kBase, good);
    fixture_load(kBase3, good);
    fixture_load(kBase2, fixture_image(kFixUnknown));
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    ASSERT_EQ(cdi_native_has_address(kBase3 + kFixMoveq), 1);
    ASSERT_EQ(cdi_native_has_address(kBase2 + kFixMoveq), 0);
    // Counted as a guarded write; the binding stays active with one instruction changed.
    m68k_write8(kBase3 + kFixRts, 0);     // guarded write
    // Counted as a guarded write and an invalidation. That leaves one active of two bindings made;
    // the one rejection comes from the unknown copy at kBase2.
    m68k_write8(kBase + 20, 0);           // header: dropped
    testing::internal::CaptureStderr();
    runtime_report_execution();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("[cdi-execution] modules active=1 bindings=2 guarded_writes=2 identity_invalidations=1 "
                          "identity_rejections=1; audio=emulated-XA-ADPCM\n"),
              std::string::npos)
        << report;
}

TEST_F(Binder, WritesOutsideOneBankAreIgnored) {
    fixture_load(kBase, good);
    ASSERT_EQ(cdi_native_has_address(kBase + kFixMoveq), 1);
    // Stored directly, so no tag exists until the hook is told about it.
    g_ram0[kRamBankSize - 2] = 0x4A;
    g_ram0[kRamBankSize - 1] = 0xFC;
    // The range is ignored as a whole, including its first two bytes, which lie inside the bank.
    cdi_native_notify_write_slow(kRamBankSize - 2, 4);  // runs past bank 0
    cdi_native_notify_write_slow(0x100000, 2);          // between the banks
    // A length of zero touches nothing, even at the start of a binding.
    cdi_native_notify_write_slow(kBase, 0);
    EXPECT_EQ(cdi_native_is_tagged(kRamBankSize - 2), 0);
    EXPECT_EQ(state().guarded_writes, 0u);
    // The same address with length 2 ends exactly at the bank's end and is accepted, so the
    // refusal above was due to the length.
    cdi_native_notify_write_slow(kRamBankSize - 2, 2);
    EXPECT_EQ(cdi_native_is_tagged(kRamBankSize - 2), 1);
}

}  // namespace
