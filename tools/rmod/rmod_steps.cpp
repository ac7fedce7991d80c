/*
 * Turns the words of one step into one call on the handle. The return value tells only whether the
 * step was well formed: a call that ran and was refused still returns true, with its result in the
 * output. The index moves only on a true return.
 */
#include "rmod_steps.h"
#include <cstring>
#include "mods/rmod_commit.h"
#include "mods/rmod_install.h"
#include "mods/rmod_selection.h"

bool rmod_run_step(Runtime* handle, int argc, char** argv, int* at, StepResult& out) {
    const int left = argc - *at;
    if (left < 1) return false;
    char** a = argv + *at;
    out = StepResult{a[0], 0, ""};
    if (strcmp(a[0], "enable") == 0 && left >= 4) {
        // Only the exact words 0 and 1 are accepted, so testing the first character below is
        // enough.
        if (strcmp(a[3], "0") != 0 && strcmp(a[3], "1") != 0) return false;
        out.result = rmod_enable(handle, a[1], a[2], a[3][0] == '1');
        *at += 4;
        return true;
    }
    if (strcmp(a[0], "option") == 0 && left >= 5) {
        out.result = rmod_option_set(handle, a[1], a[2], a[3], a[4]);
        *at += 5;
        return true;
    }
    if (strcmp(a[0], "resource") == 0 && left >= 5) {
        out.result = rmod_resource_set(handle, a[1], a[2], a[3], a[4]);
        *at += 5;
        return true;
    }
    if (strcmp(a[0], "install") == 0 && left >= 2) {
        out.result = rmod_install(handle, a[1]);
        *at += 2;
        return true;
    }
    if (strcmp(a[0], "commit") == 0 && left >= 2) {
        out.result = rmod_commit(handle, a[1]);
        // The identity is fetched only after a successful commit; otherwise the extra text stays
        // empty.
        if (out.result) {
            uint8_t id[32];
            rmod_identity(handle, id);
            static const char digits[] = "0123456789abcdef";
            for (uint8_t b : id) {
                // High half first: byte 0x3f gives "3f", and the 32 bytes give 64 characters.
                out.extra.push_back(digits[b >> 4]);
                out.extra.push_back(digits[b & 15]);
            }
        }
        *at += 2;
        return true;
    }
    // A known word with too few arguments ends up here too, since each branch tests both.
    return false;
}
