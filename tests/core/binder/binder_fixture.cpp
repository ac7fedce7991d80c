// Hand-written generated code and manifest for the binder tests.
#include "tests/core/binder/binder_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "player/core/binder.h"
#include "player/core/cpu.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"
#include "player/core/sha256.h"
#include "tools/mkmod/mkmod_image.h"

std::vector<uint32_t> g_fixture_native;

namespace {

// The immediate is stored high byte first: 0x12345678 puts 0x78 at code byte 9, module offset 0x48
// + 9 = 0x51, which is kFixImmLow.
std::vector<uint8_t> build(uint32_t imm) {
    MkmodSpec spec;
    spec.name = "binder_fix";
    spec.code = {0x70, 0x01, 0x52, 0x80, 0x22, 0x3C, uint8_t(imm >> 24), uint8_t(imm >> 16), uint8_t(imm >> 8),
                 uint8_t(imm), 0x10, 0x81, 0xD0, 0x81, 0x4E, 0x75};
    spec.mem = 0x100;
    std::vector<uint8_t> image;
    std::string error;
    if (!mkmod_build(spec, &image, &error)) {
        fprintf(stderr, "fixture: %s\n", error.c_str());
        // The images are built during static initialisation, before a test could report the
        // failure.
        abort();
    }
    return image;
}

std::vector<uint8_t> bad_parity() {
    std::vector<uint8_t> image = build(0x12345678);
    // One flipped bit is enough to break the header parity.
    image[46] ^= 0x01;
    return image;
}

// Indexed by FixtureImage, so the order must follow that enum. It must also stand before
// g_cdi_native_modules, whose rows take size and hash from these images during initialisation.
const std::vector<uint8_t> s_images[] = {build(0x12345678), bad_parity(), build(0x12345679), build(0x1234567A)};

// Module 000 and 001 share their shape; only the immediate differs.
struct ModuleCode {
    // Points at the variable, not a value, because dispatch sets the base anew for each run.
    uint32_t* base;
    int (*dispatch)(uint32_t, uint32_t);
    uint32_t imm;
};

uint32_t cdi_module_000_base;
uint32_t cdi_module_001_base;

// Runs before each instruction. PC is set first, so a refusal leaves it on the instruction that
// did not run; the redirect names the same address and the caller must return at once. Only
// accepted instructions enter the log.
bool check(const ModuleCode& m, uint64_t token, uint32_t offset) {
    const uint32_t a = *m.base + offset;
    g_cpu.PC = a;
    if (!cdi_native_instruction_valid(a, m.dispatch, token)) {
        g_redirect_addr = a;
        g_redirect_pending = 1;
        return false;
    }
    g_fixture_native.push_back(a);
    return true;
}

// Takes the token once, on entry, and falls through from the entry instruction to the end:
// entering at kFixStore runs store, add and rts. A write into the module on the way makes the
// token stale, which the next check notices.
void resume(const ModuleCode& m, uint32_t offset) {
    const uint64_t token = cdi_native_execution_token(*m.base, m.dispatch);
    switch (offset) {
    case kFixMoveq:
        if (!check(m, token, kFixMoveq)) return;
        g_cpu.D[0] = 1;
        [[fallthrough]];
    case kFixAddq:
        if (!check(m, token, kFixAddq)) return;
        g_cpu.D[0] += 1;
        [[fallthrough]];
    case kFixMoveImm:
        if (!check(m, token, kFixMoveImm)) return;
        g_cpu.D[1] = m.imm;
        [[fallthrough]];
    case kFixStore:
        if (!check(m, token, kFixStore)) return;
        // A0 may point into the module itself; the check before kFixAdd then fails and redirects
        // there.
        m68k_write8(g_cpu.A[0], uint8_t(g_cpu.D[1]));
        [[fallthrough]];
    case kFixAdd:
        if (!check(m, token, kFixAdd)) return;
        g_cpu.D[0] += g_cpu.D[1];
        [[fallthrough]];
    case kFixRts:
        if (!check(m, token, kFixRts)) return;
        // The rts is only logged. The guest stack is not popped here; the caller has to do that.
        return;
    default:
        return;
    }
}

const ModuleCode s_000 = {&cdi_module_000_base, cdi_module_000_dispatch, 0x12345678};
const ModuleCode s_001 = {&cdi_module_001_base, cdi_module_001_dispatch, 0x12345679};

void cdi_module_000_resume(uint32_t offset) { resume(s_000, offset); }
void cdi_module_001_resume(uint32_t offset) { resume(s_001, offset); }
void cdi_module_001_func_000048() { cdi_module_001_resume(kFixMoveq); }

// Rows must stay sorted by offset for the binary search in find. The last value is the instruction
// length in bytes, such as 6 for the move at 0x4C, which ends where the store at 0x52 begins.
const ModuleResumeEntry s_entries_000[] = {
    {kFixMoveq, cdi_module_000_resume, 2}, {kFixAddq, cdi_module_000_resume, 2},
    {kFixMoveImm, cdi_module_000_resume, 6}, {kFixStore, cdi_module_000_resume, 2},
    {kFixAdd, cdi_module_000_resume, 2}, {kFixRts, cdi_module_000_resume, 2},
};
const ModuleResumeEntry s_entries_001[] = {
    {kFixMoveq, cdi_module_001_resume, 2}, {kFixAddq, cdi_module_001_resume, 2},
    {kFixMoveImm, cdi_module_001_resume, 6}, {kFixStore, cdi_module_001_resume, 2},
    {kFixAdd, cdi_module_001_resume, 2}, {kFixRts, cdi_module_001_resume, 2},
};

// Finds the first row not below the offset, then requires an exact match. For 0x4E, inside the
// immediate, the search ends at row 3 (0x52) and gives nullptr; for 0x54 it ends at row 4 and
// returns it.
template <size_t N>
const ModuleResumeEntry* find(const ModuleResumeEntry (&rows)[N], uint32_t offset) {
    size_t lo = 0, hi = N;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (rows[mid].offset < offset) lo = mid + 1;
        else hi = mid;
    }
    return lo < N && rows[lo].offset == offset ? &rows[lo] : nullptr;
}

