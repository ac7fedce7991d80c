// The CD-i host of the launcher.
#include "player/shell/launcher_bridge.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "launcher/model/launcher_entry.h"
#include "player/core/sha256.h"
#include "player/devices/disc_image.h"

extern const uint8_t cdi_compiled_bios_sha256[32];
// The disc the build was generated from (launcher_bridge_disc.cpp).
extern const uint8_t cdi_compiled_disc_sha256[32];
// Zero makes cdi_launcher_verify_disc reject every disc.
extern const uint32_t cdi_compiled_disc_sectors;

namespace {

constexpr size_t kBiosSize = 524288;
const char* const kPatterns[] = {"*.cue", "*.bin"};
const char* const kViewModes[] = {"Original 4:3", "Fit to screen"};

// Text that does not fit is cut and still terminated, and null source text becomes an empty
// string. Callers that must not lose the end of a path check its length first.
void copy_text(char* out, size_t size, const char* text) {
    if (!out || !size) return;
    snprintf(out, size, "%s", text ? text : "");
}

int diagnostics_feature_count(void*) { return 1; }

// Offers the recording switch as the single entry of the launcher's feature list, at index 0. The
// id and package_id set here are the strings diagnostics_feature_enable compares, so they must
// change together.
int diagnostics_feature_get(void* user, int index, RecompLauncherCModFeature* out) {
    if (index != 0 || !out) return 0;
    const PlayerConfig* config = (const PlayerConfig*)user;
    memset(out, 0, sizeof *out);
    copy_text(out->id, sizeof out->id, "input-recording");
    copy_text(out->package_id, sizeof out->package_id, "cdi.diagnostics");
    copy_text(out->version, sizeof out->version, "1.0.0");
    copy_text(out->group, sizeof out->group, "Diagnostics");
    copy_text(out->package_name, sizeof out->package_name, "Gameplay Diagnostics");
    copy_text(out->name, sizeof out->name, "Gameplay Diagnostics");
    copy_text(out->description, sizeof out->description,
              "Record controller input and frame numbers for gameplay diagnostics. This choice is remembered "
              "independently of display settings.");
    out->enabled = config && config->recording;
    return 1;
}

// The feature has no options or choices, so this callback and the two after it report nothing
// found or set.
int diagnostics_feature_option_get(void*, const char*, const RecompLauncherCModFeature*, int,
                                   RecompLauncherCModOption*) {
    return 0;
}
int diagnostics_feature_choice_get(void*, const char*, const RecompLauncherCModFeature*,
                                   const RecompLauncherCModOption*, int, RecompLauncherCModChoice*) {
    return 0;
}
int diagnostics_feature_set_option(void*, const char*, const RecompLauncherCModFeature*,
                                   const RecompLauncherCModOption*, const char*) {
    return 0;
}
// Changes only the config in memory; cdi_launcher_run writes it to disk when the window is done.
int diagnostics_feature_enable(void* user, const char* package, const char* feature, int on) {
    PlayerConfig* config = (PlayerConfig*)user;
    if (!config || !package || !feature || strcmp(package, "cdi.diagnostics") != 0 ||
        strcmp(feature, "input-recording") != 0)
        return 0;
    config->recording = on != 0;
    return 1;
}
// Reports success without work, as the switch has already been stored in the config.
int diagnostics_mod_commit(void*, const char*) { return 1; }

// Static because the host keeps a pointer to it. There is only one, so each cdi_launcher_fill_host
// call replaces the config that earlier hosts' callbacks work on.
RecompLauncherCModProvider g_provider;

bool holds_line_end(const char* text) {
    return strpbrk(text, "\r\n") != nullptr;
}

} // namespace

