// lmtool binds pads|psx-keys: the gamepad mapping store and the PlayStation
// key file from the command line.
//
//   pads psx|snes|n64|gba FILE [STEP]...   ("" for FILE passes no path)
//     init | set GUID I KIND CODE DIR | remember GUID NAME DZ |
//     profile GUID NAME CUSTOM DZ | rename GUID NAME | delete GUID |
//     reset GUID | label GUID I
//   psx-keys FILE [--host-defaults N] [STEP]...
//     set P I SLOT CODE | reset P | save | save-profile P PATH |
//     load-profile P PATH | check
//
// pads prints each step's result (1/0, or the label) and then every known
// device as [GUID, name, custom, deadzone]; psx-keys prints the results and
// the primary and alternate keys of all five players. --host-defaults N
// gives the first N players the default row with input 0 set to scancode 4.
#include "tools/lmtool/lmtool.h"
#include "tools/lmtool/lmtool_binds.h"

#include "launcher/bindings/rui_pad_consoles.h"
#include "launcher/bindings/rui_psx_binds.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives two binding stores with one step parser: the pad mappings of a chosen console layout, and
// the PlayStation keyboard table. The parser sorts the arguments of a step into texts and numbers
// according to its form, and the command then picks the back-end call by the step's name. Results
// are collected in step order, and the stored state is read back once all steps have run. A step
// that writes and returns 0 makes the exit code 1, but the steps after it still run.
struct StepForm {
    const char* name;
    const char* args;  // one letter per argument: s text, i int
    bool writes;
};

// Texts and numbers are counted separately, so an index is not the position on the command line.
// For "remember GUID NAME DZ", text[0] and text[1] are the GUID and the name, and num[0] is DZ.
struct Step {
    const StepForm* form;
    std::vector<const char*> text;
    std::vector<int> num;
};

bool parse_steps(int argc, char** argv, const StepForm* forms, size_t form_count, std::vector<Step>* steps) {
    for (int i = 0; i < argc;) {
        const StepForm* form = nullptr;
        for (size_t f = 0; f < form_count; ++f)
            if (strcmp(argv[i], forms[f].name) == 0) form = &forms[f];
        if (!form) return false;
        // The form's letters double as the argument count: "siiii" means five words after the
        // name, one text and four numbers.
        int n = (int)strlen(form->args);
        if (i + 1 + n > argc) return false;
        Step step = {form, {}, {}};
        for (int a = 0; a < n; ++a) {
            const char* arg = argv[i + 1 + a];
            if (form->args[a] == 's') {
                step.text.push_back(arg);
            } else {
                int v;
                if (!lmtool_binds_int(arg, &v)) return false;
                step.num.push_back(v);
            }
        }
        steps->push_back(step);
        i += 1 + n;
    }
    return true;
}

// An empty FILE becomes null, which stands for "no path"; any other text is passed on as the same
// pointer.
const char* file_arg(const char* text) {
    return text[0] ? text : nullptr;
}

// Returns null for an unknown name, which the caller reports as a usage error. A new console has
// to be added here and in the usage text.
const RuiPadSpec* pad_layout(const char* name) {
    if (strcmp(name, "psx") == 0) return &kPsxPadSpec;
    if (strcmp(name, "snes") == 0) return &kSnesPadSpec;
    if (strcmp(name, "n64") == 0) return &kN64PadSpec;
    if (strcmp(name, "gba") == 0) return &kRuiGbaPadSpec;
    return nullptr;
}

const char kPadsUsage[] =
    "pads psx|snes|n64|gba FILE [init | set GUID I KIND CODE DIR | remember GUID NAME DZ | "
    "profile GUID NAME CUSTOM DZ | rename GUID NAME | delete GUID | reset GUID | label GUID I]...";

const char kKeysUsage[] =
    "psx-keys FILE [--host-defaults N] [set P I SLOT CODE | reset P | save | save-profile P PATH | "
    "load-profile P PATH | check]...";

} // namespace