// Saves and restores the base, so a nested run of the same module at another address leaves the
// outer one's base intact. Returns 1 when the offset is an instruction, even if the run ended in a
// redirect, and 0 without running anything otherwise.
template <size_t N>
int dispatch(const ModuleResumeEntry (&rows)[N], uint32_t* base_var, uint32_t base, uint32_t offset) {
    const ModuleResumeEntry* row = find(rows, offset);
    if (!row) return 0;
    const uint32_t saved = *base_var;
    *base_var = base;
    row->fn(offset);
    *base_var = saved;
    g_call_was_hybrid = 0;
    return 1;
}

int cdi_module_000_has_offset(uint32_t offset) { return find(s_entries_000, offset) != nullptr; }
int cdi_module_001_has_offset(uint32_t offset) { return find(s_entries_001, offset) != nullptr; }
uint32_t cdi_module_000_instruction_size(uint32_t offset) {
    const ModuleResumeEntry* row = find(s_entries_000, offset);
    return row ? row->length : 0;
}
uint32_t cdi_module_001_instruction_size(uint32_t offset) {
    const ModuleResumeEntry* row = find(s_entries_001, offset);
    return row ? row->length : 0;
}

// The identity is the SHA-256 of the whole image, so rows with the same name and size still
// differ.
NativeModuleDescriptor row(const char* name, const std::vector<uint8_t>& image, int (*has)(uint32_t),
                           int (*disp)(uint32_t, uint32_t), const DispatchEntry* entries,
                           uint32_t (*size)(uint32_t)) {
    NativeModuleDescriptor d{};
    d.name = name;
    d.image_size = uint32_t(image.size());
    cdi_sha256(image.data(), image.size(), d.identity);
    d.has_offset = has;
    d.dispatch = disp;
    d.entries = entries;
    // Counts the one function entry at kFixMoveq, not the null row that ends the list.
    d.entry_count = 1;
    d.instruction_size = size;
    return d;
}

}  // namespace

void cdi_module_000_func_000048() { cdi_module_000_resume(kFixMoveq); }
int cdi_module_000_dispatch(uint32_t base, uint32_t offset) {
    return dispatch(s_entries_000, &cdi_module_000_base, base, offset);
}
int cdi_module_001_dispatch(uint32_t base, uint32_t offset) {
    return dispatch(s_entries_001, &cdi_module_001_base, base, offset);
}

static const DispatchEntry cdi_module_000_entries[] = {{kFixMoveq, cdi_module_000_func_000048}, {0, nullptr}};
static const DispatchEntry cdi_module_001_entries[] = {{kFixMoveq, cdi_module_001_func_000048}, {0, nullptr}};

// The ROM has no generated code here.
static const DispatchEntry s_dispatch_table[1] = {};
// C++ has no empty arrays, hence one element with a count of 0 in the table below.
static const ResumeEntry s_resume_table[1] = {};
// A namespace-scope const is local to its file in C++; extern makes these definitions visible to
// the linker.
extern const CdiGuestTables cdi_guest_tables = {s_dispatch_table, 0, s_resume_table, 0};
extern const uint8_t cdi_compiled_bios_sha256[32] = {};
extern const uint8_t cdi_loader_fingerprint_sha256[32] = {};
extern const uint8_t cdi_service_fingerprint_sha256[32] = {};
extern const uint8_t cdi_drawing_module_sha256[32] = {};
extern const uint32_t g_cdi_native_module_count = 3;
// The tests index these rows by number. Rows 0 and 1 share the code of module 000 and differ in
// identity; row 2 runs module 001.
extern const NativeModuleDescriptor g_cdi_native_modules[3] = {
    row("binder_fix", s_images[kFixGood], cdi_module_000_has_offset, cdi_module_000_dispatch,
        cdi_module_000_entries, cdi_module_000_instruction_size),
    row("binder_fix", s_images[kFixBadParity], cdi_module_000_has_offset, cdi_module_000_dispatch,
        cdi_module_000_entries, cdi_module_000_instruction_size),
    row("binder_fix", s_images[kFixPatched], cdi_module_001_has_offset, cdi_module_001_dispatch,
        cdi_module_001_entries, cdi_module_001_instruction_size),
};

const std::vector<uint8_t>& fixture_image(FixtureImage which) { return s_images[which]; }
uint32_t fixture_size() { return uint32_t(s_images[kFixGood].size()); }

// Writing byte by byte through the memory map lets the write hook see the copy; a memcpy into RAM
// would go unnoticed until the next reset scan.
void fixture_load(uint32_t base, const std::vector<uint8_t>& image) {
    for (size_t i = 0; i < image.size(); i++) m68k_write8(base + uint32_t(i), image[i]);
}
