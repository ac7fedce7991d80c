// The mod runtime handle and the conventions of its flat interface: while an
// rmod_ operation runs, its handle is the thread's active runtime, which core
// and plugin code reach through state(); failures leave their text in the
// handle and never escape as exceptions.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <vector>
#include "mods/rmod_catalog.h"

namespace RecompMod {

struct Runtime {
    // Plugin registry and callback lists; they survive catalog openings.
    std::map<std::string, RegisteredPlugin> plugins;
    std::vector<PluginFunction> reset_callbacks;
    std::vector<PluginFunction> frame_callbacks;

    // The catalog.
    std::filesystem::path root;
    std::string target_game_id;
    std::string rom_sha256;
    std::map<std::string, PackageVersions> packages;
    std::map<std::string, PackageSelection> selections;
    bool valid = true;
    std::vector<Diagnostic> diagnostics;
    std::vector<ResolvedPlugin> resolved;
    bool committed_valid = true;
    std::vector<Diagnostic> committed_diagnostics;
    std::vector<ResolvedPlugin> committed_resolved;

    // Activation.
    std::string last_error;
    bool initialized = false;
    bool committed = false;
    uint8_t identity[32] = {};
    const ResolvedPlugin* activating = nullptr;
};

// The runtime of the rmod_ operation running on this thread, or null.
extern thread_local Runtime* active_runtime;

// The active runtime; throws std::logic_error "no active mod context" when
// no rmod_ operation runs on this thread.
Runtime& state();

// Appends one identity item: its length as a little-endian u64, then its bytes.
void identity_text(std::vector<uint8_t>& stream, const std::string& item);
void identity_bytes(std::vector<uint8_t>& stream, const void* data, uint64_t length);

// Runs the committed plugins (does nothing until the catalog is opened and committed).
void mod_runtime_activate_plugins();

// Stores a failure text; a text that cannot be stored leaves the old one.
inline void set_error(Runtime& runtime, const char* text) noexcept {
    try {
        runtime.last_error = text;
    } catch (...) {
    }
}

// The flat-interface guard: null handle gives 0 and touches nothing;
// otherwise the handle is active for the call and the previous active
// runtime comes back on every way out; exceptions become 0 and a text.
template <class Body>
int run_guarded(Runtime* handle, Body&& body) noexcept {
    if (!handle) return 0;
    Runtime* saved = active_runtime;
    active_runtime = handle;
    int result = 0;
    try {
        result = body(*handle);
    } catch (const std::exception& e) {
        set_error(*handle, e.what());
        result = 0;
    } catch (...) {
        set_error(*handle, "Mod core operation failed");
        result = 0;
    }
    active_runtime = saved;
    return result;
}

}  // namespace RecompMod
