// Fatal reports for what the player does not model: message, then the trail.
#include "tests/core/cpu/guest_fixture.h"

namespace {

using FatalReportsDeathTest = GuestFixture;

// The first line reports the address and opcode passed in, while the trail prints g_cpu.PC, which
// the fixture set to 0x400100, so the two addresses differ on purpose. The ^ and $ anchors pin the
// whole report.
TEST_F(FatalReportsDeathTest, IllegalOpcode) {
    // A nonzero value shows that the dump prints live registers; the other rows match any hex
    // digits.
    g_cpu.D[7] = 0xCAFEF00D;
    EXPECT_DEATH(m68k_illegal_trap(0x400ABC, 0x4AFC),
                 "^\\[trap\\] ILLEGAL/A-line/F-line opcode 0x4AFC at PC=\\$00400ABC\n\n"
                 "\\[fault\\] illegal opcode at PC=\\$00400100 SR=\\$0000 frame=[0-9]+ "
                 "\\(compiled=[0-9]+ interpreted=[0-9]+ instructions\\)\n"
                 "(  D[0-6]=\\$[0-9A-F]{8}  A[0-6]=\\$[0-9A-F]{8}\n){7}"
                 "  D7=\\$CAFEF00D  A7=\\$00000000\n"
                 "  USP=\\$00000000 SSP=\\$00000000; execution history is recorded by development builds only\n$");
}

TEST_F(FatalReportsDeathTest, Movec) {
    EXPECT_DEATH(m68k_movec_read(0x801),
                 "\\[movec\\] read of unmodelled control register 0x801 at PC=\\$00400100 \\(TODO MC-CDI-006\\)\n\n"
                 "\\[fault\\] movec read at");
    // Each death runs in a child process, so the first one leaves this guest untouched.
    EXPECT_DEATH(m68k_movec_write(0x002, 0x12345678),
                 "\\[movec\\] write 0x12345678 to unmodelled control register 0x002 at PC=\\$00400100 "
                 "\\(TODO MC-CDI-006\\)\n\n\\[fault\\] movec write at");
}

}  // namespace
