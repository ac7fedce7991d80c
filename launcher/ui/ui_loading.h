// The stand-alone loading screen's pure parts (the entry itself is declared
// in launcher_backend.h).
#pragma once
#include "launcher/model/launcher_model.h"

// The line under the image: the title; for a null title the host's system
// name when it gives one, else "Nintendo 64".
const char* loading_label(const char* title, const RecompLauncherCHost* host);
// The window's width on a viewport this wide.
float loading_window_width(float viewport_width);
// The factor the title image is drawn at.
float loading_image_scale(int width, int height);
