// The CD-i launcher bridge against a double of the launcher entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "launcher/model/launcher_entry.h"
#include "player/shell/launcher_bridge.h"

namespace {

// The entry double: records what the bridge handed over and answers as told.
struct EntryDouble {
    // The launcher run test sets 0 for play and 1 for a closed window, while 2, 3 and 4 all stand
    // for failure. Starting at 1 means a test has to ask for a play explicitly.
    int result = 1;
    std::string chosen_disc;
    std::string bios_to_set;
    // A negative value leaves the ViewMode the bridge handed over untouched. Zero and up overwrite
    // it, because 0 is itself a valid mode.
    int view_mode = -1;
    int recording_off = 0;
    // Neither 0 nor 1, so a test can tell that the bridge really called
    // recomp_launcher_set_preserve_sdl.
    int preserve = -1;
    RecompLauncherCHost host;
    std::string image_path, assets;
    int calls = 0;
};
// The entry functions below are plain C functions with no context argument, so they share this one
// global. It keeps its values between runs, and a test that needs a fresh start assigns a new
// EntryDouble first.
EntryDouble g_entry;

// mkdtemp replaces the six X characters in place, so the template has to be a writable local
// array. The returned pointer refers to that array and is copied into the string before the array
// goes away.
std::string temp_dir() {
    char tmpl[] = "/tmp/launcher_bridge_XXXXXX";
    return mkdtemp(tmpl);
}

// Sets the file length with ftruncate instead of writing data, and the extended range reads back
// as zeros. It returns void because the ASSERT macros can only be used in functions that do.
void write_zeros(const std::string& path, size_t size) {
    int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ftruncate(fd, (off_t)size));
    close(fd);
}

// Writes a one-track sheet and its data file, at 2352 bytes a sector: 200 sectors give 470400
// bytes. The sheet names the .bin without a folder, so both files have to sit in the same
// directory.
void write_cue(const std::string& dir, const std::string& name, uint32_t sectors, int mode) {
    FILE* f = fopen((dir + "/" + name + ".cue").c_str(), "w");
    fprintf(f, "FILE \"%s.bin\" BINARY\n  TRACK 01 MODE%d/2352\n    INDEX 01 00:00:00\n", name.c_str(), mode);
    fclose(f);
    write_zeros(dir + "/" + name + ".bin", (size_t)sectors * 2352);
}

PlayerConfig config_with_defaults() {
    PlayerConfig c;
    cdi_player_config_defaults(&c);
    return c;
}

} // namespace

// Defined here with C linkage so that the bridge's call lands in the double and no window is
// opened.
extern "C" void recomp_launcher_set_preserve_sdl(int preserve) {
    g_entry.preserve = preserve;
}

// Plays the user's part: it edits the settings, switches features through the host's table and
// names a disc, then returns the scripted result. The edits are made whatever the result is, so a
// closed window can carry changes too.
extern "C" int recomp_launcher_run_window(const char* title, LauncherSettings* settings,
                                          const RecompLauncherCHost* host, const char* assets_dir,
                                          const char* image_path, char* out_path, size_t out_size) {
    ++g_entry.calls;
    EXPECT_STREQ("Orvane Pellin", title);
    g_entry.host = *host;
    // A std::string cannot be built from a null pointer, so a missing path is recorded as a marker
    // text.
    g_entry.image_path = image_path ? image_path : "<null>";
    g_entry.assets = assets_dir;
    if (g_entry.view_mode >= 0) settings->ViewMode = g_entry.view_mode;
    if (!g_entry.bios_to_set.empty()) snprintf(settings->bios_path, sizeof settings->bios_path, "%s", g_entry.bios_to_set.c_str());
    // Goes through the provider callback and not through the config, which shows that the bridge's
    // own handler reaches the player's recording setting.
    if (g_entry.recording_off) host->mod_provider->set_feature_enabled(host->mod_provider->user, "cdi.diagnostics", "input-recording", 0);
    snprintf(out_path, out_size, "%s", g_entry.chosen_disc.c_str());
    return g_entry.result;
}