int lmtool_binds_pads(int argc, char** argv) {
    static const StepForm kForms[] = {
        {"init", "", true},          {"set", "siiii", true}, {"remember", "ssi", true}, {"profile", "ssii", true},
        {"rename", "ss", true},      {"delete", "s", true},  {"reset", "s", true},      {"label", "si", false},
    };
    std::vector<Step> steps;
    // Needs both the layout name and FILE. With fewer words layout stays null, and the test below
    // then skips the parser, which would otherwise be given a negative count.
    const RuiPadSpec* layout = argc >= 2 ? pad_layout(argv[0]) : nullptr;
    if (!layout || !parse_steps(argc - 2, argv + 2, kForms, sizeof kForms / sizeof kForms[0], &steps))
        return lmtool_binds_usage(kPadsUsage);
    const char* path = file_arg(argv[1]);
    bool failed = false;
    // Ints, or labels printed as JSON strings.
    std::vector<std::pair<int, std::string>> results;
    for (const Step& s : steps) {
        const char* name = s.form->name;
        const std::vector<const char*>& t = s.text;
        const std::vector<int>& n = s.num;
        // Labels are stored with 0 as the first member, which marks them for quoting in the
        // output. The continue keeps them away from the failure test, as a label has no success
        // value.
        if (strcmp(name, "label") == 0) {
            char label[64];
            rui_pad_binds_label(layout, path, t[0], n[0], label, sizeof label);
            results.emplace_back(0, label);
            continue;
        }
        int r = 0;
        // No init is run implicitly: the store is initialised when the steps say so. The last
        // branch can only be reset, since label has been handled above and the parser admits no
        // other names.
        if (strcmp(name, "init") == 0) r = rui_pad_binds_init(layout, path);
        else if (strcmp(name, "set") == 0) r = rui_pad_binds_set(layout, path, t[0], n[0], n[1], n[2], n[3]);
        else if (strcmp(name, "remember") == 0) r = rui_pad_binds_remember(layout, path, t[0], t[1], n[0]);
        else if (strcmp(name, "profile") == 0) r = rui_pad_binds_save_profile(layout, path, t[0], t[1], n[0], n[1]);
        else if (strcmp(name, "rename") == 0) r = rui_pad_binds_rename(layout, path, t[0], t[1]);
        else if (strcmp(name, "delete") == 0) r = rui_pad_binds_delete(layout, path, t[0]);
        else r = rui_pad_binds_reset(layout, path, t[0]);
        if (!r) failed = true;
        results.emplace_back(1, std::to_string(r));
    }
    printf("{\"results\":[");
    for (size_t k = 0; k < results.size(); ++k) {
        if (k) printf(",");
        if (results[k].first) printf("%s", results[k].second.c_str());
        else lmtool_json_string(stdout, results[k].second.c_str());
    }
    printf("],\"known\":[");
    // Counted after the steps, so devices added or deleted by them are reflected in the list.
    int count = rui_pad_binds_known_count(layout, path);
    for (int k = 0; k < count; ++k) {
        char guid[RUI_PAD_GUID_SIZE], name[RUI_PAD_NAME_SIZE + 16];
        rui_pad_binds_known_at(layout, path, k, guid, sizeof guid, name, sizeof name);
        printf(k ? ",[" : "[");
        lmtool_json_string(stdout, guid);
        printf(",");
        lmtool_json_string(stdout, name);
        // The custom flag and the deadzone are looked up by the GUID just read, not by the list
        // position k.
        printf(",%d,%d]", rui_pad_binds_name_is_custom(layout, path, guid), rui_pad_binds_deadzone(layout, path, guid));
    }
    printf("]}\n");
    return failed ? 1 : 0;
}

