// The binding capture: while a page captures a binding, the next key, mouse
// button or pad input becomes that binding instead of driving the launcher.
#pragma once
#include <SDL2/SDL_events.h>

#include "launcher/model/launcher_model.h"

// An axis counts once pushed this far either way.
constexpr int kCaptureAxisThreshold = 20000;

// True when the event was consumed (every event while any capture runs).
bool try_capture(LauncherModel* model, const SDL_Event& event);
// SDL instance id + 1 of the pad the shown player's captures listen to; 0
// for any pad or none.
int selected_capture_pad_instance(const LauncherModel* model);
