// Steps of the launcher's frame loop that decide on the model alone, kept
// apart so they can be run without a window.
#pragma once
#include <string>

#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_platform.h"

// REZ_SMOKE_FRAMES: the number of frames to draw, 0 (no limit) when unset,
// not a number or negative.
int ui_smoke_frames(const char* text);

// Saturn: each gamepad seat takes the instance and name of its chosen pad.
void ui_sync_saturn_pads(LauncherModel* model, const LauncherPhysicalSource* pads, int count);
// PlayStation Map All: the D-pad steps read from the capturing pad.
void ui_map_all_dpad_step(LauncherModel* model);
// Stops a fixed controller's microphone test unless its card is on screen.
void ui_stop_fixed_controller_test(LauncherModel* model);

// The card manager's file request, run so that an exception's text comes
// back (empty when none was thrown) for the manager's notice line.
std::string ui_card_pick_step(LauncherModel* model, void (*pick)(LauncherModel*));

// The run's result from the model's exit request and the close flag:
// 1 play, 2 closed, 3 restart, 0 when a prepare job still runs. Closing a
// launcher opened over a running game commits the mods and counts as play.
int ui_run_result(LauncherPlatform* platform, LauncherModel* model);
