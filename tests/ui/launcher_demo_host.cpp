// The launcher window with a test host, for window tests:
//   launcher_demo_host [--host cdi|snes|wii|psx|fake-netplay|fake-all] [--netplay-state FILE] [--np-probe room]
//                      [--system NAME] [--config DIR]
//                      [--assets DIR] [--frame-log FILE] [--print-settings]
//                      [--pick KIND,TITLE,PATTERNS] [--emoji-probe TEXT]
//                      [--disc PATH] [--disc-status 0..3] [--bios ok|bad|needs-build]
//                      [--save-import ok|fail] [--over-game] [--defaults] [--players N]
//                      [--mods none|commit|commit-fail|slow:MS|progress:MS|auto-progress:MS|catalog]
//                      [--virtual-pads N [--same-name]]
//                      [--call-log FILE] [--mod-widgets-probe]
//                      [--content all|folders-only|no-import|review] [--buffer-step N] [--cards DIR]
//                      [--disc-serial TEXT] [--cover URL_TEMPLATE] [--cover-tool PATH]
//                      [--system-files] [--fixed-controller] [--peripherals] [--tpak N]
//                      [--setup] [--toolchain none|installed|update] [--discs N] [--prepare]
//                      [--cdi-images BIOS,CUE]
//                      [--pgxp] [--refuse N] [--resolutions LIST] [--cart-share enabled|section]
//                      [--fast-forward MIN,MAX,UNIT]
// Runs recomp_launcher_run_window and prints "result=N path=P"; with
// --print-settings the settings record follows, one "member=value" a line.
// --pick opens one pick at start (patterns separated by ';') and prints
// "pick=PATH" or "pick=null" on stderr when its callback runs.
// --host fake-netplay runs the snes host's offers over the fake netplay
// record, whose state --netplay-state reads; its calls go to fields.np and,
// with --call-log, to that file as they happen.
// --np-probe room (with fake-netplay) stands in for the lobby room: a
// window "##np_probe_room" draws the lobby chat and, each frame in the
// room's order, calls poll, the error intake and the launch while the
// host reports a start.
// --cart-share (with fake-netplay) gives the host the fake cartridge-sharing
// record (tests/ui/fake_cartridge_share.h) with its enabled word set
// ("enabled") or clear ("section"); its calls join the netplay calls.
// --emoji-probe draws TEXT through emoji_display in a window
// "##emoji_probe" at (40, 40) on top of every frame, its text noted as the
// item "probe.text".
// --bios needs-build selects the BIOS "retail.bin", which its check says
// needs a build; --save-import gives one image source (the disc) whose save
// imports into its one slot.
// --virtual-pads attaches N SDL virtual game controllers before the window
// opens ("Virtual Pad i", or all "Virtual Pad" with --same-name).
// --host fake-all runs the psx host with the fake mod provider
// (tests/support/launcher_mods_fake.h); --call-log writes its calls, one a
// line. --mod-widgets-probe draws the fake feature's options and its Files
// section in a window "##mod_widgets_probe" at (40, 40) on top of every frame.
// --mods catalog replaces the host's mod provider with the catalog provider
// (tests/support/catalog_mod_provider.h) on <config>/mods, targeting the
// digest of the --disc image's data (its BIN for a CUE sheet).
// fake-all also carries the fake custom-content and soundtrack providers
// (tests/support/launcher_content_fake.h), whose calls join the call log;
// --content picks their mode. Its mod provider gains the feature
// "psx.audio.low-latency"/"low-latency-audio" with a "target_ms" option
// over 20..180, in steps of --buffer-step (5 unless given).
// fake-all's mod provider also carries the PlayStation settings pages'
// packages (tests/ui/psx_pages_fake.h), with the feature "pgxp" under
// --pgxp; --refuse N refuses its n-th set_option or set_feature_enabled;
// --resolutions LIST ("1,2,1080") is the internal-resolution offer.
// --cards DIR gives the host the fake card service over DIR/card1.mcd and
// DIR/card2.mcd (read at start, written on Save Card) and a card reader.
// --setup runs a host other than CD-i in setup mode; --toolchain, --discs,
// --prepare and --cdi-images are the first-run setup doubles
// (setup_doubles.h).
// --fast-forward gives the host its fast-forward speed range and unit.
// The script comes from REZ_SCRIPT only. A bad flag exits 2.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "launcher/model/launcher_entry.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/model/launcher_sidecars.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_resources.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/netplay/np_chat.h"
#include "launcher/ui/netplay/np_match.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"
#include "tests/support/catalog_mod_provider.h"
#include "tests/support/launcher_hosts.h"
#include "tests/support/launcher_content_fake.h"
#include "tests/support/launcher_mods_fake.h"
#include "tests/ui/card_files.h"
#include "tests/ui/fake_cartridge_share.h"
#include "tests/ui/frame_log.h"
#include "tests/support/launcher_netplay_fake.h"
#include "tests/ui/homecards_doubles.h"
#include "tests/ui/play_doubles.h"
#include "tests/ui/psx_pages_fake.h"
#include "tests/ui/settings_dump.h"
#include "tests/support/virtual_pads.h"
#include "tests/ui/setup_doubles.h"

