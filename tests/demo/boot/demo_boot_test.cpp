// The demo title runs through start-up and the trampoline in-process and
// leaves its results in guest RAM.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "guest/guest_scheme.h"
#include "player/core/binder.h"
#include "player/core/memory.h"
#include "player/core/sha256.h"
#include "player/core/startup.h"
#include "player/core/timing.h"
#include "player/devices/disc_image.h"
#include "player/devices/mcd212.h"
#include "player/devices/xa_audio.h"

static uint32_t ram_long(uint32_t a) {
    return uint32_t(g_ram0[a]) << 24 | g_ram0[a + 1] << 16 | g_ram0[a + 2] << 8 | g_ram0[a + 3];
}

TEST(DemoBoot, RunsToItsStopWithEveryCheckPassed) {
    unsetenv("CDI_PLAYER_CONFIG_PATH");
    const char* argv[] = {"orvane-pellin", DEMO_ROM, "--disc", DEMO_CUE, "--headless", "--exit-on-stop", nullptr};
    ASSERT_EQ(cdi_player_main(6, const_cast<char**>(argv)), 0);
    EXPECT_EQ(ram_long(0x1000), 5050u);        // sum 1..100 through nested calls
    EXPECT_EQ(ram_long(0x1004), 2u);           // two TRAP #0 entries, each left by RTE
    EXPECT_EQ(ram_long(0x1008), 1u);           // one visit to user mode
    EXPECT_EQ(ram_long(0x100C), 0xC0DE000Fu);  // the demo's own verdict
    EXPECT_GT(g_native_insn_count, 1000u);

    // The timer was set to overflow every 3,142 ticks of CPU clock / 96
    // (about one PAL field): the interrupts taken match the cycles run, the
    // demo waited for 25 of them and then counted 5 field ends itself. The
    // code before the timer starts and after it stops (the battery clock
    // readings among it) runs without interrupts: half a tick of slack.
    double expected_ticks = double(g_total_cycles) / 96.0 / 3142.0;
    EXPECT_NEAR(double(ram_long(0x1010)), expected_ticks, 1.5);
    EXPECT_GE(ram_long(0x1010), 25u);
    EXPECT_EQ(ram_long(0x1014), 5u);
    EXPECT_NEAR(double(g_frame_count), expected_ticks, 2.0);

    // Plane A's initial program raises the program interrupt once a field
    // from the field after the display came on; the demo counted them.
    EXPECT_GE(ram_long(0x1200), 20u);
    EXPECT_LE(ram_long(0x1200), g_frame_count);
    EXPECT_GE(ram_long(0x1200) + 6, g_frame_count) << "the setup takes fewer than five fields";

    // The program module copied to $10000 ran there as generated module code.
    EXPECT_EQ(ram_long(0x1018), 204u);
    CdiNativeStats s;
    cdi_native_state(&s);
    EXPECT_EQ(s.manifest_size, 1u);
    EXPECT_EQ(s.active_bindings, 1u);
    EXPECT_EQ(s.bindings_made, 1u);
    EXPECT_GE(s.dispatches, 1u);
    EXPECT_EQ(s.identity_rejections, 0u);
    ASSERT_EQ(g_cdi_native_module_count, 1u);
    uint8_t digest[32];
    cdi_sha256(g_ram0 + 0x10000, g_cdi_native_modules[0].image_size, digest);
    EXPECT_EQ(memcmp(digest, g_cdi_native_modules[0].identity, 32), 0);

    // STREAM.DAT came from the disc into RAM at $30000: even sectors copied
    // from the controller's data buffers, odd ones by DMA channel 1.
    CdiDiscImage img;
    ASSERT_EQ(cdi_disc_open(DEMO_CUE, &img), 1);
    CdiDiscFile files[16];
    const int nfiles = cdi_list_files(&img, files, 16);
    std::vector<uint8_t> file;
    for (int i = 0; i < nfiles; ++i) {
        if (strcmp(files[i].path, "STREAM.DAT") != 0) continue;
        file.resize(files[i].size);
        ASSERT_EQ(cdi_read_file_form1(&img, &files[i], file.data(), file.size()), 1);
    }
    cdi_disc_close(&img);
    ASSERT_EQ(file.size(), 12u * 2048);
    for (int half = 0; half < 2; ++half)
        for (uint32_t s = half; s < 12; s += 2)
            EXPECT_EQ(memcmp(g_ram0 + 0x30000 + s * 2048, file.data() + s * 2048, 2048), 0)
                << (half ? "DMA" : "copied") << " sector " << s;
    EXPECT_EQ(ram_long(0x1304), 12u);  // sectors taken
    EXPECT_EQ(ram_long(0x1308), 6u);   // of them by DMA
    EXPECT_EQ(g_ram0[0x130D], 1u);     // the first header trail named the first sector
    CdiAudioDebugState audio;
    cdi_audio_debug_state(&audio);
    EXPECT_GT(audio.frames_emitted, 4032u) << "the tone was playing";
}

// The ROM embeds the module that is on the disc, byte for byte, and the
// module code was generated from that image.
TEST(DemoBoot, ModuleInRomIsTheDiscModule) {
    CdiDiscImage img;
    ASSERT_EQ(cdi_disc_open(DEMO_CUE, &img), 1);
    CdiOs9Module mods[4];
    ASSERT_EQ(cdi_scan_os9_modules(&img, mods, 4), 1);
    EXPECT_STREQ(mods[0].name, "demo_module");
    EXPECT_EQ(mods[0].crc24, 0x800FE3u);
    CdiDiscFile files[16];
    const int nfiles = cdi_list_files(&img, files, 16);
    std::vector<uint8_t> file;
    for (int i = 0; i < nfiles; ++i) {
        if (strcmp(files[i].path, mods[0].file) != 0) continue;
        file.resize(files[i].size);
        ASSERT_EQ(cdi_read_file_form1(&img, &files[i], file.data(), file.size()), 1);
    }
    cdi_disc_close(&img);
    ASSERT_GE(file.size(), uint64_t(mods[0].offset) + mods[0].size);
    const std::vector<uint8_t> module(file.begin() + mods[0].offset, file.begin() + mods[0].offset + mods[0].size);

    std::vector<uint8_t> rom(0x80000);
    FILE* f = fopen(DEMO_ROM, "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fread(rom.data(), 1, rom.size(), f), rom.size());
    fclose(f);
    EXPECT_NE(std::search(rom.begin(), rom.end(), module.begin(), module.end()), rom.end());

    ASSERT_EQ(g_cdi_native_module_count, 1u);
    const NativeModuleDescriptor& d = g_cdi_native_modules[0];
    EXPECT_STREQ(d.name, "demo_module");
    EXPECT_EQ(d.image_size, module.size());
    uint8_t digest[32];
    cdi_sha256(module.data(), module.size(), digest);
    EXPECT_EQ(memcmp(digest, d.identity, 32), 0);
}
