// The demo host's doubles for the optional Home cards.
#include "tests/ui/homecards_doubles.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_cover.h"
#include "launcher/ui/launcher_cover_buttons.h"

namespace {

LauncherCoverTool g_tool = {nullptr, 30000, 5000};

// Adapter for cover_set_fetch: user is the address of g_tool, registered in homecards_apply, so
// g_tool must keep its static lifetime for as long as fetches can run.
int fetch_with_tool(void* user, const char* url, const char* out) {
    return launcher_cover_fetch_with_tool(static_cast<const LauncherCoverTool*>(user), url, out);
}

char g_keys[256];
// Refuses with 0 and puts the reason in error, which snprintf cuts to error_size; the output
// buffer stays untouched.
int prepare(void*, const char*, char*, size_t, char* error, size_t error_size) {
    snprintf(error, error_size, "%s", "The demo host imports nothing.");
    return 0;
}
int prepare_media(void*, const char*, char*, size_t, char* error, size_t error_size) {
    return prepare(nullptr, nullptr, nullptr, 0, error, error_size);
}

const char* const kDevices[] = {"Default input", "USB microphone", "Line in"};
int32_t g_device = 0;
int32_t g_gain = 10;
bool g_testing = false;
// mic_test writes through an untyped pointer, so the order and sizes of these fields have to match
// the record its caller passes.
struct MicStatus {
    int32_t active;
    float level;
    char message[512];
    char note[128];
};
// Op 1 starts the test and op 2 stops it; any other op just reports the current state. The level
// is a constant 0.6, even when idle, so drawn output is repeatable.
int mic_test(void*, int op, int, void* record) {
    if (op == 1) g_testing = true;
    if (op == 2) g_testing = false;
    MicStatus* s = static_cast<MicStatus*>(record);
    s->active = g_testing;
    s->level = 0.6f;
    snprintf(s->note, sizeof s->note, "%s", g_testing ? "Listening" : "");
    return 1;
}
// The 3 is the length of kDevices and has to change with it. The device and gain pointers refer to
// writable statics, so changes last for the whole run.
RecompLauncherCFixedController g_fixed = {0, "Microphone", "Built into the console", "Speak to check the level.",
                                          "Input device", kDevices, 3, &g_device, nullptr, mic_test, &g_gain};

// The Transfer Pak ports' host: a built-in controller without a card.
const RecompLauncherCFixedController g_built_in = {};

const RecompLauncherCPeripheralOption kSdOptions[] = {{"None", 0}, {"SD card", 1}};
RecompLauncherCPeripheralRow g_rows[2];
int peripheral_set(void*, int, const RecompLauncherCPeripheralConfig*, char*, size_t) { return 1; }

} // namespace

// The order matters: the fixed controller is set before the tpak block, which supplies g_built_in
// if there is none yet. A rejected --tpak returns false with the entries of the earlier flags
// already set.
bool homecards_apply(const HomeCardFlags& f, RecompLauncherCHost* host, LauncherSettings* settings, const char** bad) {
    if (f.cover) {
        host->cover_url_template = f.cover;
        host->title_image = "assets/img/no-box-art.png";
    }
    if (f.cover_tool) {
        if (!f.cover) return *bad = "--cover-tool needs --cover", false;
        g_tool.path = f.cover_tool;
        cover_set_fetch(fetch_with_tool, &g_tool);
        g_cover_tool = launcher_cover_tool_at(f.cover_tool) ? 1 : 0;
    }
    if (f.system_files) {
        host->system_media_title = "Console system files";
        host->system_media_status = nullptr;
        host->system_media_folder_ok = 1;
        host->system_media_show_art = 1;
        host->console_keys_path = g_keys;
        host->console_keys_path_size = sizeof g_keys;
        host->prepare_disc = prepare;
        host->prepare_media = prepare_media;
        host->title_image = "assets/img/no-box-art.png";
    }
    if (f.fixed_controller) host->fixed_controller = &g_fixed;
    if (f.peripherals) {
        // Clearing first leaves the second row with null options and a count of 0, which makes it
        // the empty row.
        memset(g_rows, 0, sizeof g_rows);
        g_rows[0].name = "SD card slot";
        g_rows[0].options = kSdOptions;
        g_rows[0].option_count = 2;
        g_rows[1].name = "Unused";
        host->peripherals = g_rows;
        host->peripheral_count = 2;
        host->peripheral_set = peripheral_set;
    }
    if (f.tpak) {
        // Exactly one digit from 0 to 4 passes, so "" and "12" are rejected. "2" gives n = 2 and
        // fills the paths pak1.gb and pak2.gb.
        if (strlen(f.tpak) != 1 || f.tpak[0] < '0' || f.tpak[0] > '4') return *bad = "--tpak", false;
        const int n = f.tpak[0] - '0';
        host->n64_pak_ports = 4;
        if (host->player_count < 4) host->player_count = 4;
        host->controller_cards_hidden = 1;
        if (!host->fixed_controller) host->fixed_controller = &g_built_in;
        for (int p = 0; p < n; ++p)
            snprintf(settings->tpak_rom_path[p], sizeof settings->tpak_rom_path[p], "/nowhere/pak%d.gb", p + 1);
    }
    return true;
}