namespace {

const char kUsage[] = "usage: launcher_demo_host [--host cdi|snes|wii|psx|fake-netplay|fake-all] [--netplay-state FILE] [--np-probe room] [--system NAME] [--config DIR] "
                      "[--assets DIR] [--frame-log FILE] [--print-settings] [--pick KIND,TITLE,PATTERNS] "
                      "[--emoji-probe TEXT] [--disc PATH] [--disc-status 0..3] "
                      "[--bios ok|bad|needs-build] [--save-import ok|fail] [--over-game] [--defaults] [--players N] "
                      "[--mods none|commit|commit-fail|slow:MS|progress:MS|auto-progress:MS|catalog] "
                      "[--virtual-pads N [--same-name]] "
                      "[--call-log FILE] [--mod-widgets-probe] "
                      "[--content all|folders-only|no-import|review] [--buffer-step N] [--cards DIR] "
                      "[--disc-serial TEXT] [--cover URL_TEMPLATE] [--cover-tool PATH] "
                      "[--system-files] [--fixed-controller] [--peripherals] [--tpak N] "
                      "[--setup] [--toolchain none|installed|update] [--discs N] [--prepare] [--cdi-images BIOS,CUE] "
                      "[--pgxp] [--refuse N] [--resolutions LIST] "
                      "[--cart-share enabled|section] "
                      "[--fast-forward MIN,MAX,UNIT]\n";

int usage(const char* why, const char* arg) {
    fprintf(stderr, "launcher_demo_host: %s%s%s\n%s", why, arg ? ": " : "", arg ? arg : "", kUsage);
    return 2;
}

LauncherSettings g_settings;
const char* g_probe_text;
bool g_frame_log;
LauncherTestNetplay* g_netplay;
int g_netplay_frame;
LauncherModel* g_probe_model;
bool g_room_probe;
bool g_room_focused;

// The lobby room's per-frame calls and its chat, at (40, 420).
void room_probe_draw(ImGuiContext*, ImGuiContextHook*) {
    LauncherModel* m = g_probe_model;
    if (!m || !g_netplay) return;
    const RecompLauncherCNetplayCallbacks* np = &g_netplay->cb;
    if (np->poll) np->poll(np->user);
    np_ingest_last_error(m, np);
    if (np->match_started && np->match_started(np->user)) np_try_launch(m);
    if (!g_room_focused) m->lobby_chat_refocus = 1;
    g_room_focused = true;
    ImGui::SetNextWindowPos(ImVec2(40.0f, 420.0f));
    ImGui::SetNextWindowSize(ImVec2(520.0f, 360.0f));
    ImGui::Begin("##np_probe_room", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
    if (g_th) draw_lobby_chat(m, *g_th, np, false);
    ImGui::End();
}

bool g_mod_probe;
LauncherModel* g_mod_model;

// Drawn last in the frame: the fake feature's options, then its Files.
void mod_probe_draw(ImGuiContext*, ImGuiContextHook*) {
    const RecompLauncherCModProvider* p = g_mod_model ? g_mod_model->mod_provider : nullptr;
    if (!p || !p->feature_count || !p->feature_get) return;
    ImGui::SetNextWindowPos(ImVec2(40.0f, 40.0f));
    ImGui::SetNextWindowSize(ImVec2(860.0f, 0.0f));
    ImGui::Begin("##mod_widgets_probe", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    RecompLauncherCModFeature f;
    memset(&f, 0, sizeof f);
    if (p->feature_count(p->user) > 0 && p->feature_get(p->user, 0, &f)) {
        for (int i = 0; p->option_get && i < f.option_count; ++i) {
            RecompLauncherCModOption o;
            memset(&o, 0, sizeof o);
            if (p->option_get(p->user, f.package_id, &f, i, &o)) draw_mod_feature_option(g_mod_model, f, o);
        }
        draw_mod_resources(g_mod_model, f);
    }
    ImGui::End();
}

// Drawn last in the frame, from the context's end-of-frame hook.
void probe_draw(ImGuiContext*, ImGuiContextHook*) {
    char out[256];
    emoji_display(g_probe_text, out, sizeof out);
    ImGui::SetNextWindowPos(ImVec2(40.0f, 40.0f));
    ImGui::Begin("##emoji_probe", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoNav);
    ImGui::TextUnformatted(out);
    ui_note_item("probe.text");
    ImGui::End();
}

bool g_setup_seen;

void host_hook(void*, LauncherModel* model, LauncherPlatform* platform, int phase) {
    ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g_setup_seen && phase == 0 && model) {
        g_setup_seen = true;
        setup_doubles_model_ready(model);
    }
    if (g_probe_text && phase == 0 && g) {
        bool watched = false;
        for (const ImGuiContextHook& h : g->Hooks) watched = watched || h.Callback == probe_draw;
        if (!watched) {
            ImGuiContextHook hook;
            hook.Type = ImGuiContextHookType_EndFramePre;
            hook.Callback = probe_draw;
            ImGui::AddContextHook(g, &hook);
        }
    }
    if (g_room_probe && phase == 0 && g) {
        g_probe_model = model;
        bool watched = false;
        for (const ImGuiContextHook& h : g->Hooks) watched = watched || h.Callback == room_probe_draw;
        if (!watched) {
            ImGuiContextHook hook;
            hook.Type = ImGuiContextHookType_EndFramePre;
            hook.Callback = room_probe_draw;
            ImGui::AddContextHook(g, &hook);
        }
    }
    if (g_mod_probe && phase == 0 && g) {
        g_mod_model = model;
        bool watched = false;
        for (const ImGuiContextHook& h : g->Hooks) watched = watched || h.Callback == mod_probe_draw;
        if (!watched) {
            ImGuiContextHook hook;
            hook.Type = ImGuiContextHookType_EndFramePre;
            hook.Callback = mod_probe_draw;
            ImGui::AddContextHook(g, &hook);
        }
    }
    if (g_netplay && phase == 0) launcher_test_netplay_begin_frame(g_netplay, ++g_netplay_frame);
    if (g_frame_log) frame_log_hook(nullptr, model, platform, phase);
}

// The low-latency audio feature with its buffer option on the fake.
bool add_audio_feature(LauncherTestMods* mods, const char* step_text) {
    char* end = nullptr;
    const long step = step_text ? strtol(step_text, &end, 10) : 5;
    if (step_text && (*end || step < 1 || step > 160)) return false;
    RecompLauncherCModFeature f;
    memset(&f, 0, sizeof f);
    snprintf(f.id, sizeof f.id, "%s", "low-latency-audio");
    snprintf(f.package_id, sizeof f.package_id, "%s", "psx.audio.low-latency");
    snprintf(f.name, sizeof f.name, "%s", "Low-latency audio");
    f.enabled = 1;
    mods->features.push_back(f);
    RecompLauncherCModOption o;
    memset(&o, 0, sizeof o);
    snprintf(o.id, sizeof o.id, "%s", "target_ms");
    snprintf(o.label, sizeof o.label, "%s", "Target");
    snprintf(o.value_text, sizeof o.value_text, "%s", "70");
    snprintf(o.default_text, sizeof o.default_text, "%s", "70");
    o.kind = 2;
    o.minimum = 20;
    o.maximum = 180;
    o.step = step;
    mods->options["low-latency-audio"] = {o};
    return true;
}

// "KIND,TITLE,PATTERNS": the kind a number, the patterns split at ';'.
bool open_pick(const char* arg) {
    const std::string text = arg;
    const size_t a = text.find(',');
    const size_t b = a == std::string::npos ? a : text.find(',', a + 1);
    if (b == std::string::npos) return false;
    const std::string number = text.substr(0, a);
    char* end = nullptr;
    const long kind = strtol(number.c_str(), &end, 10);
    if (a == 0 || *end) return false;
    PickRequest r;
    r.kind = (int)kind;
    r.title = text.substr(a + 1, b - a - 1);
    std::string rest = text.substr(b + 1), one;
    for (size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == ';') {
            if (!one.empty()) r.patterns.push_back(one);
            one.clear();
        } else {
            one += rest[i];
        }
    }
    r.on_done = [](const char* path) { fprintf(stderr, "pick=%s\n", path ? path : "null"); };
    ui_pick(nullptr, std::move(r));
    return true;
}

// N virtual game controllers for the launcher's poll (0..8).
bool attach_virtual_pads(const char* count_text, bool same_name) {
    char* end = nullptr;
    const long n = strtol(count_text, &end, 10);
    if (*end || n < 0 || n > 8) return false;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    std::vector<std::string> names;
    for (long i = 0; i < n; ++i) names.push_back(same_name ? "Virtual Pad" : "Virtual Pad " + std::to_string(i));
    return virtual_pads_attach(names);
}

// "MIN,MAX,UNIT" into the host's fast-forward offer.
bool apply_fast_forward(const char* text, RecompLauncherCHost* host) {
    int lo = 0, hi = 0, unit = 0;
    char end = 0;
    if (sscanf(text, "%d,%d,%d%c", &lo, &hi, &unit, &end) != 3) return false;
    host->ff_speed_min = lo;
    host->ff_speed_max = hi;
    host->ff_speed_unit = unit;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char* host_name = nullptr;
    const char* system = nullptr;
    const char* config_dir = nullptr;
    const char* assets = nullptr;
    const char* frame_log = nullptr;
    const char* pick = nullptr;
    const char* netplay_state = nullptr;
    const char* call_log = nullptr;
    const char* np_probe = nullptr;
    const char* virtual_pads = nullptr;
    const char* content_mode = nullptr;
    const char* buffer_step = nullptr;
    const char* cards_dir = nullptr;
    const char* refuse = nullptr;
    const char* resolutions = nullptr;
    bool pgxp = false;
    const char* cart_share = nullptr;
    const char* fast_forward = nullptr;
    bool same_name = false;
    bool print_settings = false;
    PlayDoubleFlags play;
    HomeCardFlags cards;
    SetupDoubleFlags setup;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char** value = strcmp(a, "--host") == 0     ? &host_name
                             : strcmp(a, "--system") == 0 ? &system
                             : strcmp(a, "--config") == 0 ? &config_dir
                             : strcmp(a, "--assets") == 0 ? &assets
                             : strcmp(a, "--frame-log") == 0 ? &frame_log
                             : strcmp(a, "--pick") == 0      ? &pick
                             : strcmp(a, "--netplay-state") == 0 ? &netplay_state
                             : strcmp(a, "--call-log") == 0 ? &call_log
                             : strcmp(a, "--np-probe") == 0 ? &np_probe
                             : strcmp(a, "--emoji-probe") == 0 ? &g_probe_text
                             : strcmp(a, "--disc") == 0 ? &play.disc
                             : strcmp(a, "--disc-status") == 0 ? &play.disc_status
                             : strcmp(a, "--bios") == 0 ? &play.bios
                             : strcmp(a, "--save-import") == 0 ? &play.save_import
                             : strcmp(a, "--mods") == 0 ? &play.mods
                             : strcmp(a, "--players") == 0 ? &play.players
                             : strcmp(a, "--virtual-pads") == 0 ? &virtual_pads
                             : strcmp(a, "--disc-serial") == 0 ? &play.disc_serial
                             : strcmp(a, "--cover") == 0 ? &cards.cover
                             : strcmp(a, "--cover-tool") == 0 ? &cards.cover_tool
                             : strcmp(a, "--tpak") == 0 ? &cards.tpak
                             : strcmp(a, "--content") == 0 ? &content_mode
                             : strcmp(a, "--buffer-step") == 0 ? &buffer_step
                             : strcmp(a, "--cards") == 0 ? &cards_dir
                             : strcmp(a, "--toolchain") == 0 ? &setup.toolchain
                             : strcmp(a, "--discs") == 0 ? &setup.discs
                             : strcmp(a, "--cdi-images") == 0 ? &setup.cdi_images
                             : strcmp(a, "--refuse") == 0 ? &refuse
                             : strcmp(a, "--resolutions") == 0 ? &resolutions
                             : strcmp(a, "--cart-share") == 0 ? &cart_share
                             : strcmp(a, "--fast-forward") == 0 ? &fast_forward
                                                             : nullptr;
        if (strcmp(a, "--print-settings") == 0) {
            print_settings = true;
        } else if (strcmp(a, "--same-name") == 0) {
            same_name = true;
        } else if (strcmp(a, "--defaults") == 0) {
            play.defaults = true;
        } else if (strcmp(a, "--over-game") == 0) {
            play.over_game = true;
        } else if (strcmp(a, "--system-files") == 0) {
            cards.system_files = true;
        } else if (strcmp(a, "--fixed-controller") == 0) {
            cards.fixed_controller = true;
        } else if (strcmp(a, "--peripherals") == 0) {
            cards.peripherals = true;
        } else if (strcmp(a, "--setup") == 0) {
            setup.setup = true;
        } else if (strcmp(a, "--prepare") == 0) {
            setup.prepare = true;
        } else if (strcmp(a, "--mod-widgets-probe") == 0) {
            g_mod_probe = true;
        } else if (strcmp(a, "--pgxp") == 0) {
            pgxp = true;
        } else if (!value) {
            return usage("unknown argument", a);
        } else if (i + 1 >= argc || !*argv[i + 1]) {
            return usage("a value is needed after", a);
        } else {
            *value = argv[++i];
        }
    }
    // A system name alone starts from the host with every offer on.
    if (!host_name) host_name = system ? "snes" : "cdi";
    bool cdi = strcmp(host_name, "cdi") == 0;
    std::string config;
    if (config_dir) config = std::string(config_dir) + (cdi ? "/player.cfg" : "/config.ini");
    // The setup sidecars a launch writes beside the executable go to this
    // run's own folder (its --config folder, else its working folder), never
    // beside the one build of this host that every run shares.
    char cwd[4096];
    const std::string home = config_dir ? config_dir : getcwd(cwd, sizeof cwd) ? cwd : ".";
    lm_set_executable_path((home + "/launcher_demo_host").c_str());

