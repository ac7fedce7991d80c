// lmtool profiles: the 22 system profiles as JSON.
// lmtool model HOST [options]: builds a launcher model and prints its state.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/model/launcher_settings.h"
#include "tests/support/launcher_hosts.h"
#include "tools/lmtool/lmtool.h"

namespace {

// Prints two kinds of launcher state as JSON: the fixed system profiles, and a model freshly built
// from a chosen host and options. The profile side walks kSystemProfiles and pairs each entry with
// the name at the same index here, so the two arrays must keep the same order. The model side
// first collects options, then fills the host, then applies the options on top, and only then
// initialises, prints and releases the model. Both share helpers that print null for a missing
// text or list, so that absent and empty stay distinct.
const char* const kTableNames[LAUNCHER_PROFILE_COUNT] = {
    "kSystemProfileSaturn",   "kSystemProfile_smsgg",     "kSystemProfile3do",        "kSystemProfileCdi",
    "kSystemProfile_vb",      "kSystemProfileDreamcastBios", "kSystemProfileDreamcast", "kSystemProfile3ds",
    "kSystemProfileWii",      "kSystemProfileGameCube",   "kSystemProfileNds",        "kSystemProfileGbc",
    "kSystemProfileGb",       "kSystemProfileGenesis",    "kSystemProfileNes",        "kSystemProfileN64",
    "kSystemProfileGba",      "kSystemProfileVita",       "kSystemProfilePsp",        "kSystemProfilePs2",
    "kSystemProfilePsx",      "kSystemProfileSnes"};

void json_text_or_null(const char* text) {
    if (text) lmtool_json_string(stdout, text);
    else printf("null");
}

// The count is ignored for a null list. A null entry inside the list prints as null and keeps its
// place, so positions still match the table's.
void json_texts(const char* const* list, int count) {
    if (!list) {
        printf("null");
        return;
    }
    printf("[");
    for (int i = 0; i < count; ++i) {
        if (i) printf(", ");
        json_text_or_null(list[i]);
    }
    printf("]");
}

// A null-terminated list.
void json_panel_list(const char* const* list) {
    // A null list leaves n at 0 and json_texts then prints null, whereas a list holding just its
    // terminator prints [].
    int n = 0;
    while (list && list[n]) ++n;
    json_texts(list, n);
}

// The table name is printed without escaping, which holds as long as the names are plain
// identifiers; texts from the profile go through json_text_or_null. Counts are printed beside
// their lists, even when a list is null, so a mismatch between the two shows in the output.
void print_profile(const char* table, const LauncherSystemProfile* p) {
    printf("  {\"table\": \"%s\", \"console_id\": ", table);
    json_text_or_null(p->console_id);
    printf(", \"system_name\": ");
    json_text_or_null(p->system_name);
    printf(", \"binds_id\": ");
    json_text_or_null(p->binds_id);
    printf(", \"media_noun\": ");
    json_text_or_null(p->media_noun);
    printf(", \"buttons\": ");
    if (!p->buttons) printf("null");
    else {
        printf("[");
        for (int i = 0; i < p->button_count; ++i) {
            printf(i ? ", {\"name\": " : "{\"name\": ");
            json_text_or_null(p->buttons[i].name);
            printf(", \"index\": %d}", p->buttons[i].index);
        }
        printf("]");
    }
    printf(", \"button_count\": %d, \"pad_picture\": ", p->button_count);
    json_text_or_null(p->pad_picture);
    printf(", \"pad_picture_analog\": ");
    json_text_or_null(p->pad_picture_analog);
    printf(", \"pad_picture_digital\": ");
    json_text_or_null(p->pad_picture_digital);
    printf(", \"players\": %d, \"binding_players\": %d, \"pad_modes\": ", p->players, p->binding_players);
    if (!p->pad_modes) printf("null");
    else {
        printf("[");
        for (int i = 0; i < p->pad_mode_count; ++i) {
            printf(i ? ", {\"id\": %d, \"label\": " : "{\"id\": %d, \"label\": ", p->pad_modes[i].mode);
            json_text_or_null(p->pad_modes[i].label);
            printf(", \"button_count\": %d}", p->pad_modes[i].button_count);
        }
        printf("]");
    }
    printf(", \"pad_mode_count\": %d, \"controller_layout\": %d, \"gamepad_bind_order\": ", p->pad_mode_count,
           p->controller_layout);
    if (!p->gamepad_bind_order) printf("null");
    else {
        printf("[");
        // The order table is one flat array, so its length is rows times columns: 2 rows of 12
        // would print 24 numbers.
        for (int i = 0; i < p->bind_order_rows * p->bind_order_columns; ++i)
            printf(i ? ", %d" : "%d", p->gamepad_bind_order[i]);
        printf("]");
    }
    // card_reader and disc_reader are printed as present or absent, since an address would be of
    // no use in JSON and could differ between runs.
    printf(", \"bind_order_rows\": %d, \"bind_order_columns\": %d, \"n64_paks\": %d, \"tabbed_home\": %d, "
           "\"save_kind\": %d, \"card_slots\": %d, \"card_reader\": %s, \"ws_cells\": %d, "
           "\"frame_interpolation\": %d, \"verify_media\": %d, \"disc_reader\": %s, \"verdict_details\": %d, "
           "\"hotkey_mask\": %u, \"home_panels\": ",
           p->bind_order_rows, p->bind_order_columns, p->n64_paks, p->tabbed_home, p->save_kind, p->card_slots,
           p->card_reader ? "\"function\"" : "null", p->ws_cells, p->frame_interpolation, p->verify_media,
           p->disc_reader ? "\"function\"" : "null", p->verdict_details, p->hotkey_mask);
    json_panel_list(p->home_panels);
    printf(", \"settings_panels\": ");
    json_panel_list(p->settings_panels);
    printf(", \"controller_panels\": ");
    json_panel_list(p->controller_panels);
    printf(", \"screen_kinds\": ");
    json_texts(p->screen_kinds, p->screen_kind_count);
    printf(", \"screen_kind_count\": %d, \"file_patterns\": ", p->screen_kind_count);
    json_texts(p->file_patterns, p->file_pattern_count);
    printf(", \"file_pattern_count\": %d, \"picker_label\": ", p->file_pattern_count);
    json_text_or_null(p->picker_label);
    printf(", \"renderer_labels\": ");
    // The labels come as a pair: a non-null renderer_labels must have at least two readable
    // entries.
    json_texts(p->renderer_labels, p->renderer_labels ? 2 : 0);
    printf(", \"audio_layout\": %d, \"brand_picture\": ", p->audio_layout);
    json_text_or_null(p->brand_picture);
    printf(", \"wordmark_picture\": ");
    json_text_or_null(p->wordmark_picture);
    printf(", \"start_from_supported\": %d}", p->start_from_supported);
}

int profiles_run(int argc, char**) {
    if (argc != 0) return lmtool_usage_error("profiles", "no arguments");
    printf("[\n");
    for (int i = 0; i < LAUNCHER_PROFILE_COUNT; ++i) {
        print_profile(kTableNames[i], kSystemProfiles[i]);
        printf(i + 1 < LAUNCHER_PROFILE_COUNT ? ",\n" : "\n");
    }
    printf("]\n");
    return 0;
}

bool parse_int(const char* text, int32_t* out) {
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    // For empty text strtol leaves end at the start, where *end is already 0, so emptiness needs
    // its own test; 12x is refused because end stops at the x.
    if (!*text || *end) return false;
    *out = (int32_t)v;
    return true;
}

// Writes one SECTION/KEY=VALUE into the settings through the row table. Splitting uses the first
// slash and the first equals sign, and the slash must come first, so VALUE may contain both: in
// a/b=c=d/e the slash is at 1, the equals sign at 3, the key is b and the value c=d/e. Names match
// without regard to case, and the first matching row decides. False means a malformed argument, no
// such row, or a non-number for a number row.
bool set_setting(LauncherSettings* s, const std::string& arg) {
    size_t eq = arg.find('='), slash = arg.find('/');
    if (eq == std::string::npos || slash == std::string::npos || slash > eq) return false;
    std::string section = arg.substr(0, slash), key = arg.substr(slash + 1, eq - slash - 1), value = arg.substr(eq + 1);
    for (int i = 0; i < LAUNCHER_SETTINGS_ROWS; ++i) {
        const LauncherSettingDef* row = &kSettings[i];
        if (!lps_streq_ci(row->section, section.c_str()) || !lps_streq_ci(row->key, key.c_str())) continue;
        char* member = (char*)s + row->field;
        if (row->type == LAUNCHER_SETTING_TEXT) {
            // Clearing first leaves no tail of an earlier, longer value, and copying at most size
            // - 1 bytes keeps a terminator: a 10-byte value in an 8-byte member stores 7 bytes and
            // a zero.
            memset(member, 0, row->size);
            memcpy(member, value.data(), value.size() < row->size - 1 ? value.size() : row->size - 1);
            return true;
        }
        int32_t v;
        if (!parse_int(value.c_str(), &v)) return false;
        memcpy(member, &v, sizeof v);
        return true;
    }
    return false;
}

// The strings and vectors filled here back the pointers put into the host, so they must stay
// unchanged from the moment the host is filled until the model is released. Wrong arguments return
// before the model is initialised, so those paths have no model to release.
int model_run(int argc, char** argv) {
    if (argc < 1) return lmtool_usage_error("model", "HOST is required");
    static RecompLauncherCHost host;
    static LauncherTestPrefs prefs;
    static LauncherSettings settings;
    static LauncherModel model;
    static std::vector<std::string> disc_paths;
    static std::vector<RecompLauncherCDisc> discs;
    std::string host_name = argv[0], config, image, system, sidecar;
    bool have_config = false, have_system = false, have_image = false, have_sidecar = false;
    const RecompLauncherCHost* host_ptr = &host;
    memset(&settings, 0, sizeof settings);
    // The given flag separates an option that was left out from one set to 0, so --players 0
    // really overrides the test host's number.
    struct Option {
        const char* name;
        int32_t value;
        bool given;
    } players{"--players", 0, false}, forced{"--forced-players", 0, false}, refresh{"--refresh", 0, false};
    std::vector<std::string> switches;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        if (i + 1 >= argc) return lmtool_usage_error("model", "every option takes a value");
        const char* v = argv[++i];
        if (opt == "--system") system = v, have_system = true;
        else if (opt == "--config") config = v, have_config = true;
        else if (opt == "--image") image = v, have_image = true;
        else if (opt == "--rom-sidecar") sidecar = v, have_sidecar = true;
        else if (opt == "--switch") switches.push_back(v);
        else if (opt == "--set") {
            // Settings are written at once, so for a repeated row the last --set wins.
            if (!set_setting(&settings, v)) return lmtool_usage_error("model", "--set takes SECTION/KEY=VALUE of a row");
        } else if (opt == "--discs") {
            // A second --discs replaces the first list. Empty pieces are kept: "P," gives P and an
            // empty path.
            disc_paths.clear();
            std::string list = v;
            size_t start = 0;
            for (;;) {
                size_t comma = list.find(',', start);
                disc_paths.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else {
            Option* o = opt == players.name ? &players : opt == forced.name ? &forced : opt == refresh.name ? &refresh : nullptr;
            if (!o) return lmtool_usage_error("model", "unknown option");
            if (!parse_int(v, &o->value)) return lmtool_usage_error("model", "a number option takes a number");
            o->given = true;
        }
    }
    // The host is picked after all options are read, because bare clears the whole struct and
    // would wipe values set earlier; the overrides therefore come below. With none the pointer
    // becomes null, and options that target the host have no effect.
    if (host_name == "none") host_ptr = nullptr;
    else if (host_name == "bare") memset(&host, 0, sizeof host);
    else if (!launcher_test_host_by_name(host_name.c_str(), &host, "", &prefs))
        return lmtool_usage_error("model", "HOST is cdi, snes, wii, psx, bare or none");
    if (host_ptr) {
        if (have_system) host.system_name = system.c_str();
        if (have_config) host.config_path = config.c_str();
        if (have_sidecar) host.rom_sidecar_name = sidecar.c_str();
        if (players.given) host.player_count = players.value;
        if (forced.given) host.forced_player_count = forced.value;
        if (refresh.given) host.display_refresh_hz = refresh.value;
        if (!disc_paths.empty()) {
            discs.clear();
            // The paths are borrowed from disc_paths, which must not grow or change after this;
            // the loop variable is a reference, as a copy's text would be gone after each pass.
            for (const std::string& p : disc_paths) discs.push_back({0, nullptr, p.c_str()});
            host.disc_table = discs.data();
            host.disc_table_count = (int32_t)discs.size();
        }
        for (const std::string& sw : switches) {
            if (sw == "bios") host.bios_used = 1;
            else if (sw == "pad-modes") host.pad_modes_offered = 1;
            else if (sw == "window-size") host.window_size_offered = 1;
            else if (sw == "renderer") host.renderer_offered = 1;
            else if (sw == "resolution") host.resolution_offered = 1;
            else return lmtool_usage_error("model", "--switch is bios, pad-modes, window-size, renderer or resolution");
        }
    }
    launcher_model_init(&model, &settings, host_ptr, have_image ? image.c_str() : nullptr);

    printf("{\n  \"profile\": ");
    json_text_or_null(model.profile ? model.profile->console_id : nullptr);
    printf(",\n  \"title\": ");
    json_text_or_null(model.title);
    printf(",\n  \"media_noun\": ");
    json_text_or_null(model.media_noun);
    printf(",\n  \"player_count\": %d,\n  \"disc_count\": %d,\n  \"disc_selected\": %d,\n  \"user_dir\": ",
           model.player_count, model.disc_count, model.disc_selected);
    lmtool_json_string(stdout, model.user_dir);
    printf(",\n  \"image_path\": ");
    lmtool_json_string(stdout, model.image_path);
    printf(",\n  \"interp_entries\": %d,\n  \"view\": %d,\n  \"exit_request\": %d,\n  \"job_progress\": %g,\n"
           "  \"start_selected\": %d,\n  \"key_labels\": [",
           model.interp_entries, model.view, model.exit_request, (double)model.job_progress, model.start_selected);
    // Without a profile 12 labels are printed; otherwise the profile's buttons plus the extra
    // ones, so 8 and 2 give 10. The cap that follows keeps k inside the slots when the sum is
    // larger.
    int active = model.profile ? model.profile->button_count + model.extra_button_count : 12;
    if (active > LAUNCHER_BIND_SLOTS) active = LAUNCHER_BIND_SLOTS;
    for (int k = 0; k < active; ++k) {
        if (k) printf(", ");
        lmtool_json_string(stdout, model.bind_label[0][k]);
    }
    printf("],\n  \"settings\": ");
    // Passing the real host would drop rows that do not apply to it and print an empty object for
    // none; the marker shows the full settings.
    lmtool_print_settings(stdout, &model.settings, LMTOOL_EVERY_ROW, "  ");
    printf("\n}\n");
    launcher_model_release(&model);
    return 0;
}

} // namespace

extern const LmtoolCommand kLmtoolModelCommands[] = {
    {"profiles", "", profiles_run},
    {"model",
     "HOST [--system TEXT] [--players N] [--forced-players N] [--discs P,P,...] [--config PATH] [--image PATH] "
     "[--rom-sidecar NAME] [--refresh HZ] [--switch NAME]... [--set SECTION/KEY=VALUE]...",
     model_run},
};
extern const int kLmtoolModelCommandCount = 2;
