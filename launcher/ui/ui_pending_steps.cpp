// The frame loop's placeholders (see ui_pending.cpp for their rows).
#include "launcher/ui/ui_pending_steps.h"

#include <string.h>

#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/ui/launcher_bind_tables.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_shared.h"

