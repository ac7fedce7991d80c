// Entries the generator found in a test ROM without its symbol list: every
// handler of a branch table reached only through JMP (table,PC,D0.W), the
// handlers of an address table, a handler stored by MOVE.L #imm, the entry
// of an OS-9 module in the ROM reached only through its header; and none for
// pointers into an instruction, odd or past the image, or for the entries of
// module headers that are broken.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"
#include "player/core/timing.h"
#include "player/core/trampoline.h"
#include "player/devices/mcd212.h"
#include "player/devices/periph.h"

namespace {

std::map<std::string, uint32_t> symbols() {
    std::map<std::string, uint32_t> out;
    std::ifstream in(TABLES_SYM);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string addr, type, name;
        if (ls >> addr >> type >> name) out[name] = uint32_t(strtoul(addr.c_str(), nullptr, 16));
    }
    return out;
}

uint32_t sym(const std::string& name) {
    static const std::map<std::string, uint32_t> s = symbols();
    return s.at(name);
}

TEST(DiscoveredEntries, TablesHandlersAndTheModuleEntryHaveFunctions) {
    std::vector<std::string> names{"addr_handler_0", "addr_handler_1", "addr_handler_2", "trap3_handler",
                                   "rom_module_entry"};
    for (int i = 0; i < 16; ++i) names.push_back("handler_" + std::to_string(i));
    for (const std::string& n : names) EXPECT_NE(recomp_native_find_entry(sym(n)), nullptr) << n;
}

TEST(DiscoveredEntries, DataAndBrokenHeadersGiveNone) {
    struct {
        const char* what;
        uint32_t addr;
    } cases[] = {
        {"inside an instruction", sym("inside") + 2},
        {"odd", sym("odd_target") + 1},
        {"past the image", 0x480010},
        {"module with a bad parity", sym("bad_parity_entry")},
        {"module larger than the image", sym("bad_size_entry")},
        {"module with an entry past its end", sym("bad_excpt_entry")},
        {"that entry", sym("bad_excpt_handler")},
    };
    for (auto& c : cases) EXPECT_EQ(game_dispatch_has_addr(c.addr), 0) << c.what;
}

TEST(DiscoveredEntries, TheProgramRunsAsGeneratedCode) {
    std::ifstream in(TABLES_ROM, std::ios::binary);
    std::vector<uint8_t> rom((std::istreambuf_iterator<char>(in)), {});
    cdi_bus_load_rom(rom.data(), rom.size());
    memset(g_ram0, 0, sizeof g_ram0);
    runtime_reset_cpu_interrupt_state();
    mcd212_reset();
    periph_reset();
    runtime_init();
    g_cpu.SR = 0x2700;
    g_cpu.A[7] = 0x7F000;
    const uint64_t interpreted = debug_interpreted_instructions();
    ASSERT_EQ(cdi_run_trampoline(sym("main"), 0x7F000, 0, 1, nullptr), CDI_TRAMPOLINE_STOPPED);
    EXPECT_EQ(m68k_read32(0x1000), 136u);  // 1 + 2 + ... + 16
    EXPECT_EQ(m68k_read32(0x1004), 15u);   // 1 + 2 + 4, and 8 from the trap handler
    EXPECT_EQ(m68k_read32(0x1008), 42u);
    // A computed jump enters the interpreter for its first instruction
    // whatever is there: one BRA of the table per call, then generated code.
    EXPECT_EQ(debug_interpreted_instructions() - interpreted, 16u);
}

}  // namespace
