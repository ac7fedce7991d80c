// The video panel's rows that both orders use (launcher_video_rows.cpp).
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

// The vsync combo's width: the widest of its choices, with the arrow.
float video_vsync_w(const LauncherModel* model, const LauncherTheme& theme);
// The full order's vsync combo over kVsyncChoices.
void video_vsync_combo(LauncherModel* model, const LauncherTheme& theme);
// The short order's vsync checkbox.
void video_vsync_checkbox(LauncherModel* model, const LauncherTheme& theme);
void video_linear_filtering(LauncherModel* model, const LauncherTheme& theme);
