// lmtool binds SUBGROUP ...: one row per binding back end.
#include "tools/lmtool/lmtool.h"
#include "tools/lmtool/lmtool_binds.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Hands "lmtool binds" over to one of several subgroups, each of which works on the files of one
// binding back end. The command table at the end leads to binds, which looks up the first argument
// in the subgroup table and passes on the rest. The helpers in between, for strict number parsing,
// array output and usage errors, are shared with the subgroups' own files.
struct BindsSubgroup {
    const char* name;
    const char* usage;
    int (*run)(int argc, char** argv);
};

// Both the lookup and the help text are driven by this table, so a new subgroup needs a row here
// and a declaration in lmtool_binds.h.
const BindsSubgroup kBindsSubgroups[] = {
    {"generic", "FILE [set P I CODE | reset P | save | read P SC,SC,...]...", lmtool_binds_generic},
    {"kbp",
     "dir ID [--override VAR] [--private DIR] | check NAME... | list DIR [CAPACITY] | rename DIR OLD NEW | "
     "delete DIR NAME | save DIR NAME ID SLOTS CODE,CODE,... [--overwrite]",
     lmtool_binds_kbp},
    {"n64", "FILE [set DEV I SLOT KIND INDEX | reset DEV | label KIND INDEX]...", lmtool_binds_n64},
    {"nes", "FILE [set P I CODE | reset P | zapper M C | camera A CODE | camera-reset]...", lmtool_binds_nes},
    {"genesis", "FILE [key P I CODE | pad P I KIND INDEX DIR | reset P]...", lmtool_binds_genesis},
    {"gb", "FILE [set A S CODE | reset]...", lmtool_binds_gb},
    {"pads",
     "psx|snes|n64|gba FILE [init | set GUID I KIND CODE DIR | remember GUID NAME DZ | profile GUID NAME CUSTOM DZ | "
     "rename GUID NAME | delete GUID | reset GUID | label GUID I]...",
     lmtool_binds_pads},
    {"psx-keys",
     "FILE [--host-defaults N] [set P I SLOT CODE | reset P | save | save-profile P PATH | load-profile P PATH | "
     "check]...",
     lmtool_binds_psx_keys},
    {"load",
     "HOST [--system NAME] [--config PATH] [--keybinds PATH] [--arrays 0|1] [--shortcuts N] [--fixed-controller] "
     "[--no-profile] [--pad NAME]... [button P B CODE | slot P B S CODE | field P I S KIND VALUE | pad P B KIND CODE DIR | "
     "padslot P B S KIND CODE DIR | reset P | camera A CODE | camera-reset | zapper M C | hotkey I KEYCODE MODS | "
     "assist I SCANCODE | source P KIND GUID NAME | refresh | kb-supported|kb-stamp|kb-in-use P | kb-dir | "
     "kb-list | kb-save P NAME OVERWRITE | kb-load P NAME | kb-rename OLD NEW | kb-delete NAME | kb-file P PATH | "
     "snes-save|snes-delete|snes-apply|snes-exists P | snes-rename P NAME | psx-save|psx-delete|psx-apply P | "
     "psx-rename P NAME | n64-save P | hydrate | sync | prepare]...",
     lmtool_binds_load},
};

int binds(int argc, char** argv) {
    // This must come first, since argv[0] may only be read as an argument when there is at least
    // one.
    if (argc < 1) return lmtool_binds_usage("binds needs a subgroup");
    if (strcmp(argv[0], "help") == 0) {
        for (const BindsSubgroup& s : kBindsSubgroups) printf("lmtool binds %s %s\n", s.name, s.usage);
        return 0;
    }
    // The subgroup's name is taken off before the call: for "binds gb FILE reset" the subgroup
    // gets FILE and reset, with a count of 2.
    for (const BindsSubgroup& s : kBindsSubgroups)
        if (strcmp(argv[0], s.name) == 0) return s.run(argc - 1, argv + 1);
    return lmtool_binds_usage("unknown binds subgroup");
}

} // namespace

bool lmtool_binds_int(const char* text, int* out) {
    // strtol sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number fail.
    errno = 0;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    // end equals text when there are no digits, and *end is not the terminator for text such as
    // 12x. The INT limits matter where long is wider than int, as 3000000000 would then parse
    // without an error. On failure *out is left untouched.
    if (errno != 0 || end == text || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    *out = (int)v;
    return true;
}

void lmtool_binds_int_array(FILE* out, const int* values, int count) {
    fputc('[', out);
    // The comma goes before each value but the first, so 1 and 2 give [1,2] and a count of 0 gives
    // [].
    for (int i = 0; i < count; ++i) fprintf(out, i ? ",%d" : "%d", values[i]);
    fputc(']', out);
}

int lmtool_binds_usage(const char* message) {
    return lmtool_usage_error("binds", message);
}

// A const object at namespace scope is private to its file by default; extern makes it visible to
// the table that joins the groups.
extern const LmtoolCommand kLmtoolBindsCommands[] = {
    {"binds", "SUBGROUP [ARGS]... (\"lmtool binds help\" lists the subgroups)", binds},
};
// This has to match the number of rows above, because the table is passed on as a bare pointer and
// a count.
extern const int kLmtoolBindsCommandCount = 1;
