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


// --- the frame composition's placeholders: the pages and modals of later
// components, and the netplay actions.
