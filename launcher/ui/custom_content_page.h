// The Custom Content page (view 10) and the start of an import of one
// content type, which the Settings audio panel also uses. UI thread only.
#pragma once
#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"

void draw_custom_content(LauncherModel* model, const LauncherTheme& theme);
// A host-picks type starts at once on view 10; any other opens a file or
// folder pick whose completion names the import (or imports a music pack).
void content_pick(LauncherModel* model, const RecompLauncherCCustomContentType* type);
