// lmtool binds n64|nes|genesis|gb FILE [STEP]...: the console runtimes'
// binding files. The back end is initialised on FILE first ("" passes no
// path), then the steps run in order; the JSON object holds the bindings
// afterwards and each write step's result.
//
//   n64     set DEV I SLOT KIND INDEX | reset DEV | label KIND INDEX
//   nes     set P I CODE | reset P | zapper M C | camera A CODE | camera-reset
//   genesis key P I CODE | pad P I KIND INDEX DIR | reset P
//   gb      set A S CODE | reset
#include "tools/lmtool/lmtool.h"
#include "tools/lmtool/lmtool_binds.h"

#include "launcher/bindings/rui_gb_binds.h"
#include "launcher/bindings/rui_genesis_binds.h"
#include "launcher/bindings/rui_n64_binds.h"
#include "launcher/bindings/rui_nes_binds.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each command parses all its steps before it touches a back end, so a usage error returns before
// the binding file is initialised. It then calls the console's init, runs the steps in order,
// reads every binding back through the getters and prints one JSON object. The four commands share
// the parser, the results printer and the exit code rule; they differ in their table of step forms
// and in the back end they call. The write results gathered on the way are printed last and also
// decide the exit code.
struct ConsoleStep {
    const char* name;
    std::vector<int> args;
};

struct StepForm {
    const char* name;
    int args;
};

// Splits argv (after FILE) into steps of the given forms; false on a
// usage error.
bool parse_steps(int argc, char** argv, const StepForm* forms, int form_count, std::vector<ConsoleStep>* steps) {
    // The loop has no increment of its own: the bottom moves i past the name and its arguments. A
    // step with five arguments therefore uses six words, and the next word must be a step name
    // again.
    for (int i = 0; i < argc;) {
        const StepForm* form = nullptr;
        for (int f = 0; f < form_count; ++f)
            if (strcmp(argv[i], forms[f].name) == 0) form = &forms[f];
        // The form test comes first because the length test reads form->args. With a
        // three-argument step at i = 0, four words are needed: argc 3 gives 0 + 1 + 3 > 3 and
        // fails, argc 4 passes.
        if (!form || i + 1 + form->args > argc) return false;
        // The name comes from the static form table, not from argv, so the pointer stays valid for
        // as long as the step is used.
        ConsoleStep step = {form->name, {}};
        for (int a = 0; a < form->args; ++a) {
            int v;
            // On failure the steps parsed so far stay in *steps; the callers return at once and
            // drop them.
            if (!lmtool_binds_int(argv[i + 1 + a], &v)) return false;
            step.args.push_back(v);
        }
        steps->push_back(step);
        i += 1 + form->args;
    }
    return true;
}

// Turns the empty FILE argument into the null that the back ends take as "no path". Otherwise it
// returns the caller's own pointer without a copy, so the text must outlive the use of the path.
const char* file_arg(const char* text) {
    return text[0] ? text : nullptr;
}

// Writes just the key and its array, with no comma before it and no brace after it. The caller
// must have printed the separating comma and must close the object.
void print_results(const std::vector<int>& results) {
    printf("\"results\":");
    lmtool_binds_int_array(stdout, results.data(), (int)results.size());
}

// A result of 0 counts as a failed write, and a single one makes the exit code 1. An empty list
// gives 0, so a command without steps, which just prints the bindings, succeeds.
int exit_code(const std::vector<int>& results) {
    for (int r : results)
        if (!r) return 1;
    return 0;
}

} // namespace

