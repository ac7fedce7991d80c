// The execution report and the fault trail, on counters this process sets.
// Tests run in file order: the first one needs the untouched counters.
#include <gtest/gtest.h>

#include <string>

#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/timing.h"

namespace {

// Capture has to start before the report is written. GetCapturedStderr also ends the capture, so
// each call returns one report alone.
std::string report() {
    testing::internal::CaptureStderr();
    runtime_report_execution();
    return testing::internal::GetCapturedStderr();
}

// The interpreted count is only read here, not set, so the assertion stops the test if earlier
// work has already raised it. With both instruction counts at zero the shares must print as
// 0.000000 rather than the result of a division by zero.
TEST(ExecutionReport, FreshState) {
    ASSERT_EQ(debug_interpreted_instructions(), 0u);
    g_native_insn_count = 0;
    g_hle_operation_count = 0;
    EXPECT_EQ(report(),
              "[cdi-execution] cpu unit=instructions native=0 interpreted=0 native_percent=0.000000 "
              "interpreted_percent=0.000000 dispatch_misses=0 hybrid_entries=0 nested_entries=0 unsupported_halts=0\n"
              "[cdi-execution] hle unit=job-operations operations=0 drawing_declines=0 memory_declines=0 "
              "service_declines=0\n"
              "[cdi-execution] modules active=0 bindings=0 guarded_writes=0 identity_invalidations=0 "
              "identity_rejections=0; audio=emulated-XA-ADPCM\n");
}

// The native-only case comes first because it needs an interpreted count of zero, and the trace
// calls below raise that count for the rest of the process.
TEST(ExecutionReport, Percentages) {
    ASSERT_EQ(debug_interpreted_instructions(), 0u);
    g_native_insn_count = 12345;
    EXPECT_NE(report().find("native=12345 interpreted=0 native_percent=100.000000 interpreted_percent=0.000000 "),
              std::string::npos);
    // Each call adds one interpreted instruction, giving the 3 that the next two reports expect.
    for (int i = 0; i < 3; i++) debug_trace_interp(0x400000);
    g_native_insn_count = 0;
    EXPECT_NE(report().find("native=0 interpreted=3 native_percent=0.000000 interpreted_percent=100.000000 "),
              std::string::npos);
    // One in three: both shares are rounded, not truncated.
    g_native_insn_count = 6;
    // 6 of 9 is 66.6666666..., which prints as 66.666667; truncation would end in 6.
    EXPECT_NE(report().find("native=6 interpreted=3 native_percent=66.666667 interpreted_percent=33.333333 "),
              std::string::npos);
    g_hle_operation_count = 9;
    EXPECT_NE(report().find("hle unit=job-operations operations=9 "), std::string::npos);
}

TEST(FaultTrail, Layout) {
    g_cpu = M68kCpuState{};
    // Every register gets its own value, such as D3=0x33333333 and A3=0x01000003, so a swapped or
    // repeated register shows in the dump.
    for (int n = 0; n < 8; n++) {
        g_cpu.D[n] = 0x11111111u * uint32_t(n);
        g_cpu.A[n] = 0x01000000u + uint32_t(n);
    }
    g_cpu.PC = 0x00412345;
    g_cpu.SR = 0x2704;
    g_cpu.USP = 0x00001000;
    g_cpu.SSP = 0x00002000;
    g_frame_count = 77;
    g_native_insn_count = 5;
    testing::internal::CaptureStderr();
    debug_dump_fault_trail(nullptr);
    // The interpreted count is read live because it depends on which tests ran before this one.
    std::string want = "\n[fault] fault at PC=$00412345 SR=$2704 frame=77 (compiled=5 interpreted=" +
                       std::to_string(debug_interpreted_instructions()) + " instructions)\n";
    for (int n = 0; n < 8; n++) {
        char line[64];
        snprintf(line, sizeof line, "  D%d=$%08X  A%d=$%08X\n", n, 0x11111111u * unsigned(n), n, 0x01000000u + n);
        want += line;
    }
    want += "  USP=$00001000 SSP=$00002000; execution history is recorded by development builds only\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), want);
}

TEST(LogOnChange, PrintsOnlyChanges) {
    // Two separate arrays guarantee different addresses, whereas equal string literals may be
    // merged into one.
    static const char name_a[] = "mode";
    static const char name_b[] = "mode";  // same text, another pointer
    testing::internal::CaptureStderr();
    log_on_change(name_a, 1);
    log_on_change(name_a, 1);
    log_on_change(name_a, 2);
    // The value is still 2, yet a line is expected, since a name is recognised by its pointer and
    // not its text. The repeat after it stays silent.
    log_on_change(name_b, 2);
    log_on_change(name_b, 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[log] mode = 0x00000001\n[log] mode = 0x00000002\n[log] mode = 0x00000002\n");
}

}  // namespace
