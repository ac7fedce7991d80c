// Trusted plugins and their activation. Callback lists are walked by
// position, reading the length again at every step, so a callback may
// register another (it runs in the same walk) or empty the list (the walk
// ends). Activation walks a copy of the committed plan, so an entry that
// commits or reopens the catalog never leaves a freed record in use.
#include "mods/rmod_plugins.h"
#include <cstring>
#include "mods/rmod_text.h"
#include "mods/rmod_utf8.h"
#include "mods/rmod_zip.h"

using RecompMod::Runtime;
using RecompMod::state;

namespace {

// The length is read again before each step, so with two callbacks where the first registers a
// third, all three run. An exception from a callback ends the walk and passes to the caller.
void run_callbacks(const std::vector<PluginFunction>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        // The function is copied out first, because the call may grow the list and move its
        // elements.
        const PluginFunction fn = list[i];
        fn();
    }
}

// Registering the same function twice counts as success but adds nothing, so it runs once per
// walk, at its first position. Null is refused.
int add_callback(std::vector<PluginFunction>& list, PluginFunction fn) {
    if (!fn) return 0;
    for (PluginFunction f : list)
        if (f == fn) return 1;
    list.push_back(fn);
    return 1;
}

// Copies text with its NUL when it fits below size.
int deliver(const std::string& text, char* dst, uint32_t size) {
    // size counts the NUL as well: "abc" needs a size of at least 4, and with 3 nothing is
    // written.
    if (text.size() >= size) return 0;
    memcpy(dst, text.c_str(), text.size() + 1);
    return 1;
}

// The member pointer picks which map of the activating plugin is searched. With empty_absent, an
// entry that exists but holds an empty text is reported as 0, just like a missing one.
int lookup(const std::map<std::string, std::string> RecompMod::ResolvedPlugin::*field, bool empty_absent, const char* id,
           char* dst, uint32_t size) {
    const Runtime& runtime = state();
    if (!runtime.activating || !id || !dst || size == 0) return 0;
    const auto& map = runtime.activating->*field;
    const auto it = map.find(id);
    if (it == map.end() || (empty_absent && it->second.empty())) return 0;
    return deliver(it->second, dst, size);
}

}  // namespace

namespace RecompMod {

// Without a committed plan even the reset callbacks stay untouched. Otherwise old frame callbacks
// go first, then the resets run, and the entries can register their frame callbacks anew.
void mod_runtime_activate_plugins() {
    Runtime& runtime = state();
    if (!runtime.initialized || !runtime.committed) return;
    runtime.frame_callbacks.clear();
    run_callbacks(runtime.reset_callbacks);
    const std::vector<ResolvedPlugin> plan = runtime.committed_resolved;
    try {
        for (const ResolvedPlugin& plugin : plan) {
            // Set again for every plugin, so an entry that deactivates or reopens the catalog
            // loses only its own further queries, not those of the next entry.
            runtime.activating = &plugin;
            plugin.entry();
        }
    } catch (...) {
        // activating points into the local plan, which dies with this call, so it must be cleared
        // on the throwing way out too. The remaining plugins are then not run.
        runtime.activating = nullptr;
        throw;
    }
    runtime.activating = nullptr;
}

}  // namespace RecompMod

int internal_mod_register_activation_plugin(const char* id, PluginFunction entry) {
    Runtime& runtime = state();
    if (!id || !entry || !RecompMod::valid_id(id)) return 0;
    const auto it = runtime.plugins.find(id);
    // Repeating a registration with the same entry succeeds; another function under a taken id is
    // refused and the first one stays.
    if (it != runtime.plugins.end()) return it->second.entry == entry ? 1 : 0;
    runtime.plugins.emplace(id, RecompMod::RegisteredPlugin{entry, ""});
    return 1;
}

