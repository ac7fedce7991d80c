// The player's mod session: the memory spaces a transaction reaches, the
// table of named per-field hooks, and the built-in plans that switch them.
#pragma once
#include <cstdint>
#include "mods/rmod.h"

int cdi_mod_begin_session(const char* game_id, const char* image_sha256_hex, int disc_present);
// Registers a disabled hook (at most 32, names of 1-95 characters).
int cdi_mod_register_hook(const char* name, void (*callback)(void));
// Switches one registered hook through a one-claim transaction; 1 committed.
int cdi_mod_set_builtin_hook(const char* name, int enabled, uint8_t identity_out[32]);
// Runs the enabled hooks once, in registration order.
void cdi_mod_frame();
// Patches and claims together for a handle with a bound plan; "image" and
// "cartridge" become "disc" or "bios" before the core sees them.
int cdi_mod_apply(Runtime* handle, const ModPatch* patches, uint64_t patch_count, const char* const* claims,
                  uint64_t claim_count, uint8_t identity_out[32]);

// The host record the session hands the transaction (its callbacks act on
// the spaces and hooks above).
ModHost cdi_mod_host();

// Test seam: forget the session and every hook.
void cdi_mod_reset_for_test();
