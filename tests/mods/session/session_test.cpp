// The player's mod session: its memory spaces, the hook table, built-in
// hook plans and the per-field run; and the input recording's switch.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "diagnostics/diagnostics.h"
#include "mod_test_support.h"
#include "mods/mod_session.h"
#include "player/core/binder.h"
#include "player/core/memory.h"
#include "player/devices/media.h"
#include "mods/rmod_sha256.h"

namespace {

const std::string kGame = "cdi.orvane-pellin";
const std::string kSha = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

int g_calls[4];
void count0() { ++g_calls[0]; }
void count1() { ++g_calls[1]; }
void count2() { ++g_calls[2]; }

struct Session : ::testing::Test {
    void SetUp() override {
        cdi_mod_reset_for_test();
        cdi_media_init();
        memset(g_calls, 0, sizeof g_calls);
        memset(g_ram0, 0, sizeof g_ram0);
        memset(g_ram1, 0, sizeof g_ram1);
        memset(g_rom, 0, sizeof g_rom);
        ASSERT_EQ(cdi_mod_begin_session(kGame.c_str(), kSha.c_str(), 0), 1);
    }
    // Runs fn with standard error captured; returns what it printed.
    template <class F>
    std::string stderr_of(F&& fn) {
        testing::internal::CaptureStderr();
        fn();
        return testing::internal::GetCapturedStderr();
    }
};

// A handle bound to the session, for cdi_mod_apply.
struct BoundHandle {
    Runtime* h = rmod_create();
    BoundHandle() { rmod_bind_plan(h, kGame.c_str(), kSha.c_str(), std::string(64, '7').c_str()); }
    ~BoundHandle() { rmod_destroy(h); }
};

TEST_F(Session, BeginRefusals) {
    cdi_mod_reset_for_test();
    const std::string long_game(96, 'g');
    std::string upper = kSha;
    upper[0] = 'A';
    const std::string short_sha = kSha.substr(1);
    const struct {
        const char *game, *sha;
    } refused[] = {
        {nullptr, kSha.c_str()}, {"", kSha.c_str()}, {long_game.c_str(), kSha.c_str()}, {"g", nullptr},
        {"g", upper.c_str()},    {"g", short_sha.c_str()},
    };
    for (const auto& c : refused) EXPECT_EQ(cdi_mod_begin_session(c.game, c.sha, 1), 0);
    EXPECT_EQ(cdi_mod_set_builtin_hook("x", 1, nullptr), 0);  // still no session
    EXPECT_EQ(cdi_mod_begin_session(long_game.substr(1).c_str(), kSha.c_str(), 1), 1);  // 95 characters
}

TEST_F(Session, HookRunsWhileEnabled) {
    ASSERT_EQ(cdi_mod_register_hook("cdi.test.a", count0), 1);
    cdi_mod_frame();
    EXPECT_EQ(g_calls[0], 0);  // disabled at registration
    uint8_t first[32], second[32];
    ASSERT_EQ(cdi_mod_set_builtin_hook("cdi.test.a", 1, first), 1);
    ASSERT_EQ(cdi_mod_set_builtin_hook("cdi.test.a", 1, second), 1);
    EXPECT_EQ(memcmp(first, second, 32), 0);
    for (int i = 0; i < 3; ++i) cdi_mod_frame();
    EXPECT_EQ(g_calls[0], 3);
    ASSERT_EQ(cdi_mod_set_builtin_hook("cdi.test.a", 0, nullptr), 1);
    cdi_mod_frame();
    EXPECT_EQ(g_calls[0], 3);
}

// The built-in plan's activation identity is the oracle's over the plan text's
// digest, the session and the one claim.
TEST_F(Session, BuiltinPlanIdentity) {
    ASSERT_EQ(cdi_mod_register_hook("cdi.test.a", count0), 1);
    for (int on = 0; on < 2; ++on) {
        uint8_t id[32];
        ASSERT_EQ(cdi_mod_set_builtin_hook("cdi.test.a", on ? 7 : 0, id), 1);
        const std::string text = std::string("cdi.builtin-hook/1\ncdi.test.a\nenabled=") + (on ? "1" : "0") + "\n";
        uint8_t plan[32];
        rmod_sha256_compute(text.data(), text.size(), plan);
        EXPECT_EQ(hex_of(id, 32), oracle_identity(hex_of(plan, 32), kGame, kSha, {},
                                                  {on ? "cdi.test.a" : "disable.cdi.test.a"}));
    }
}

TEST_F(Session, RejectedPlansLeaveHooksUnchanged) {
    ASSERT_EQ(cdi_mod_register_hook("cdi.test.a", count0), 1);
    ASSERT_EQ(cdi_mod_set_builtin_hook("cdi.test.a", 1, nullptr), 1);
    EXPECT_EQ(stderr_of([] { EXPECT_EQ(cdi_mod_set_builtin_hook("cdi.test.missing", 1, nullptr), 0); }),
              "[mods] built-in hook plan rejected: Activation rolled back\n");
    ASSERT_EQ(cdi_mod_register_hook("Cdi Upper", count1), 1);
    EXPECT_EQ(stderr_of([] { EXPECT_EQ(cdi_mod_set_builtin_hook("Cdi Upper", 1, nullptr), 0); }),
              "[mods] built-in hook plan rejected: Invalid or duplicate hook claim\n");
    cdi_mod_frame();
    EXPECT_EQ(g_calls[0], 1);
    EXPECT_EQ(g_calls[1], 0);

    // A name and its disabling claim together: the host refuses the second switch.
    BoundHandle b;
    const char* claims[] = {"cdi.test.a", "disable.cdi.test.a"};
    ASSERT_EQ(cdi_mod_set_builtin_hook("cdi.test.a", 0, nullptr), 1);
    EXPECT_EQ(cdi_mod_apply(b.h, nullptr, 0, claims, 2, nullptr), 0);
    EXPECT_STREQ(rmod_error(b.h), "Activation rolled back");
    cdi_mod_frame();
    EXPECT_EQ(g_calls[0], 1);
}

TEST_F(Session, NameLengthLimits) {
    const std::string n88(88, 'h'), n89(89, 'h'), n95(95, 'h'), n96(96, 'h');
    ASSERT_EQ(cdi_mod_register_hook(n88.c_str(), count0), 1);
    ASSERT_EQ(cdi_mod_register_hook(n89.c_str(), count1), 1);
    EXPECT_EQ(cdi_mod_register_hook(n95.c_str(), count2), 1);
    EXPECT_EQ(cdi_mod_register_hook(n96.c_str(), count2), 0);
    EXPECT_EQ(stderr_of([&] {
                  EXPECT_EQ(cdi_mod_set_builtin_hook(n88.c_str(), 1, nullptr), 1);
                  EXPECT_EQ(cdi_mod_set_builtin_hook(n89.c_str(), 1, nullptr), 0);
                  EXPECT_EQ(cdi_mod_set_builtin_hook(n95.c_str(), 1, nullptr), 0);
                  EXPECT_EQ(cdi_mod_set_builtin_hook("disable.x", 1, nullptr), 0);
                  EXPECT_EQ(cdi_mod_set_builtin_hook("", 1, nullptr), 0);
                  EXPECT_EQ(cdi_mod_set_builtin_hook(nullptr, 1, nullptr), 0);
              }),
              "");
}

TEST_F(Session, RegistrationRefusals) {
    EXPECT_EQ(cdi_mod_register_hook(nullptr, count0), 0);
    EXPECT_EQ(cdi_mod_register_hook("", count0), 0);
    EXPECT_EQ(cdi_mod_register_hook("disable.x", count0), 0);
    EXPECT_EQ(cdi_mod_register_hook("x", nullptr), 0);
    ASSERT_EQ(cdi_mod_register_hook("x", count0), 1);
    EXPECT_EQ(cdi_mod_register_hook("x", count1), 0);
    EXPECT_EQ(cdi_mod_register_hook("X", count1), 1);  // names are case-sensitive

    const ModHost host = cdi_mod_host();
    ASSERT_EQ(host.begin(nullptr), 1);
    EXPECT_EQ(host.begin(nullptr), 0);  // transactions never nest
    EXPECT_EQ(cdi_mod_register_hook("in.transaction", count1), 0);
    EXPECT_EQ(cdi_mod_begin_session(kGame.c_str(), kSha.c_str(), 0), 0);
    host.finish(nullptr, 1);

    for (int i = 2; i < 32; ++i) ASSERT_EQ(cdi_mod_register_hook(("h" + std::to_string(i)).c_str(), count1), 1);
    EXPECT_EQ(cdi_mod_register_hook("h32", count1), 0);
}

// Hooks run in registration order; one registered by a callback runs in the
// same field; none runs while a transaction is open.
void registers_another() {
    ++g_calls[0];
    if (cdi_mod_register_hook("late", count1)) cdi_mod_set_builtin_hook("late", 1, nullptr);
}

TEST_F(Session, FrameRereadsTheTable) {
    ASSERT_EQ(cdi_mod_register_hook("first", registers_another), 1);
    ASSERT_EQ(cdi_mod_set_builtin_hook("first", 1, nullptr), 1);
    cdi_mod_frame();
    EXPECT_EQ(g_calls[0], 1);
    EXPECT_EQ(g_calls[1], 1);
    const ModHost host = cdi_mod_host();
    host.begin(nullptr);
    cdi_mod_frame();
    host.finish(nullptr, 0);
    EXPECT_EQ(g_calls[0], 1);
}

TEST_F(Session, HookCallbackSwitchesAndFinish) {
    ASSERT_EQ(cdi_mod_register_hook("a", count0), 1);
    const ModHost host = cdi_mod_host();
    ASSERT_EQ(host.begin(nullptr), 1);
    EXPECT_EQ(host.hook(nullptr, "a"), 1);
    EXPECT_EQ(host.hook(nullptr, "a"), 1);          // the same state again
    EXPECT_EQ(host.hook(nullptr, "disable.a"), 0);  // switched already this transaction
    EXPECT_EQ(host.hook(nullptr, "b"), 0);
    host.finish(nullptr, 0);
    cdi_mod_frame();
    EXPECT_EQ(g_calls[0], 0);  // uncommitted: back to disabled
    ASSERT_EQ(host.begin(nullptr), 1);
    EXPECT_EQ(host.hook(nullptr, "a"), 1);
    host.finish(nullptr, 1);
    cdi_mod_frame();
    EXPECT_EQ(g_calls[0], 1);
}

// Which ranges the spaces accept (no disc mounted).
TEST_F(Session, SpaceBounds) {
    const ModHost host = cdi_mod_host();
    static uint8_t buf[0x80001];
    const struct {
        const char* region;
        uint64_t offset, length;
        int ok;
    } cases[] = {
        {"ram", 0, 0x80000, 1},
        {"ram", 0x7FFFF, 1, 1},
        {"ram", 0x7FFFF, 2, 0},
        {"ram", 0x7FFFE, 4, 0},
        {"ram", 0x80000, 0, 1},
        {"ram", 0x80000, 1, 0},
        {"ram", 0x80001, 0, 0},
        {"ram", 0x1FFFFF, 1, 0},
        {"ram", 0x200000, 0x80000, 1},
        {"ram", 0x27FFFF, 1, 1},
        {"ram", 0x27FFFF, 2, 0},
        {"ram", 0x280000, 1, 0},
        {"ram", 0x7FFFF, UINT64_MAX, 0},
        {"ram", UINT64_MAX, 2, 0},
        {"bios", 0xFFFFF, 1, 1},
        {"bios", 0x100000, 1, 0},
        {"bios", 1, UINT64_MAX, 0},
        {"image", 0xFFFFF, 1, 1},
        {"cartridge", 0, 16, 1},
        {"disc", 0, 1, 0},
        {"rom", 0, 1, 0},
        {"RAM", 0, 1, 0},
        {nullptr, 0, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host.read_bytes(nullptr, c.region, c.offset, buf, c.length), c.ok)
            << (c.region ? c.region : "null") << " " << c.offset << " " << c.length;
        EXPECT_EQ(host.write_bytes(nullptr, c.region, c.offset, buf, c.length), c.ok)
            << (c.region ? c.region : "null") << " " << c.offset << " " << c.length;
    }
}

TEST_F(Session, PatchesReachTheirBytes) {
    BoundHandle b;
    const uint8_t zero[4] = {0, 0, 0, 0}, bytes[4] = {1, 2, 3, 4};
    const ModPatch patches[] = {
        {"ram", 0x100, zero, bytes, 4},
        {"ram", 0x200100, zero, bytes, 4},
        {"image", 0x10, zero, bytes, 4},  // no disc: the BIOS window
    };
    ASSERT_EQ(cdi_mod_apply(b.h, patches, 3, nullptr, 0, nullptr), 1) << rmod_error(b.h);
    EXPECT_EQ(memcmp(g_ram0 + 0x100, bytes, 4), 0);
    EXPECT_EQ(memcmp(g_ram1 + 0x100, bytes, 4), 0);
    EXPECT_EQ(memcmp(g_rom + 0x10, bytes, 4), 0);

    const ModPatch disc{"disc", 0, zero, bytes, 4};
    EXPECT_EQ(cdi_mod_apply(b.h, &disc, 1, nullptr, 0, nullptr), 0);
    EXPECT_STREQ(rmod_error(b.h), "Expected-byte guard failed");

    // Across the end of bank 0: refused before anything is written.
    const uint8_t zero8[8] = {};
    const ModPatch edge[] = {{"ram", 0x40, zero, bytes, 4}, {"ram", 0x7FFFE, zero8, bytes, 4}};
    EXPECT_EQ(cdi_mod_apply(b.h, edge, 2, nullptr, 0, nullptr), 0);
    EXPECT_STREQ(rmod_error(b.h), "Expected-byte guard failed");
    EXPECT_EQ(g_ram0[0x40], 0);
    EXPECT_EQ(g_ram0[0x7FFFE], 0);

    EXPECT_EQ(cdi_mod_apply(b.h, nullptr, 1, nullptr, 0, nullptr), 0);
    EXPECT_EQ(cdi_mod_apply(b.h, patches, UINT64_MAX / 2, nullptr, 0, nullptr), 0);
    cdi_mod_reset_for_test();
    EXPECT_EQ(cdi_mod_apply(b.h, patches, 1, nullptr, 0, nullptr), 0);  // no session
}

// With a disc mounted, "image" and "cartridge" reach the disc image; the core
// sees "disc", so the identity is the one of a "disc" patch. Writes stay
// private copies of the sectors.
TEST_F(Session, ImagePatchesReachTheMountedDisc) {
    const char* build = getenv("CDI_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(cdi_media_mount((std::string(build) + "/demo/demo.cue").c_str()), 1);
    ASSERT_EQ(cdi_mod_begin_session(kGame.c_str(), kSha.c_str(), 1), 1);
    const std::string plan(64, '7');
    BoundHandle b;
    uint8_t sync[12], replacement[4] = {9, 8, 7, 6};
    ASSERT_EQ(cdi_media_mod_read(0, sync, sizeof sync), 1);  // a sector's sync pattern
    uint8_t id[32];
    const ModPatch image{"image", 0, sync, replacement, 4};
    ASSERT_EQ(cdi_mod_apply(b.h, &image, 1, nullptr, 0, id), 1) << rmod_error(b.h);
    uint8_t now[4];
    ASSERT_EQ(cdi_media_mod_read(0, now, 4), 1);
    EXPECT_EQ(memcmp(now, replacement, 4), 0);
    EXPECT_EQ(hex_of(id, 32), oracle_identity(plan, kGame, kSha,
                                              {{"disc", 0, std::vector<uint8_t>(sync, sync + 4),
                                                std::vector<uint8_t>(replacement, replacement + 4)}},
                                              {}));
    const ModPatch cartridge{"cartridge", 4, sync + 4, replacement, 4};
    EXPECT_EQ(cdi_mod_apply(b.h, &cartridge, 1, nullptr, 0, nullptr), 1);
    EXPECT_EQ(g_rom[4], 0);  // not the BIOS window
    cdi_media_eject();
}

// The binder tags the module sync word $4AFC when it appears in RAM; a patch
// written through the session is seen like any other RAM write, in either bank.
TEST_F(Session, RamWritesReachTheBinder) {
    cdi_native_reset();
    BoundHandle b;
    const uint8_t zero[2] = {0, 0}, sync[2] = {0x4A, 0xFC};
    for (uint32_t address : {0x1000u, 0x201000u}) {
        EXPECT_FALSE(cdi_native_is_tagged(address));
        const ModPatch p{"ram", address, zero, sync, 2};
        ASSERT_EQ(cdi_mod_apply(b.h, &p, 1, nullptr, 0, nullptr), 1);
        EXPECT_TRUE(cdi_native_is_tagged(address)) << std::hex << address;
    }
}

// The recording switch registers its hook once, switches it off silently
// when recording is off, and reports a refused registration. Each case runs
// in a child process: the switch remembers its registration for the process.
TEST(RecordingSwitch, OffTwiceRegistersOnceSilently) {
    EXPECT_EXIT(
        {
            cdi_mod_reset_for_test();
            cdi_mod_begin_session(kGame.c_str(), kSha.c_str(), 0);
            cdi_diagnostics_begin(0, "/tmp/player.cfg");
            cdi_diagnostics_begin(0, "/tmp/player.cfg");
            // Registered: a second registration of the name is refused.
            const bool registered = cdi_mod_register_hook("cdi.diagnostics.input-recording", count0) == 0;
            // The off-switch committed: a transaction can open afterwards.
            const ModHost host = cdi_mod_host();
            const bool closed = host.begin(nullptr) == 1;
            fprintf(stderr, registered && closed ? "ok" : "bad");
            exit(0);
        },
        ::testing::ExitedWithCode(0), "^ok$");
}

// (Recording with a path is tested with the recording itself.)
TEST(RecordingSwitch, OnWithoutPathRegistersSilently) {
    EXPECT_EXIT(
        {
            cdi_mod_reset_for_test();
            cdi_mod_begin_session(kGame.c_str(), kSha.c_str(), 0);
            cdi_diagnostics_begin(1, "");
            cdi_diagnostics_begin(1, nullptr);
            fprintf(stderr, cdi_mod_register_hook("cdi.diagnostics.input-recording", count0) == 0 ? "ok" : "bad");
            exit(0);
        },
        ::testing::ExitedWithCode(0), "^ok$");
}

TEST(RecordingSwitch, FullTableReportsRegistrationOnly) {
    EXPECT_EXIT(
        {
            cdi_mod_reset_for_test();
            cdi_mod_begin_session(kGame.c_str(), kSha.c_str(), 0);
            for (int i = 0; i < 32; ++i) cdi_mod_register_hook(("h" + std::to_string(i)).c_str(), count0);
            cdi_diagnostics_begin(0, "/tmp/player.cfg");
            cdi_diagnostics_begin(0, "/tmp/player.cfg");
            exit(0);
        },
        // A refused registration is tried again by the next call.
        ::testing::ExitedWithCode(0),
        "^\\[recording\\] trusted hook registration failed\n\\[recording\\] trusted hook registration failed\n$");
}

// Without a session the off-switch's plan is refused without a message from
// the session, and the switch says so.
TEST(RecordingSwitch, OffWithoutSessionReportsTheRejectedPlan) {
    EXPECT_EXIT(
        {
            cdi_mod_reset_for_test();
            cdi_diagnostics_begin(0, "");
            exit(0);
        },
        ::testing::ExitedWithCode(0), "^\\[recording\\] disabled hook plan rejected\n$");
}

}  // namespace
