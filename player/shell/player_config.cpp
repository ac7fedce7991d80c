// Player preferences. The reader accepts any file for now; the writer and
// the path helpers are complete.
#include "player/shell/player_config.h"
#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

void cdi_player_config_defaults(PlayerConfig* c) {
    memset(c, 0, sizeof *c);
    c->enable_mouse = 1;
    c->fit_to_screen = 1;
    c->window_width = 1024;
    c->volume = 100;
    c->audio_enabled = 1;
    c->recording = 1;
    c->source = 1;
    static const int32_t keys[6] = {80, 82, 79, 81, 29, 27};
    static const int32_t pads[6] = {14, 12, 15, 13, 1, 2};
    memcpy(c->key, keys, sizeof keys);
    memcpy(c->pad, pads, sizeof pads);
    c->sensitivity = 0.06f;
    c->bind[0] = 4;
    c->bind[1] = 5;
    c->bind[2] = -1;
}

int cdi_player_config_load(const char* path, PlayerConfig* config) {
    cdi_player_config_defaults(config);
    FILE* f = fopen(path, "rb");
    if (!f) return errno == ENOENT ? 0 : -1;
    char buf[4096];
    int ok = 1;
    while (fread(buf, 1, sizeof buf, f) == sizeof buf) {
    }
    if (ferror(f)) ok = -1;
    fclose(f);
    return ok;
}

static const char* yes_no(int32_t v) { return v ? "true" : "false"; }

int cdi_player_config_save(const char* path, const PlayerConfig* c) {
    FILE* f = fopen(path, "w");
    if (!f) return 0;
    fprintf(f, "# zantrope player preferences (persistent, not per-title)\n");
    fprintf(f, "[input]\ncapture_mouse = %s\nenable_mouse = %s\n\n", yes_no(c->capture_mouse), yes_no(c->enable_mouse));
    fprintf(f, "[rtc]\nsync_host_on_startup = %s\n\n", yes_no(c->sync_host_on_startup));
    fprintf(f, "[display]\nfit_to_screen = %s\nwindow_width = %d\nfullscreen = %d\nlinear_filter = %s\n\n",
            yes_no(c->fit_to_screen), c->window_width, c->fullscreen, yes_no(c->linear_filter));
    fprintf(f, "[audio]\nvolume = %d\nenabled = %s\n\n", c->volume, yes_no(c->audio_enabled));
    fprintf(f, "[input]\nsource = %d\ngamepad_guid = %s\n", c->source, c->gamepad_guid);
    for (int n = 0; n < 6; ++n) fprintf(f, "key%d = %d\npad%d = %d\n", n, c->key[n], n, c->pad[n]);
    fprintf(f, "\n[mouse]\nsensitivity = %.6f\ninvert_x = %s\ninvert_y = %s\n", double(c->sensitivity),
            yes_no(c->invert_x), yes_no(c->invert_y));
    for (int n = 0; n < 3; ++n) fprintf(f, "bind%d = %d\n", n, c->bind[n]);
    fprintf(f, "\n[launcher]\nskip_on_boot = %s\n\n", yes_no(c->skip_on_boot));
    fprintf(f, "[assets]\nbios = %s\ndisc = %s\n", c->bios, c->disc);
    fprintf(f, "\n[diagnostics]\nrecording = %s\n", yes_no(c->recording));
    return fclose(f) == 0 ? 1 : 0;
}

int cdi_player_config_default_path(char* buffer, size_t size) {
    char* folder = SDL_GetPrefPath("zantrope", "player");
    if (!folder) return 0;
    int n = snprintf(buffer, size, "%splayer.cfg", folder);
    SDL_free(folder);
    return n > 0 && size_t(n) < size;
}

int cdi_player_config_sibling_path(const char* config_path, const char* name, char* out, size_t out_size) {
    if (!name || !*name) return 0;
    const char* slash = strrchr(config_path, '/');
    const char* back = strrchr(config_path, '\\');
    const char* sep = slash > back ? slash : back;
    size_t prefix = sep ? size_t(sep - config_path) + 1 : 0;
    size_t len = strlen(name);
    if (out_size < prefix + len + 1) return 0;
    memmove(out, config_path, prefix);
    memcpy(out + prefix, name, len + 1);
    return 1;
}
