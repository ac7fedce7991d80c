// The input recording driven as start-up and the field clock drive it: the
// mod session is opened, begin is called, then the per-field hook dispatch.
#include "diagnostics/diagnostics.h"
#include "mods/mod_session.h"
#include "player/core/timing.h"
#include "player/devices/input_state.h"
#include "tests/diagnostics/support/diag_test_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <sstream>
#include <vector>

using namespace diag_test;

namespace {

const char kImageSha[] = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class InputRecording : public ::testing::Test {
protected:
    void SetUp() override { fresh_session(true); }
    void TearDown() override {
        cdi_diagnostics_reset_for_test();
        cdi_mod_reset_for_test();
    }

    void fresh_session(bool open) {
        cdi_diagnostics_reset_for_test();
        cdi_mod_reset_for_test();
        if (open) {
            ASSERT_EQ(cdi_mod_begin_session("cdi.orvane-pellin", kImageSha, 0), 1);
        }
        g_frame_count = 0;
        cdi_input_reset();
    }

    // One field as the board clock ends it: the count, then the hooks.
    static void field(uint32_t mask) {
        cdi_input_set(mask);
        ++g_frame_count;
        cdi_mod_frame();
    }
};

}  // namespace

TEST_F(InputRecording, RecordsEveryField) {
    fs::path dir = scratch_dir("recording_fields");
    const fs::path cfg = dir / "player.cfg";
    write_file(cfg, "[input]\nrecording=1\n");
    testing::internal::CaptureStderr();
    cdi_diagnostics_begin(1, cfg.c_str());
    field(0);
    field(0x11);
    field(0x3F);
    cdi_diagnostics_finish_for_test();
    cdi_diagnostics_finish_for_test();  // finishing again has nothing to do
    field(0x01);                         // the hook is off
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    const fs::path log = dir / "diagnostics-input.log";
    auto lines = lines_of(read_file(log));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "CDI INPUT 1");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("P [0-9a-f]{64}"))) << lines[1];
    EXPECT_EQ(lines[2], "I 1 0 0 0");
    EXPECT_EQ(lines[3], "I 2 17 0 0");
    EXPECT_EQ(lines[4], "I 3 63 0 0");
    EXPECT_EQ(read_file(dir / "diagnostics-input.log.config.ini"), "[input]\nrecording=1\n");
    EXPECT_EQ(read_file(dir / "diagnostics-input.log.mods.txt"), "native SCC68070; original image read-only\n");
    EXPECT_EQ(fs::file_size(dir / "diagnostics-input.log.state"), 0u);
    EXPECT_FALSE(fs::exists(dir / "diagnostics-input.log.mods.toml"));
}

// Runs that record nothing, and a run without player.cfg yet.
TEST_F(InputRecording, NothingRecordedOrNoConfigCopy) {
    fs::path dir = scratch_dir("recording_off");
    const std::string cfg = (dir / "player.cfg").string();
    const std::string too_long = (dir / std::string(1200, 'n')).string() + "/player.cfg";
    const struct {
        const char* name;
        int recording;
        const char* path;
        bool log;
    } cases[] = {
        {"recording off", 0, cfg.c_str(), false},
        {"no preferences", 1, "", false},
        {"null path", 1, nullptr, false},
        {"log path too long", 1, too_long.c_str(), false},
        {"no player.cfg", 1, cfg.c_str(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_session(true);
        fs::remove_all(dir);
        fs::create_directories(dir);
        testing::internal::CaptureStderr();
        cdi_diagnostics_begin(c.recording, c.path);
        field(0);
        cdi_diagnostics_finish_for_test();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(fs::exists(dir / "diagnostics-input.log"), c.log);
        EXPECT_FALSE(fs::exists(dir / "diagnostics-input.log.config.ini"));
        if (c.log) {
            EXPECT_EQ(lines_of(read_file(dir / "diagnostics-input.log")).size(), 3u);
        }
    }
}

// Without an open mod session the hook cannot be switched on: the log keeps
// only its header.
TEST_F(InputRecording, HookPlanRejected) {
    fresh_session(false);
    fs::path dir = scratch_dir("recording_rejected");
    testing::internal::CaptureStderr();
    cdi_diagnostics_begin(1, (dir / "player.cfg").c_str());
    field(0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[recording] hook plan rejected\n"), std::string::npos) << err;
    EXPECT_EQ(read_file(dir / "diagnostics-input.log"), "CDI INPUT 1\n");
}

// A writer that takes nothing for a few seconds: the field that finds the
// ring full ends the recording; the log is an unbroken run of fields.
TEST_F(InputRecording, RingFullEndsTheRecording) {
    fs::path dir = scratch_dir("recording_full");
    EnvGuard hold("RECOMP_DIAGNOSTICS_TEST_WRITER_START_DELAY_US", "4000000");
    testing::internal::CaptureStderr();
    cdi_diagnostics_begin(1, (dir / "player.cfg").c_str());
    // A 32 MiB ring holds roughly 220,000 field lines.
    for (int i = 0; i < 300000; ++i) field(0);
    cdi_diagnostics_finish_for_test();
    const std::string err = testing::internal::GetCapturedStderr();
    // The field that was refused, then the handle's first error at destroy.
    EXPECT_EQ(err,
              "[recording] input segment stopped: replay disk writer fell behind; bounded queue full\n"
              "[recording] replay disk writer fell behind; bounded queue full\n");
    const std::string log = read_file(dir / "diagnostics-input.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    auto lines = lines_of(log);
    ASSERT_GT(lines.size(), 100000u);
    ASSERT_LT(lines.size(), 300000u);
    for (size_t i = 2; i < lines.size(); ++i)
        if (lines[i] != "I " + std::to_string(i - 1) + " 0 0 0") FAIL() << "line " << i << ": " << lines[i];
}

// A process that exits right after its last field still leaves the whole
// log: the exit handler finishes the recording.
TEST_F(InputRecording, ExitHandlerFinishes) {
    fs::path dir = scratch_dir("recording_exit");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        cdi_diagnostics_begin(1, (dir / "player.cfg").c_str());
        field(1);
        field(2);
        field(4);
        exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto lines = lines_of(read_file(dir / "diagnostics-input.log"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4], "I 3 4 0 0");
}