    RecompLauncherCHost host;
    LauncherTestPrefs prefs{};
    prefs.config_path = config;
    static LauncherTestNetplay netplay;
    static LauncherTestMods mods;
    static LauncherTestContent content;
    const bool netplay_log = call_log && strcmp(host_name, "fake-netplay") == 0;
    if (((call_log && !netplay_log) || g_mod_probe || content_mode || buffer_step || pgxp || refuse || resolutions) &&
        strcmp(host_name, "fake-all") != 0)
        return usage(call_log && !netplay_log ? "--call-log needs"
                     : g_mod_probe  ? "--mod-widgets-probe needs"
                     : content_mode ? "--content needs"
                     : buffer_step  ? "--buffer-step needs"
                     : pgxp         ? "--pgxp needs"
                     : refuse       ? "--refuse needs"
                                    : "--resolutions needs",
                     "--host fake-all");
    LauncherTestContentMode mode = LauncherTestContentMode::all;
    if (content_mode && !launcher_test_content_mode(content_mode, &mode)) return usage("bad value of", "--content");
    content.set_mode(mode);
    if (strcmp(host_name, "fake-all") == 0 && !add_audio_feature(&mods, buffer_step))
        return usage("bad value of", "--buffer-step");
    if (call_log && !(mods.log = fopen(call_log, "w"))) return usage("cannot write the call log", call_log);
    content.log = mods.log;
    if (strcmp(host_name, "fake-netplay") == 0) {
        launcher_test_netplay_init(&netplay);
        std::string error;
        if (netplay_state && !launcher_test_netplay_load(&netplay, netplay_state, &error))
            return usage("bad netplay state", error.c_str());
        launcher_test_host_fake_netplay(&host, config_dir ? config.c_str() : nullptr, &netplay);
        g_netplay = &netplay;
        g_frame_log_np_calls = &netplay.calls;
        netplay.log = mods.log;
    } else if (netplay_state || np_probe) {
        return usage(netplay_state ? "--netplay-state needs" : "--np-probe needs", "--host fake-netplay");
    } else if (strcmp(host_name, "fake-all") == 0) {
        launcher_test_host_fake_all(&host, config_dir ? config.c_str() : nullptr, &mods);
        launcher_test_host_add_content(&host, &content);
        psx_pages_fake_add(&mods, pgxp);
        char* end = nullptr;
        const long nth = refuse ? strtol(refuse, &end, 10) : 0;
        if (refuse && (nth < 1 || nth > 1000000 || *end)) return usage("bad value of", "--refuse");
        mods.refuse_write = (int)nth;
        if (!psx_pages_fake_host(&host, resolutions)) return usage("bad value of", "--resolutions");
    } else if (!launcher_test_host_by_name(host_name, &host, config_dir ? config.c_str() : nullptr, &prefs)) {
        return usage("unknown host", host_name);
    }
    static FakeCartShare cart;
    if (cart_share) {
        if (!g_netplay) return usage("--cart-share needs", "--host fake-netplay");
        const bool enabled = strcmp(cart_share, "enabled") == 0;
        if (!enabled && strcmp(cart_share, "section") != 0) return usage("bad value of", "--cart-share");
        fake_cart_share_demo(&cart, enabled);
        cart.log = &netplay.calls;
        host.cart_share = &cart.record;
    }
    if (system) {
        const LauncherSystemProfile* profile = launcher_profile_for_name(system);
        if (!profile) return usage("unknown system", system);
        host.system_name = system;
        host.console_id = profile->console_id;
    }
    if (np_probe && strcmp(np_probe, "room") != 0) return usage("unknown probe", np_probe);
    g_room_probe = np_probe != nullptr;
    const bool catalog = play.mods && strcmp(play.mods, "catalog") == 0;
    if (catalog) play.mods = nullptr;
    const char* bad = nullptr;
    if (!play_doubles_apply(play, &host, &g_settings, &bad)) return usage("bad value of", bad);
    if (!homecards_apply(cards, &host, &g_settings, &bad)) return usage("bad value of", bad);
    static std::unique_ptr<CatalogModProvider> catalog_mods;
    if (catalog) {
        std::string sha = play.disc ? catalog_file_sha256(catalog_image_data_path(play.disc)) : "";
        if (sha.empty()) sha.assign(64, '0');
        catalog_mods = std::make_unique<CatalogModProvider>(config_dir ? std::string(config_dir) + "/mods" : "",
                                                            "cdi.orvane-pellin", sha);
        host.mod_provider = &catalog_mods->provider;
    }
    if (cards_dir && !card_files_setup(cards_dir, &host, &g_settings)) return usage("cannot read the cards in", cards_dir);
    if (!setup_doubles_apply(setup, &host, &bad)) return usage("bad value of", bad);
    if (fast_forward && !apply_fast_forward(fast_forward, &host)) return usage("bad value of", "--fast-forward");
    if (frame_log) {
        if (!frame_log_open(frame_log)) return usage("cannot write the frame log", frame_log);
        g_frame_log = true;
    }
    recomp_launcher_set_host_frame_hook(host_hook, nullptr);

    if (same_name && !virtual_pads) return usage("--same-name needs", "--virtual-pads");
    if (virtual_pads && !attach_virtual_pads(virtual_pads, same_name)) return usage("bad value of", "--virtual-pads");

    if (pick && !open_pick(pick)) return usage("a pick is KIND,TITLE,PATTERNS", pick);

    char path[4096] = "";
    int result = recomp_launcher_run_window(host.title ? host.title : "Launcher", &g_settings, &host, assets, play.disc,
                                            path, sizeof path);
    recomp_launcher_set_host_frame_hook(nullptr, nullptr);
    frame_log_close();
    if (mods.log) fclose(mods.log);
    mods.log = content.log = netplay.log = nullptr;
    printf("result=%d path=%s\n", result, path);
    if (print_settings) settings_dump(stdout, &g_settings);
    return 0;
}
