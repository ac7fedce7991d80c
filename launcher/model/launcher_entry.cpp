// The launcher entry: window size file, netplay hand-off, window, model,
// theme, frame loop, and what the user chose.
#include "launcher/model/launcher_entry.h"

#include <SDL2/SDL.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_services.h"
#include "launcher/model/launcher_settings.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/launcher_backend.h"

namespace {

// Runs one launcher session from start to result, for both C entry points, which differ only in
// who owns the window. A session first looks for a netplay record in the environment and, if there
// is one, settles the match with the host and returns without opening a window. Otherwise it opens
// the platform, fills a model from the settings, runs the frame loop, then commits, saves and
// turns the loop's request into a result code. The restart path below is shared state: each
// session clears it, only a restart fills it, and the caller reads it after the session returns.
// That and the static platform mean sessions must not overlap.
char g_last_relaunch_exe[512];
constexpr int kDefaultWidth = 1100, kDefaultHeight = 880;
// In bytes, 4 * 1024 * 1024. The launch record is read into memory whole, so this also caps that
// allocation; a record of exactly this size is still accepted.
constexpr long kLaunchRecordLimit = 4194304;

// "launcher-window.ini" beside the host's configuration file; false when the
// full path would not fit in 1,024 characters.
bool entry_window_file(const char* config_path, char* out, size_t size) {
    const char* slash = strrchr(config_path, '/');
    const char* back = strrchr(config_path, '\\');
    // The later separator of either kind wins, so "a/b\host.ini" gives the folder "a/b\". With no
    // separator the folder length is 0 and the file lands in the current directory.
    if (back && (!slash || back > slash)) slash = back;
    size_t folder = slash ? (size_t)(slash - config_path) + 1 : 0;
    // The name takes 20 bytes with its terminator, which the copy below includes. The longest
    // folder part that passes is 1002 characters, so at most 1022 bytes are written.
    if (folder + 21 >= 1024 || folder + 21 >= size) return false;
    memcpy(out, config_path, folder);
    memcpy(out + folder, "launcher-window.ini", 20);
    return true;
}

// The defaults go in first, so a missing file still gives a usable size. Width and height count
// only as a pair: a file with 1280 and 100 yields 0 for the height, and both stay at 1100 x 880.
void entry_read_window_file(const char* path, int* width, int* height) {
    *width = kDefaultWidth;
    *height = kDefaultHeight;
    FILE* f = fopen(path, "r");
    if (!f) return;
    int w = 0, h = 0;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        // 14 and 15 are the key lengths including "=", so the parser starts at the first digit. It
        // accepts the newline that fgets leaves at the end. If a key repeats, its last line wins,
        // even when that line is invalid and resets the value to 0.
        if (strncmp(line, "logical_width=", 14) == 0) w = launcher_window_dimension(line + 14);
        else if (strncmp(line, "logical_height=", 15) == 0) h = launcher_window_dimension(line + 15);
    }
    fclose(f);
    if (w && h) {
        *width = w;
        *height = h;
    }
}

void entry_write_window_file(const char* path, int width, int height) {
    // Same range as launcher_window_dimension, so a size the reader would refuse is never written
    // and the previous file stays as it was.
    if (width < 200 || width > 16384 || height < 200 || height > 16384) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "# Launcher dimensions in logical UI units.\nlogical_width=%d\nlogical_height=%d\n", width, height);
    fclose(f);
}

