// lmtool binds load: a launcher model, the binding bridge's load and its edits.
//
//   load HOST [--system NAME] [--config PATH] [--keybinds PATH] [--arrays 0|1]
//        [--shortcuts N] [--fixed-controller] [--no-profile] [--pad NAME]... [STEP]...
//     button P B CODE | slot P B S CODE | field P I S KIND VALUE |
//     pad P B KIND CODE DIR | padslot P B S KIND CODE DIR | reset P |
//     camera A CODE | camera-reset | zapper M C | hotkey I KEYCODE MODS |
//     assist I SCANCODE | source P KIND GUID NAME | refresh |
//     kb-supported|kb-stamp|kb-in-use P | kb-dir | kb-list | kb-save P NAME OVERWRITE |
//     kb-load P NAME | kb-rename OLD NEW | kb-delete NAME | kb-file P PATH |
//     snes-save|snes-delete|snes-apply|snes-exists P | snes-rename P NAME |
//     psx-save|psx-delete|psx-apply P | psx-rename P NAME | n64-save P |
//     hydrate | sync | prepare
//
// Each --pad attaches one SDL virtual pad of that name; the pads are polled
// before every step.
// HOST is cdi, snes, wii, psx, bare or none, as for "lmtool model". A host
// with binding arrays gets a default record whose key b is scancode 4 + b and
// pad b the code b + 1 for every player; --shortcuts N gives it N shortcuts
// without defaults. --no-profile drops the model's system profile after it is
// built. `source` also gives the seat NAME as its display name.
//
// Prints one JSON object: `results` (per step 1 when the model changed, else
// 0; for `zapper` 1 when the NES file reads back the options; the value of a
// query and the result of a profile operation), the console,
// the key file, the label tables, the arrays, the shortcut keys, each seat's
// active button count, the Zapper flags, the seats and the polled pads.
#include "tools/lmtool/lmtool.h"
#include "tools/lmtool/lmtool_binds.h"

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/rui_nes_binds.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_seats.h"
#include "tests/support/launcher_hosts.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using StepForm = LmtoolBindsStepForm;

const StepForm kSteps[] = {
    {"button", "iii"},   {"slot", "iiii"},   {"field", "iiiii"}, {"pad", "iiiii"},   {"padslot", "iiiiii"},
    {"reset", "i"},      {"camera", "ii"},   {"camera-reset", ""}, {"zapper", "ii"}, {"hotkey", "iii"},
    {"assist", "ii"},    {"source", "iiss"}, {"refresh", ""},
};

struct Step {
    const StepForm* form;
    std::vector<const char*> text;
    std::vector<int> num;
};

bool parse_steps(int argc, char** argv, int first, std::vector<Step>* steps) {
    for (int i = first; i < argc;) {
        const StepForm* form = nullptr;
        for (const StepForm& f : kSteps)
            if (strcmp(argv[i], f.name) == 0) form = &f;
        if (!form) form = lmtool_binds_services_form(argv[i]);
        if (!form) return false;
        int n = (int)strlen(form->args);
        if (i + 1 + n > argc) return false;
        Step step = {form, {}, {}};
        for (int a = 0; a < n; ++a) {
            const char* arg = argv[i + 1 + a];
            int v;
            if (form->args[a] == 's') step.text.push_back(arg);
            else if (lmtool_binds_int(arg, &v)) step.num.push_back(v);
            else return false;
        }
        steps->push_back(step);
        i += 1 + n;
    }
    return true;
}

