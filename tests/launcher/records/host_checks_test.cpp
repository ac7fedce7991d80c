// The CD-i host's BIOS and disc checks as the test hosts carry them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/launcher_hosts.h"

namespace {

// Runs the test hosts' BIOS, disc and setup callbacks, the first two on images written to a new
// folder in /tmp. The expected digests and the sector count sit in the global g_launcher_test_cdi,
// so the BIOS and disc tests first write the good image, copy its digest there, and only then
// verify.
std::string temp_dir() {
    char tmpl[] = "/tmp/launcher_checks_XXXXXX";
    return mkdtemp(tmpl);
}

} // namespace

TEST(HostChecks, Bios) {
    std::string dir = temp_dir();
    uint8_t digest[32];
    ASSERT_TRUE(launcher_test_write_bios(dir + "/good.rom", 524288, 7, digest));
    memcpy(g_launcher_test_cdi.bios_sha256, digest, 32);
    // One byte short, one byte long, or the right size with other contents: each of these differs
    // from the good image in one way.
    ASSERT_TRUE(launcher_test_write_bios(dir + "/short.rom", 524287, 7));
    ASSERT_TRUE(launcher_test_write_bios(dir + "/other.rom", 524288, 8));
    ASSERT_TRUE(launcher_test_write_bios(dir + "/long.rom", 524289, 7));
    struct {
        std::string path;
        int ok;
        const char* message;
    } cases[] = {
        {"", 0, "Select your CD-i player BIOS."},
        {dir + "/missing.rom", 0, "Select your CD-i player BIOS."},
        {dir + "/short.rom", 0, "Select the supported CD-i player BIOS that matches this build."},
        {dir + "/other.rom", 0, "Select the supported CD-i player BIOS that matches this build."},
        {dir + "/good.rom", 1, "Matches this build's compiled BIOS."},
        {dir + "/long.rom", 0, "Select the supported CD-i player BIOS that matches this build."},
    };
    for (const auto& c : cases) {
        RecompLauncherCBiosCheck check;
        // The 0x5A fill makes a field the check leaves unwritten show up as a wrong value, not as
        // a lucky 0.
        memset(&check, 0x5A, sizeof check);
        EXPECT_EQ(1, launcher_test_verify_bios(c.path.c_str(), &check)) << c.path;
        EXPECT_EQ(c.ok, check.ok) << c.path;
        EXPECT_STREQ(c.message, check.message) << c.path;
        EXPECT_EQ(0, check.warning + check.needs_build + check.not_needed) << c.path;
    }
}

TEST(HostChecks, Disc) {
    std::string dir = temp_dir();
    uint8_t digest[32];
    g_launcher_test_cdi.disc_sectors = 200;
    ASSERT_TRUE(launcher_test_write_cue(dir + "/good.cue", "good.bin", 200, 2, digest));
    memcpy(g_launcher_test_cdi.disc_sha256, digest, 32);
    ASSERT_TRUE(launcher_test_write_cue(dir + "/mode1.cue", "mode1.bin", 200, 1));
    ASSERT_TRUE(launcher_test_write_cue(dir + "/short.cue", "short.bin", 199, 2));
    ASSERT_TRUE(launcher_test_write_cue(dir + "/nobin.cue", "gone.bin", 200, 2));
    // Writing the cue also made its BIN; removing that leaves a sheet that points at nothing.
    unlink((dir + "/gone.bin").c_str());
    struct {
        std::string path;
        int status, identified, track_count;
    } cases[] = {
        {dir, 3, 0, 0},                       // a folder, not an image
        {dir + "/nobin.cue", 3, 0, 0},        // its BIN is missing
        {dir + "/mode1.cue", 3, 0, 1},
        {dir + "/short.cue", 3, 0, 1},
        {dir + "/good.cue", 1, 1, 1},
    };
    for (const auto& c : cases) {
        RecompLauncherCDiscCheck check;
        memset(&check, 0x5A, sizeof check);
        EXPECT_EQ(1, launcher_test_verify_disc(c.path.c_str(), &check)) << c.path;
        EXPECT_EQ(c.status, check.status) << c.path;
        EXPECT_EQ(c.identified, check.identified) << c.path;
        EXPECT_EQ(c.track_count, check.track_count) << c.path;
        // Refused discs still report what could be read: the mode1 and short images give one track
        // and a region, while the folder and the cue without its BIN give neither.
        EXPECT_STREQ(c.track_count ? "USA" : "", check.region) << c.path;
        EXPECT_STREQ("", check.serial) << c.path;
        EXPECT_STREQ("", check.sha256) << c.path;
        EXPECT_EQ(0, check.host_took_over) << c.path;
    }
    // Raised only after the table, whose good disc needs 200. The image is one sector short of the
    // new count, so it is refused with status 3.
    g_launcher_test_cdi.disc_sectors = 156100;
    ASSERT_TRUE(launcher_test_write_cue(dir + "/full.cue", "full.bin", 156099, 2));
    RecompLauncherCDiscCheck check;
    launcher_test_verify_disc((dir + "/full.cue").c_str(), &check);
    EXPECT_EQ(3, check.status);
}

TEST(HostChecks, PersistSetup) {
    LauncherTestPrefs prefs{};
    EXPECT_EQ(0, launcher_test_persist_setup(&prefs, "/d/game.cue", "/b/cdi.rom"));
    EXPECT_STREQ("/d/game.cue", prefs.disc);
    EXPECT_STREQ("/b/cdi.rom", prefs.bios);
    // 512 characters are too many to be stored, and then the BIOS path is not kept either, though
    // it would fit: both are saved or neither. saves stays at 1 because the refused call is not
    // counted.
    std::string long_path(512, 'x');
    launcher_test_persist_setup(&prefs, long_path.c_str(), "/b/other.rom");
    EXPECT_STREQ("/b/cdi.rom", prefs.bios);
    EXPECT_EQ(1, prefs.saves);
}