// Loads the first player's slot and the shared settings. The caller clears the struct beforehand,
// since fields without a counterpart in PlayerConfig are not touched here.
void cdi_launcher_settings_from_config(LauncherSettings* s, const PlayerConfig* c) {
    if (!s || !c) return;
    s->window_width = c->window_width;
    // The value is an index into kViewModes: 0 is "Original 4:3", 1 is "Fit to screen".
    s->ViewMode = c->fit_to_screen ? 1 : 0;
    s->Fullscreen = c->fullscreen;
    s->LinearFiltering = c->linear_filter;
    s->EnableAudio = c->audio_enabled;
    // Fixed value, as is WindowScale below; neither is copied back to the config.
    s->AudioFreq = 44100;
    s->Volume = c->volume;
    s->SkipLauncher = c->skip_on_boot;
    s->SourceP[0] = c->source;
    s->pad_slot[0] = c->preferred_controller;
    s->mouse_sensitivity = c->sensitivity;
    s->mouse_enabled = c->enable_mouse;
    s->mouse_invert_x = c->invert_x;
    s->mouse_invert_y = c->invert_y;
    for (int i = 0; i < 3; ++i) s->mouse_binds[i] = c->bind[i];
    for (int i = 0; i < 6; ++i) {
        s->key_binds[0][i] = c->key[i];
        s->pad_binds[0][i] = c->pad[i];
    }
    copy_text(s->GuidP[0], sizeof s->GuidP[0], c->gamepad_guid);
    copy_text(s->bios_path, sizeof s->bios_path, c->bios);
    s->WindowScale = 2;
}

// The reverse of cdi_launcher_settings_from_config. The disc path has no place in the settings, so
// the caller stores it separately.
void cdi_launcher_settings_to_config(PlayerConfig* c, const LauncherSettings* s) {
    if (!s || !c) return;
    c->window_width = s->window_width;
    c->fit_to_screen = s->ViewMode == 1;
    c->fullscreen = s->Fullscreen;
    c->linear_filter = s->LinearFiltering;
    c->audio_enabled = s->EnableAudio;
    c->volume = s->Volume;
    c->skip_on_boot = s->SkipLauncher;
    c->source = s->SourceP[0];
    c->preferred_controller = s->pad_slot[0];
    c->sensitivity = s->mouse_sensitivity;
    c->enable_mouse = s->mouse_enabled;
    c->invert_x = s->mouse_invert_x;
    c->invert_y = s->mouse_invert_y;
    for (int i = 0; i < 3; ++i) c->bind[i] = s->mouse_binds[i];
    for (int i = 0; i < 6; ++i) {
        c->key[i] = s->key_binds[0][i];
        c->pad[i] = s->pad_binds[0][i];
    }
    // The extra zero byte ends the text even when the launcher filled the whole array; copy_text
    // needs a terminated source. The BIOS path below gets the same treatment.
    char guid[sizeof s->GuidP[0] + 1] = {0};
    memcpy(guid, s->GuidP[0], sizeof s->GuidP[0]);
    copy_text(c->gamepad_guid, sizeof c->gamepad_guid, guid);
    char bios[sizeof s->bios_path + 1] = {0};
    memcpy(bios, s->bios_path, sizeof s->bios_path);
    copy_text(c->bios, sizeof c->bios, bios);
}

// The return value says whether the check could be made, and r->ok holds the verdict. A missing
// file is a finished check with ok at 0; only a failed allocation returns 0.
int cdi_launcher_verify_bios(const char* path, RecompLauncherCBiosCheck* r) {
    memset(r, 0, sizeof *r);
    FILE* f = path && *path ? fopen(path, "rb") : nullptr;
    if (!f) {
        copy_text(r->message, sizeof r->message, "Select your CD-i player BIOS.");
        return 1;
    }
    // One byte more than a valid image, so that a longer file shows itself: it reads 524289 bytes
    // and fails the size test, where a plain 524288-byte read would accept its beginning.
    uint8_t* buf = new (std::nothrow) uint8_t[kBiosSize + 1];
    if (!buf) {
        fclose(f);
        return 0;
    }
    size_t got = fread(buf, 1, kBiosSize + 1, f);
    bool read_error = ferror(f) != 0;
    fclose(f);
    bool ok = false;
    if (!read_error && got == kBiosSize) {
        uint8_t digest[32];
        cdi_sha256(buf, got, digest);
        ok = memcmp(digest, cdi_compiled_bios_sha256, 32) == 0;
    }
    delete[] buf;
    r->ok = ok;
    copy_text(r->message, sizeof r->message,
              ok ? "Matches this build's compiled BIOS." : "Select the supported CD-i player BIOS that matches this build.");
    return 1;
}

