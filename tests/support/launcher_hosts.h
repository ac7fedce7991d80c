// Launcher hosts for tests and lmtool: the CD-i host as the player's bridge
// fills it, three hosts of other consoles with every offer switched on, the
// CD-i checks with digests the test chooses, and writers of small images.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/model/launcher_model.h"

// What the CD-i checks compare against; tests set it.
struct LauncherTestCdiImages {
    uint8_t bios_sha256[32];
    uint8_t disc_sha256[32];
    uint32_t disc_sectors; // 156,100 unless a test changes it
};
extern LauncherTestCdiImages g_launcher_test_cdi;

// The player preferences that persist_setup receives through its user
// pointer: the [assets] paths and the path of "player.cfg".
struct LauncherTestPrefs {
    char bios[512];
    char disc[512];
    std::string config_path; // empty: nothing written
    int saves;
};

// The CD-i host: exactly the entries the player's bridge sets.
void launcher_test_host_cdi(RecompLauncherCHost* host, const char* config_path, LauncherTestPrefs* prefs);
// "SUPER NINTENDO", "NINTENDO WII" and "PLAYSTATION" with every offer on,
// three view-mode labels and internal resolutions 1, 2 and 4; the Wii host
// has no display-aspect switch.
void launcher_test_host_snes(RecompLauncherCHost* host, const char* config_path);
void launcher_test_host_wii(RecompLauncherCHost* host, const char* config_path);
void launcher_test_host_psx(RecompLauncherCHost* host, const char* config_path);
// The snes host's offers with netplay on over the fake record
// (launcher_netplay_fake.h); no BIOS.
struct LauncherTestNetplay;
void launcher_test_host_fake_netplay(RecompLauncherCHost* host, const char* config_path, LauncherTestNetplay* fake);
// By name: "cdi", "snes", "wii" or "psx"; false for any other name.
bool launcher_test_host_by_name(const char* name, RecompLauncherCHost* host, const char* config_path,
                                LauncherTestPrefs* prefs);

// The CD-i checks as the player's bridge does them.
int launcher_test_verify_bios(const char* path, RecompLauncherCBiosCheck* out);
int launcher_test_verify_disc(const char* path, RecompLauncherCDiscCheck* out);
int launcher_test_persist_setup(void* user, const char* image_path, const char* bios_path);

// A BIOS image of `size` bytes from a seed; its SHA-256 goes to `sha256`
// when given. False when the file cannot be written.
bool launcher_test_write_bios(const std::string& path, size_t size, uint32_t seed, uint8_t sha256[32] = nullptr);
// A CUE naming a sparse BIN of `sectors` 2,352-byte sectors in the given
// track mode (1 or 2); the BIN's SHA-256 goes to `sha256` when given.
bool launcher_test_write_cue(const std::string& cue_path, const std::string& bin_name, uint32_t sectors, int mode,
                             uint8_t sha256[32] = nullptr);