int lmtool_binds_n64(int argc, char** argv) {
    static const StepForm kForms[] = {{"set", 5}, {"reset", 1}, {"label", 2}};
    std::vector<ConsoleStep> steps;
    // The argc test must stay first, since the parser is given the words after FILE. The 3 is the
    // length of kForms and has to change with the table, or a new form would not be found.
    if (argc < 1 || !parse_steps(argc - 1, argv + 1, kForms, 3, &steps))
        return lmtool_binds_usage("n64 FILE [set DEV I SLOT KIND INDEX | reset DEV | label KIND INDEX]...");
    const char* path = file_arg(argv[0]);
    rui_n64_binds_init(path);
    std::vector<int> results;
    std::vector<std::string> labels;
    for (const ConsoleStep& s : steps) {
        const std::vector<int>& a = s.args;
        if (strcmp(s.name, "set") == 0) {
            results.push_back(rui_n64_binds_set(path, a[0], a[1], a[2], a[3], a[4]));
        } else if (strcmp(s.name, "reset") == 0) {
            results.push_back(rui_n64_binds_reset_device(path, a[0]));
        } else {
            // Labels go to their own list, so a label step adds nothing to the results and cannot
            // affect the exit code. For "label 0 4 reset 0" the results array has one entry, the
            // one from reset.
            char label[64];
            rui_n64_binds_label(a[0], a[1], label, sizeof label);
            labels.push_back(label);
        }
    }
    printf("{");
    for (int d = 0; d < RUI_N64_DEVICES; ++d) {
        // The text for the second device first closes the array of the first, and the last array
        // is closed after the loop. The two fixed keys fit exactly two devices: a third would
        // print "pad" again.
        printf(d ? "],\"pad\":[" : "\"kb\":[");
        for (int i = 0; i < RUI_N64_INPUTS; ++i) {
            printf(i ? ",[" : "[");
            for (int s = 0; s < RUI_N64_SLOTS; ++s) {
                int pair[2];
                // The bindings are read after all steps have run, so the output shows the final
                // state and not the state between steps.
                rui_n64_binds_get(path, d, i, s, &pair[0], &pair[1]);
                if (s) printf(",");
                lmtool_binds_int_array(stdout, pair, 2);
            }
            printf("]");
        }
    }
    printf("],\"labels\":[");
    for (size_t i = 0; i < labels.size(); ++i) {
        if (i) printf(",");
        lmtool_json_string(stdout, labels[i].c_str());
    }
    printf("],");
    print_results(results);
    printf("}\n");
    return exit_code(results);
}

int lmtool_binds_nes(int argc, char** argv) {
    static const StepForm kForms[] = {{"set", 3}, {"reset", 1}, {"zapper", 2}, {"camera", 2}, {"camera-reset", 0}};
    std::vector<ConsoleStep> steps;
    // The 5 must match the number of entries in kForms, because the parser looks no further than
    // that count.
    if (argc < 1 || !parse_steps(argc - 1, argv + 1, kForms, 5, &steps))
        return lmtool_binds_usage("nes FILE [set P I CODE | reset P | zapper M C | camera A CODE | camera-reset]...");
    const char* path = file_arg(argv[0]);
    rui_nes_binds_init(path);
    std::vector<int> results;
    for (const ConsoleStep& s : steps) {
        const std::vector<int>& a = s.args;
        if (strcmp(s.name, "set") == 0) results.push_back(rui_nes_binds_set(path, a[0], a[1], a[2]));
        else if (strcmp(s.name, "reset") == 0) results.push_back(rui_nes_binds_reset(path, a[0]));
        else if (strcmp(s.name, "zapper") == 0) results.push_back(rui_nes_zapper_set(path, a[0], a[1]));
        else if (strcmp(s.name, "camera") == 0) results.push_back(rui_nes_camera_bind_set(path, a[0], a[1]));
        else results.push_back(rui_nes_camera_bind_reset(path));
    }
    printf("{\"players\":[");
    for (int p = 0; p < RUI_NES_PLAYERS; ++p) {
        int codes[RUI_NES_INPUTS];
        for (int i = 0; i < RUI_NES_INPUTS; ++i) codes[i] = rui_nes_binds_get(path, p, i);
        if (p) printf(",");
        lmtool_binds_int_array(stdout, codes, RUI_NES_INPUTS);
    }
    int camera[RUI_NES_CAMERA_KEYS];
    for (int c = 0; c < RUI_NES_CAMERA_KEYS; ++c) camera[c] = rui_nes_camera_bind_get(path, c);
    printf("],\"camera\":");
    lmtool_binds_int_array(stdout, camera, RUI_NES_CAMERA_KEYS);
    // Both flags start at 0, so the printf below has defined values whatever the getter writes.
    int mouse = 0, crosshair = 0;
    rui_nes_zapper_get(path, &mouse, &crosshair);
    // The trailing comma belongs here because print_results starts directly with its key.
    printf(",\"zapper\":{\"mouse\":%d,\"crosshair\":%d},", mouse, crosshair);
    print_results(results);
    printf("}\n");
    return exit_code(results);
}

