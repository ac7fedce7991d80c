// Placeholders the frame loop calls until their components land; each has a
// row in the placeholder table (ui_pending.cpp).
#pragma once
#include <SDL2/SDL_events.h>
#include <imgui.h>

#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/ui_jobs.h"

// Frame composition: the backdrop and an empty full-viewport window.
void ui_pending_draw_ui(LauncherModel* model, const LauncherTheme& theme, int logical_width);
void ui_pending_draw_custom_content(LauncherModel* model, const LauncherTheme& theme);
void ui_pending_content_pick(LauncherModel* model, const RecompLauncherCCustomContentType* type);
void ui_pending_draw_setup_wizard_modal(LauncherModel* model, const LauncherTheme& theme);

// The memory-card manager's window.
void ui_pending_card_manager_draw(LauncherModel* model);

void ui_pending_cover_show(LauncherModel* model);
void ui_pending_artwork_gallery_free();

// Binding capture.
bool ui_pending_try_capture(LauncherModel* model, const SDL_Event* event);
int ui_pending_selected_capture_pad_instance(const LauncherModel* model);
int ui_pending_s_automap_i();
