// The Zapper options have no binding rows yet: the call is taken and kept
// nowhere until the binding library stores them.
#include "launcher/bindings/launcher_binds.h"

extern "C" void launcher_binds_set_zapper(int, int) {}
