// The mod runtime's flat interface. Every function taking a handle returns 0
// for a null one, never throws, and leaves a failure's text for rmod_error.
#pragma once
#include <cstdint>
#include "mods/rmod_runtime.h"
#include "mods/rmod_transaction.h"

using RecompMod::Runtime;

// Handle life cycle.
Runtime* rmod_create();
void rmod_destroy(Runtime* handle);
const char* rmod_error(const Runtime* handle);
void rmod_identity(const Runtime* handle, uint8_t out[32]);
int rmod_activate(Runtime* handle);

// Plans and the activation transaction.
int rmod_bind_plan(Runtime* handle, const char* target_game_id, const char* image_sha256_hex,
                   const char* plan_identity_hex);
int rmod_apply(Runtime* handle, const ModPatch* patches, uint64_t patch_count, const char* const* claims,
               uint64_t claim_count, const ModHost* host, uint8_t identity_out[32]);