TEST(Bridge, HostDescription) {
    PlayerConfig c = config_with_defaults();
    CdiLauncherPersist persist{&c, "/x/player.cfg"};
    RecompLauncherCHost h;
    cdi_launcher_fill_host(&h, &persist, &c);
    EXPECT_STREQ("Orvane Pellin", h.title);
    EXPECT_STREQ("USA", h.region);
    EXPECT_STREQ("PHILIPS CD-I", h.system_name);
    EXPECT_STREQ("cdi", h.console_id);
    EXPECT_STREQ("Disc", h.media_noun);
    EXPECT_STREQ("/x/player.cfg", h.config_path);
    EXPECT_STREQ("assets/img/orvane-pellin-title.png", h.title_image);
    ASSERT_EQ(2, h.view_mode_label_count);
    EXPECT_STREQ("Fit to screen", h.view_mode_labels[1]);
    ASSERT_EQ(2, h.file_pattern_count);
    EXPECT_STREQ("*.bin", h.file_patterns[1]);
    EXPECT_EQ(1, h.player_count);
    // Checks four flags at once: the sum less 3 is 1 only when they add up to 4, as they do when
    // each of them is 1.
    EXPECT_EQ(1, h.window_size_offered + h.bios_used + h.keyboard_mouse_offered + h.host_binding_arrays - 3);
    EXPECT_EQ(0, h.bios_prepare_offered);
    EXPECT_EQ(nullptr, h.netplay_callbacks);
    ASSERT_NE(nullptr, h.mod_provider);
    RecompLauncherCModFeature f;
    // Set after the host was filled, yet the feature must read as enabled below. The provider
    // therefore has to look at the live config and not at a copy taken during the fill.
    c.recording = 1;
    EXPECT_EQ(1, h.mod_provider->feature_count(h.mod_provider->user));
    EXPECT_EQ(1, h.mod_provider->feature_get(h.mod_provider->user, 0, &f));
    EXPECT_STREQ("input-recording", f.id);
    EXPECT_STREQ("cdi.diagnostics", f.package_id);
    EXPECT_STREQ("Gameplay Diagnostics", f.name);
    EXPECT_STREQ("Diagnostics", f.group);
    EXPECT_STREQ("1.0.0", f.version);
    EXPECT_EQ(1, f.enabled);
    // There is one feature, so index 1 is just past the end and is answered with 0.
    EXPECT_EQ(0, h.mod_provider->feature_get(h.mod_provider->user, 1, &f));
    EXPECT_EQ(0, h.mod_provider->set_feature_enabled(h.mod_provider->user, "cdi.diagnostics", "other", 0));
    EXPECT_EQ(nullptr, h.mod_provider->preset_count);
}

TEST(Bridge, SettingsBothWays) {
    PlayerConfig c = config_with_defaults();
    c.fit_to_screen = 1;
    c.window_width = 1600;
    c.volume = 33;
    c.key[5] = 44;
    c.pad[0] = 7;
    c.sensitivity = 0.25f;
    snprintf(c.gamepad_guid, sizeof c.gamepad_guid, "%s", "0300abcd");
    snprintf(c.bios, sizeof c.bios, "%s", "/b/cdi.rom");
    LauncherSettings s{};
    cdi_launcher_settings_from_config(&s, &c);
    EXPECT_EQ(1, s.ViewMode);
    EXPECT_EQ(44100, s.AudioFreq);
    EXPECT_EQ(2, s.WindowScale);
    EXPECT_EQ(1600, s.window_width);
    EXPECT_EQ(44, s.key_binds[0][5]);
    EXPECT_STREQ("/b/cdi.rom", s.bios_path);
    EXPECT_FLOAT_EQ(0.25f, s.mouse_sensitivity);
    // Only mode 1 means fit to screen, and 2 has to come back as off just like 0. Each pass starts
    // from fresh defaults, so the volume, pad and GUID checked below can only have travelled
    // through the settings.
    for (int view : {0, 2, 1}) {
        s.ViewMode = view;
        PlayerConfig back = config_with_defaults();
        cdi_launcher_settings_to_config(&back, &s);
        EXPECT_EQ(view == 1, back.fit_to_screen != 0) << view;
        EXPECT_EQ(33, back.volume);
        EXPECT_EQ(7, back.pad[0]);
        EXPECT_STREQ("0300abcd", back.gamepad_guid);
    }
}

TEST(Bridge, BiosCheck) {
    std::string dir = temp_dir();
    const struct {
        size_t size;
        int ok;
    } cases[] = {{524287, 0}, {524288, 1}, {524289, 0}};
    for (const auto& c : cases) {
        std::string path = dir + "/bios" + std::to_string(c.size);
        write_zeros(path, c.size);
        RecompLauncherCBiosCheck r;
        // The return value says that the check gave an answer, and the verdict is in r.ok. A wrong
        // size therefore still returns 1.
        EXPECT_EQ(1, cdi_launcher_verify_bios(path.c_str(), &r));
        EXPECT_EQ(c.ok, r.ok) << c.size;
        EXPECT_STREQ(c.ok ? "Matches this build's compiled BIOS." : "Select the supported CD-i player BIOS that matches this build.",
                     r.message);
    }
    RecompLauncherCBiosCheck r;
    EXPECT_EQ(1, cdi_launcher_verify_bios("", &r));
    EXPECT_STREQ("Select your CD-i player BIOS.", r.message);
}

