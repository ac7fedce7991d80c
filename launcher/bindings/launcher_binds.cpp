// Loading the bindings: nothing until the per-console back ends land.
#include "launcher/bindings/launcher_binds.h"

void launcher_binds_load(LauncherModel*, const char*, const char*) {}
