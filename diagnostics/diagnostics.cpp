// The input recording arrives with the diagnostics sessions; until then the
// switch records nothing.
#include "diagnostics/diagnostics.h"

void cdi_diagnostics_begin(int, const char*) {}
