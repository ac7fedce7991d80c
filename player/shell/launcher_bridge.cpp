// Launcher bridge. The launcher window is not linked into this build yet, so
// a run that needs it fails with a plain message.
#include "player/shell/launcher_bridge.h"
#include <cstdio>

int cdi_launcher_run(const char*, const char*, char*, size_t, char*, size_t, PlayerConfig*, const char*) {
    fprintf(stderr, "[launcher] the launcher window is not available in this build; pass the BIOS and --disc\n");
    return 2;
}