TEST(Bridge, DiscCheck) {
    std::string dir = temp_dir();
    // The three sheets differ from each other in one respect at a time: 200 sectors in mode 2 is
    // accepted, 199 is one too few, and mode 1 fails at the full length.
    write_cue(dir, "good", 200, 2);
    write_cue(dir, "short", 199, 2);
    write_cue(dir, "mode1", 200, 1);
    const struct {
        const char* name;
        int status;
    } cases[] = {{"good.cue", 1}, {"short.cue", 3}, {"mode1.cue", 3}, {"missing.cue", 3}};
    for (const auto& c : cases) {
        RecompLauncherCDiscCheck r;
        EXPECT_EQ(1, cdi_launcher_verify_disc((dir + "/" + c.name).c_str(), &r));
        EXPECT_EQ(c.status, r.status) << c.name;
        EXPECT_EQ(c.status == 1, r.identified != 0) << c.name;
    }
}

TEST(Bridge, PersistSetup) {
    std::string dir = temp_dir();
    PlayerConfig c = config_with_defaults();
    std::string cfg = dir + "/player.cfg";
    // The struct holds plain pointers to the config and to the path text, so c and cfg have to
    // outlive p.
    CdiLauncherPersist p{&c, cfg.c_str()};
    EXPECT_EQ(0, cdi_launcher_persist_setup(&p, "/d/game.cue", "/b/cdi.rom"));
    EXPECT_STREQ("/d/game.cue", c.disc);
    // A line break inside the path could turn the rest into a separate "bios = x" line in the
    // saved config, so the call returns 1 and stores nothing.
    EXPECT_EQ(1, cdi_launcher_persist_setup(&p, "/d/evil\nbios = x", "/b/cdi.rom"));
    EXPECT_EQ(1, cdi_launcher_persist_setup(&p, std::string(512, 'p').c_str(), "/b/cdi.rom"));
    EXPECT_STREQ("/d/game.cue", c.disc);
    // Reads the file into a second config, which proves that the setup reached the disk and not
    // just c.
    PlayerConfig loaded = config_with_defaults();
    ASSERT_TRUE(cdi_player_config_load(cfg.c_str(), &loaded));
    EXPECT_STREQ("/b/cdi.rom", loaded.bios);
}

TEST(Bridge, RunClosedSavesAndPlayChecksAgain) {
    std::string dir = temp_dir();
    std::string cfg = dir + "/player.cfg";
    write_zeros(dir + "/cdi.rom", 524288);
    write_cue(dir, "game", 200, 2);
    PlayerConfig c = config_with_defaults();
    // Recording starts on so that the double's switch-off leaves a visible change.
    c.recording = 1;
    char bios_out[512], disc_out[512];

    g_entry = EntryDouble{};
    g_entry.result = 1;
    g_entry.view_mode = 1;
    g_entry.recording_off = 1;
    // Result 1 is passed on to the caller, but the window's edits must still reach both the config
    // in memory and the file.
    EXPECT_EQ(1, cdi_launcher_run(nullptr, nullptr, bios_out, sizeof bios_out, disc_out, sizeof disc_out, &c, cfg.c_str()));
    EXPECT_EQ(1, g_entry.preserve);
    EXPECT_EQ(1, c.fit_to_screen);
    EXPECT_EQ(0, c.recording);
    PlayerConfig loaded = config_with_defaults();
    ASSERT_TRUE(cdi_player_config_load(cfg.c_str(), &loaded));
    EXPECT_EQ(1, loaded.fit_to_screen);
    EXPECT_EQ(0, loaded.recording);

    // The launcher's failure codes 2, 3 and 4 all reach the caller as 2.
    for (int result : {2, 3, 4}) {
        g_entry.result = result;
        EXPECT_EQ(2, cdi_launcher_run(nullptr, nullptr, bios_out, sizeof bios_out, disc_out, sizeof disc_out, &c,
                                      cfg.c_str()))
            << result;
    }

    g_entry = EntryDouble{};
    g_entry.result = 0;
    g_entry.chosen_disc = dir + "/game.cue";
    g_entry.bios_to_set = dir + "/cdi.rom";
    // The given disc is what the window is opened with, while disc_out takes the one chosen inside
    // it. The BIOS and game.cue have to be real files here because the bridge verifies the choice
    // before it reports a play.
    EXPECT_EQ(0, cdi_launcher_run(nullptr, "/d/given.cue", bios_out, sizeof bios_out, disc_out, sizeof disc_out, &c,
                                  cfg.c_str()));
    EXPECT_EQ("/d/given.cue", g_entry.image_path);
    EXPECT_EQ(dir + "/cdi.rom", std::string(bios_out));
    EXPECT_EQ(dir + "/game.cue", std::string(disc_out));
    ASSERT_TRUE(cdi_player_config_load(cfg.c_str(), &loaded));
    EXPECT_EQ(dir + "/game.cue", std::string(loaded.disc));

    // A disc that does not verify turns the play into a failure.
    g_entry.chosen_disc = dir + "/missing.cue";
    // The entry still answers 0 and the BIOS is still the good one, so the missing disc alone
    // decides the result.
    EXPECT_EQ(2, cdi_launcher_run(nullptr, nullptr, bios_out, sizeof bios_out, disc_out, sizeof disc_out, &c, cfg.c_str()));
}
