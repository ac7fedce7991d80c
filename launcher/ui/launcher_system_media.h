// The game panel's system-files block: what the host imported, the import
// buttons, the optional console keys and the details.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void draw_system_media(LauncherModel* model, const LauncherTheme& theme, float width);
// The drawn home-menu picture's width for a block `width` wide.
float system_media_picture_width(float width);