int internal_mod_register_exclusive_plugin(const char* id, const char* exclusive_name, PluginFunction entry) {
    // Checked before registering, so a bad exclusive name leaves no plugin behind.
    if (!exclusive_name || !RecompMod::valid_id(exclusive_name)) return 0;
    if (!internal_mod_register_activation_plugin(id, entry)) return 0;
    std::string& exclusive = state().plugins[id].exclusive;
    // A plugin registered without a name can gain one here, but a name once set is final: after
    // "x", asking for "y" gives 0 and "x" stays.
    if (!exclusive.empty() && exclusive != exclusive_name) return 0;
    exclusive = exclusive_name;
    return 1;
}

int internal_mod_register_reset_callback(PluginFunction fn) { return add_callback(state().reset_callbacks, fn); }

int internal_mod_register_frame_callback(PluginFunction fn) { return add_callback(state().frame_callbacks, fn); }

void internal_mod_runtime_activate_plugins_c() { RecompMod::mod_runtime_activate_plugins(); }

void internal_mod_runtime_deactivate() {
    Runtime& runtime = state();
    runtime.frame_callbacks.clear();
    run_callbacks(runtime.reset_callbacks);
    // Cleared last, so reset callbacks run by a deactivation inside an entry can still query that
    // plugin.
    runtime.activating = nullptr;
}

void internal_mod_runtime_frame_tick_c() { run_callbacks(state().frame_callbacks); }

void internal_mod_runtime_identity_c(uint8_t out[32]) {
    const Runtime& runtime = state();
    if (out) memcpy(out, runtime.identity, 32);
}

// The pointer refers to the runtime's own string and must not be kept past the next change of
// last_error.
const char* internal_mod_runtime_last_error_c() { return state().last_error.c_str(); }

int internal_mod_option(const char* id, char* dst, uint32_t size) {
    // An empty option value is a real value: it is delivered as "" with result 1.
    return lookup(&RecompMod::ResolvedPlugin::options, false, id, dst, size);
}

int internal_mod_resource(const char* id, char* dst, uint32_t size) {
    // An empty resource path counts as absent and gives 0.
    return lookup(&RecompMod::ResolvedPlugin::resources, true, id, dst, size);
}

// Delivers the resolved path of a file in the activating plugin's package, not its contents.
int internal_mod_asset(const char* name, char* dst, uint32_t size) {
    namespace fs = std::filesystem;
    const Runtime& runtime = state();
    if (!runtime.activating || !name || !dst || size == 0) return 0;
    if (!recomp::mods::safe_archive_name(name)) return 0;
    std::error_code ec;
    const fs::path root = fs::canonical(runtime.activating->root, ec);
    if (ec) return 0;
    // canonical follows links and needs the file to exist, so the comparison below sees where the
    // name really leads.
    const fs::path file = fs::canonical(root / RecompMod::utf8_path(name), ec);
    if (ec || !fs::is_regular_file(file, ec)) return 0;
    const fs::path relative = file.lexically_relative(root);
    // With root /m/p, the file /m/p/a/b gives a/b and passes, while a link leading to /m/q gives
    // ../q and is refused.
    if (relative.empty() || *relative.begin() == "..") return 0;
    return deliver(file.string(), dst, size);
}

int rmod_register_plugin(Runtime* handle, const char* id, const char* exclusive_name, PluginFunction entry) {
    return RecompMod::run_guarded(handle, [&](Runtime&) {
        // A null or empty exclusive name selects the plain registration.
        if (!exclusive_name || !*exclusive_name) return internal_mod_register_activation_plugin(id, entry);
        return internal_mod_register_exclusive_plugin(id, exclusive_name, entry);
    });
}

int rmod_option_get(Runtime* handle, const char* id, char* dst, uint32_t size) {
    return RecompMod::run_guarded(handle, [&](Runtime&) { return internal_mod_option(id, dst, size); });
}

int rmod_resource_get(Runtime* handle, const char* id, char* dst, uint32_t size) {
    return RecompMod::run_guarded(handle, [&](Runtime&) { return internal_mod_resource(id, dst, size); });
}

int rmod_asset_get(Runtime* handle, const char* name, char* dst, uint32_t size) {
    return RecompMod::run_guarded(handle, [&](Runtime&) { return internal_mod_asset(name, dst, size); });
}
