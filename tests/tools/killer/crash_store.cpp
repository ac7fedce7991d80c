// crash_store KIND DIR seed|loop|start: one store of a user file, run the
// way the player, the launcher or the mod catalog runs it, for the kill
// rounds of killer.py.
//   seed   makes DIR ready: the target holds the old content, DIR/old and
//          DIR/new hold the two contents the loop alternates between.
//   loop   prints "ready", then stores new, old, new, ... until killed, and
//          an "s" after each store.
//   start  what the next start does for this store (a store's own sweep, the
//          catalog opening, the settings load), then exits.
// KIND: nvram, player-config, config-ini, save-import, memcard, mod-commit,
// mod-install (DIR/archives/NNN.rmod are made by the caller), and the key
// files: keybinds, n64-binds, nes-binds, genesis-binds, gb-binds, pad-binds,
// psx-binds, kb-profile.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/bindings/launcher_ini.h"
#include "launcher/bindings/recompui_keybinds.h"
#include "launcher/bindings/rui_gb_binds.h"
#include "launcher/bindings/rui_kbp.h"
#include "launcher/bindings/rui_genesis_binds.h"
#include "launcher/bindings/rui_n64_binds.h"
#include "launcher/bindings/rui_nes_binds.h"
#include "launcher/bindings/rui_pad_consoles.h"
#include "launcher/bindings/rui_psx_binds.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/model/launcher_settings.h"
#include "mods/rmod.h"
#include "mods/rmod_commit.h"
#include "mods/rmod_install.h"
#include "mods/rmod_scan.h"
#include "mods/rmod_selection.h"
#include "platform/atomic_file.h"
#include "player/devices/nvram.h"
#include "player/shell/player_config.h"
#include "tests/support/launcher_hosts.h"

namespace {

std::string g_dir;
const char kGame[] = "cdi.orvane-pellin";
// The SHA-256 of the image file "image" (the five bytes "image").
const char kSha[] = "6105d6cc76af400325e94d588ce511be5bfdbb73b437dc51eca43917d7a43e3d";

std::string at(const std::string& name) { return g_dir + "/" + name; }

void put(const std::string& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0) {
        perror(path.c_str());
        exit(1);
    }
}

std::string get(const std::string& path) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

void check(bool ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "crash_store: %s failed\n", what);
        exit(1);
    }
}

// ---- the stores, each as `store(second)` --------------------------------

void nvram(bool second) {
    for (uint32_t i = 0; i < 32768; ++i) nvram_set_byte(i, uint8_t(second ? i * 7 + 1 : 0xA5 ^ i));
    check(nvram_save_sram(at("nvram.bin").c_str()) == 1, "nvram save");
}

void player_config(bool second) {
    PlayerConfig c;
    cdi_player_config_defaults(&c);
    if (second) {
        c.volume = 37;
        c.fullscreen = 1;
        snprintf(c.bios, sizeof c.bios, "%s", "/home/user/cdi/bios.rom");
    }
    check(cdi_player_config_save(at("player.cfg").c_str(), &c) == 1, "player.cfg save");
}

void config_ini(bool second) {
    check(launcher_ini_kv_write_status(at("config.ini").c_str(), "Sound", "Volume", second ? "40" : "100") == 1,
          "config.ini save");
}

void save_import(bool second) {
    check(lm_import_file_atomic(at(second ? "b.srm" : "a.srm").c_str(), at("game.srm").c_str()) == 1,
          "save import");
}

// The key files: one binding changed and written the way the launcher's
// binding pages write it; `load` is what the next start reads.
struct KeyFile {
    const char* kind;
    const char* file;
    void (*load)(const char* path);
    int (*store)(const char* path, bool second);
};

const KeyFile kKeyFiles[] = {
    {"keybinds", "keybinds.ini", [](const char* p) { recompui_keybinds_init_path(p); },
     [](const char*, bool second) {
         recompui_keybinds_set_button(1, 0, second ? 26 : 27);
         return recompui_keybinds_save();
     }},
    {"n64-binds", "input.cfg", rui_n64_binds_init,
     [](const char* p, bool second) { return rui_n64_binds_set(p, 0, 0, 0, RUI_N64_KEY, second ? 30 : 31); }},
    {"nes-binds", "nes.ini", rui_nes_binds_init,
     [](const char* p, bool second) { return rui_nes_binds_set(p, 0, 0, second ? 40 : 41); }},
    {"genesis-binds", "settings.ini", rui_genesis_binds_init,
     [](const char* p, bool second) { return rui_genesis_binds_set_key(p, 0, 0, second ? 50 : 51); }},
    {"gb-binds", "runtime_prefs.ini", rui_gb_binds_init,
     [](const char* p, bool second) { return rui_gb_binds_set_slot(p, 0, 0, second ? 60 : 61); }},
    {"pad-binds", "input.ini", [](const char* p) { rui_psx_pad_binds_init(p); },
     [](const char* p, bool second) {
         return rui_psx_pad_binds_set(p, "030000005e0400008e02000014010000", 4, 1, second ? 0 : 1, 1);
     }},
    {"psx-binds", "psx.ini", [](const char* p) { rui_psx_binds_init(p); },
     [](const char* p, bool second) { return rui_psx_binds_set(p, 0, 0, second ? 30 : 31); }},
    // A keyboard profile saved over itself from the PlayStation keys.
    {"kb-profile", "profiles/Fast.ini",
     [](const char*) {
         rui_psx_binds_init(at("psx.ini").c_str());
         char names[4][RUI_KBP_NAME_SIZE];
         rui_kbp_list(at("profiles").c_str(), names, 4);  // what the profile row does first
     },
     [](const char*, bool second) {
         const std::string keys = at("psx.ini");
         if (!rui_psx_binds_set(keys.c_str(), 0, 0, second ? 30 : 31)) return 0;
         return rui_kbp_save_as(&kPsxAdapter, at("profiles").c_str(), "Fast", keys.c_str(), 0, 1) == RUI_KBP_OK ? 1 : 0;
     }},
};