int lmtool_binds_genesis(int argc, char** argv) {
    static const StepForm kForms[] = {{"key", 3}, {"pad", 5}, {"reset", 1}};
    std::vector<ConsoleStep> steps;
    if (argc < 1 || !parse_steps(argc - 1, argv + 1, kForms, 3, &steps))
        return lmtool_binds_usage("genesis FILE [key P I CODE | pad P I KIND INDEX DIR | reset P]...");
    const char* path = file_arg(argv[0]);
    rui_genesis_binds_init(path);
    std::vector<int> results;
    for (const ConsoleStep& s : steps) {
        const std::vector<int>& a = s.args;
        // The branch order relies on the parser: whatever is neither key nor pad must be reset,
        // which has one argument.
        if (strcmp(s.name, "key") == 0) results.push_back(rui_genesis_binds_set_key(path, a[0], a[1], a[2]));
        else if (strcmp(s.name, "pad") == 0)
            results.push_back(rui_genesis_binds_set_pad(path, a[0], a[1], a[2], a[3], a[4]));
        else results.push_back(rui_genesis_binds_reset(path, a[0]));
    }
    printf("{\"keys\":[");
    for (int p = 0; p < RUI_GENESIS_PLAYERS; ++p) {
        int codes[RUI_GENESIS_INPUTS];
        for (int i = 0; i < RUI_GENESIS_INPUTS; ++i) codes[i] = rui_genesis_binds_get_key(path, p, i);
        if (p) printf(",");
        lmtool_binds_int_array(stdout, codes, RUI_GENESIS_INPUTS);
    }
    printf("],\"pads\":[");
    for (int p = 0; p < RUI_GENESIS_PLAYERS; ++p) {
        printf(p ? ",[" : "[");
        for (int i = 0; i < RUI_GENESIS_INPUTS; ++i) {
            // The three numbers are printed in the order of the getter's output parameters, one
            // triple per input, so a reader of the JSON depends on that order.
            int pad[3];
            rui_genesis_binds_get_pad(path, p, i, &pad[0], &pad[1], &pad[2]);
            if (i) printf(",");
            lmtool_binds_int_array(stdout, pad, 3);
        }
        printf("]");
    }
    printf("],");
    print_results(results);
    printf("}\n");
    return exit_code(results);
}

int lmtool_binds_gb(int argc, char** argv) {
    // Here reset takes no argument, unlike the player or device resets of the other consoles. In
    // "reset 0" the 0 would be read as the next step name and end in a usage error.
    static const StepForm kForms[] = {{"set", 3}, {"reset", 0}};
    std::vector<ConsoleStep> steps;
    if (argc < 1 || !parse_steps(argc - 1, argv + 1, kForms, 2, &steps))
        return lmtool_binds_usage("gb FILE [set A S CODE | reset]...");
    const char* path = file_arg(argv[0]);
    rui_gb_binds_init(path);
    std::vector<int> results;
    for (const ConsoleStep& s : steps) {
        const std::vector<int>& a = s.args;
        if (strcmp(s.name, "set") == 0) results.push_back(rui_gb_binds_set_slot(path, a[0], a[1], a[2]));
        else results.push_back(rui_gb_binds_reset(path));
    }
    // The outer array runs over the actions and each inner array holds the slots of one action,
    // matching the A S order of the set step.
    printf("{\"slots\":[");
    for (int a = 0; a < RUI_GB_ACTIONS; ++a) {
        int codes[RUI_GB_SLOTS];
        for (int s = 0; s < RUI_GB_SLOTS; ++s) codes[s] = rui_gb_binds_get_slot(path, a, s);
        if (a) printf(",");
        lmtool_binds_int_array(stdout, codes, RUI_GB_SLOTS);
    }
    printf("],");
    print_results(results);
    printf("}\n");
    return exit_code(results);
}
