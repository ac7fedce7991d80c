// Launcher test hosts, the CD-i check doubles and image writers.
#include "tests/support/launcher_hosts.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "player/core/sha256.h"
#include "player/devices/disc_image.h"

// Fills RecompLauncherCHost records for a CD-i host and three other consoles, and supplies the
// callbacks that the CD-i host points to. Both check callbacks compare a file with the digests and
// sector count held in this global, so its values must be set before a check can match. The image
// writers return the digest of what they wrote in a form that can be stored here. The host records
// hold pointers to the static tables below and to the caller's config path and preferences, which
// therefore have to outlive the host.
LauncherTestCdiImages g_launcher_test_cdi = {{0}, {0}, 156100};

namespace {

const char* const kCdiPatterns[] = {"*.cue", "*.bin"};
const char* const kCdiViewModes[] = {"Original 4:3", "Fit to screen"};
const char* const kViewModes[] = {"Original", "Stretch", "Wide"};
const char* const kResolutionLabels[] = {"Native", "2x", "4x"};
const int32_t kResolutionValues[] = {1, 2, 4};
const char* const kRendererLabels[] = {"Accelerated", "Software"};
const char* const kRendererIds[] = {"gl", "soft"};
const char* const kLayoutLabels[] = {"Single", "Side by side"};
const char* const kFilterLabels[] = {"Nearest", "Linear"};
const int32_t kFilterValues[] = {0, 1};
const char* const kLanguages[] = {"English", "Deutsch"};
// The other fourteen entries are zero. host_offers_all sets assist_count to 2, which covers the
// two keys given here and the two names in kAssistNames.
const int32_t kAssistKeys[16] = {65, 64};
const int32_t kAssistPads[16] = {0, 0};
const char* const kAssistNames[] = {"Rewind", "Fast-forward"};

int cdi_mods_commit(void*, const char*) { return 1; }
int cdi_mods_feature_count(void*) { return 1; }
// Only index 0 exists, in step with cdi_mods_feature_count. Fields not assigned here keep what the
// caller had in the record.
int cdi_mods_feature_get(void*, int index, RecompLauncherCModFeature* out) {
    if (index != 0 || !out) return 0;
    snprintf(out->id, sizeof out->id, "%s", "input-recording");
    snprintf(out->package_id, sizeof out->package_id, "%s", "cdi.diagnostics");
    snprintf(out->version, sizeof out->version, "%s", "1.0.0");
    snprintf(out->group, sizeof out->group, "%s", "Diagnostics");
    snprintf(out->package_name, sizeof out->package_name, "%s", "Gameplay Diagnostics");
    snprintf(out->name, sizeof out->name, "%s", "Gameplay Diagnostics");
    snprintf(out->description, sizeof out->description, "%s", "Records the pointing device once per field.");
    out->enabled = 1;
    return 1;
}
int cdi_mods_option_get(void*, const char*, const RecompLauncherCModFeature*, int, RecompLauncherCModOption*) {
    return 0;
}
int cdi_mods_choice_get(void*, const char*, const RecompLauncherCModFeature*, const RecompLauncherCModOption*, int,
                        RecompLauncherCModChoice*) {
    return 0;
}
int cdi_mods_set_option(void*, const char*, const RecompLauncherCModFeature*, const RecompLauncherCModOption*,
                        const char*) {
    return 0;
}
int cdi_mods_enable(void*, const char*, const char*, int) { return 1; }

// Value initialisation leaves the entries not assigned below null, so this provider has no package
// or resource callbacks.
RecompLauncherCModProvider cdi_mod_provider() {
    RecompLauncherCModProvider p{};
    p.commit = cdi_mods_commit;
    p.feature_count = cdi_mods_feature_count;
    p.feature_get = cdi_mods_feature_get;
    p.option_get = cdi_mods_option_get;
    p.choice_get = cdi_mods_choice_get;
    p.set_option = cdi_mods_set_option;
    p.set_feature_enabled = cdi_mods_enable;
    return p;
}
// Has static storage because launcher_test_host_cdi hands out its address; a local provider would
// leave the host with a dangling pointer.
const RecompLauncherCModProvider kCdiMods = cdi_mod_provider();

// Clears the whole record first, so a host function must make its own changes after this call.
// Each count below has to equal the length of its table, and label and value tables are read by
// the same index: resolution 2 is "4x" with value 4.
void host_offers_all(RecompLauncherCHost* h, const char* system_name, const char* console_id,
                     const char* config_path) {
    memset(h, 0, sizeof *h);
    h->title = "Test Game";
    h->region = "USA";
    h->system_name = system_name;
    h->console_id = console_id;
    h->media_noun = "ROM";
    h->config_path = config_path;
    h->player_count = 2;
    h->keyboard_mouse_offered = h->ps1_mouse_offered = h->guncon_offered = h->negcon_offered = 1;
    h->gyro_offered = h->pad_modes_offered = h->pad_mode_selectable = 1;
    h->virtual_stylus_offered = h->host_binding_arrays = h->deadzone_offered = h->mouse_button_binding = 1;
    h->assist_count = 2;
    h->assist_default_keys = kAssistKeys;
    h->assist_default_pads = kAssistPads;
    h->assist_names = kAssistNames;
    h->msu1_offered = h->solar_offered = h->integer_scale_offered = h->hdpack_offered = 1;
    h->zapper_offered = h->rom_patch_offered = 1;
    h->view_mode_labels = kViewModes;
    h->view_mode_label_count = 3;
    h->layout_labels = kLayoutLabels;
    h->layout_label_count = 2;
    h->aspect_mask = 6;
    h->display_aspect_offered = h->window_size_offered = 1;
    h->renderer_labels = kRendererLabels;
    h->renderer_ids = kRendererIds;
    h->renderer_choice_count = 2;
    h->renderer_offered = 1;
    h->resolution_labels = kResolutionLabels;
    h->resolution_values = kResolutionValues;
    h->resolution_count = 3;
    h->resolution_offered = 1;
    h->render_pipeline_offered = h->auto_quality_offered = h->sharp_fractional_offered = 1;
    h->affine_filter_offered = h->scaling_filter_offered = h->frame_blend_offered = 1;
    h->run_ahead_offered = h->record_replay_offered = h->shader_offered = h->fmv_filter_offered = 1;
    h->screen_kind_offered = h->scanlines_offered = h->rewind_offered = h->vsync_offered = 1;
    h->adaptive_vsync_offered = h->vrr_offered = h->widescreen_offered = h->adaptive_view_offered = 1;
    h->texture_filter_labels = kFilterLabels;
    h->texture_filter_values = kFilterValues;
    h->texture_filter_count = 2;
    h->language_names = kLanguages;
    h->language_count = 2;
    h->bios_used = 1;
}

} // namespace

