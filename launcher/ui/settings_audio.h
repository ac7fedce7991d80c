// The Settings page's audio panel and the audio buffer slider it shares
// with the Mods page's option editor. UI thread only.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void panel_audio_draw(LauncherModel* model, const LauncherTheme& theme);
void draw_audio_controls(LauncherModel* model, const LauncherTheme& theme);
// A slider over 20..180 ms in 5 ms steps and its reset button; `value` is
// the milliseconds, updated in place. True when either changed it.
bool draw_audio_buffer_slider(const char* id, int* value);
// The slider position (0..32) of a buffer in milliseconds and its caption.
int audio_buffer_slider_index(int ms, const char** caption);
