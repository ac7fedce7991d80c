// Start-up, command line and shutdown of the player.
#include "player/core/startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "guest/guest_scheme.h"
#include "mods/mod_session.h"
#include "platform/atomic_file.h"
#include "platform/host_clock.h"
#include "player/core/cpu.h"
#include "player/core/debug.h"
#include "player/core/dispatch.h"
#include "player/core/memory.h"
#include "player/core/sha256.h"
#include "player/core/timing.h"
#include "player/core/trampoline.h"
#include "player/devices/input_state.h"
#include "player/devices/mcd212.h"
#include "player/devices/media.h"
#include "player/devices/nvram.h"
#include "player/devices/periph.h"
#include "player/devices/slave.h"
#include "player/shell/capture.h"
#include "player/shell/frontend.h"
#include "player/shell/launcher_bridge.h"
#include "player/shell/player_config.h"

// Takes the player from its command line to an exit code. Options, stored preferences and
// sometimes the launcher settle which BIOS and disc are used; the BIOS is then checked, the disc
// mounted, the devices reset and the guest run in the trampoline. A step that fails before the run
// returns at once, so each later step can count on the earlier ones. After the run the capture is
// closed first, then the front end, and the battery image is saved last.
static const char kTitle[] = "Orvane Pellin";
static const char kVersion[] = "0.0.5";
static const uint32_t kRomFileLimit = 1048576;
static const uint32_t kBiosSize = 524288;

static const char kUsage[] =
    "usage: Trevalo <cdrtos.rom> [--disc image.cue] [--headless] [--exit-on-stop]\n"
    "                  [--input-script <frame:mask,...>]\n"
    "  boots the recompiled CD-RTOS system ROM (player build: no debug server).\n"
    "  --exit-on-stop: diagnostic one-shot; exit at the first STOP\n"
    "          instead of advancing devices until an interrupt.\n"
    "  --headless: disable the SDL display and physical input frontend.\n"
    "  --disc: insert a single-track Mode-2 CUE/BIN image at power-on.\n"
    "  --cosim-inject: MC-CDI-016 fault injection (see COSIM-SPEC.md\n"
    "          §5); also settable via env CDI_COSIM_INJECT.\n"
    "  --input-script: deterministic dev input transitions applied\n"
    "          immediately after each named completed frame.\n";

namespace {

// None means that neither launcher option was given, which leaves the choice to the stored
// preferences and to whether a BIOS was named. With both options on the command line the later one
// wins.
enum class LauncherChoice { None, On, Off };

// The pointers are borrowed: they lead into argv or into the static buffers of cdi_player_main,
// and nothing here is freed.
struct StartupArgs {
    const char* bios = nullptr;
    const char* disc = nullptr;
    const char* input_script = nullptr;
    const char* inject = nullptr;
    bool headless = false;
    bool exit_on_stop = false;
    LauncherChoice launcher = LauncherChoice::None;
};

}  // namespace

static bool is_dev_only_option(const char* a) {
    static const char* const kDevOnly[] = {"--port", "--hold", "--fault-hold", "--stop-seq", "--stop-frame",
                                           "--cosim-session"};
    for (const char* o : kDevOnly)
        if (strcmp(a, o) == 0) return true;
    return false;
}

// Returns -1 to go on, else the exit code to return at once.
static int parse_command_line(int argc, char** argv, StartupArgs* out) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Options that take a value match only when another argument follows, which keeps
        // argv[++i] inside the array.
        bool has_value = i + 1 < argc;
        // Help and version end the parse where they stand: "--help --port" returns 0, while
        // "--port --help" has already returned 2.
        if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            printf("Usage: %s <player.rom> --disc <game.cue> [--launcher|--no-launcher] [--headless]\n", argv[0]);
            printf("Every option and variable is listed in README.md.\n");
            return 0;
        }
        if (strcmp(a, "--version") == 0) {
            printf("%s %s\n", kTitle, kVersion);
            return 0;
        }
        // Refused by name rather than passed over, because the value of such an option, say the
        // 4000 of "--port 4000", has no leading dash and could end up as the BIOS path below.
        if (is_dev_only_option(a)) {
            fprintf(stderr, "[cdi] %s needs a development build; this player build has no debug server, rings or debug holds\n", a);
            return 2;
        }
        if (strcmp(a, "--exit-on-stop") == 0) {
            out->exit_on_stop = true;
        } else if (strcmp(a, "--headless") == 0) {
            out->headless = true;
        } else if (strcmp(a, "--launcher") == 0) {
            out->launcher = LauncherChoice::On;
        } else if (strcmp(a, "--no-launcher") == 0) {
            out->launcher = LauncherChoice::Off;
        } else if (strcmp(a, "--disc") == 0 && has_value) {
            out->disc = argv[++i];
        } else if (strcmp(a, "--cosim-inject") == 0 && has_value) {
            out->inject = argv[++i];
        } else if (strcmp(a, "--input-script") == 0 && has_value) {
            out->input_script = argv[++i];
        } else if (cdi_capture_parse_arg(argc, argv, &i)) {
            // Any option the capture parser accepts also makes the run headless. It gets i by
            // address, so it can step past values of its own.
            out->headless = true;
        } else if (a[0] != '-') {
            // With several plain arguments the last one is the BIOS path.
            out->bios = a;
        }
    }
    return -1;
}

