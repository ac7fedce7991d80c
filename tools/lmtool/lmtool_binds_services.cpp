// The binding services' steps of "lmtool binds load": keyboard profiles, the
// SNES pad configuration, the PlayStation and N64 gamepad profiles and the
// per-frame pad calls, on SDL virtual pads named by --pad.
#include "tools/lmtool/lmtool.h"
#include "tools/lmtool/lmtool_binds.h"

#include "launcher/bindings/launcher_binds_kb.h"
#include "launcher/bindings/launcher_binds_pad_profiles.h"
#include "launcher/bindings/launcher_binds_snes_pad.h"
#include "launcher/model/launcher_input.h"
#include "tests/support/virtual_pads.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace {

// Turns one named step of a script into one call on the launcher's binding functions and hands the
// answer back as JSON text. The table gives each step's argument letters, the form lookup returns
// its row, and the run function picks its branch by the same name, so a new step needs both a row
// and a branch. Attach has to succeed in starting SDL before a poll does anything. The poll fills
// the shared pad list, which the hydrate, sync and prepare steps and the seat printout then read.
const LmtoolBindsStepForm kServiceSteps[] = {
    {"kb-supported", "i"}, {"kb-stamp", "i"},    {"kb-in-use", "i"},    {"kb-dir", ""},        {"kb-list", ""},
    {"kb-save", "isi"},    {"kb-load", "is"},    {"kb-rename", "ss"},   {"kb-delete", "s"},    {"kb-file", "is"},
    {"snes-save", "i"},    {"snes-delete", "i"}, {"snes-apply", "i"},   {"snes-exists", "i"},  {"snes-rename", "is"},
    {"psx-save", "i"},     {"psx-delete", "i"},  {"psx-apply", "i"},    {"psx-rename", "is"},  {"n64-save", "i"},
    {"hydrate", ""},       {"sync", ""},         {"prepare", ""},
};

// Only the first s_pad_count entries are meaningful. Until a poll has run the count is 0, so steps
// that take the pads get an empty list.
LauncherPhysicalSource s_pads[LAUNCHER_INPUT_SLOTS];
int s_pad_count = 0;
bool s_sdl = false;

std::string number(long long v) { return std::to_string(v); }

// Goes through a memory stream because the JSON writer takes a FILE*. The stream must be closed
// before buf and size are read, since closing flushes the last bytes and settles both. The buffer
// comes from malloc and belongs to this function, hence the copy and then the free.
std::string text(const char* t) {
    char* buf = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    lmtool_json_string(f, t);
    fclose(f);
    std::string out(buf, size);
    free(buf);
    return out;
}

bool is(const char* a, const char* b) { return strcmp(a, b) == 0; }

} // namespace

// The result points into the static table, so it stays valid for the whole run. An unknown name
// gives null.
const LmtoolBindsStepForm* lmtool_binds_services_form(const char* name) {
    for (const LmtoolBindsStepForm& f : kServiceSteps)
        if (is(f.name, name)) return &f;
    return nullptr;
}

bool lmtool_binds_services_attach(const std::vector<std::string>& names) {
    // With no names SDL is never started, s_sdl stays false, and a later poll leaves the pad count
    // at 0.
    if (names.empty()) return true;
    if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "lmtool: SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    // Set as soon as SDL is up, before the pads are attached, so polling is enabled even when
    // attaching then fails.
    s_sdl = true;
    if (virtual_pads_attach(names)) return true;
    fprintf(stderr, "lmtool: no virtual pad: %s\n", SDL_GetError());
    return false;
}

void lmtool_binds_services_poll(void) {
    if (s_sdl) s_pad_count = launcher_input_poll(s_pads, LAUNCHER_INPUT_SLOTS, 0);
}