void launcher_test_host_cdi(RecompLauncherCHost* h, const char* config_path, LauncherTestPrefs* prefs) {
    memset(h, 0, sizeof *h);
    h->title = "Orvane Pellin";
    h->region = "USA";
    h->system_name = "PHILIPS CD-I";
    h->console_id = "cdi";
    h->media_noun = "Disc";
    h->title_image = "assets/img/orvane-pellin-title.png";
    h->config_path = config_path;
    h->file_patterns = kCdiPatterns;
    h->file_pattern_count = 2;
    h->view_mode_labels = kCdiViewModes;
    h->view_mode_label_count = 2;
    h->hint_text = "Fit the original CD-i picture to the window. This does not expand the game's field of view.";
    h->window_size_offered = 1;
    h->bios_used = 1;
    h->verify_bios = launcher_test_verify_bios;
    h->verify_disc = launcher_test_verify_disc;
    h->persist_setup = launcher_test_persist_setup;
    // Comes back as the `user` argument of launcher_test_persist_setup, which stores nothing when
    // it is null.
    h->persist_user = prefs;
    h->player_count = 1;
    h->keyboard_mouse_offered = 1;
    h->host_binding_arrays = 1;
    h->mod_provider = &kCdiMods;
    h->bios_prepare_offered = 0;
}

