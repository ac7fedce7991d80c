// The demo host's doubles for Play.
#include "tests/ui/play_doubles.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Turns flag strings into a pretend launcher host: play_doubles_apply checks each flag, stores the
// wanted answer in the globals here and hooks the matching callbacks into the host record, which
// later answer from those globals. There is one set of globals for the process, so a later call
// builds on what an earlier one left unless a flag overwrites it. The host receives pointers to
// the static tables, and the disc path and serial are kept as pointers too, so the flag strings
// must live as long as the host uses them.
int g_disc_status = 1;
int g_bios_kind = 0; // 0 ok, 1 bad, 2 needs a build
int g_save_ok = 1;
const char* g_disc_serial = "DEMO";
int g_mods_ms = 0;
bool g_commit_fails = false;
std::atomic<bool> g_job_ran{false};

// Ignores the path and returns 1 whatever the status; the verdict travels in out. Statuses 1 and 2
// count as identified, 0 and 3 do not.
int disc_check(const char*, RecompLauncherCDiscCheck* out) {
    out->status = g_disc_status;
    out->identified = g_disc_status == 1 || g_disc_status == 2;
    snprintf(out->serial, sizeof out->serial, "%s", g_disc_serial);
    out->track_count = 1;
    out->tracks_ok = 1;
    return 1;
}

int bios_check(const char* path, RecompLauncherCBiosCheck* out) {
    // With needs-build the build's own BIOS (the empty path) is fine and the
    // selected retail one is not compiled in.
    if (g_bios_kind == 2 && !*path) {
        out->ok = 1;
        return 1;
    }
    // Kind 1 gives ok 0 with a message, while kind 2 with a selected path gives ok 0 and
    // needs_build 1 and leaves the message alone.
    out->ok = g_bios_kind == 0;
    out->needs_build = g_bios_kind == 2;
    if (g_bios_kind == 1) snprintf(out->message, sizeof out->message, "%s", "BIOS verification failed.");
    return 1;
}

// One image source, the disc itself, whose save imports into its one slot.
const char* g_source_path = "";
// save_get hands out this object's address as an array of slot_count 1, so it has static lifetime
// and the two must change together.
const RecompLauncherCSaveImportSlot kSaveSlot = {1, 1, "Slot 1", ""};

int source_count(void*) { return 1; }
int source_get(void*, int index, RecompLauncherCRomSource* out) {
    // Index 0 is the whole range, matching the 1 that source_count returns.
    if (index != 0) return 0;
    snprintf(out->name, sizeof out->name, "%s", "Demo game");
    snprintf(out->path, sizeof out->path, "%s", g_source_path);
    out->primary = 1;
    out->state = 1;
    return 1;
}
int source_import(void*, int, const char*) { return 1; }
const RecompLauncherCRomSourceProvider kSources = {nullptr, source_count, source_get, source_import, nullptr, nullptr};

int save_get(void*, int source, RecompLauncherCSaveImportSource* out) {
    if (source != 0) return 0;
    out->present = 1;
    out->kind = 2;
    snprintf(out->path, sizeof out->path, "%s", "demo.sav");
    snprintf(out->label, sizeof out->label, "%s", "Demo save");
    out->slot_count = 1;
    out->slots = &kSaveSlot;
    return 1;
}
int save_check(void*, int, const char*) { return g_save_ok; }
int save_import(void*, int, int) { return g_save_ok; }
// Reads the same switch as save_check and save_import, so a refusal from either comes with a text.
const char* save_error(void*) { return g_save_ok ? "" : "The demo save was refused."; }
const RecompLauncherCSaveImportProvider kSave = {nullptr, save_get, save_check, save_import, save_error};

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int mods_commit(void*, const char*) {
    // The refusal comes before the sleep, so a failing commit answers at once.
    if (g_commit_fails) return 0;
    if (g_mods_ms > 0) sleep_ms(g_mods_ms);
    return 1;
}
const char* mods_error(void*) { return ""; }
int mods_commit_progress(void*, const char*, RecompLauncherCProgressFn report, void* context) {
    // One step per 50 ms and at least one: 120 gives 2 steps, 0 still gives 1.
    const int steps = g_mods_ms / 50 > 0 ? g_mods_ms / 50 : 1;
    for (int i = 0; i < steps; ++i) {
        char text[64];
        snprintf(text, sizeof text, "Step %d of %d", i + 1, steps);
        // The fraction is the work done before this step, so four steps report 0, 0.25, 0.5 and
        // 0.75 but not 1. A zero answer from the callback ends the job with 0 and leaves g_job_ran
        // unset.
        if (!report(context, (float)i / (float)steps, text)) return 0;
        sleep_ms(50);
    }
    // Atomic because a background commit and mods_prepare may run on different threads. Nothing
    // here resets it, so mods_prepare answers 1 from the first finished job on.
    g_job_ran = true;
    return 1;
}
int mods_prepare(void*, const char*) { return g_job_ran ? 1 : 0; }
uint64_t mods_revision(void*) { return 1; }

