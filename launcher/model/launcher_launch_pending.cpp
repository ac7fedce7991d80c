// Least behaviour of the launch gate, views and jobs until their components
// land (see launcher_launch_pending.h).
#include "launcher/model/launcher_launch_pending.h"

#include <cstdlib>

int launcher_model_can_launch(const LauncherModel*) { return 0; }
int launcher_model_launch_request(LauncherModel*) { return 0; }
int launcher_model_launch_announced(const LauncherModel*) { return 0; }
int launcher_model_launch_due(LauncherModel*) { return 0; }
void launcher_model_launch_finish(LauncherModel*, int) {}
void launcher_model_bios_play_prompt(LauncherModel* model) {
    if (model) model->bios_play_prompt = 1;
}
int launcher_model_bios_blocks_play(const LauncherModel*) { return 0; }
void launcher_model_set_view(LauncherModel* model, int view) {
    if (model && view >= 0 && view <= 9) model->view = view;
}
void launcher_model_start_pending_mod_import(LauncherModel*) {}
void launcher_model_poll_prepare_disc(LauncherModel*) {}
int launcher_model_dlc_import_running(const LauncherModel* model) {
    return model && model->dlc_import_running;
}
int launcher_picker_selftest_requested(void) {
    const char* v = getenv("RUVEVA_ZE_PICKER_SELFTEST");
    return v && *v;
}
void launcher_picker_selftest_run(void) {}
