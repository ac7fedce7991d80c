// The seven binding services as the launcher UI takes them, by address and
// with the UI's own types, called on a CD-i model: they offer nothing there
// and the per-frame ones leave the model as it was.
#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_binds_kb.h"
#include "launcher/bindings/launcher_binds_pad_profiles.h"
#include "launcher/bindings/launcher_binds_snes_pad.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_seats.h"
#include "tests/launcher/bindings/services_fixture.h"
#include "tests/support/launcher_hosts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using PadsService = void (*)(LauncherModel*, const LauncherPhysicalSource*, int);
using StampService = uint32_t (*)(LauncherModel*, int);
using InUseService = void (*)(LauncherModel*, int, char*, int);
using ListService = int (*)(LauncherModel*, char (*)[33], int);
using PadButtonService = void (*)(LauncherModel*, int, int, int, int, int);

const PadsService kHydrate = launcher_binds_hydrate_snes_pad_names;
const PadsService kSync = launcher_binds_sync_psx_pad_sources;
const PadsService kPrepare = launcher_binds_prepare_psx_launch;
const StampService kStamp = launcher_binds_kb_keys_stamp;
const InUseService kInUse = launcher_binds_kb_profile_in_use;
const ListService kList = launcher_binds_kb_profile_list;
const PadButtonService kSetPadButton = launcher_binds_set_pad_button;

TEST(ServicesContract, CdiModel) {
    ScratchFolder folder;
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    static LauncherSettings settings;
    launcher_test_host_cdi(&host, "", &prefs);
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), &settings, &host, nullptr);
    launcher_binds_load(m.get(), host.config_path, host.keybinds_path);
    // A gamepad seat with a GUID and two pads, so a service that did act
    // would have something to change.
    launcher_model_set_source(m.get(), 0, 2, 0, "Pad", kGuidA);
    LauncherPhysicalSource pads[2] = {pad(0, "Pad A", kGuidA), pad(1, "Pad B", kGuidB)};
    auto before = std::make_unique<LauncherModel>(*m);
    for (PadsService s : {kHydrate, kSync, kPrepare}) {
        s(m.get(), pads, 2);
        EXPECT_EQ(memcmp(before.get(), m.get(), sizeof *m), 0);
    }
    EXPECT_EQ(kStamp(m.get(), 1), 0u);
    char name[33];
    memset(name, 'x', sizeof name);
    kInUse(m.get(), 1, name, sizeof name);
    EXPECT_STREQ(name, "");
    char names[64][33];
    EXPECT_EQ(kList(m.get(), names, 64), 0);
    kSetPadButton(m.get(), 1, 0, 1, 3, 0);
    EXPECT_EQ(memcmp(before.get(), m.get(), sizeof *m), 0);
    EXPECT_FALSE(folder.has("config.ini"));
    EXPECT_FALSE(folder.has("input.ini"));
}

} // namespace
