// The cover download button over the game's picture, its status line, and
// the start-up load of a saved cover into the box art.
#pragma once
#include <imgui.h>

#include <string>

#include "launcher/model/launcher_cover.h"
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_texture.h"
#include "launcher/model/launcher_theme.h"

// -1 not probed yet, 1 the fixed download tool exists, 0 it does not.
extern int g_cover_tool;
// The user folder followed by "launcher-cover.jpg"; empty while unknown.
extern std::string g_cover_path;

void draw_cover_buttons(LauncherModel* model, const LauncherTheme& theme, ImVec2 origin, float width);
void cover_show(LauncherModel* model);

// The job's download function and its user pointer; null is the fixed curl.
void cover_set_fetch(LauncherCoverFetchFn fetch, void* user);
// Test seam: the texture loader and release cover_show uses (null: the GL ones).
void cover_set_loader(LauncherTexture* (*load)(LauncherTexture*, const char*), void (*release)(LauncherTexture*));
// The serials a click hands the job (at most 4): the chosen disc's first,
// then the first disc's through the host's check when a later disc is chosen.
int cover_serials(const LauncherModel* model, char out[4][16]);
// The button's tooltip for the folder and tool state (untranslated).
const char* cover_tooltip_text(bool folder_known, int tool);
