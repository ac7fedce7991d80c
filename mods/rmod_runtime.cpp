// The mod runtime handle: creation, the error text, the plan identity, and
// activation of the committed plugins.
#include <cstring>
#include <new>
#include <stdexcept>
#include "mods/rmod.h"

namespace RecompMod {

// One pointer per thread, so operations on different threads do not replace each other's active
// runtime.
thread_local Runtime* active_runtime = nullptr;

Runtime& state() {
    if (!active_runtime) throw std::logic_error("no active mod context");
    return *active_runtime;
}

// The length in front keeps item borders distinct: "ab","c" and "a","bc" give different streams. A
// length of 3 is written as 03 followed by seven zero bytes.
void identity_bytes(std::vector<uint8_t>& stream, const void* data, uint64_t length) {
    uint8_t prefix[8];
    for (int i = 0; i < 8; ++i) prefix[i] = uint8_t(length >> (8 * i));
    stream.insert(stream.end(), prefix, prefix + 8);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    stream.insert(stream.end(), p, p + length);
}

void identity_text(std::vector<uint8_t>& stream, const std::string& item) {
    identity_bytes(stream, item.data(), item.size());
}

}  // namespace RecompMod

// Construction failures become null, so no exception leaves the call; the caller owns the handle
// and ends it with rmod_destroy.
Runtime* rmod_create() {
    try {
        return new Runtime();
    } catch (...) {
        return nullptr;
    }
}

void rmod_destroy(Runtime* handle) { delete handle; }

const char* rmod_error(const Runtime* handle) { return handle ? handle->last_error.c_str() : "Null mod context"; }

void rmod_identity(const Runtime* handle, uint8_t out[32]) {
    if (handle && out) memcpy(out, handle->identity, 32);
}

// An exception from a plugin entry is turned into 0 and an error text by run_guarded.
int rmod_activate(Runtime* handle) {
    return RecompMod::run_guarded(handle, [](Runtime& runtime) {
        if (!runtime.committed) return 0;
        RecompMod::mod_runtime_activate_plugins();
        return 1;
    });
}
