// The demo title run in-process on a guest generated with its symbol list
// (WITH_SYMBOLS) or from its image alone: all of it, or nearly all of it,
// runs as generated code.
#include <gtest/gtest.h>

#include <cstdlib>

#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/startup.h"
#include "player/core/timing.h"

TEST(DemoCoverage, RunsToItsStopAsGeneratedCode) {
    unsetenv("CDI_PLAYER_CONFIG_PATH");
    const char* argv[] = {"orvane-pellin", DEMO_ROM, "--disc", DEMO_CUE, "--headless", "--exit-on-stop", nullptr};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = cdi_player_main(6, const_cast<char**>(argv));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << out << err;
    EXPECT_NE(out.find("[cdi] CPU halted (STOP)"), std::string::npos) << out;
    EXPECT_NE(out.find(" instructions per second\n"), std::string::npos) << out;
    const double native = double(g_native_insn_count);
    const double all = native + double(debug_interpreted_instructions());
    const double percent = 100.0 * native / all;
#ifdef WITH_SYMBOLS
    EXPECT_EQ(percent, 100.0);
    EXPECT_EQ(g_miss_unique_count, 0);
#else
    EXPECT_GE(percent, 99.0) << err;
    EXPECT_LE(g_miss_unique_count, 2) << err;
#endif
}
