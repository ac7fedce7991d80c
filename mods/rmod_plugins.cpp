// Trusted plugins compiled into the executable, and their activation.
#include "mods/rmod_runtime.h"

namespace RecompMod {

void mod_runtime_activate_plugins() {
    Runtime& runtime = state();
    if (!runtime.initialized || !runtime.committed) return;
}

}  // namespace RecompMod