void launcher_test_host_snes(RecompLauncherCHost* h, const char* config_path) {
    host_offers_all(h, "SUPER NINTENDO", "snes", config_path);
}

void launcher_test_host_wii(RecompLauncherCHost* h, const char* config_path) {
    host_offers_all(h, "NINTENDO WII", "wii", config_path);
    // Has to follow host_offers_all, which switches this offer on.
    h->display_aspect_offered = 0;
}

void launcher_test_host_psx(RecompLauncherCHost* h, const char* config_path) {
    host_offers_all(h, "PLAYSTATION", "psx", config_path);
    h->media_noun = "Disc";
}

// `name` must not be null, since strcmp reads it. An unknown name leaves `host` untouched, and
// `prefs` matters only for "cdi".
bool launcher_test_host_by_name(const char* name, RecompLauncherCHost* host, const char* config_path,
                                LauncherTestPrefs* prefs) {
    if (strcmp(name, "cdi") == 0) launcher_test_host_cdi(host, config_path, prefs);
    else if (strcmp(name, "snes") == 0) launcher_test_host_snes(host, config_path);
    else if (strcmp(name, "wii") == 0) launcher_test_host_wii(host, config_path);
    else if (strcmp(name, "psx") == 0) launcher_test_host_psx(host, config_path);
    else return false;
    return true;
}

// The return value says whether a verdict was reached, and out->ok holds the verdict. A missing or
// wrong file therefore still returns 1 with a message; 0 is returned only when the buffer cannot
// be allocated.
int launcher_test_verify_bios(const char* path, RecompLauncherCBiosCheck* out) {
    memset(out, 0, sizeof *out);
    FILE* f = path && *path ? fopen(path, "rb") : nullptr;
    if (!f) {
        snprintf(out->message, sizeof out->message, "%s", "Select your CD-i player BIOS.");
        return 1;
    }
    // One byte more than the accepted 524,288, so an oversized file shows itself: it yields
    // 524,289 bytes and fails the size test below instead of passing as a truncated match.
    const size_t want = 524289;
    uint8_t* buf = new (std::nothrow) uint8_t[want];
    if (!buf) {
        fclose(f);
        return 0;
    }
    size_t got = fread(buf, 1, want, f);
    // Has to be read before fclose, after which the stream may no longer be used.
    bool read_error = ferror(f) != 0;
    fclose(f);
    uint8_t digest[32];
    bool ok = false;
    // The digest is computed and compared only for a full-size, error-free read; otherwise
    // `digest` stays unset and is not looked at.
    if (got == 524288 && !read_error) {
        cdi_sha256(buf, got, digest);
        ok = memcmp(digest, g_launcher_test_cdi.bios_sha256, 32) == 0;
    }
    delete[] buf;
    out->ok = ok;
    snprintf(out->message, sizeof out->message, "%s",
             ok ? "Matches this build's compiled BIOS." : "Select the supported CD-i player BIOS that matches this build.");
    return 1;
}

// A path that cannot be opened and a disc that does not match both give status 3. They differ in
// the track count and region, which are filled only once the image has opened.
int launcher_test_verify_disc(const char* path, RecompLauncherCDiscCheck* out) {
    memset(out, 0, sizeof *out);
    CdiDiscImage img;
    if (!path || !cdi_disc_open(path, &img)) {
        out->status = 3;
        return 1;
    }
    bool match = false;
    // These cheap tests come first, so the whole BIN is hashed only if its mode, sector count and
    // exact size already fit. The cast makes the product 64 bits wide, so a large sector count
    // cannot wrap.
    if (img.track_mode == 2 && img.sector_count == g_launcher_test_cdi.disc_sectors &&
        img.size == (uint64_t)img.sector_count * CDI_RAW_SECTOR) {
        uint8_t digest[32];
        match = cdi_sha256_file(img.bin_path, digest) && memcmp(digest, g_launcher_test_cdi.disc_sha256, 32) == 0;
    }
    // Runs for a match and a mismatch alike, and only after img.bin_path has been used for
    // hashing.
    cdi_disc_close(&img);
    out->status = match ? 1 : 3;
    out->identified = match;
    out->track_count = 1;
    snprintf(out->region, sizeof out->region, "%s", "USA");
    return 1;
}

