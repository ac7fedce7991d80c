// The player's mod session. Until the mod runtime lands a session always
// opens and there are no hooks to run.
#include "mods/mod_session.h"

int cdi_mod_begin_session(const char*, const char*, int) { return 1; }
void cdi_mod_frame() {}