// The guest run's speed: every instruction it executed (generated or
// interpreted) over the wall time from its entry to its end.
static void report_run_speed(double seconds) {
    const unsigned long long insns = g_native_insn_count + debug_interpreted_instructions();
    // A run too short for the clock to measure reports a rate of 0 instead of dividing by zero.
    const double per_second = seconds > 0 ? double(insns) / seconds : 0.0;
    printf("[cdi] guest run: %llu instructions in %.1f ms, %.0f instructions per second\n", insns, seconds * 1e3,
           per_second);
}

static bool both_asset_paths(const PlayerConfig& prefs) { return prefs.bios[0] && prefs.disc[0]; }

// The stored paths count only as a pair: with a BIOS stored but no disc, neither is used. A path
// from the command line is kept, so the pair fills only what is missing.
static void fill_from_assets(StartupArgs* args, const PlayerConfig& prefs) {
    if (!both_asset_paths(prefs)) return;
    if (!args->bios) args->bios = prefs.bios;
    if (!args->disc) args->disc = prefs.disc;
}

// The top byte is widened before its shift, since a value such as 0x80 moved up 24 bits does not
// fit a signed int.
static uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Loads and checks the BIOS; fills the reset vectors and digest. Returns -1
// when it was accepted, else the exit code.
static int load_bios(const char* path, uint32_t* reset_ssp, uint32_t* reset_pc, uint8_t digest[32]) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "[cdi] cannot open %s\n", path);
        return 1;
    }
    // A failed seek leaves -1, which the range check below turns away together with files that are
    // too short or too long.
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    if (size < 9 || size > long(kRomFileLimit)) {
        fprintf(stderr, "[cdi] bad ROM size %ld (window is %u)\n", size, kRomFileLimit);
        fclose(f);
        return 1;
    }
    uint8_t* image = static_cast<uint8_t*>(malloc(size_t(size)));
    // The order matters: a failed allocation stops the chain before fread could write through a
    // null pointer. A short read counts as a failure too.
    bool read_ok = image && fseek(f, 0, SEEK_SET) == 0 && fread(image, 1, size_t(size), f) == size_t(size);
    fclose(f);
    if (!read_ok) {
        fprintf(stderr, "[cdi] ROM read failed\n");
        free(image);
        return 1;
    }
    cdi_sha256(image, size_t(size), digest);
    // The generated code fits one BIOS image only, so both the exact size and the digest must
    // match. This refusal returns 2, while files that cannot be opened or read return 1.
    if (size != long(kBiosSize) || memcmp(digest, cdi_compiled_bios_sha256, 32) != 0) {
        fprintf(stderr, "[cdi] BIOS differs from the statically compiled image; regenerate for this BIOS\n");
        free(image);
        return 2;
    }
    *reset_ssp = be32(image);
    *reset_pc = be32(image + 4);
    cdi_bus_load_rom(image, kBiosSize);
    free(image);
    return -1;
}