RecompLauncherCModProvider g_mods;

// Accepts the prefix followed by a whole number from 0 to 600000. "slow:250" yields 250, while
// "slow:" has no digits and "slow:5x" has a tail, so both fail. *ms is written on success alone,
// which lets mods_flag try one prefix after another.
bool ms_after(const char* value, const char* prefix, int* ms) {
    size_t n = strlen(prefix);
    if (strncmp(value, prefix, n) != 0) return false;
    char* end = nullptr;
    long v = strtol(value + n, &end, 10);
    if (end == value + n || *end || v < 0 || v > 600000) return false;
    *ms = (int)v;
    return true;
}

bool mods_flag(const char* value, RecompLauncherCHost* host) {
    memset(&g_mods, 0, sizeof g_mods);
    g_mods.last_error = mods_error;
    g_mods.commit = mods_commit;
    if (strcmp(value, "none") == 0) {
        host->mod_provider = nullptr;
        return true;
    }
    if (strcmp(value, "commit-fail") == 0) {
        g_commit_fails = true;
    } else if (ms_after(value, "slow:", &g_mods_ms)) {
        g_mods.commit_in_background = 1;
    } else if (ms_after(value, "progress:", &g_mods_ms)) {
        g_mods.commit_in_background = 1;
        g_mods.commit_with_progress = mods_commit_progress;
    } else if (ms_after(value, "auto-progress:", &g_mods_ms)) {
        g_mods.commit_in_background = 1;
        g_mods.commit_with_progress = mods_commit_progress;
        g_mods.prepare = mods_prepare;
        g_mods.revision = mods_revision;
    } else if (strcmp(value, "commit") != 0) {
        return false;
    }
    // The commit-only road keeps the host's own feature list.
    if (host->mod_provider) {
        // The host's own provider has to be read here, before its pointer is replaced below.
        const RecompLauncherCModProvider* own = host->mod_provider;
        g_mods.feature_count = own->feature_count;
        g_mods.feature_get = own->feature_get;
        g_mods.option_get = own->option_get;
        g_mods.choice_get = own->choice_get;
        g_mods.set_option = own->set_option;
        g_mods.set_feature_enabled = own->set_feature_enabled;
    }
    host->mod_provider = &g_mods;
    return true;
}

} // namespace

// Stops at the first bad value, with the flags before it already applied to the host and the
// globals.
bool play_doubles_apply(const PlayDoubleFlags& f, RecompLauncherCHost* host, LauncherSettings* settings,
                        const char** bad) {
    if (f.disc_serial) g_disc_serial = f.disc_serial;
    if (f.disc_status) {
        // The length test rejects "" and "12" before the digit is looked at. The comma expression
        // stores the flag's name and then returns false.
        if (strlen(f.disc_status) != 1 || f.disc_status[0] < '0' || f.disc_status[0] > '3') return *bad = "--disc-status", false;
        g_disc_status = f.disc_status[0] - '0';
        host->verify_disc = disc_check;
    }
    if (f.bios) {
        if (strcmp(f.bios, "ok") == 0) g_bios_kind = 0;
        else if (strcmp(f.bios, "bad") == 0) g_bios_kind = 1;
        else if (strcmp(f.bios, "needs-build") == 0) g_bios_kind = 2;
        else return *bad = "--bios", false;
        // A non-empty path makes bios_check report needs_build for the selected BIOS, while the
        // empty path still passes.
        if (g_bios_kind == 2) snprintf(settings->bios_path, sizeof settings->bios_path, "%s", "retail.bin");
        host->bios_used = 1;
        host->verify_bios = bios_check;
        host->verify_bios_ctx = nullptr;
    }
    if (f.save_import) {
        if (strcmp(f.save_import, "ok") == 0) g_save_ok = 1;
        else if (strcmp(f.save_import, "fail") == 0) g_save_ok = 0;
        else return *bad = "--save-import", false;
        host->save_import_provider = &kSave;
        // source_get prints this with %s, so a missing disc must not stay null.
        g_source_path = f.disc ? f.disc : "";
        host->rom_sources = &kSources;
    }
    if (f.mods && !mods_flag(f.mods, host)) return *bad = "--mods", false;
    if (f.over_game) host->opened_over_game = 1;
    if (f.defaults) {
        // Static because the host keeps the pointer after this call returns.
        static LauncherSettings defaults{};
        host->default_settings = &defaults;
    }
    if (f.players) {
        if (strlen(f.players) != 1 || f.players[0] < '1' || f.players[0] > '8') return *bad = "--players", false;
        host->player_count = f.players[0] - '0';
    }
    return true;
}
