// Least behaviour of operations whose components have not landed yet. Each
// stub goes when its component brings the real operation.
#include "launcher/model/launcher_model_pending.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_names.h"

void launcher_model_set_rom(LauncherModel* model, const char* path) {
    if (!model) return;
    safe_copy(model->image_path, sizeof model->image_path, path);
    model->image_chosen = model->image_path[0] != '\0';
}

int lm_try_cached_rom_name(const char* name, char* out) {
    if (!name || !*name || strlen(name) >= 1024 || !out) return 0;
    FILE* f = fopen(name, "rb");
    if (!f) return 0;
    char line[1024];
    bool got = fgets(line, sizeof line, f) != nullptr;
    fclose(f);
    if (!got) return 0;
    line[strcspn(line, "\r\n")] = '\0';
    if (!line[0]) return 0;
    FILE* image = fopen(line, "rb");
    if (!image) return 0;
    fclose(image);
    safe_copy(out, 1024, line);
    return 1;
}

void lm_persist_cart_rom(const LauncherModel*) {}
void launcher_model_refresh_bios_status(LauncherModel*) {}
void launcher_model_apply_renderer_settings(LauncherModel*) {}
void launcher_model_apply_internal_resolution_settings(LauncherModel*) {}
void launcher_model_custom_content_poll(LauncherModel*) {}
void lm_inspect_host_card(LauncherModel*, int) {}
void lm_inspect_tpak(LauncherModel*, int) {}
void launcher_model_password_reload(LauncherModel*) {}