// Returns whether the step name is known, not whether the call worked; the call's own answer goes
// into result. Strings and integers arrive in separate lists, each in the order given: a "kb-save"
// form of "isi" with 1, A, 0 arrives as n = {1, 0} and t = {"A"}. The lists are indexed without a
// size check, so the caller must have matched the arguments to the form first.
bool lmtool_binds_services_run(LauncherModel* m, const char* name, const std::vector<const char*>& t,
                               const std::vector<int>& n, std::string* result) {
    // The psx-apply, hydrate, sync and prepare steps write no result, so without this the previous
    // step's answer would still be there.
    result->clear();
    if (is(name, "kb-supported")) *result = number(launcher_binds_kb_profiles_supported(m, n[0]));
    else if (is(name, "kb-stamp")) *result = number(launcher_binds_kb_keys_stamp(m, n[0]));
    else if (is(name, "kb-in-use")) {
        char out[33];
        launcher_binds_kb_profile_in_use(m, n[0], out, sizeof out);
        *result = text(out);
    } else if (is(name, "kb-dir")) *result = text(launcher_binds_kb_profiles_dir(m));
    else if (is(name, "kb-list")) {
        // Static, so the 64 * 33 = 2112 bytes stay off the stack. Each call reuses the array,
        // which is why the names are copied into result at once.
        static char names[64][33];
        int count = launcher_binds_kb_profile_list(m, names, 64);
        *result = "[";
        // The comma goes before each name but the first: none gives [], and A and B give
        // ["A","B"].
        for (int i = 0; i < count; ++i) *result += (i ? "," : "") + text(names[i]);
        *result += "]";
    } else if (is(name, "kb-save")) *result = number(launcher_binds_kb_profile_save_as(m, n[0], t[0], n[1]));
    else if (is(name, "kb-load")) *result = number(launcher_binds_kb_profile_load(m, n[0], t[0]));
    else if (is(name, "kb-rename")) *result = number(launcher_binds_kb_profile_rename(m, t[0], t[1]));
    else if (is(name, "kb-delete")) *result = number(launcher_binds_kb_profile_delete(m, t[0]));
    else if (is(name, "kb-file")) *result = number(launcher_binds_load_keyboard_file(m, n[0], t[0]));
    else if (is(name, "snes-save")) *result = number(launcher_binds_save_snes_gamepad(m, n[0]));
    else if (is(name, "snes-delete")) *result = number(launcher_binds_delete_snes_gamepad(m, n[0]));
    else if (is(name, "snes-apply")) *result = number(launcher_binds_apply_snes_pad_profile(m, n[0]));
    else if (is(name, "snes-exists")) *result = number(launcher_binds_snes_profile_exists(m, n[0]));
    else if (is(name, "snes-rename")) *result = number(launcher_binds_rename_snes_gamepad(m, n[0], t[0]));
    else if (is(name, "psx-save")) *result = number(launcher_binds_save_psx_gamepad(m, n[0]));
    else if (is(name, "psx-delete")) *result = number(launcher_binds_delete_psx_gamepad(m, n[0]));
    else if (is(name, "psx-rename")) *result = number(launcher_binds_rename_psx_gamepad(m, n[0], t[0]));
    else if (is(name, "n64-save")) *result = number(launcher_binds_save_n64_gamepad(m, n[0]));
    // The rest answer whether the model changed.
    else if (is(name, "psx-apply")) launcher_binds_apply_psx_pad_profile(m, n[0] - 1);
    else if (is(name, "hydrate")) launcher_binds_hydrate_snes_pad_names(m, s_pads, s_pad_count);
    else if (is(name, "sync")) launcher_binds_sync_psx_pad_sources(m, s_pads, s_pad_count);
    else if (is(name, "prepare")) launcher_binds_prepare_psx_launch(m, s_pads, s_pad_count);
    else return false;
    // A step that ran and reported failure gets here too. Of the steps above, psx-apply alone
    // shifts its number, so an argument of 1 is passed on as 0.
    return true;
}

// Prints two members of a JSON object that the caller has already opened. The leading comma means
// that at least one member must stand before them, and the closing brace is left to the caller.
void lmtool_binds_services_print_seats(const LauncherModel* m) {
    printf(",\"seats\":[");
    for (int s = 0; s < LAUNCHER_MAX_PLAYERS; ++s) {
        printf("%s{\"SourceP\":%d,\"GuidP\":", s ? "," : "", m->settings.SourceP[s]);
        lmtool_json_string(stdout, m->settings.GuidP[s]);
        printf(",\"pad_slot\":%d,\"pad_instance\":%d,\"pad_display_name\":", m->settings.pad_slot[s],
               m->pad_instance[s]);
        lmtool_json_string(stdout, m->pad_display_name[s]);
        printf(",\"DeadzoneP\":%d}", m->settings.DeadzoneP[s]);
    }
    printf("],\"pads\":[");
    // Lists the pads of the last poll, not those connected at this moment.
    for (int d = 0; d < s_pad_count; ++d) {
        printf("%s{\"instance_id\":%d,\"name\":", d ? "," : "", s_pads[d].instance_id);
        lmtool_json_string(stdout, s_pads[d].name);
        printf(",\"guid\":");
        lmtool_json_string(stdout, s_pads[d].guid);
        printf("}");
    }
    printf("]");
}