// Always returns 1, with the verdict in r->status: 1 for the compiled disc, 3 for one that cannot
// be opened or differs.
int cdi_launcher_verify_disc(const char* path, RecompLauncherCDiscCheck* r) {
    memset(r, 0, sizeof *r);
    CdiDiscImage img;
    if (!path || !cdi_disc_open(path, &img)) {
        r->status = 3;
        return 1;
    }
    // The sector count is compared first: a wrong disc is never hashed.
    bool match = cdi_compiled_disc_sectors != 0 && img.track_mode == 2 &&
                 img.sector_count == cdi_compiled_disc_sectors &&
                 img.size == (uint64_t)img.sector_count * CDI_RAW_SECTOR;
    // Hashing reads the whole image, so it runs only once mode, sector count and byte size agree.
    if (match) {
        uint8_t digest[32];
        match = cdi_sha256_file(img.bin_path, digest) && memcmp(digest, cdi_compiled_disc_sha256, 32) == 0;
    }
    // Closed only after hashing, which takes the path from img.
    cdi_disc_close(&img);
    r->status = match ? 1 : 3;
    r->identified = match;
    r->track_count = 1;
    copy_text(r->region, sizeof r->region, "USA");
    return 1;
}

// Returns 0 on success and 1 on refusal, the opposite sense of the verify callbacks. Both paths
// are checked before either is stored, so a refused pair leaves the config as it was.
int cdi_launcher_persist_setup(void* context, const char* disc_path, const char* bios_path) {
    CdiLauncherPersist* p = (CdiLauncherPersist*)context;
    if (!p || !p->config || !disc_path || !bios_path) return 1;
    // A path of 511 characters is the longest accepted.
    if (strlen(disc_path) >= 512 || strlen(bios_path) >= 512) return 1;
    // A line end would break "player.cfg".
    if (holds_line_end(disc_path) || holds_line_end(bios_path)) return 1;
    copy_text(p->config->disc, sizeof p->config->disc, disc_path);
    copy_text(p->config->bios, sizeof p->config->bios, bios_path);
    return p->config_path && cdi_player_config_save(p->config_path, p->config) ? 0 : 1;
}

// Fills the host from scratch, storing pointers rather than copies: persist, its config_path and
// config must stay valid as long as the launcher uses the host.
void cdi_launcher_fill_host(RecompLauncherCHost* h, CdiLauncherPersist* persist, PlayerConfig* config) {
    memset(h, 0, sizeof *h);
    h->title = "Orvane Pellin";
    h->region = "USA";
    h->player_count = 1;
    h->system_name = "PHILIPS CD-I";
    h->console_id = "cdi";
    h->config_path = persist ? persist->config_path : nullptr;
    h->media_noun = "Disc";
    h->view_mode_labels = kViewModes;
    h->view_mode_label_count = 2;
    h->hint_text = "Fit the original CD-i picture to the window. This does not expand the game's field of view.";
    h->file_patterns = kPatterns;
    h->file_pattern_count = 2;
    h->title_image = "assets/img/orvane-pellin-title.png";
    h->window_size_offered = 1;
    h->bios_used = 1;
    h->keyboard_mouse_offered = 1;
    h->host_binding_arrays = 1;
    h->bios_prepare_offered = 0;
    h->verify_disc = cdi_launcher_verify_disc;
    h->verify_bios = cdi_launcher_verify_bios;
    h->persist_setup = cdi_launcher_persist_setup;
    h->persist_user = persist;
    // Rebuilt on each call so that its user pointer follows the config passed in.
    memset(&g_provider, 0, sizeof g_provider);
    g_provider.user = config;
    g_provider.commit = diagnostics_mod_commit;
    g_provider.feature_count = diagnostics_feature_count;
    g_provider.feature_get = diagnostics_feature_get;
    g_provider.option_get = diagnostics_feature_option_get;
    g_provider.choice_get = diagnostics_feature_choice_get;
    g_provider.set_option = diagnostics_feature_set_option;
    g_provider.set_feature_enabled = diagnostics_feature_enable;
    h->mod_provider = &g_provider;
}