int launcher_test_persist_setup(void* user, const char* image_path, const char* bios_path) {
    LauncherTestPrefs* prefs = (LauncherTestPrefs*)user;
    if (!prefs || !image_path || !bios_path) return 0;
    // Both lengths are tested before either path is stored, so the preferences never hold one new
    // and one old path, or a cut one. 511 characters still fit with the terminator.
    if (strlen(image_path) >= 512 || strlen(bios_path) >= 512) return 0;
    snprintf(prefs->disc, sizeof prefs->disc, "%s", image_path);
    snprintf(prefs->bios, sizeof prefs->bios, "%s", bios_path);
    // Counts accepted setups, not written files: it rises with an empty config_path too, and also
    // when the fopen below fails.
    ++prefs->saves;
    if (!prefs->config_path.empty()) {
        // Mode "wb" replaces the whole file, so settings that were in it before are lost and only
        // the [assets] section remains.
        FILE* f = fopen(prefs->config_path.c_str(), "wb");
        if (!f) return 0;
        fprintf(f, "[assets]\nbios = %s\ndisc = %s\n", prefs->bios, prefs->disc);
        fclose(f);
    }
    return 0;
}

// The bytes depend only on `size` and `seed`, so equal arguments give equal images. The digest is
// taken from memory before the file is opened, so `sha256` is filled even when this returns false.
bool launcher_test_write_bios(const std::string& path, size_t size, uint32_t seed, uint8_t sha256[32]) {
    std::string data(size, '\0');
    // The added 1 makes seed 0 start at state 1; a xorshift generator that starts at 0 yields
    // nothing but zeros.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        // One xorshift32 step per byte, of which the top eight bits are kept. With seed 0 the
        // state goes from 1 to 0x2001, stays there after the right shift, and ends at 0x42021, so
        // the first byte is 0.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = (char)(x >> 24);
    }
    if (sha256) cdi_sha256(data.data(), data.size(), sha256);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, size, f) == size;
    // fclose runs even after a short write, and its result counts because buffered data may fail
    // only when it is flushed.
    return fclose(f) == 0 && ok;
}

bool launcher_test_write_cue(const std::string& cue_path, const std::string& bin_name, uint32_t sectors, int mode,
                             uint8_t sha256[32]) {
    // Keeps the slash: "a/b/x.cue" gives "a/b/". Without a slash rfind returns npos, npos + 1
    // wraps to 0, and the empty prefix puts the BIN in the working directory.
    std::string dir = cue_path.substr(0, cue_path.rfind('/') + 1);
    std::string bin_path = dir + bin_name;
    FILE* cue = fopen(cue_path.c_str(), "wb");
    if (!cue) return false;
    // The CUE names the BIN without its directory, which works because both files are written side
    // by side.
    fprintf(cue, "FILE \"%s\" BINARY\n  TRACK 01 MODE%d/2352\n    INDEX 01 00:00:00\n", bin_name.c_str(), mode);
    if (fclose(cue) != 0) return false;
    int fd = open(bin_path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    if (fd < 0) return false;
    // One sector with a header in the given mode, then holes to the size.
    uint8_t sector[2352] = {0};
    // Bytes 0 to 11 form the CD sync pattern, 00, ten times FF, 00. Byte 15 is the header's mode
    // byte, and the address bytes 12 to 14 stay zero.
    memset(sector + 1, 0xFF, 10);
    sector[15] = (uint8_t)mode;
    // ftruncate sets the final size in either direction: 3 sectors give 7,056 bytes with the last
    // two sectors reading as zeros, and 0 sectors cut the file to nothing.
    bool ok = write(fd, sector, sizeof sector) == (ssize_t)sizeof sector &&
              ftruncate(fd, (off_t)sectors * 2352) == 0;
    // close comes first in the expression, so the descriptor is released even after a failed
    // write.
    ok = close(fd) == 0 && ok;
    if (ok && sha256) ok = cdi_sha256_file(bin_path.c_str(), sha256) != 0;
    return ok;
}
