// The CD-i host side of the mod runtime. Transactions reach guest memory by
// copying host bytes directly (never through the bus accessors), so no bus
// error or interrupt can unwind a transaction holding its copies.
#include "mods/mod_session.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "mods/rmod_sha256.h"
#include "player/core/memory.h"
#include "player/devices/media.h"

namespace {

// Connects the mod runtime to the CD-i machine: it holds the session's identity, a table of named
// frame hooks and the callbacks through which a transaction reads, writes and switches hooks. A
// session has to begin before a plan can be applied, and a hook has to be registered before a plan
// can claim it. During a transaction `begin` saves each hook's `enabled` value, `hook` changes it
// and marks it `touched`, and `finish` keeps or restores it. `applying` is set in between, which
// blocks frame callbacks, registration and a second transaction.
struct CdiModHook {
    char name[96];
    void (*callback)(void);
    uint32_t enabled;
    uint32_t saved;
    uint32_t touched;
};

char session_game[96];
char session_sha[65];
int session_disc;

int applying;
int hook_count;
// Only the first `hook_count` entries are in use; entries are added at the end and keep their
// index.
CdiModHook hooks[32];

const char kDisablePrefix[] = "disable.";
constexpr size_t kDisablePrefixLength = sizeof kDisablePrefix - 1;

bool is_lower_hex64(const char* s) {
    // The loop stops at the first character that isn't a hex digit, including an early terminator,
    // so a short string isn't read past its end.
    for (int i = 0; i < 64; ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f'))) return false;
    return s[64] == '\0';
}

bool disabling(const char* name) { return strncmp(name, kDisablePrefix, kDisablePrefixLength) == 0; }

enum class Space { none, ram, bios, disc };

Space space_of(const char* region) {
    if (!region) return Space::none;
    if (strcmp(region, "ram") == 0) return Space::ram;
    if (strcmp(region, "bios") == 0) return Space::bios;
    if (strcmp(region, "disc") == 0) return Space::disc;
    // These two names follow the session: with a disc present they mean the disc, otherwise the
    // BIOS ROM.
    if (strcmp(region, "image") == 0 || strcmp(region, "cartridge") == 0) return session_disc ? Space::disc : Space::bios;
    return Space::none;
}

// Host bytes of a "ram" or "bios" range, or null. Bounds are tested without
// overflow: the offset first, then the length against what is left; a RAM
// range stays within one bank.
uint8_t* host_bytes(Space space, uint64_t offset, uint64_t length) {
    if (space == Space::ram) {
        // For example, 8 bytes at 4 below the bank's end are refused, because only 4 are left; an
        // empty range exactly at the end is accepted.
        if (offset <= kRamBankSize) return length <= kRamBankSize - offset ? g_ram0 + offset : nullptr;
        const uint64_t end1 = uint64_t(kRam1Base) + kRamBankSize;
        if (offset >= kRam1Base && offset <= end1 && length <= end1 - offset) return g_ram1 + (offset - kRam1Base);
        return nullptr;
    }
    if (space == Space::bios) return offset <= kRomWindow && length <= kRomWindow - offset ? g_rom + offset : nullptr;
    return nullptr;
}

int begin(void*) {
    // Transactions don't nest: a second one would overwrite the saved hook states that the first
    // needs for its rollback.
    if (applying) return 0;
    applying = 1;
    for (int i = 0; i < hook_count; ++i) {
        hooks[i].saved = hooks[i].enabled;
        hooks[i].touched = 0;
    }
    return 1;
}

int read_bytes(void*, const char* region, uint64_t offset, uint8_t* dst, uint64_t length) {
    const Space space = space_of(region);
    // The disc has no host pointer here; its reads and writes go through the media device, which
    // answers for their bounds.
    if (space == Space::disc) return cdi_media_mod_read(offset, dst, length);
    const uint8_t* p = host_bytes(space, offset, length);
    if (!p) return 0;
    memcpy(dst, p, size_t(length));
    return 1;
}

int write_bytes(void*, const char* region, uint64_t offset, const uint8_t* src, uint64_t length) {
    const Space space = space_of(region);
    if (space == Space::disc) return cdi_media_mod_write(offset, src, length);
    uint8_t* p = host_bytes(space, offset, length);
    if (!p) return 0;
    memcpy(p, src, size_t(length));
    // The copy bypassed the bus, so the native side has to be told which RAM changed. The offset
    // has passed the bank limits by now, and an empty write changes nothing to report.
    if (space == Space::ram && length) cdi_native_notify_write(uint32_t(offset), uint32_t(length));
    return 1;
}

int hook(void*, const char* claim) {
    const bool off = disabling(claim);
    const char* name = off ? claim + kDisablePrefixLength : claim;
    const uint32_t want = off ? 0 : 1;
    for (int i = 0; i < hook_count; ++i) {
        CdiModHook& h = hooks[i];
        if (strcmp(h.name, name) != 0) continue;
        // One transaction can't claim a hook both ways: "x" followed by "disable.x" fails at the
        // second claim, while repeating "x" is accepted.
        if (h.touched && h.enabled != want) return 0;
        h.enabled = want;
        h.touched = 1;
        return 1;
    }
    // A claim on a name that nobody registered fails.
    return 0;
}

void finish(void*, int committed) {
    // Restores every hook, touched or not, which is harmless because the untouched ones still
    // equal their saved value.
    if (!committed)
        for (int i = 0; i < hook_count; ++i) hooks[i].enabled = hooks[i].saved;
    applying = 0;
}

[[noreturn]] void rollback_failed() {
    // After a failed rollback guest memory may hold a mix of old and new bytes, so the process
    // ends instead of running on it.
    fputs("[mods] transaction rollback failed; execution stopped\n", stderr);
    abort();
}

}  // namespace

int cdi_mod_begin_session(const char* game_id, const char* image_sha256_hex, int disc_present) {
    // Everything is checked before the first copy, so a refused call leaves the previous session
    // as it was. A session can't change under a running transaction either.
    if (applying || !game_id || !*game_id || strlen(game_id) >= sizeof session_game || !image_sha256_hex ||
        strlen(image_sha256_hex) != 64 || !is_lower_hex64(image_sha256_hex))
        return 0;
    memcpy(session_game, game_id, strlen(game_id) + 1);
    memcpy(session_sha, image_sha256_hex, 65);
    session_disc = disc_present ? 1 : 0;
    return 1;
}

int cdi_mod_register_hook(const char* name, void (*callback)(void)) {
    // A hook whose own name began with "disable." could never be enabled, because `hook` would
    // read its claim as a request to switch another one off.
    if (!name || !*name || disabling(name)) return 0;
    if (!callback || strlen(name) >= sizeof hooks[0].name) return 0;
    if (hook_count >= 32 || applying) return 0;
    for (int i = 0; i < hook_count; ++i)
        if (strcmp(hooks[i].name, name) == 0) return 0;
    CdiModHook& h = hooks[hook_count];
    memcpy(h.name, name, strlen(name) + 1);
    h.callback = callback;
    // A new hook starts disabled; its callback runs only after a committed claim has enabled it.
    h.enabled = h.saved = h.touched = 0;
    ++hook_count;
    return 1;
}

int cdi_mod_set_builtin_hook(const char* name, int enabled, uint8_t identity_out[32]) {
    // 88: "disable." and the name still fit the 96-byte identifier limit.
    if (!name || !*name || disabling(name) || strlen(name) > 88 || !session_game[0]) return 0;
    char plan[256];
    // The hashed text contains the name and the state, so switching the same hook on and off gives
    // two different plan identities.
    const int plan_length = snprintf(plan, sizeof plan, "cdi.builtin-hook/1\n%s\nenabled=%d\n", name, enabled ? 1 : 0);
    uint8_t digest[32];
    if (!rmod_sha256_bytes(plan, size_t(plan_length), digest)) return 0;
    char plan_identity[65];
    // Each call writes two digits and a zero that the next call overwrites; the last zero lands at
    // index 64 and ends the string.
    for (int i = 0; i < 32; ++i) snprintf(plan_identity + 2 * i, 3, "%02x", digest[i]);
    char claim[112];
    snprintf(claim, sizeof claim, "%s%s", enabled ? "" : kDisablePrefix, name);

    Runtime* handle = rmod_create();
    if (!handle) return 0;
    int result = rmod_bind_plan(handle, session_game, session_sha, plan_identity);
    if (result && session_game[0]) {
        const char* claims[1] = {claim};
        const ModHost host = cdi_mod_host();
        result = rmod_apply(handle, nullptr, 0, claims, 1, &host, identity_out);
    }
    // Negative means that the rollback itself failed, which is fatal; zero is an ordinary refusal,
    // which is logged and returned.
    if (result < 0) rollback_failed();
    // The error text is asked of the handle, so this has to come before the handle is destroyed.
    if (result == 0) fprintf(stderr, "[mods] built-in hook plan rejected: %s\n", rmod_error(handle));
    rmod_destroy(handle);
    return result;
}

void cdi_mod_frame() {
    // Hooks stay silent during a transaction, when their enabled flags may still be rolled back.
    if (applying) return;
    // hook_count is read again after every call: a hook registered by a
    // callback runs in the same field.
    for (int i = 0; i < hook_count; ++i)
        if (hooks[i].enabled == 1) hooks[i].callback();
}

int cdi_mod_apply(Runtime* handle, const ModPatch* patches, uint64_t patch_count, const char* const* claims,
                  uint64_t claim_count, uint8_t identity_out[32]) {
    // The division keeps the size passed to malloc from wrapping around, which would give a buffer
    // too small for the loop below.
    if (!session_game[0] || (patch_count && !patches) || patch_count > SIZE_MAX / sizeof(ModPatch)) return 0;
    ModPatch* copy = nullptr;
    if (patch_count) {
        copy = static_cast<ModPatch*>(malloc(size_t(patch_count) * sizeof(ModPatch)));
        if (!copy) return 0;
        for (uint64_t i = 0; i < patch_count; ++i) {
            copy[i] = patches[i];
            const char* r = copy[i].region;
            // The caller's patches are const, so the session's region name is put into a copy; the
            // other fields are passed on as given.
            if (r && (strcmp(r, "image") == 0 || strcmp(r, "cartridge") == 0)) copy[i].region = session_disc ? "disc" : "bios";
        }
    }
    const ModHost host = cdi_mod_host();
    const int result = rmod_apply(handle, copy, patch_count, claims, claim_count, &host, identity_out);
    free(copy);
    if (result < 0) rollback_failed();
    return result;
}

// The table refers to the static session strings instead of copying them here, so they must not
// change while a transaction uses it.
ModHost cdi_mod_host() { return ModHost{nullptr, session_game, session_sha, begin, read_bytes, write_bytes, hook, finish}; }

void cdi_mod_reset_for_test() {
    session_game[0] = '\0';
    session_sha[0] = '\0';
    session_disc = 0;
    applying = 0;
    // This forgets all registrations, so hooks have to be registered again afterwards.
    hook_count = 0;
    memset(hooks, 0, sizeof hooks);
}