// Returns 0 for help, version, a launcher result of 1 and a completed run; 2 for a
// development-only option or a BIOS that does not match; and 1 for the other failures, including a
// battery save that fails after the run.
int cdi_player_main(int argc, char** argv) {
    // Unbuffered output keeps the two streams in step with each other and loses no text if the
    // process dies.
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    // A file-size limit fails the write (the battery save reports it)
    // instead of killing the player.
    signal(SIGXFSZ, SIG_IGN);

    StartupArgs args;
    int early = parse_command_line(argc, argv, &args);
    if (early >= 0) return early;

    // These buffers are static because args may point into them until the BIOS and disc have been
    // opened.
    static PlayerConfig prefs;
    // The defaults are needed even when no file is read, because the front end and the diagnostics
    // take their settings from prefs in every run. They are also what gets written when loading
    // returns 0.
    cdi_player_config_defaults(&prefs);
    static char prefs_path[1024];
    static char battery_path[1024];
    static char launcher_bios[512];
    static char launcher_disc[512];

    const char* env_path = getenv("CDI_PLAYER_CONFIG_PATH");
    // Injected, scripted and headless runs leave the preference file and the battery image alone,
    // unless CDI_PLAYER_CONFIG_PATH is set. Setting it to an empty string is enough: the file is
    // then used at its default path.
    bool prefs_in_use = env_path || !(args.inject || args.input_script || args.headless);
    if (prefs_in_use) {
        if (env_path && *env_path) {
            // At most 1023 characters pass, which leaves room for the terminator that strcpy adds.
            if (strlen(env_path) > sizeof prefs_path - 1) {
                fprintf(stderr, "[config] CDI_PLAYER_CONFIG_PATH is too long\n");
                return 1;
            }
            strcpy(prefs_path, env_path);
        } else if (!cdi_player_config_default_path(prefs_path, sizeof prefs_path)) {
            fprintf(stderr, "[config] cannot determine the user preference path\n");
            return 1;
        }
        int loaded = cdi_player_config_load(prefs_path, &prefs);
        if (loaded < 0) return 1;
        if (loaded == 0 && !cdi_player_config_save(prefs_path, &prefs)) {
            fprintf(stderr, "[config] cannot create %s\n", prefs_path);
            return 1;
        }
        printf("[config] %s (capture_mouse=%s, rtc_sync=%s)\n", prefs_path, prefs.capture_mouse ? "on" : "off",
               prefs.sync_host_on_startup ? "on" : "off");
        // The battery image sits beside the preference file, so choosing another preference path
        // also chooses another battery.
        if (!cdi_player_config_sibling_path(prefs_path, "nvram.bin", battery_path, sizeof battery_path)) {
            fprintf(stderr, "[nvram] cannot form the battery-file path\n");
            return 1;
        }
        // Saves cut short by a crash of an earlier run leave temporaries.
        recomp_atomic_file_sweep(prefs_path);
        recomp_atomic_file_sweep(battery_path);
        if (args.launcher == LauncherChoice::Off) {
            fill_from_assets(&args, prefs);
        } else if (args.launcher == LauncherChoice::None && prefs.skip_on_boot && both_asset_paths(prefs)) {
            fill_from_assets(&args, prefs);
        } else if (args.launcher == LauncherChoice::None && args.bios) {
            // The command line names the BIOS: no launcher.
        } else {
            // Reached with --launcher, or when no BIOS was named, no launcher option was given and
            // the preferences do not skip the launcher with both paths stored.
            int r = cdi_launcher_run(args.bios, args.disc, launcher_bios, sizeof launcher_bios, launcher_disc,
                                     sizeof launcher_disc, &prefs, prefs_path);
            if (r == 1) return 0;
            if (r != 0) return 1;
            args.bios = launcher_bios;
            // An empty disc path becomes null, so that the check for a missing disc below catches
            // it.
            args.disc = launcher_disc[0] ? launcher_disc : nullptr;
        }
    }

    cdi_frontend_configure(&prefs);
    printf("%s — Philips CD-i (SCC68070) static-recomp runtime\n", kTitle);
    printf("[cpu] original profile: native OS-9 with clean-room fallback for uncovered code\n");
    printf("[video] native span HLE scanout\n");

    if (!args.bios) {
        fputs(kUsage, stderr);
        return 1;
    }
    if (!args.disc) {
        fprintf(stderr, "[cdi] %s requires both a CD-i BIOS and --disc <game.cue>\n", kTitle);
        return 1;
    }

    uint32_t reset_ssp = 0, reset_pc = 0;
    uint8_t digest[32];
    int bios_result = load_bios(args.bios, &reset_ssp, &reset_pc, digest);
    if (bios_result >= 0) return bios_result;

    cdi_media_init();
    if (!cdi_media_mount(args.disc)) return 1;

    char digest_text[65];
    if (cdi_media_present()) {
        if (!cdi_media_original_sha256(digest_text)) return 1;
    } else {
        // Each call writes two digits and a terminator that the next call overwrites: 32 bytes
        // give 64 characters, and the last terminator fills the 65th place.
        for (int i = 0; i < 32; ++i) snprintf(digest_text + 2 * i, 3, "%02x", digest[i]);
    }
    if (!cdi_mod_begin_session("cdi.orvane-pellin", digest_text, cdi_media_present())) return 1;

    printf("  ROM: %s (%ld KB) @ $%08X\n", args.bios, 512L, 0x400000u);
    printf("  reset SSP=$%08X  reset PC=$%08X\n", reset_ssp, reset_pc);

    runtime_init();
    periph_reset();
    nvram_reset();

    if (prefs_in_use) {
        int battery = nvram_load_sram(battery_path);
        // Leaving here also skips the save at the end, so a battery file of the wrong size is not
        // overwritten.
        if (battery < 0) {
            fprintf(stderr, "[nvram] %s must be an exact 32768-byte battery image\n", battery_path);
            return 1;
        }
        printf("[nvram] %s (%s)\n", battery_path, battery == 1 ? "loaded" : "new battery");
        if (prefs.sync_host_on_startup) {
            CdiCivilTime t;
            if (!cdi_host_local_time(&t)) {
                fprintf(stderr, "[rtc] cannot sample host-local civil time\n");
                return 1;
            }
            if (nvram_seed_clock_once(&t) != 1) {
                fprintf(stderr, "[rtc] host-local time is outside the DS1216 range: %04d-%02u-%02u %02u:%02u:%02u\n", t.year,
                        t.month, t.day, t.hour, t.minute, t.second);
                return 1;
            }
            printf("[rtc] startup seed %04d-%02u-%02u %02u:%02u:%02u.%02u (host local; one shot)\n", t.year, t.month, t.day,
                   t.hour, t.minute, t.second, t.hundredths);
        }
    }

    cdi_input_reset();
    mcd212_reset();

    g_cpu.PC = reset_pc;
    g_cpu.A[7] = reset_ssp;
    g_cpu.SSP = reset_ssp;
    // Supervisor state with the interrupt mask at 7, which is why A7 and SSP were given the same
    // value. A later CPU reset in the trampoline sets the same SR.
    g_cpu.SR = 0x2700;

    // A capture runs unpaced, while a headless run without capture still keeps real time. The
    // first deadline is taken from the clock at the first pace point, so time spent starting up
    // does not count as lag.
    runtime_set_realtime_pacing(cdi_capture_requested() ? 0 : 1);
    cdi_capture_begin();
    cdi_diagnostics_begin(prefs.recording, prefs_in_use ? prefs_path : "");

    if (args.input_script && !cdi_input_schedule_configure(args.input_script)) {
        fprintf(stderr, "[cdi] malformed --input-script '%s' (want frame:mask,...; frames strictly increasing)\n",
                args.input_script);
        return 1;
    }
    // Opened after the last early return, so a run that starts the front end also gets to its
    // shutdown below.
    if (!args.headless && !cdi_frontend_init(prefs.capture_mouse)) return 1;

    printf("[cdi] entering recompiled CD-RTOS at $%08X ...\n", reset_pc);
    fflush(stdout);

    // The time includes the sleeps of the pacing, so in a paced run the reported rate reflects the
    // guest's speed more than what the host could reach.
    const double run_start = platform_monotonic_seconds();
    int end = cdi_run_trampoline(reset_pc, reset_ssp, !args.headless, args.exit_on_stop, cdi_frontend_pump);
    const double run_seconds = platform_monotonic_seconds() - run_start;

    // Tested before g_halted, because the player can also quit while the CPU idles in a STOP.
    if (end == CDI_TRAMPOLINE_QUIT) {
        printf("[cdi] player requested shutdown after %llu compiled CPU instructions.\n",
               (unsigned long long)g_native_insn_count);
    } else if (g_halted) {
        printf("[cdi] CPU halted (STOP) after %llu compiled CPU instructions — shell idle reached. PC=$%08X SR=$%04X "
               "(--exit-on-stop).\n",
               (unsigned long long)g_native_insn_count, g_cpu.PC, g_cpu.SR);
    } else {
        printf("[cdi] top-level returned after %llu compiled CPU instructions (A7=$%08X) — investigate.\n",
               (unsigned long long)g_native_insn_count, g_cpu.A[7]);
    }
    if (g_miss_count_any) printf("[cdi] %u counted fallback entries; last at $%08X.\n", g_miss_count_any, g_miss_last_addr);
    report_run_speed(run_seconds);
    runtime_report_execution();
    // A run that ends before the capture range does still leaves a WAV file
    // whose header counts the frames written.
    cdi_capture_finish();
    if (!args.headless) cdi_frontend_shutdown();
    // Done however the trampoline ended.
    if (prefs_in_use && !nvram_save_sram(battery_path)) {
        fprintf(stderr, "[nvram] cannot save battery image %s\n", battery_path);
        return 1;
    }
    return 0;
}