// Length of the valid UTF-8 sequence at p (1..4), or 0 when it is not one.
int entry_utf8_length(const unsigned char* p, size_t left) {
    unsigned char c = p[0];
    int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // Must come before the loops below, which read n bytes: a sequence cut off by the end of the
    // text is refused here instead of being read past its end.
    if (n == 0 || (size_t)n > left) return 0;
    for (int i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int i = 1; i < n; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    // Smallest code point for each length, indexed by n. It refuses overlong forms: C0 AF decodes
    // to 0x2F, which is below 0x80. The surrogate test refuses ED A0 80, which decodes to 0xD800.
    static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Writes the answer as one JSON object beside the record, for whoever started the hand-off. A path
// that is too long or a file that cannot be opened is passed over silently, so the result code
// does not depend on it.
void entry_write_status(const std::string& record, bool ok, const std::string& why) {
    std::string path = record + ".status";
    if (path.size() > 1099) return;
    std::string text;
    if (ok) {
        text = "{\"ok\":true}\n";
    } else {
        text = "{\"ok\":false,\"why\":\"";
        // The bytes must be unsigned: where char is signed, those from 0x80 up would be negative,
        // pass the test for control characters and turn into blanks.
        const unsigned char* p = (const unsigned char*)why.data();
        size_t n = why.size();
        for (size_t i = 0; i < n;) {
            unsigned char c = p[i];
            if (c < 32) {
                text += ' ';
                ++i;
            } else if (c == '"' || c == '\\') {
                text += '\\';
                text += (char)c;
                ++i;
            } else if (int len = entry_utf8_length(p + i, n - i)) {
                text.append((const char*)p + i, (size_t)len);
                i += (size_t)len;
            } else {
                // Bytes that are not UTF-8 would make the answer invalid JSON.
                text += "\\ufffd";
                // Only one byte is skipped, so decoding resumes at the very next one: E2 followed
                // by "(" gives one replacement character and then the bracket.
                ++i;
            }
        }
        text += "\"}\n";
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// Each refusal sets why and falls through to the shared ending, which reports it and returns
// CLOSED; success returns from the innermost branch. Settings and out_path are written only after
// the record, the match and the mods have all been accepted.
int entry_netplay_handoff(const char* record_env, LauncherSettings* settings, const RecompLauncherCHost* host,
                          const char* image_path, char* out_path, size_t out_size) {
    char record[1024];
    // The copy must precede setenv, because record_env points into the environment, which setenv
    // may change. Emptying the variable lets a later session in this process open normally.
    safe_copy(record, sizeof record, record_env);
    setenv("RECOMP_NETPLAY_LAUNCH", "", 1);
    std::string why;
    const RecompLauncherCNetplayCallbacks* np = host ? host->netplay_callbacks : nullptr;
    char buffer_why[1100];
    if (!np || !np->launch_record || !np->match) {
        why = "this build of the game cannot start a match it did not negotiate itself; update the game";
    } else {
        FILE* f = fopen(record, "rb");
        long size = -1;
        if (f && fseek(f, 0, SEEK_END) == 0) size = ftell(f);
        if (!f || size < 0) {
            snprintf(buffer_why, sizeof buffer_why, "cannot read the launch record %s", record);
            why = buffer_why;
        } else if (size < 1 || size > kLaunchRecordLimit) {
            snprintf(buffer_why, sizeof buffer_why, "the launch record %s is empty or too large", record);
            why = buffer_why;
        } else {
            // The string supplies the terminator that the callback's C text needs; a zero byte
            // inside the record would end the text early for it.
            std::string text((size_t)size, '\0');
            rewind(f);
            if (fread(&text[0], 1, (size_t)size, f) != (size_t)size) {
                snprintf(buffer_why, sizeof buffer_why, "cannot read the launch record %s", record);
                why = buffer_why;
            } else {
                char reason[512] = {0};
                if (np->launch_record(np->user, text.c_str(), reason, sizeof reason) != 0) {
                    // Guarantees an end to the text even if the callback filled the whole buffer.
                    reason[sizeof reason - 1] = '\0';
                    why = reason[0] ? reason : "the game refused the launch record";
                } else {
                    uint8_t match[LAUNCHER_NETPLAY_MATCH_BYTES] = {0};
                    uint32_t first = 0;
                    int got = np->match(np->user, match, sizeof match);
                    // The first four bytes act as a validity mark: if they are all zero, the match
                    // counts as unsettled even when the callback reported success.
                    memcpy(&first, match, sizeof first);
                    if (!got || first == 0) {
                        const char* err = np->error_text ? np->error_text(np->user) : nullptr;
                        snprintf(buffer_why, sizeof buffer_why, "the game could not settle the match%s%s",
                                 err && *err ? ": " : "", err && *err ? err : "");
                        why = buffer_why;
                    } else if (host->mod_provider && host->mod_provider->commit_for_netplay &&
                               !host->mod_provider->commit_for_netplay(host->mod_provider->user,
                                                                      image_path ? image_path : "")) {
                        why = "the game's mods could not be cleared for the match";
                    } else {
                        if (np->match_accepted) np->match_accepted(np->user);
                        if (settings) memcpy(settings->netplay_match, match, sizeof match);
                        if (out_path && out_size) safe_copy(out_path, out_size, image_path ? image_path : "");
                        int32_t seat;
                        uint32_t session;
                        // Fields at byte offsets 4 and 140, read in the machine's own byte order
                        // and used only for the log line. The second needs a match buffer of at
                        // least 144 bytes. memcpy avoids a misaligned read.
                        memcpy(&seat, match + 4, sizeof seat);
                        memcpy(&session, match + 140, sizeof session);
                        fprintf(stderr, "netplay handoff: %s -> session %u, slot %d\n", record, session, seat);
                        if (f) fclose(f);
                        entry_write_status(record, true, "");
                        return LAUNCHER_RESULT_PLAY;
                    }
                }
            }
        }
        if (f) fclose(f);
    }
    fprintf(stderr, "netplay handoff: %s\n", why.c_str());
    entry_write_status(record, false, why);
    return LAUNCHER_RESULT_CLOSED;
}

} // namespace

int launcher_window_dimension(const char* text) {
    if (!text) return 0;
    const char* p = text;
    long long v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        // Testing after each digit keeps v within int range before the next multiplication, so a
        // digit string of any length cannot overflow long long. Leading zeros are fine: "00800"
        // gives 800, while " 800" and "800px" give 0.
        if (v > INT_MAX) return 0;
        ++digits;
    }
    if (!digits) return 0;
    for (; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return 0;
    return v >= 200 && v <= 16384 ? (int)v : 0;
}

int run_launcher(SDL_Window* host_window, const char* title, LauncherSettings* settings,
                 const RecompLauncherCHost* host, const char* assets_dir, const char* image_path, char* out_path,
                 size_t out_size) {
    g_last_relaunch_exe[0] = '\0';
    if (launcher_picker_selftest_requested()) {
        launcher_picker_selftest_run();
        return LAUNCHER_RESULT_FAILURE;
    }
    // An empty value counts as unset, which is the state the hand-off leaves behind.
    const char* record = getenv("RECOMP_NETPLAY_LAUNCH");
    if (record && *record) return entry_netplay_handoff(record, settings, host, image_path, out_path, out_size);
    launcher_boot_timing_mark("rui:run_window:enter");

    char window_file[1024] = {0};
    bool have_window_file = false;
    int width = kDefaultWidth, height = kDefaultHeight;
    // The size file is used only for a window the launcher opens itself; with a host window,
    // have_window_file stays false and nothing is read or written.
    if (!host_window && host && host->config_path && *host->config_path &&
        entry_window_file(host->config_path, window_file, sizeof window_file)) {
        have_window_file = true;
        entry_read_window_file(window_file, &width, &height);
    }

    static LauncherPlatform platform;
    bool opened = host_window ? launcher_platform_open_on_window(&platform, host_window) != 0
                              : launcher_platform_open(&platform, title ? title : "Launcher", width, height) != 0;
    if (!opened) return LAUNCHER_RESULT_FAILURE;
    if (!host_window && host) launcher_platform_set_icon(&platform, host->window_icon);

    // When opened over a game, the load is skipped and the caller's record enters the model as it
    // is.
    if (!host || !host->opened_over_game) launcher_settings_load(settings, host);
    LauncherModel* model = (LauncherModel*)calloc(1, sizeof(LauncherModel));
    LauncherSettings* start = (LauncherSettings*)calloc(1, sizeof(LauncherSettings));
    // Either allocation may have failed, and free accepts null, so one branch handles both. The
    // platform is already open here and must be closed too.
    if (!model || !start) {
        free(model);
        free(start);
        launcher_platform_close(&platform);
        return LAUNCHER_RESULT_FAILURE;
    }
    launcher_model_init(model, settings, host, image_path);
    model->settings_file_host = host && (lps_streq_ci(host->system_name, "SUPER NINTENDO") ||
                                         lps_streq_ci(host->system_name, "NINTENDO WII"));
    // Runs before the snapshot below is taken, so whatever it places in the model's settings
    // belongs to the starting state rather than to the user's changes.
    launcher_binds_load(model, host ? host->config_path : nullptr, host ? host->keybinds_path : nullptr);
    *start = model->settings;
    launcher_boot_timing_mark("rui:model+binds_ready");

    LauncherTheme theme;
    char assets[4096];
    if (!launcher_theme_game_overrides_loaded() && assets_dir &&
        launcher_assets_dir_resolve(assets_dir, assets, sizeof assets) > 0) {
        char theme_path[4200];
        // snprintf returns the length it wanted, so a result at or above the buffer size means a
        // cut path, which is not loaded. The overrides must be in place before the theme is built
        // below.
        if ((size_t)snprintf(theme_path, sizeof theme_path, "%s/theme_game.ini", assets) < sizeof theme_path)
            launcher_theme_load_game_overrides(theme_path);
    }
    launcher_theme_for_game(&theme, host ? host->console_id : nullptr);

    launcher_backend_set_assets_directory(assets_dir);
    int request = launcher_backend_run(&platform, model, &theme);
    launcher_backend_set_assets_directory(nullptr);

    // Releasing the model under a running import would be worse than waiting.
    while (launcher_model_dlc_import_running(model)) {
        launcher_model_poll_prepare_disc(model);
        // Keeps the wait from spinning. There is no time limit: the loop ends only when the import
        // reports that it has stopped.
        SDL_Delay(10);
    }
    // The struct itself stays allocated after this; its fields are still read below, until free at
    // the end.
    launcher_model_release(model);
    if (!host_window && have_window_file)
        entry_write_window_file(window_file, platform.logical_width, platform.logical_height);
    launcher_platform_close(&platform);
    launcher_boot_timing_mark("rui:platform_closed");

    int result;
    // This ending skips commit and save and leaves out_path untouched, so edits made in the
    // session are not passed on.
    if (model->disc_check_ended) {
        result = LAUNCHER_RESULT_DISC_CHECK;
    } else {
        launcher_model_commit(model, settings);
        // Gets both the final settings and the snapshot from before the frame loop, so the two
        // states can be compared.
        launcher_settings_save(&model->settings, start, host);
        // Request 1 means play and 3 means restart; any other value counts as closed. Both fill
        // out_path, falling back from the model's choice to image_path and then to an empty
        // string.
        if (request == 1 || request == 3) {
            const char* chosen = launcher_model_effective_rom_path(model);
            if (!chosen || !*chosen) chosen = image_path ? image_path : "";
            if (out_path && out_size) safe_copy(out_path, out_size, chosen);
            if (request == 1) {
                result = LAUNCHER_RESULT_PLAY;
            } else {
                // Copied into the global because the model that holds the path is freed before the
                // caller can ask for it.
                safe_copy(g_last_relaunch_exe, sizeof g_last_relaunch_exe, model->rebuilt_exe_path);
                result = LAUNCHER_RESULT_RESTART;
            }
        } else {
            // Without a start no match may remain in the caller's settings, so an earlier one is
            // wiped.
            if (settings) memset(settings->netplay_match, 0, sizeof settings->netplay_match);
            result = LAUNCHER_RESULT_CLOSED;
        }
    }
    free(model);
    free(start);
    return result;
}

int recomp_launcher_run_window(const char* title, LauncherSettings* settings, const RecompLauncherCHost* host,
                               const char* assets_dir, const char* image_path, char* out_path, size_t out_size) {
    return run_launcher(nullptr, title, settings, host, assets_dir, image_path, out_path, out_size);
}

int recomp_launcher_run_on_window(void* host_window, const char* title, LauncherSettings* settings,
                                  const RecompLauncherCHost* host, const char* assets_dir, const char* image_path,
                                  char* out_path, size_t out_size) {
    // run_launcher takes a null window as the order to open its own, so null has to be refused
    // here.
    if (!host_window) return LAUNCHER_RESULT_FAILURE;
    return run_launcher((SDL_Window*)host_window, title, settings, host, assets_dir, image_path, out_path, out_size);
}

void recomp_launcher_set_preserve_sdl(int preserve) {
    // The sense is inverted: preserve 1 passes 0 to the platform's quit switch.
    launcher_platform_set_quit_sdl(!preserve);
}

void recomp_launcher_set_window_hidden(int hidden) {
    launcher_platform_set_hidden_window(hidden != 0);
}

// Gives 1 only when the latest session ended in a restart with a non-empty path. The path is not
// consumed, so repeated calls return it until the next session begins; on 0, buf is left
// unchanged.
int recomp_launcher_relaunch_exe(char* buf, size_t size) {
    if (!buf || size == 0 || !g_last_relaunch_exe[0]) return 0;
    safe_copy(buf, size, g_last_relaunch_exe);
    return 1;
}