int run_step(LauncherModel* m, const Step& s, const char* nes_file) {
    const std::vector<int>& n = s.num;
    const char* name = s.form->name;
    if (strcmp(name, "button") == 0) launcher_binds_set_button(m, n[0], n[1], n[2]);
    else if (strcmp(name, "slot") == 0) launcher_binds_set_button_slot(m, n[0], n[1], n[2], n[3]);
    else if (strcmp(name, "field") == 0) launcher_binds_set_field(m, n[0], n[1], n[2], n[3], n[4]);
    else if (strcmp(name, "pad") == 0) launcher_binds_set_pad_button(m, n[0], n[1], n[2], n[3], n[4]);
    else if (strcmp(name, "padslot") == 0) launcher_binds_set_pad_button_slot(m, n[0], n[1], n[2], n[3], n[4], n[5]);
    else if (strcmp(name, "reset") == 0) launcher_binds_reset_player(m, n[0]);
    else if (strcmp(name, "camera") == 0) launcher_binds_set_camera(m, n[0], n[1]);
    else if (strcmp(name, "camera-reset") == 0) launcher_binds_reset_camera(m);
    else if (strcmp(name, "hotkey") == 0) launcher_binds_set_hotkey(m, n[0], n[1], n[2]);
    else if (strcmp(name, "assist") == 0) launcher_binds_set_assist_key(m, n[0], n[1]);
    else if (strcmp(name, "refresh") == 0) launcher_binds_refresh(m);
    else if (strcmp(name, "source") == 0) {
        int seat = n[0] - 1;
        launcher_model_set_source(m, seat, n[1], seat, s.text[1], s.text[0]);
        if (seat >= 0 && seat < LAUNCHER_MAX_PLAYERS)
            snprintf(m->pad_display_name[seat], sizeof m->pad_display_name[seat], "%s", s.text[1]);
    } else if (strcmp(name, "zapper") == 0) {
        launcher_binds_set_zapper(n[0], n[1]);
        int mouse = -1, crosshair = -1;
        rui_nes_zapper_get(nes_file, &mouse, &crosshair);
        return mouse == (n[0] != 0) && crosshair == (n[1] != 0);
    }
    return -1;
}

void print_labels(const char* key, const char (*rows)[LAUNCHER_BIND_SLOTS][32]) {
    printf(",\"%s\":[", key);
    for (int p = 0; p < LAUNCHER_MAX_PLAYERS; ++p) {
        printf(p ? ",[" : "[");
        for (int i = 0; i < LAUNCHER_BIND_SLOTS; ++i) {
            if (i) printf(",");
            lmtool_json_string(stdout, rows[p][i]);
        }
        printf("]");
    }
    printf("]");
}

void print_codes(const char* key, const int32_t (*rows)[LAUNCHER_BIND_SLOTS]) {
    printf(",\"%s\":[", key);
    for (int p = 0; p < LAUNCHER_MAX_PLAYERS; ++p) {
        if (p) printf(",");
        lmtool_binds_int_array(stdout, rows[p], LAUNCHER_BIND_SLOTS);
    }
    printf("]");
}

const char kUsage[] =
    "load HOST [--system NAME] [--config PATH] [--keybinds PATH] [--arrays 0|1] [--shortcuts N] "
    "[--fixed-controller] [--no-profile] [--pad NAME]... [STEP]...";

} // namespace

