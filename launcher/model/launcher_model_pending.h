// Model operations that creation calls and that other components own. Until
// a component lands, launcher_model_pending.cpp gives each the least
// behaviour; the component's own file replaces the stub (delete it there).
#pragma once
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

// Custom content.
void launcher_model_custom_content_poll(LauncherModel* model);
// Memory cards and N64 paks.
void lm_inspect_host_card(LauncherModel* model, int slot);
void lm_inspect_tpak(LauncherModel* model, int port);

#ifdef __cplusplus
}
#endif