// Fills an empty field from the first line of a small "name.cfg" next to the program. A field that
// already has text wins, and a missing file leaves it empty.
void cdi_launcher_read_sidecar(const char* name, char* field, size_t size) {
    if (!field || !size || field[0]) return;
    char* base = SDL_GetBasePath();
    // SDL_GetBasePath can return null; the path is then relative to the working directory.
    std::string path = std::string(base ? base : "") + name + ".cfg";
    SDL_free(base);
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return;
    char line[512];
    if (fgets(line, sizeof line, f)) {
        // Removes the line end, which would otherwise become part of the path.
        line[strcspn(line, "\r\n")] = '\0';
        copy_text(field, size, line);
    }
    fclose(f);
}

// Runs the launcher window and reports the outcome: 0 to play with the paths in bios_out and
// disc_out, 1 when the window was closed and the settings saved, 2 for anything else, including a
// failed save or check.
int cdi_launcher_run(const char* bios_path, const char* disc_path, char* bios_out, size_t bios_size, char* disc_out,
                     size_t disc_size, PlayerConfig* config, const char* config_path) {
    if (!config || !disc_out || !disc_size) return 2;
    // A path argument comes first, then the saved config, then the sidecar file.
    if (!bios_path && !config->bios[0]) cdi_launcher_read_sidecar("bios", config->bios, sizeof config->bios);
    if (!disc_path && !config->disc[0]) cdi_launcher_read_sidecar("disc", config->disc, sizeof config->disc);

    // Static, as the host holds pointers to persist and the defaults; the contents are set again
    // on each run.
    static RecompLauncherCHost host;
    static CdiLauncherPersist persist;
    static LauncherSettings settings;
    persist = {config, config_path};
    cdi_launcher_fill_host(&host, &persist, config);
    memset(&settings, 0, sizeof settings);
    cdi_launcher_settings_from_config(&settings, config);
    // Overrides the path just loaded from the config. An argument given here therefore ends up in
    // the saved config as well, through cdi_launcher_settings_to_config.
    copy_text(settings.bios_path, sizeof settings.bios_path, bios_path ? bios_path : config->bios);
    // The restore target: the player's defaults, keeping the BIOS and disc in use.
    static PlayerConfig default_config;
    static LauncherSettings defaults;
    cdi_player_config_defaults(&default_config);
    copy_text(default_config.bios, sizeof default_config.bios, config->bios);
    copy_text(default_config.disc, sizeof default_config.disc, config->disc);
    memset(&defaults, 0, sizeof defaults);
    cdi_launcher_settings_from_config(&defaults, &default_config);
    // Uses the path now in the settings, so restoring defaults also keeps a BIOS given as an
    // argument.
    copy_text(defaults.bios_path, sizeof defaults.bios_path, settings.bios_path);
    host.default_settings = &defaults;

    char* base = SDL_GetBasePath();
    std::string assets = std::string(base ? base : "") + "assets";
    SDL_free(base);
    recomp_launcher_set_preserve_sdl(1);
    // Cleared first, so that no old text is left if the launcher writes no path.
    disc_out[0] = '\0';
    int result = recomp_launcher_run_window("Orvane Pellin", &settings, &host, assets.c_str(),
                                            disc_path ? disc_path : config->disc, disc_out, disc_size);
    // Done for every result, so changed settings survive closing the window without playing.
    cdi_launcher_settings_to_config(config, &settings);
    bool saved_path = config_path && *config_path;
    if (result != LAUNCHER_RESULT_PLAY) {
        bool saved = saved_path && cdi_player_config_save(config_path, config);
        return result == LAUNCHER_RESULT_CLOSED && saved ? 1 : 2;
    }
    copy_text(config->disc, sizeof config->disc, disc_out);
    // Saved before the checks below, so the selection is remembered even when they refuse it.
    // Without a config path, play is refused.
    if (!saved_path || !cdi_player_config_save(config_path, config)) return 2;
    RecompLauncherCBiosCheck bios;
    // The files are checked again here, so starting the game does not depend on which checks the
    // launcher window ran.
    if (!cdi_launcher_verify_bios(settings.bios_path, &bios) || !bios.ok) return 2;
    RecompLauncherCDiscCheck disc;
    if (!cdi_launcher_verify_disc(disc_out, &disc) || disc.status != 1) return 2;
    // Refuses a buffer that is too small, because copy_text would silently hand back a shortened
    // path.
    if (!bios_out || strlen(settings.bios_path) >= bios_size) return 2;
    copy_text(bios_out, bios_size, settings.bios_path);
    return 0;
}
