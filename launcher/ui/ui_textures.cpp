// Loading and freeing the shared textures.
#include "launcher/ui/ui_textures.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/launcher_paks.h"
#include "launcher/model/recomp_emoji_flags.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/ui_assets.h"
#include "launcher/ui/launcher_cover_buttons.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Fills the shared textures from the assets folder for one run and releases them at its end. The
// system profile chooses the pictures, with fixed names where it gives none, and a picture that
// can't be loaded leaves its texture empty instead of stopping the set-up. Pad pictures are first
// sniffed by their leading bytes, a PNG signature or a TGA depth, to choose between a plain and a
// colour-keyed load. Loading overwrites the handles without releasing them, so `ui_textures_free`
// has to run between two loads.
const unsigned char kPng[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

void load(LauncherTexture* t, const std::string& name) {
    *t = LauncherTexture{};
    // The texture was emptied first, so a failed load doesn't leave an old id that would still be
    // drawn.
    launcher_texture_load(t, asset(name.c_str()).c_str());
}

bool set(const char* s) {
    return s && *s;
}

void release(LauncherTexture* t) {
    launcher_texture_free(t);
    *t = LauncherTexture{};
}

} // namespace

bool ui_pad_loads_plain(const char* path) {
    if (!path) return false;
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    unsigned char head[18];
    size_t n = fread(head, 1, sizeof head, f); // a folder reads nothing
    fclose(f);
    if (n < sizeof head) return false;
    // Byte 16 of the 18-byte TGA header is the pixel depth. At 32 bits the picture can carry its
    // own alpha; a 24-bit TGA returns false here and gets its transparency from the colour key.
    return memcmp(head, kPng, sizeof kPng) == 0 || head[16] == 32;
}

LauncherTexture* ui_load_pad_texture(LauncherTexture* out, const char* path) {
    *out = LauncherTexture{};
    if (ui_pad_loads_plain(path)) return launcher_texture_load(out, path);
    return launcher_texture_load_colorkey(out, path, 24);
}

void ui_textures_load(LauncherModel* m) {
    const LauncherSystemProfile* prof = m->profile;
    load(&g_boxart, set(m->title_image) ? m->title_image : "assets/img/boxart.tga");
    g_source_boxart_path.clear();
    if (prof && prof->console_id && strcmp(prof->console_id, "psx") == 0) cover_show(m);

    // A null name takes the default picture, but an empty name means that the system has none, and
    // the texture stays empty.
    const char* pad = prof && prof->pad_picture ? prof->pad_picture : "pad.tga";
    g_pad = LauncherTexture{};
    if (*pad) ui_load_pad_texture(&g_pad, asset((std::string("assets/img/") + pad).c_str()).c_str());
    g_pad_analog = g_pad_digital = LauncherTexture{};
    if (prof && set(prof->pad_picture_analog)) load(&g_pad_analog, std::string("assets/img/") + prof->pad_picture_analog);
    if (prof && set(prof->pad_picture_digital))
        load(&g_pad_digital, std::string("assets/img/") + prof->pad_picture_digital);

    load(&g_brand, "assets/img/brand_game.tga");
    // The game's own brand picture comes first; the profile's or the default mark is tried only
    // when that gave no texture.
    if (!g_brand.id) {
        const char* brand = prof && prof->brand_picture ? prof->brand_picture : "brand_mark.tga";
        if (*brand) load(&g_brand, std::string("assets/img/") + brand);
    }
    g_wordmark = LauncherTexture{};
    if (prof && set(prof->wordmark_picture)) load(&g_wordmark, std::string("assets/img/") + prof->wordmark_picture);
    for (int i = 0; i < 5; ++i) g_cart[i] = LauncherTexture{};
    // Cartridge pictures are loaded only for a system with at least one pak port. All five entries
    // were emptied above, so releasing them later works either way.
    if (launcher_model_pak_ports(m) >= 1)
        for (int i = 0; i < 5; ++i) load(&g_cart[i], std::string("assets/img/") + kCartFiles[i]);
    load(&g_verdict_ok, "assets/img/verdict_ok.tga");
    load(&g_verdict_warn, "assets/img/verdict_warn.tga");
    load(&g_verdict_bad, "assets/img/verdict_bad.tga");
    load(&g_verdict_none, "assets/img/verdict_none.tga");
    load(&g_memcard, "assets/img/memcard.tga");
    // A missing flag sheet is only reported, and the set-up still completes.
    if (!recomp_emoji_flags_load(asset("assets/img/flags.png").c_str()))
        fprintf(stderr, "[rui] no flag sheet at assets/img/flags.png; flags fall back to the emoji provider\n");
}

void ui_textures_free() {
    artwork_gallery_free();
    release(&g_boxart);
    // This texture and `g_fixed_controller` aren't loaded directly by `ui_textures_load`, but they
    // are released here with the rest.
    release(&g_source_boxart);
    g_source_boxart_path.clear();
    release(&g_fixed_controller);
    release(&g_pad);
    release(&g_pad_analog);
    release(&g_pad_digital);
    release(&g_brand);
    release(&g_verdict_ok);
    release(&g_verdict_warn);
    release(&g_verdict_bad);
    release(&g_verdict_none);
    release(&g_memcard);
    release(&g_wordmark);
    for (LauncherTexture& t : g_cart) release(&t);
}
