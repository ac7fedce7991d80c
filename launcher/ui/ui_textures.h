// The shared textures of a launcher run (ui_shared.h): loaded once at set-up
// from the assets folder, freed at shutdown.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_texture.h"

// The pad picture's loader from its first 18 bytes: true for a PNG or a
// 32-bit TGA (kept as is); false for any other file, one shorter than 18
// bytes or one that cannot be read (colour-keyed at 24).
bool ui_pad_loads_plain(const char* path);
LauncherTexture* ui_load_pad_texture(LauncherTexture* out, const char* path);

void ui_textures_load(LauncherModel* model);
void ui_textures_free();
