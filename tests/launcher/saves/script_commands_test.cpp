// The launcher script's card, start and save-import commands reach their
// model operations.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_model_init.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(SaveScript, CardTabStartAndImportCommands) {
    ASSERT_EQ(0, SDL_Init(SDL_INIT_EVENTS));
    ScratchDir dir;
    std::string save = dir.write("game.srm", "old");
    std::string source = dir.write("new.srm", "new save");
    RecompLauncherCHost host;
    launcher_test_host_psx(&host, "");
    host.native_save_path = save.c_str();
    std::unique_ptr<LauncherModel> model(new LauncherModel());
    std::unique_ptr<LauncherSettings> settings(new LauncherSettings());
    LauncherModel* m = model.get();
    launcher_model_init(m, settings.get(), &host, nullptr);
    m->start_from_offered = 1;
    m->start_count = 1;
    m->start_entries[0].kind = 2;

    std::string script = "cardtab:1;start:0;import-save:" + source + ";import-save-file:1;import-save-confirm";
    launcher_debug_init_script(script.c_str());
    std::string err;
    for (int i = 0; i < 5; ++i) {
        testing::internal::CaptureStderr();
        launcher_debug_step_impl(nullptr, m);
        err += testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(m->card_tab, 1);
    EXPECT_EQ(m->start_selected, 0);
    EXPECT_STREQ(m->save_message, "Imported 8 native save bytes.");
    EXPECT_EQ(read_file(save), "new save");
    EXPECT_NE(err.find("[dbg] Save file selection refused\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[dbg] Save import confirmation refused\n"), std::string::npos) << err;
    launcher_debug_init_script(nullptr);
    SDL_Quit();
}

} // namespace
