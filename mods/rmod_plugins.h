// Trusted plugins: functions compiled into the executable, registered under
// an id, activated from the committed plan, and their queries. The
// internal_mod_ operations act on the active runtime and let exceptions
// pass to the rmod_ operation running them.
#pragma once
#include <cstdint>
#include "mods/rmod_runtime.h"

using RecompMod::PluginFunction;

int internal_mod_register_activation_plugin(const char* id, PluginFunction entry);
int internal_mod_register_exclusive_plugin(const char* id, const char* exclusive_name, PluginFunction entry);
int internal_mod_register_reset_callback(PluginFunction fn);
int internal_mod_register_frame_callback(PluginFunction fn);

void internal_mod_runtime_activate_plugins_c();
void internal_mod_runtime_deactivate();
void internal_mod_runtime_frame_tick_c();
void internal_mod_runtime_identity_c(uint8_t out[32]);
const char* internal_mod_runtime_last_error_c();

// Queries of the plugin being activated; 0 for absence, refusal or a
// destination too small, which is then left untouched.
int internal_mod_option(const char* id, char* dst, uint32_t size);
int internal_mod_resource(const char* id, char* dst, uint32_t size);
int internal_mod_asset(const char* name, char* dst, uint32_t size);

// Flat forms.
int rmod_register_plugin(RecompMod::Runtime* handle, const char* id, const char* exclusive_name, PluginFunction entry);
int rmod_option_get(RecompMod::Runtime* handle, const char* id, char* dst, uint32_t size);
int rmod_resource_get(RecompMod::Runtime* handle, const char* id, char* dst, uint32_t size);
int rmod_asset_get(RecompMod::Runtime* handle, const char* name, char* dst, uint32_t size);