const KeyFile* key_file(const std::string& kind) {
    for (const KeyFile& k : kKeyFiles)
        if (kind == k.kind) return &k;
    return nullptr;
}

void key_store(const KeyFile* k, bool second) {
    const std::string path = at(k->file);
    check(k->store(path.c_str(), second) == 1, k->kind);
}

Runtime* open_catalog() {
    Runtime* h = rmod_create();
    check(h && rmod_initialize(h, at("mods").c_str(), kGame, kSha) == 1, "catalog opening");
    return h;
}

void mod_commit(Runtime* h, bool second) {
    check(rmod_option_set(h, "alpha", "hud", "speed", second ? "7" : "3") == 1, "option");
    check(rmod_commit(h, at("image").c_str()) == 1, "commit");
}

int seed(const std::string& kind) {
    if (const KeyFile* k = key_file(kind)) {
        // A file with a line of the user's own, which every store keeps.
        const std::string path = at(k->file);
        const std::string file = k->file;
        if (file.find('/') != std::string::npos) mkdir(at(file.substr(0, file.rfind('/'))).c_str(), 0755);
        put(path, "# the user's own line\n[other]\nkept = 1\n");
        k->load(path.c_str());
        key_store(k, true);
        put(at("new"), get(path));
        key_store(k, false);
        put(at("old"), get(path));
        return 0;
    }
    auto both = [](const std::string& target, void (*store)(bool)) {
        store(true);
        put(at("new"), get(at(target)));
        store(false);
        put(at("old"), get(at(target)));
    };
    if (kind == "nvram") both("nvram.bin", nvram);
    else if (kind == "player-config") both("player.cfg", player_config);
    else if (kind == "config-ini") {
        put(at("config.ini"), "# kept as written\n[Graphics]\nFullscreen = 1\n\n[Sound]\nVolume = 100\n");
        both("config.ini", config_ini);
    } else if (kind == "save-import") {
        put(at("a.srm"), std::string(8192, 'a'));
        put(at("b.srm"), std::string(8192, 'b'));
        both("game.srm", save_import);
    } else if (kind == "memcard") {
        std::vector<uint8_t> card(RECOMPUI_MEMCARD_BYTES);
        recompui_memcard_blank_image(card.data());
        put(at("new"), std::string(card.begin(), card.end()));
    } else if (kind == "mod-commit") {
        put(at("image"), "image");
        Runtime* h = open_catalog();
        check(rmod_install(h, at("archives/000.rmod").c_str()) == 1, "install");
        mod_commit(h, true);
        put(at("new"), get(at("mods/state.toml")));
        mod_commit(h, false);
        put(at("old"), get(at("mods/state.toml")));
        rmod_destroy(h);
    } else if (kind != "mod-install") {
        return 2;
    }
    return 0;
}

int loop(const std::string& kind) {
    Runtime* h = kind == "mod-commit" || kind == "mod-install" ? open_catalog() : nullptr;
    const KeyFile* k = key_file(kind);
    if (k) k->load(at(k->file).c_str());
    printf("ready\n");
    fflush(stdout);
    for (unsigned n = 0;; ++n) {
        const bool second = n % 2 == 0;
        if (k) key_store(k, second);
        else if (kind == "nvram") nvram(second);
        else if (kind == "player-config") player_config(second);
        else if (kind == "config-ini") config_ini(second);
        else if (kind == "save-import") save_import(second);
        else if (kind == "memcard") {
            // A new card each time: made whole or not at all.
            check(recompui_memcard_format_file(at("card.mcr").c_str()) == 0, "format");
            unlink(at("card.mcr").c_str());
        }
        else if (kind == "mod-commit") mod_commit(h, second);
        else if (kind == "mod-install") {
            char name[32];
            snprintf(name, sizeof name, "archives/%03u.rmod", n);
            if (access(at(name).c_str(), F_OK) != 0) pause();
            check(rmod_install(h, at(name).c_str()) == 1, "install");
        } else return 2;
        // One mark a store, so the caller can time them.
        fputc('s', stdout);
        fflush(stdout);
    }
}

int start(const std::string& kind) {
    if (const KeyFile* k = key_file(kind)) {
        k->load(at(k->file).c_str());
    } else if (kind == "nvram") {
        recomp_atomic_file_sweep(at("nvram.bin").c_str());
    } else if (kind == "player-config") {
        recomp_atomic_file_sweep(at("player.cfg").c_str());
    } else if (kind == "config-ini") {
        RecompLauncherCHost host;
        const std::string path = at("config.ini");
        launcher_test_host_snes(&host, path.c_str());
        static LauncherSettings s;
        launcher_settings_load(&s, &host);
    } else if (kind == "save-import") {
        save_import(false);
    } else if (kind == "memcard") {
        // The next format of the same card (refused when the card is there).
        recompui_memcard_format_file(at("card.mcr").c_str());
        unlink(at("card.mcr").c_str());
    } else if (kind == "mod-commit" || kind == "mod-install") {
        rmod_destroy(open_catalog());
    } else {
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: crash_store KIND DIR seed|loop|start\n");
        return 2;
    }
    const std::string kind = argv[1], mode = argv[3];
    g_dir = argv[2];
    if (mode == "seed") return seed(kind);
    if (mode == "loop") return loop(kind);
    if (mode == "start") return start(kind);
    return 2;
}