int lmtool_binds_load(int argc, char** argv) {
    if (argc < 1) return lmtool_binds_usage(kUsage);
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    static LauncherSettings settings, defaults;
    static LauncherModel model, before;
    static const RecompLauncherCFixedController fixed = {0, "Pad", "", "", "", nullptr, 0, nullptr, nullptr, nullptr,
                                                         nullptr};
    static int32_t no_keys[LAUNCHER_ASSIST_SLOTS], no_pads[LAUNCHER_ASSIST_SLOTS];
    static const char* names[LAUNCHER_ASSIST_SLOTS];
    std::string host_name = argv[0], system, config, keybinds;
    std::vector<std::string> pad_names;
    bool have_system = false, have_config = false, have_keybinds = false, fixed_on = false, no_profile = false;
    int arrays = -1, shortcuts = -1;
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
        std::string opt = argv[i];
        if (opt == "--fixed-controller") {
            fixed_on = true;
            continue;
        }
        if (opt == "--no-profile") {
            no_profile = true;
            continue;
        }
        if (i + 1 >= argc) return lmtool_binds_usage(kUsage);
        const char* v = argv[++i];
        if (opt == "--system") system = v, have_system = true;
        else if (opt == "--config") config = v, have_config = true;
        else if (opt == "--keybinds") keybinds = v, have_keybinds = true;
        else if (opt == "--pad") pad_names.push_back(v);
        else if (opt == "--arrays" && lmtool_binds_int(v, &arrays) && (arrays == 0 || arrays == 1)) continue;
        else if (opt == "--shortcuts" && lmtool_binds_int(v, &shortcuts) && shortcuts >= 0 &&
                 shortcuts <= LAUNCHER_ASSIST_SLOTS)
            continue;
        else return lmtool_binds_usage(kUsage);
    }
    std::vector<Step> steps;
    if (!parse_steps(argc, argv, i, &steps)) return lmtool_binds_usage(kUsage);

    const RecompLauncherCHost* host_ptr = &host;
    if (host_name == "none") host_ptr = nullptr;
    else if (host_name == "bare") memset(&host, 0, sizeof host);
    else if (!launcher_test_host_by_name(host_name.c_str(), &host, "", &prefs)) return lmtool_binds_usage(kUsage);
    if (host_ptr) {
        if (have_system) host.system_name = system.c_str();
        if (have_config) host.config_path = config.c_str();
        if (have_keybinds) host.keybinds_path = keybinds.c_str();
        if (arrays >= 0) host.host_binding_arrays = arrays;
        if (fixed_on) host.fixed_controller = &fixed;
        if (shortcuts >= 0) {
            for (const char*& n : names) n = "Shortcut";
            host.assist_count = shortcuts;
            host.assist_default_keys = no_keys;
            host.assist_default_pads = no_pads;
            host.assist_names = names;
        }
        if (host.host_binding_arrays) {
            for (int p = 0; p < LAUNCHER_MAX_PLAYERS; ++p)
                for (int b = 0; b < LAUNCHER_BIND_SLOTS; ++b) {
                    defaults.key_binds[p][b] = 4 + b;
                    defaults.pad_binds[p][b] = b + 1;
                }
            host.default_settings = &defaults;
        }
    }
    if (!lmtool_binds_services_attach(pad_names)) return 1;
    launcher_model_init(&model, &settings, host_ptr, nullptr);
    if (no_profile) model.profile = nullptr;
    launcher_binds_load(&model, host_ptr ? host.config_path : nullptr, host_ptr ? host.keybinds_path : nullptr);

    std::vector<std::string> results;
    for (const Step& s : steps) {
        lmtool_binds_services_poll();
        before = model;
        std::string value;
        if (!lmtool_binds_services_run(&model, s.form->name, s.text, s.num, &value)) {
            int r = run_step(&model, s, have_keybinds && !keybinds.empty() ? keybinds.c_str() : "keybinds.ini");
            if (r >= 0) value = std::to_string(r);
        }
        results.push_back(value.empty() ? std::to_string(memcmp(&before, &model, sizeof model) != 0) : value);
    }

    printf("{\"results\":[");
    for (size_t r = 0; r < results.size(); ++r) printf("%s%s", r ? "," : "", results[r].c_str());
    printf("]");
    printf(",\"console\":");
    if (model.profile && model.profile->console_id) lmtool_json_string(stdout, model.profile->console_id);
    else printf("null");
    printf(",\"keybinds\":");
    lmtool_json_string(stdout, launcher_binds_key_file(&model));
    print_labels("bind_label", model.bind_label);
    print_labels("bind_label_alt", model.bind_label_alt);
    print_labels("pad_bind_label", model.pad_bind_label);
    print_labels("pad_label_alt", model.pad_label_alt);
    printf(",\"camera_key_label\":[");
    for (int a = 0; a < 12; ++a) {
        if (a) printf(",");
        lmtool_json_string(stdout, model.camera_key_label[a]);
    }
    printf("],\"hotkey_labels\":[");
    for (int h = 0; h < LAUNCHER_HOTKEY_COUNT; ++h) {
        if (h) printf(",");
        lmtool_json_string(stdout, model.hotkey_labels[h][0]);
    }
    printf("]");
    print_codes("key_binds", model.settings.key_binds);
    print_codes("pad_binds", model.settings.pad_binds);
    printf(",\"assist_keys\":");
    lmtool_binds_int_array(stdout, model.settings.assist_keys, LAUNCHER_ASSIST_SLOTS);
    printf(",\"assist_default_keys\":");
    lmtool_binds_int_array(stdout, model.assist_default_keys, LAUNCHER_ASSIST_SLOTS);
    int active[LAUNCHER_MAX_PLAYERS];
    for (int p = 0; p < LAUNCHER_MAX_PLAYERS; ++p) active[p] = launcher_model_active_button_count(&model, p);
    printf(",\"active_buttons\":");
    lmtool_binds_int_array(stdout, active, LAUNCHER_MAX_PLAYERS);
    printf(",\"zapper\":[%d,%d]", model.zapper_mouse, model.zapper_crosshair);
    lmtool_binds_services_print_seats(&model);
    printf("}\n");
    return 0;
}
