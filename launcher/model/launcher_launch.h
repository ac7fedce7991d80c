// The launch gate, the view switch and the setup wizard's gates.
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares the C interface through which callers switch views, start a launch and pass the setup
// wizard's gates, all on a model they own. For a launch, call launch_request, poll launch_due
// until it returns 1, then report the result to launch_finish. Each function accepts a null model:
// tests then answer 0, changes do nothing, and the BIOS title, note and button give their default
// texts. Returned texts are borrowed and must not be freed.
void launcher_model_set_view(LauncherModel* model, unsigned view);
void launcher_model_open_config(LauncherModel* model, int player);
void launcher_model_launch_request(LauncherModel* model);
int launcher_model_can_launch(const LauncherModel* model);
int launcher_model_launch_announced(const LauncherModel* model);
int launcher_model_launch_due(LauncherModel* model);
void launcher_model_launch_finish(LauncherModel* model, int ok);
int launcher_model_can_open_mods(const LauncherModel* model);
int launcher_model_netplay_disc_ok(const LauncherModel* model);
int launcher_model_can_finish_setup(const LauncherModel* model);
void launcher_model_finish_setup(LauncherModel* model);
int launcher_model_setup_error_reveal(LauncherModel* model);
int launcher_model_setup_needs_bios_regen(const LauncherModel* model);
int launcher_model_bios_prepare_available(const LauncherModel* model);
const char* launcher_model_bios_prepare_title(const LauncherModel* model);
const char* launcher_model_bios_prepare_note(const LauncherModel* model);
const char* launcher_model_bios_prepare_button(const LauncherModel* model);
const char* launcher_model_setup_bios_regen_blocker(const LauncherModel* model);
int launcher_model_can_start_bios_regen(const LauncherModel* model);
int launcher_model_can_advance_toolchain(const LauncherModel* model);
void launcher_model_skip_toolchain_update(LauncherModel* model);

#ifdef __cplusplus
}
#endif
