// The bridge's key labels, a stopped load and the Zapper before any load.
#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Codes 1 to 511 are looked up as SDL scancodes, and one that SDL has no name for, such as 3,
// reads as unbound. Mouse buttons sit above 512, so 513 gives 513 - 512 = 1, "Mouse1", and 517
// gives "Mouse5". The cases on both sides of each range pin its ends.
TEST(BridgeLabels, KeyCodes) {
    struct Case {
        int code;
        std::string want;
    } cases[] = {
        {0, "(unbound)"},   {-5, "(unbound)"}, {4, SDL_GetScancodeName(SDL_SCANCODE_A)},
        {229, "Right Shift"}, {3, "(unbound)"}, {511, "(unbound)"}, {512, "(unbound)"},
        {513, "Mouse1"},    {517, "Mouse5"},   {518, "(unbound)"}, {1 << 20, "(unbound)"},
    };
    for (const Case& c : cases) {
        char out[32];
        // Filled with junk so that a label left unwritten cannot match by chance.
        memset(out, 'x', sizeof out);
        launcher_binds_key_label(c.code, out);
        EXPECT_EQ(out, c.want) << c.code;
    }
}

using Folder = ScratchCwd;

std::string read_file(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(BridgeLabels, SaturnStopLeavesEverything) {
    Folder folder;
    static RecompLauncherCHost host;
    static RecompLauncherCFixedController fixed;
    static LauncherSettings settings;
    launcher_test_host_snes(&host, "");
    // These overrides must follow the host helper, which fills in a SNES host first.
    host.system_name = "sega saturn";
    host.host_binding_arrays = 0;
    host.fixed_controller = &fixed;
    auto model = std::make_unique<LauncherModel>();
    launcher_model_init(model.get(), &settings, &host, nullptr);
    // Copied after init, so the later compare covers only what the bridge calls change.
    auto before = std::make_unique<LauncherModel>(*model);
    launcher_binds_load(model.get(), host.config_path, nullptr);
    launcher_binds_refresh(model.get());
    launcher_binds_set_button(model.get(), 1, 0, 4);
    launcher_binds_set_pad_button(model.get(), 1, 0, 1, 2, 0);
    launcher_binds_reset_player(model.get(), 1);
    EXPECT_EQ(memcmp(before.get(), model.get(), sizeof *model), 0);
    // The compare shows only that nothing changed; this shows that the label was empty to begin
    // with.
    EXPECT_STREQ(model->hotkey_labels[0][0], "");
    // The path is relative, so it looks in the scratch folder, where no key file may have
    // appeared.
    EXPECT_EQ(access("keybinds.ini", F_OK), -1);
}

TEST(BridgeLabels, NullModelAndZapperBeforeLoad) {
    Folder folder;
    launcher_binds_load(nullptr, nullptr, nullptr);
    launcher_binds_refresh(nullptr);
    launcher_binds_set_button(nullptr, 1, 0, 4);
    launcher_binds_reset_player(nullptr, 1);
    launcher_binds_set_hotkey(nullptr, 0, 'a', 0);
    // Takes no model, so it must work after nothing but a null load and still write the key file:
    // 0 becomes mouse = false and 1 crosshair = true.
    launcher_binds_set_zapper(0, 1);
    std::string text = read_file("keybinds.ini");
    EXPECT_NE(text.find("mouse = false\n"), std::string::npos) << text;
    EXPECT_NE(text.find("crosshair = true\n"), std::string::npos) << text;
    EXPECT_STREQ(launcher_binds_config_file(), "config.ini");
}

} // namespace
