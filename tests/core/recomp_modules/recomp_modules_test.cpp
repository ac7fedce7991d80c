// Generated module code bound to copies of the probe module in guest RAM: the
// test ROM loads the module, calls it, patches it and calls it again, all
// through the top-level trampoline; and the manifest and tables the generator
// wrote for the module, checked against sha256sum and objdump.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "guest/guest_scheme.h"
#include "player/core/binder.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/core/trampoline.h"
#include "player/devices/mcd212.h"
#include "player/devices/periph.h"

#include "probe_run.h"

namespace {

TEST(RecompModules, PatchedInstructionFallsBackToTheInterpreter) {
    ProbeRun r = run_program("test_patch");
    ASSERT_EQ(r.end, CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(ram_long(0x1000), 130u);  // the module as built, run natively
    EXPECT_EQ(ram_long(0x1004), 132u);  // moveq #4 patched to moveq #8: table[2]
    EXPECT_EQ(ram_long(0x100C), 2u);    // TRAP #2 from inside the module, twice
    EXPECT_NE(r.report.find("modules active=1 bindings=1 guarded_writes=1 "), std::string::npos) << r.report;
    // Exactly the patched instruction ran interpreted; its neighbours stayed native.
    EXPECT_EQ(r.interpreted, 1u);
    EXPECT_EQ(r.stats.active_bindings, 1u);
    EXPECT_EQ(r.stats.bindings_made, 1u);
    EXPECT_EQ(r.stats.guarded_writes, 1u);
    // The second call hashed the changed copy once: it matches no manifest row.
    EXPECT_EQ(r.stats.identity_rejections, 1u);
    EXPECT_EQ(r.stats.identity_invalidations, 0u);
    EXPECT_GE(r.stats.dispatches, 4u);  // two calls, two resumes after the trap's RTE
}

TEST(RecompModules, CopiesAtTwoBasesRunNatively) {
    ProbeRun r = run_program("test_two_bases");
    ASSERT_EQ(r.end, CDI_TRAMPOLINE_STOPPED);
    // PC-relative operands and branch targets follow each copy.
    EXPECT_EQ(ram_long(0x1000), 130u);
    EXPECT_EQ(ram_long(0x1004), 130u);
    EXPECT_EQ(ram_long(0x1008), 130u);
    EXPECT_EQ(ram_long(0x100C), 3u);
    EXPECT_EQ(r.interpreted, 0u);
    EXPECT_EQ(r.stats.active_bindings, 2u);
    EXPECT_EQ(r.stats.bindings_made, 2u);
    EXPECT_EQ(r.stats.guarded_writes, 0u);
    EXPECT_EQ(memcmp(g_ram0 + kBaseA, g_ram1 + (kBaseB - kRam1Base), g_cdi_native_modules[0].image_size), 0);
}

// The module's trap handler entry ends in a computed jump to code without
// generated functions, whose RTS the interpreter runs: that consumes the
// return address of the ROM's call into the module. The call site must see
// that through the module's dispatch, or it pops once more and skips the
// rest of call_handler.
TEST(RecompModules, HandOverInsideModuleReturnsToTheCallSite) {
    ProbeRun r = run_program("test_handover");
    ASSERT_EQ(r.end, CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(ram_long(0x1000), 8u);
    EXPECT_EQ(ram_long(0x1004), 8u);
    EXPECT_EQ(ram_long(0x1010), 2u);  // call_handler went on after each JSR
    EXPECT_EQ(g_cpu.A[7], kSsp);       // every return popped exactly once
    EXPECT_EQ(r.interpreted, 4u);      // finish's two instructions, per call
    EXPECT_EQ(r.stats.active_bindings, 1u);
}

// The patch sits where the test ROM expects it.
TEST(RecompModules, PatchSiteOfTheTestRom) {
    std::map<std::string, uint32_t> mod = symbols(PROBE_MODULE_SYM);
    ASSERT_TRUE(mod.count("patch_site"));
    const std::vector<uint8_t> image = read_file(PROBE_MODULE);
    EXPECT_EQ(image[mod["patch_site"]], 0x74);      // moveq #imm,d2
    EXPECT_EQ(image[mod["patch_site"] + 1], 0x04);  // the immediate the ROM patches at $57
    EXPECT_EQ(mod["patch_site"] + 1, 0x57u);
}

TEST(RecompModulesTables, ManifestRowOfTheProbeModule) {
    ASSERT_EQ(g_cdi_native_module_count, 1u);
    const NativeModuleDescriptor& d = g_cdi_native_modules[0];
    const std::vector<uint8_t> image = read_file(PROBE_MODULE);
    EXPECT_STREQ(d.name, "probe_module");
    EXPECT_EQ(d.image_size, image.size());

    FILE* p = popen("sha256sum " PROBE_MODULE, "r");
    ASSERT_NE(p, nullptr);
    char hex[65] = {};
    ASSERT_EQ(fread(hex, 1, 64, p), 64u);
    pclose(p);
    char ours[65] = {};
    for (int i = 0; i < 32; ++i) snprintf(ours + 2 * i, 3, "%02x", d.identity[i]);
    EXPECT_STREQ(ours, hex);

    // Routine entries: the header's entry point, the internal call target and
    // the trap handler entry, then the all-zero row.
    std::map<std::string, uint32_t> mod = symbols(PROBE_MODULE_SYM);
    const uint32_t exec = uint32_t(image[0x30]) << 24 | image[0x31] << 16 | image[0x32] << 8 | image[0x33];
    const uint32_t excpt = uint32_t(image[0x34]) << 24 | image[0x35] << 16 | image[0x36] << 8 | image[0x37];
    EXPECT_EQ(excpt, mod["handover"]);
    ASSERT_EQ(d.entry_count, 3u);
    std::vector<uint32_t> offsets;
    for (uint64_t i = 0; i < d.entry_count; ++i) {
        ASSERT_NE(d.entries[i].fn, nullptr);
        offsets.push_back(d.entries[i].addr);
    }
    EXPECT_EQ(offsets, (std::vector<uint32_t>{exec, mod["double"], excpt}));
    EXPECT_EQ(d.entries[3].addr, 0u);
    EXPECT_EQ(d.entries[3].fn, nullptr);
    const NativeModuleDescriptor* found = nullptr;
    EXPECT_EQ(cdi_native_find_function(d.identity, exec, &found), d.entries[0].fn);
    EXPECT_EQ(found, &d);
}

// Every instruction of the module's code up to finish (reached only by a
// computed jump, so left to the interpreter), from objdump: has_offset and
// instruction_size agree at each one, and nothing else is an instruction.
TEST(RecompModulesTables, InstructionRowsMatchObjdump) {
    const NativeModuleDescriptor& d = g_cdi_native_modules[0];
    std::map<std::string, uint32_t> mod = symbols(PROBE_MODULE_SYM);
    const uint32_t code = mod.at("entry"), finish = mod.at("finish"), table = mod.at("table");
    std::string cmd = std::string(M68K_OBJDUMP) + " -D -b binary -m m68k:68000 --start-address=" +
                      std::to_string(code) + " --stop-address=" + std::to_string(finish) + " " PROBE_MODULE;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::map<uint32_t, uint32_t> lengths;  // offset -> bytes
    char line[512];
    while (fgets(line, sizeof line, p)) {
        unsigned off;
        int used = 0;
        if (sscanf(line, " %x:%n", &off, &used) != 1 || used == 0 || !strchr(line, '\t')) continue;
        // Hex words between the first and second tab.
        const char* words = strchr(line, '\t') + 1;
        const char* end = strchr(words, '\t');
        uint32_t digits = 0;
        for (const char* c = words; c < (end ? end : words + strlen(words)); ++c)
            if (isxdigit(uint8_t(*c))) ++digits;
        lengths[off] = digits / 2;
    }
    pclose(p);
    ASSERT_EQ(lengths.size(), 16u);
    for (uint32_t o = code; o < table + 4; ++o) {
        auto it = lengths.find(o);
        const uint32_t want = it == lengths.end() ? 0 : it->second;
        EXPECT_EQ(d.instruction_size(o), want) << std::hex << o;
        EXPECT_EQ(d.has_offset(o), want ? 1 : 0) << std::hex << o;
    }
}

// Dispatch at an offset that is no instruction boundary does nothing.
TEST(RecompModulesTables, DispatchOffBoundaryDoesNothing) {
    const NativeModuleDescriptor& d = g_cdi_native_modules[0];
    M68kCpuState before = g_cpu;
    const uint64_t native = g_native_insn_count;
    for (uint32_t off : {0u, 0x30u, 0x49u, 0x4Bu, 0x1000u})
        EXPECT_EQ(d.dispatch(kBaseA, off), 0) << std::hex << off;
    EXPECT_EQ(memcmp(&g_cpu, &before, sizeof g_cpu), 0);
    EXPECT_EQ(g_native_insn_count, native);
}

}  // namespace