int lmtool_binds_psx_keys(int argc, char** argv) {
    static const StepForm kForms[] = {
        {"set", "iiii", true},       {"reset", "i", true},         {"save", "", true},
        {"save-profile", "is", true}, {"load-profile", "is", true}, {"check", "", false},
    };
    if (argc < 1) return lmtool_binds_usage(kKeysUsage);
    const char* path = file_arg(argv[0]);
    int first = 1, host = 0;
    // The option is recognised directly after FILE and nowhere else; later on the parser would
    // look for a step of that name and fail. Without a value it is refused in the same way.
    if (argc >= 3 && strcmp(argv[1], "--host-defaults") == 0) {
        if (!lmtool_binds_int(argv[2], &host)) return lmtool_binds_usage(kKeysUsage);
        first = 3;
    }
    std::vector<Step> steps;
    if (!parse_steps(argc - first, argv + first, kForms, sizeof kForms / sizeof kForms[0], &steps))
        return lmtool_binds_usage(kKeysUsage);
    if (host != 0) {
        // A count from 1 to RUI_PSX_PLAYERS gets one row per player. Any other non-zero count
        // leaves rows empty, and the back end is then called with null and that count unchanged. A
        // count of 0 acts as if the option were absent.
        std::vector<int32_t> rows(host > 0 && host <= RUI_PSX_PLAYERS ? host * RUI_PSX_INPUTS : 0);
        // The remainder is the input within a row, so input 0 of each row gets 4. The other inputs
        // take player 0's primary default for every player; with two players, rows[0] and
        // rows[RUI_PSX_INPUTS] are the ones set to 4.
        for (size_t k = 0; k < rows.size(); ++k)
            rows[k] = k % RUI_PSX_INPUTS == 0 ? 4 : rui_psx_binds_default_key(0, (int)(k % RUI_PSX_INPUTS), 0);
        rui_psx_binds_host_defaults(rows.empty() ? nullptr : rows.data(), host);
    }
    // Runs after the host defaults are handed over, so they are in place when the file is
    // initialised. Its result is printed but does not affect the exit code.
    int init = rui_psx_binds_init(path);
    bool failed = false;
    std::vector<int> results;
    for (const Step& s : steps) {
        const char* name = s.form->name;
        const std::vector<int>& n = s.num;
        int r;
        if (strcmp(name, "set") == 0) r = rui_psx_binds_set_slot(path, n[0], n[1], n[2], n[3]);
        else if (strcmp(name, "reset") == 0) r = rui_psx_binds_reset(path, n[0]);
        else if (strcmp(name, "save") == 0) r = rui_psx_binds_save(path);
        else if (strcmp(name, "save-profile") == 0) r = rui_psx_binds_save_profile(path, n[0], s.text[0]);
        else if (strcmp(name, "load-profile") == 0) r = rui_psx_binds_load_profile(path, n[0], s.text[0]);
        else r = rui_psx_binds_check_saved(path);
        // The writes flag exempts check: its 0 is an answer, shown in the results, and not a
        // failure.
        if (s.form->writes && !r) failed = true;
        results.push_back(r);
    }
    printf("{\"init\":%d,\"results\":", init);
    lmtool_binds_int_array(stdout, results.data(), (int)results.size());
    // Slot 0 is printed as the primary keys and slot 1 as the alternates, each with one row per
    // player. Both keys begin with a comma because the results array comes before them.
    for (int slot = 0; slot < 2; ++slot) {
        printf(slot ? ",\"alternate\":[" : ",\"primary\":[");
        for (int p = 0; p < RUI_PSX_PLAYERS; ++p) {
            int row[RUI_PSX_INPUTS];
            for (int i = 0; i < RUI_PSX_INPUTS; ++i) row[i] = rui_psx_binds_get_slot(path, p, i, slot);
            if (p) printf(",");
            lmtool_binds_int_array(stdout, row, RUI_PSX_INPUTS);
        }
        printf("]");
    }
    printf("}\n");
    return failed ? 1 : 0;
}
