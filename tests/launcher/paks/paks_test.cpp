// N64 paks on a "NINTENDO 64" host built from the SNES test host, with a
// Transfer Pak check of the test's.
#include "launcher/model/launcher_paks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"

namespace {

// Drives the launcher's Transfer Pak model and looks at the stored overrides, paths and messages.
// Each N64 object builds a host and a model, with fake_check as the host's file check. Tests set
// the shared g_check to choose its answers, which come back through the model as refusals and
// messages. Building an N64 resets g_check, so answers have to be set after the object exists.
struct Check {
    int answer = 1;
    int rom_refused = 0;
    int save_refused = 0;
    const char* message = "";
    int calls = 0;
};
Check g_check;

// Refusals travel in the flags of `out`, while the return value tells whether the check was
// answered at all. A null save means only the ROM is asked about, so save_refused can stay set
// while a ROM is being chosen.
int fake_check(void*, int, const char* rom, const char* save, RecompLauncherCTpakInfo* out) {
    ++g_check.calls;
    out->rom_refused = g_check.rom_refused;
    out->save_refused = save ? g_check.save_refused : 0;
    snprintf(out->title, sizeof out->title, "%s", rom);
    snprintf(out->message, sizeof out->message, "%s", g_check.message);
    return g_check.answer;
}

struct N64 {
    RecompLauncherCHost host;
    std::unique_ptr<LauncherModel> model{new LauncherModel()};
    std::unique_ptr<LauncherSettings> settings{new LauncherSettings()};
    LauncherModel* m = model.get();
    explicit N64(int ports = 4, bool files_checked = true, bool over_game = false,
                 const RecompLauncherCCartridgeShare* share = nullptr) {
        g_check = Check();
        // The SNES host fills the record first and the fields below go over it; the model gets the
        // host only once they are all set.
        launcher_test_host_snes(&host, "");
        host.system_name = "NINTENDO 64";
        host.player_count = 4;
        host.n64_pak_ports = ports;
        host.tpak_check = fake_check;
        host.tpak_file_check = files_checked;
        host.opened_over_game = over_game;
        host.cart_share = share;
        launcher_model_init(m, settings.get(), &host, nullptr);
    }
};

TEST(N64Paks, PortsOptionsAndTheCdiHost) {
    RecompLauncherCHost cdi_host;
    launcher_test_host_cdi(&cdi_host, "", nullptr);
    std::unique_ptr<LauncherModel> cdi(new LauncherModel());
    std::unique_ptr<LauncherSettings> s(new LauncherSettings());
    launcher_model_init(cdi.get(), s.get(), &cdi_host, nullptr);
    EXPECT_EQ(launcher_model_pak_ports(cdi.get()), 0);
    EXPECT_EQ(launcher_model_tpak_blocking_port(cdi.get()), -1);

    N64 four;
    EXPECT_EQ(launcher_model_pak_ports(four.m), 4);
    N64 none(0);
    EXPECT_EQ(launcher_model_pak_ports(none.m), 0);
    EXPECT_EQ(launcher_model_tpak_blocking_port(none.m), -1);

    EXPECT_EQ(recomp_launcher_set_n64_pak_options(0, nullptr), 1);
    EXPECT_EQ(launcher_model_n64_pak_options(), 1);
    int choices[4] = {0, 2, 1, 0};
    recomp_launcher_set_n64_pak_options(0, choices);
    EXPECT_EQ(launcher_model_pak_ports(none.m), 0);
    // The earlier call with 0 left the array without effect. With 1, the same model, built with no
    // pak ports, offers four: the options are global and are not fixed when a model is
    // initialised.
    recomp_launcher_set_n64_pak_options(1, choices);
    EXPECT_EQ(launcher_model_pak_ports(none.m), 4); // the host's array offers the paks
    EXPECT_EQ(launcher_model_n64_pak_kind(none.m, 1), 2);
    EXPECT_EQ(launcher_model_tpak_enabled(none.m, 2), 1);
    // Changes go straight into the caller's array. Toggling a port at kind 1 gives 0, and one at
    // another kind, here 2, goes to 1.
    launcher_model_set_n64_pak_kind(none.m, 0, 3);
    EXPECT_EQ(choices[0], 3);
    launcher_model_toggle_tpak(none.m, 2);
    EXPECT_EQ(choices[2], 0);
    launcher_model_toggle_tpak(none.m, 1);
    EXPECT_EQ(choices[1], 1);
    launcher_model_set_n64_pak_kind(none.m, 4, 1); // outside the ports: ignored
    // The array is a local, so its pointer is withdrawn before the test returns; later tests share
    // the same options.
    recomp_launcher_set_n64_pak_options(1, nullptr);
}

TEST(N64Paks, KindRules) {
    // override before, ROM path set, kind asked -> override after
    struct Case {
        int override_before;
        bool rom;
        int kind;
        int override_after;
    } cases[] = {
        {1, false, 0, -1}, {1, false, 2, 1}, {1, false, 1, 1},
        {-1, false, 0, -1}, {-1, false, 1, 1}, {-1, false, 2, 1},
        {0, false, 0, 0}, {0, false, 1, 1}, {0, false, 2, 1},
        {0, true, 1, 0}, {0, true, 0, -1}, {0, true, 2, 1},
    };
    // With override 0 the ROM path decides: kind 1 with a path set leaves 0 as it is, while kind 0
    // has to store -1. Without a path, kind 0 keeps 0 and kind 1 stores 1.
    for (const Case& c : cases) {
        N64 n;
        n.m->tpak_override[0] = (int8_t)c.override_before;
        if (c.rom) strcpy(n.m->settings.tpak_rom_path[0], "rom.gb");
        launcher_model_set_n64_pak_kind(n.m, 0, c.kind);
        EXPECT_EQ(n.m->tpak_override[0], c.override_after)
            << c.override_before << " " << c.rom << " " << c.kind;
    }
    N64 n;
    launcher_model_toggle_tpak(n.m, 1);
    EXPECT_EQ(n.m->tpak_override[1], 1);
    EXPECT_EQ(launcher_model_tpak_enabled(n.m, 1), 1);
    launcher_model_toggle_tpak(n.m, 1);
    EXPECT_EQ(n.m->tpak_override[1], -1);
}

TEST(N64Paks, FilesHostChecksAndTheBlockingPort) {
    ScratchDir dir;
    std::string rom = dir.write("a.gb", "rom"), other = dir.write("b.gb", "rom2");
    std::string save = dir.write("a.sav", "save"), empty = dir.write("empty.sav", "");
    N64 n;
    LauncherModel* m = n.m;
    EXPECT_EQ(launcher_model_tpak_blocking_port(m), -1);
    launcher_model_set_tpak_rom(m, 1, rom.c_str());
    EXPECT_EQ(m->tpak_override[1], 1);
    EXPECT_EQ(m->tpak_info_valid[1], 1);
    EXPECT_EQ(launcher_model_tpak_blocking_port(m), 1); // no save
    launcher_model_set_tpak_save(m, 1, empty.c_str());
    EXPECT_EQ(launcher_model_tpak_blocking_port(m), 1); // a 0-byte save
    launcher_model_set_tpak_save(m, 1, save.c_str());
    EXPECT_EQ(launcher_model_tpak_blocking_port(m), -1);
    launcher_model_set_tpak_rom(m, 1, rom.c_str()); // the same ROM keeps the save
    EXPECT_STREQ(m->settings.tpak_save_path[1], save.c_str());
    launcher_model_set_tpak_rom(m, 1, other.c_str()); // another clears it
    EXPECT_STREQ(m->settings.tpak_save_path[1], "");

    // Refusals: the host's message, or the launcher's when it gives none.
    g_check.rom_refused = 1;
    launcher_model_set_tpak_rom(m, 2, rom.c_str());
    EXPECT_STREQ(m->tpak_message[2], "This file cannot be used here.");
    EXPECT_STREQ(m->settings.tpak_rom_path[2], "");
    g_check.rom_refused = 0;
    g_check.save_refused = 1;
    g_check.message = "Wrong save for this cartridge.";
    // The ROM is accepted first because fake_check ignores save_refused until a save is passed;
    // the refusal that follows then drops only the save path.
    launcher_model_set_tpak_rom(m, 2, rom.c_str());
    launcher_model_set_tpak_save(m, 2, save.c_str());
    EXPECT_STREQ(m->tpak_message[2], "Wrong save for this cartridge.");
    EXPECT_STREQ(m->settings.tpak_save_path[2], "");
    g_check.answer = 0; // an unanswered check refuses nothing
    EXPECT_EQ(lm_tpak_refused(m, 2, rom.c_str(), save.c_str()), 0);

    // A path of 512 bytes is refused whole.
    std::string long_path(512, 'p');
    launcher_model_set_tpak_rom(m, 3, long_path.c_str());
    EXPECT_STREQ(m->settings.tpak_rom_path[3], "");

    // Port 1 has had b.gb without a save since the ROM change and would block. Clearing it returns
    // the override to 0, neither on nor off, and leaves port 2 to decide the checks that follow.
    launcher_model_clear_tpak(m, 1);
    EXPECT_STREQ(m->settings.tpak_rom_path[1], "");
    EXPECT_EQ(m->tpak_override[1], 0);

    // Files that disappear are seen by the refresh.
    g_check.answer = 1;
    g_check.save_refused = 0;
    launcher_model_set_tpak_save(m, 2, save.c_str());
    EXPECT_EQ(launcher_model_tpak_blocking_port(m), -1);
    unlink(save.c_str());
    launcher_model_refresh_tpak_files(m);
    EXPECT_EQ(launcher_model_tpak_blocking_port(m), 2);

    EXPECT_EQ(launcher_model_tpak_file_readable(dir.path().c_str()), 0);
    EXPECT_EQ(launcher_model_tpak_file_readable(rom.c_str()), 1);
    EXPECT_EQ(launcher_model_tpak_file_readable(nullptr), 0);
}

TEST(N64Paks, CartridgeSharingOverAGameAndUncheckedFiles) {
    RecompLauncherCCartridgeShare share{};
    N64 shared(4, true, false, &share);
    launcher_model_toggle_tpak(shared.m, 0); // on, but no ROM path: not examined
    EXPECT_EQ(launcher_model_tpak_blocking_port(shared.m), -1);
    // Written straight into the settings, the path skips the setter and its checks, so a file that
    // does not exist can be in place when the port is examined.
    strcpy(shared.m->settings.tpak_rom_path[0], "/nonexistent.gb");
    EXPECT_EQ(launcher_model_tpak_blocking_port(shared.m), 0);

    N64 over(4, true, true);
    launcher_model_toggle_tpak(over.m, 0);
    // The pak is on without a ROM, but a launcher opened over a game does not block on it; nor
    // does a host with tpak_file_check off.
    EXPECT_EQ(launcher_model_tpak_blocking_port(over.m), -1);
    N64 unchecked(4, false);
    launcher_model_toggle_tpak(unchecked.m, 0);
    EXPECT_EQ(launcher_model_tpak_blocking_port(unchecked.m), -1);
}

} // namespace
