// The binding library's entries that the launcher model calls.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The Zapper's mouse aiming and crosshair, for hosts that keep no binding
// arrays of their own.
void launcher_binds_set_zapper(int mouse, int crosshair);

#ifdef __cplusplus
}
#endif
