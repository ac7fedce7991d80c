// Script driver: one command of REZ_SCRIPT per launcher frame, input as
// synthetic SDL events, model commands through the model's operations, and
// PNG shots of the frame just drawn.
#include "launcher/model/launcher_debug.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <stb_image_write.h>

#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/psx_start_from.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/ui/ui_items.h"

namespace {

// Runs a semicolon-separated script against the launcher, at most one command per step, and writes
// the drawn window to PNG files. launcher_debug_init_script cuts the text into g_cmds, and
// launcher_debug_step_impl walks g_cmd_index through them. Commands that need no model are tried
// first, then those that do. With the model withheld by a job, only the first kind runs and the
// others wait their turn. All state lives in the file-wide variables below, so there is one script
// at a time, and its position outlives a launch when g_resume_after_launch is set.
constexpr int kMaxCommands = 64;
// The single instance id carried by synthetic pad events, so button and axis events appear to come
// from the same pad.
constexpr int kPadInstance = 42;

// strtok_r cuts this buffer in place and g_cmds points into it, so it must not be rewritten while
// a script is running.
char g_script[2048];
char* g_cmds[kMaxCommands];
int g_cmd_count;
int g_cmd_index;
// Steps still to pass before the next command; set by "wait:".
int g_wait_frames;
// Steps the script's end waits after its last click (see click_at).
int g_settle_frames;
int g_key_held; // SDL keycode down since the last step, 0 none
// Set when "play" was accepted but the launch is still being prepared; the script stands still
// until that ends.
bool g_wait_play;
// Makes the next launcher_debug_init keep the script and its position instead of reading
// REZ_SCRIPT again.
bool g_resume_after_launch;
bool g_active;
int (*g_play_handler)(LauncherModel*);
int (*g_netplay_handler)(LauncherModel*, const char*);
int (*g_mod_handler)(LauncherModel*, const char*);
char s_text[256];

// The verbs passed in include their colon, so "import-save:" does not catch "import-save-source:".
// arg is set only on a match.
bool starts(const char* cmd, const char* verb, const char** arg) {
    size_t n = strlen(verb);
    if (strncmp(cmd, verb, n) != 0) return false;
    *arg = cmd + n;
    return true;
}

Uint32 window_id(const LauncherPlatform* p) {
    return p && p->window ? SDL_GetWindowID(p->window) : 0;
}

bool window_hidden(const LauncherPlatform* p) {
    // A missing window counts as hidden, which spares click_at a separate null check before it
    // moves the pointer.
    return !p || !p->window || (SDL_GetWindowFlags(p->window) & SDL_WINDOW_HIDDEN);
}

// The first n bytes of s, cut back to the last whole UTF-8 character.
size_t utf8_prefix(const char* s, size_t n) {
    size_t len = strlen(s);
    if (len <= n) return len;
    // A byte of the form 10xxxxxx at the cut means the cut falls inside a character. With n = 31
    // and a two-byte character at offsets 30 and 31, the cut moves back to 30 and the character is
    // left out whole.
    size_t cut = n;
    while (cut > 0 && ((unsigned char)s[cut] & 0xC0) == 0x80) --cut;
    return cut;
}

// Motion comes first so the pointer position is known before the press; press and release follow
// in the same batch. SDL copies each pushed event, so one local variable serves for all three.
void push_mouse(const LauncherPlatform* p, int x, int y, int button) {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_id(p);
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    for (int down = 1; down >= 0; --down) {
        memset(&e, 0, sizeof e);
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_id(p);
        e.button.button = (Uint8)button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

void push_key(const LauncherPlatform* p, int keycode, bool down) {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = window_id(p);
    e.key.keysym.sym = keycode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(keycode);
    SDL_PushEvent(&e);
}

void release_key(const LauncherPlatform* p) {
    // Zero means nothing is down, so calling this on every step sends just one key-up for each
    // key-down.
    if (!g_key_held) return;
    push_key(p, g_key_held, false);
    g_key_held = 0;
}

void click_at(const LauncherPlatform* p, float x, float y, int button) {
    // The GUI sees the press in the next frame and the release (which
    // presses a button) in the one after: a click that ends the script still
    // reaches its control.
    g_settle_frames = 2;
    int ix = (int)x, iy = (int)y;
    // The real pointer is moved along with the synthetic events, but only in a visible window; the
    // events are pushed either way.
    if (!window_hidden(p)) SDL_WarpMouseInWindow(p->window, ix, iy);
    push_mouse(p, ix, iy, button);
}

// Text up to the first ':' of a "NAME:REST" argument (at most 95 bytes).
bool split_key(const char* arg, char key[96], const char** rest) {
    const char* colon = strchr(arg, ':');
    // The colon may stand at offset 95 at most, which leaves room for the terminator in key. Only
    // the first colon splits, so "size:3:4" gives the key "size" and the rest "3:4". On failure
    // neither output is written.
    if (!colon || colon - arg >= 96) return false;
    memcpy(key, arg, (size_t)(colon - arg));
    key[colon - arg] = '\0';
    *rest = colon + 1;
    return true;
}

// Reads the feature chosen by "mod-select:". The index is not checked here; a refusal by the
// provider makes the calling command do nothing.
bool fetch_feature(const LauncherModel* m, RecompLauncherCModFeature* f) {
    const RecompLauncherCModProvider* mods = m->mod_provider;
    if (!mods || !mods->feature_get) return false;
    memset(f, 0, sizeof *f);
    if (!mods->feature_get(mods->user, m->mod_feature_index, f)) return false;
    // The provider filled these two strings, so their last bytes are forced to zero before they
    // are used as text.
    f->id[sizeof f->id - 1] = f->package_id[sizeof f->package_id - 1] = '\0';
    return true;
}

// A window grown from its old place may run off the display, where the
// pointer cannot follow a click (no window manager moves it back under
// Xvfb); it is then centred as at opening. A window that still fits stays
// put, so a click just pushed keeps its place under the pointer.
void keep_on_display(SDL_Window* window, int w, int h) {
    SDL_Rect d;
    int x = 0, y = 0;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &d) != 0) return;
    SDL_GetWindowPosition(window, &x, &y);
    // Only the right and bottom edges are tested. On a display 1280 wide starting at 0, a window
    // at x = 400 grown to 1000 ends at 1400 and is centred; grown to 800 it ends at 1200 and
    // stays.
    if (x + w > d.x + d.w || y + h > d.y + d.h)
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Returns true once the verb is recognised, even when its argument is refused, so a malformed
// "size:" is ignored rather than reported as unknown. p may be null.
bool run_free_command(LauncherPlatform* p, const char* cmd, bool* quit) {
    const char* arg;
    if (starts(cmd, "size:", &arg)) {
        int w = 0, h = 0;
        // Both numbers must be read and positive, and a window marked on_host_window keeps its
        // size.
        if (sscanf(arg, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && p && p->window && !p->on_host_window) {
            SDL_SetWindowSize(p->window, w, h);
            keep_on_display(p->window, w, h);
            launcher_platform_refresh_metrics(p);
        }
    } else if (starts(cmd, "click:", &arg)) {
        float x = 0, y = 0;
        int button = 1;
        // The button may be left out: "100,50" clicks with button 1, "100,50,3" with the right
        // one. Numbers outside 1 to 5 drop the click.
        if (sscanf(arg, "%f,%f,%d", &x, &y, &button) >= 2 && button >= 1 && button <= 5) click_at(p, x, y, button);
    } else if (starts(cmd, "click-item:", &arg)) {
        // The item's rectangle is in GUI units; the click is in window units.
        UiNamedItem item;
        // An unknown item ends the script, whereas an unknown key is only reported.
        if (!ui_item_find(arg, &item)) {
            fprintf(stderr, "[dbg] unknown item: %s\n", arg);
            *quit = true;
        } else {
            // Aims at the item's centre. With x = 100, w = 40 and a scale of 1.5 the click lands
            // at (100 + 20) * 1.5 = 180. A scale that is missing or not positive counts as 1.
            float scale = p && p->window_scale > 0.0f ? p->window_scale : 1.0f;
            click_at(p, (item.x + item.w * 0.5f) * scale, (item.y + item.h * 0.5f) * scale, 1);
        }
    } else if (starts(cmd, "key:", &arg)) {
        // "escape" is matched here directly; other keys go by SDL's own key names.
        SDL_Keycode key = strcmp(arg, "escape") == 0 ? SDLK_ESCAPE : SDL_GetKeyFromName(arg);
        if (key == SDLK_UNKNOWN) fprintf(stderr, "[dbg] unknown key: %s\n", arg);
        else synth_key(p, key);
    } else if (starts(cmd, "text:", &arg)) {
        snprintf(s_text, sizeof s_text, "%s", arg);
        SDL_Event e;
        // Clearing the event also supplies the terminator behind the copied text, since at most 31
        // of its 32 bytes are filled.
        memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window_id(p);
        // An SDL text event carries 31 bytes; never half a character.
        memcpy(e.text.text, s_text, utf8_prefix(s_text, sizeof e.text.text - 1));
        SDL_PushEvent(&e);
    } else if (starts(cmd, "wait:", &arg)) {
        // "wait:3" lets the next three steps pass, and the fourth runs the following command.
        // Zero, negative or unreadable counts do not wait.
        int n = atoi(arg);
        g_wait_frames = n > 0 ? n : 0;
    } else if (starts(cmd, "shot:", &arg)) {
        // The result is not looked at, so a failed shot does not end the script. Without a
        // platform the size is 0 and the capture returns at once.
        launcher_capture_png(arg, p ? p->drawable_width : 0, p ? p->drawable_height : 0);
    } else if (strcmp(cmd, "quit") == 0) {
        *quit = true;
    } else {
        return false;
    }
    return true;
}

// Must list the same verbs as run_free_command. A verb missing here would be held back until the
// model returns; one listed here but not handled there would be used up and reported as unknown
// while a job runs.
bool is_free_command(const char* cmd) {
    static const char* const kFree[] = {"size:", "click:", "click-item:", "key:", "text:", "wait:", "shot:"};
    for (const char* v : kFree)
        if (strncmp(cmd, v, strlen(v)) == 0) return true;
    return strcmp(cmd, "quit") == 0;
}

// Maps script names to the numbers given to launcher_model_set_view. A name not in the table makes
// "view:" do nothing, without a message.
const struct {
    const char* name;
    int view;
} kViews[] = {{"dashboard", 0}, {"settings", 1}, {"controller", 2},   {"netplay", 3},      {"mods", 4},
              {"assist_tools", 5}, {"credits", 6}, {"lobby", 7}, {"netplay_mode", 8}, {"netplay_signin", 9},
              {"custom_content", 10}};

// The type decides which part of the event is filled; value is read only for axis motion.
void push_pad(int type, int button_or_axis, int value) {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = (Uint32)type;
    if (type == SDL_CONTROLLERAXISMOTION) {
        e.caxis.which = kPadInstance;
        e.caxis.axis = (Uint8)button_or_axis;
        e.caxis.value = (Sint16)value;
    } else {
        e.cbutton.which = kPadInstance;
        e.cbutton.button = (Uint8)button_or_axis;
    }
    SDL_PushEvent(&e);
}

// The commands that need the model. Returns false for an unknown command.
// `retry` makes the same command run again at the next step.
bool run_model_command(LauncherModel* m, const char* cmd, bool* quit, bool* retry) {
    const char* arg;
    if (strcmp(cmd, "play") == 0) {
        if (g_play_handler && g_play_handler(m)) {
            // An exit_request of 1 means the launch is already decided and there is nothing to
            // wait for. Otherwise launcher_debug_step_impl holds the script until the announced
            // launch goes through or is dropped.
            g_wait_play = m->exit_request != 1;
            fprintf(stderr, "[dbg] Play requested through the normal button action\n");
        } else {
            fprintf(stderr, "[dbg] Play refused by the normal launch gate\n");
            *quit = true;
        }
    } else if (starts(cmd, "view:", &arg)) {
        for (const auto& v : kViews) {
            if (strcmp(arg, v.name) != 0) continue;
            // The room flag is cleared before view 3 opens, so the script arrives there with no
            // lobby room open.
            if (v.view == 3) m->lobby_room_open = 0;
            launcher_model_set_view(m, v.view);
        }
    } else if (starts(cmd, "netplay:", &arg)) {
        // Zero means not yet, and the same command runs again at the next step. A negative result,
        // which a missing handler also gives, ends the script. A positive one moves on.
        int r = g_netplay_handler ? g_netplay_handler(m, arg) : -1;
        if (r == 0) {
            *retry = true;
        } else if (r < 0) {
            fprintf(stderr, "[dbg] netplay command refused: %s\n", arg);
            *quit = true;
        }
    } else if (starts(cmd, "player:", &arg)) {
        int n = atoi(arg);
        // Clamped to 0 through 7, so "player:9" selects tab 7.
        m->controller_tab = n < 0 ? 0 : n > 7 ? 7 : n;
    } else if (starts(cmd, "mod-install:", &arg) || starts(cmd, "mod-enable:", &arg) ||
               strcmp(cmd, "mod-disable-all") == 0) {
        // The handler receives the whole command because it has to tell the three verbs apart.
        // Anything but 1 is reported and the script continues.
        if ((g_mod_handler ? g_mod_handler(m, cmd) : 0) != 1)
            fprintf(stderr, "[dbg] mod refused: %s\n", m->mod_message);
    } else if (starts(cmd, "mod-select:", &arg)) {
        m->mod_feature_index = atoi(arg);
    } else if (starts(cmd, "mod-option:", &arg)) {
        char key[96];
        const char* value;
        const RecompLauncherCModProvider* mods = m->mod_provider;
        RecompLauncherCModFeature f;
        if (split_key(arg, key, &value) && mods && mods->set_option && fetch_feature(m, &f)) {
            RecompLauncherCModOption option;
            // Only the id of the option is filled in; its other fields reach the provider as zero.
            memset(&option, 0, sizeof option);
            snprintf(option.id, sizeof option.id, "%s", key);
            if (!mods->set_option(mods->user, f.package_id, &f, &option, value))
                fprintf(stderr, "Launcher script: mod option rejected: %s\n", key);
        }
    } else if (starts(cmd, "peripheral:", &arg)) {
        int row = 0, device = 0, flag = 0, used = -1;
        // sscanf does not count %n, so 3 means that the three numbers were read, and used stays -1
        // unless the comma after them was found too. For "0,2,1,/a.img" used is 6 and the path
        // starts there. A path above 1023 bytes is refused instead of being cut.
        if (sscanf(arg, "%d,%d,%d,%n", &row, &device, &flag, &used) == 3 && used >= 0 && m->peripherals &&
            row >= 0 && row < m->peripheral_count && (flag == 0 || flag == 1) && strlen(arg + used) <= 1023) {
            RecompLauncherCPeripheralConfig choice;
            memset(&choice, 0, sizeof choice);
            choice.choice = device;
            choice.read_only = flag;
            snprintf(choice.image_path, sizeof choice.image_path, "%s", arg + used);
            if (!launcher_model_set_peripheral(m, row, &choice))
                fprintf(stderr, "[dbg] peripheral: %s\n", m->peripherals[row].error);
        }
    } else if (starts(cmd, "import-save-source:", &arg)) {
        int n = atoi(arg);
        // The source cannot be changed while a confirmation is open.
        if (n >= 0 && n < launcher_model_rom_source_count(m) && !m->save_import_confirm) m->save_import_source = n;
        else fprintf(stderr, "[dbg] Save source selection refused\n");
    } else if (starts(cmd, "start:", &arg)) {
        launcher_model_select_start(m, atoi(arg));
    } else if (starts(cmd, "tab:", &arg)) {
        launcher_model_set_player_tab(m, atoi(arg));
    } else if (starts(cmd, "cardtab:", &arg)) {
        launcher_model_set_card_tab(m, atoi(arg));
    } else if (starts(cmd, "import-save:", &arg)) {
        // Without a provider the file is imported straight away. With one, this only makes a
        // preview, and the script has to go on to "import-save-confirm".
        if (!m->save_import_provider) {
            launcher_model_import_sram(m, arg);
        } else {
            launcher_model_save_import_preview(m, m->save_import_source, arg);
            if (m->save_import_state == 0) fprintf(stderr, "[dbg] Save preview refused\n");
        }
    } else if (starts(cmd, "import-save-file:", &arg)) {
        if (!launcher_model_save_import_select_file(m, m->save_import_source, atoi(arg)))
            fprintf(stderr, "[dbg] Save file selection refused\n");
    } else if (strcmp(cmd, "import-save-review") == 0) {
        if (!launcher_model_save_import_request_confirm(m, m->save_import_source))
            fprintf(stderr, "[dbg] Save import review refused\n");
    } else if (strcmp(cmd, "import-save-confirm") == 0) {
        // Confirming makes the request itself first, so "import-save-review" need not come before
        // it. If the request is refused, the import is not attempted.
        if (!launcher_model_save_import_request_confirm(m, m->save_import_source) ||
            !launcher_model_save_import_confirm(m, m->save_import_source))
            fprintf(stderr, "[dbg] Save import confirmation refused\n");
    } else if (strcmp(cmd, "import-save-cancel") == 0) {
        launcher_model_save_import_cancel(m);
    } else if (starts(cmd, "media:", &arg)) {
        if (m->prepare_media) launcher_model_start_prepare_disc(m, arg);
    } else if (starts(cmd, "dlc:", &arg)) {
        launcher_model_import_dlc(m, arg);
    } else if (starts(cmd, "resource-import:", &arg)) {
        char name[96];
        const char* path;
        RecompLauncherCModFeature f;
        // The resource goes to the feature last chosen with "mod-select:", and the path may
        // contain further colons.
        if (split_key(arg, name, &path) && fetch_feature(m, &f))
            launcher_model_import_mod_resource(m, f.package_id, f.id, name, path);
    } else if (starts(cmd, "content-import:", &arg)) {
        // TYPE|PATH|NAME; the name may hold further '|'.
        char buf[1400];
        snprintf(buf, sizeof buf, "%s", arg);
        char* path = strchr(buf, '|');
        char* name = path ? strchr(path + 1, '|') : nullptr;
        // Both bars are required; with fewer, nothing is imported and the view does not change.
        // "a|/x/y|b|c" gives type "a", path "/x/y" and name "b|c".
        if (name) {
            *path++ = '\0';
            *name++ = '\0';
            launcher_model_set_view(m, 10);
            launcher_model_custom_content_import(m, buf, path, name);
        }
    } else if (strcmp(cmd, "content-submit") == 0) {
        launcher_model_custom_content_review_submit(m);
    } else if (strcmp(cmd, "content-cancel") == 0) {
        launcher_model_custom_content_review_cancel(m);
    } else if (strcmp(cmd, "wait-ready") == 0) {
        // Holds the script, one retry per step, while a disc is being prepared or the content
        // state is 1 or 4.
        if (m->prepare_running || m->content_status.state == 1 || m->content_status.state == 4) *retry = true;
    } else if (starts(cmd, "padbutton:", &arg)) {
        int n = atoi(arg);
        if (n >= 0 && n <= 31) {
            push_pad(SDL_CONTROLLERBUTTONDOWN, n, 0);
            push_pad(SDL_CONTROLLERBUTTONUP, n, 0);
        }
    } else if (starts(cmd, "capbtn:", &arg)) {
        launcher_model_begin_capture(m, atoi(arg));
    } else if (starts(cmd, "cappad:", &arg)) {
        int n = 0, slot = 0;
        if (sscanf(arg, "%d,%d", &n, &slot) >= 1) {
            launcher_model_begin_pad_capture(m, n);
            // The slot may be left out and is then 0; only the value 1 chooses the second slot.
            m->capture_second_slot = slot == 1;
        }
    } else if (starts(cmd, "caphk:", &arg)) {
        launcher_model_begin_hk_capture(m, atoi(arg));
    } else if (starts(cmd, "capassist:", &arg)) {
        int n = 0, f = 0;
        if (sscanf(arg, "%d,%d", &n, &f) == 2) launcher_model_begin_assist_capture(m, n, f != 0);
    } else if (starts(cmd, "padaxis:", &arg)) {
        int axis = 0, value = 0;
        // push_pad narrows the value to 16 signed bits, so the range is checked first; 32768 would
        // otherwise turn into -32768.
        if (sscanf(arg, "%d,%d", &axis, &value) == 2 && axis >= 0 && axis <= 5 && value >= -32768 && value <= 32767)
            push_pad(SDL_CONTROLLERAXISMOTION, axis, value);
    } else {
        // Commands whose operations belong to components not in this build
        // yet: they are known and do nothing.
        static const char* const kLater[] = {"disc:"};
        for (const char* v : kLater)
            if (strncmp(cmd, v, strlen(v)) == 0) return true;
        return false;
    }
    return true;
}

} // namespace

// Replaces the current script and resets its position and waits, while the handlers stay set. Null
// or empty text leaves the driver inactive. Text beyond 2047 bytes is cut off.
void launcher_debug_init_script(const char* text) {
    memset(g_script, 0, sizeof g_script);
    memset(g_cmds, 0, sizeof g_cmds);
    g_cmd_count = g_cmd_index = g_wait_frames = g_settle_frames = 0;
    g_wait_play = g_resume_after_launch = g_active = false;
    s_text[0] = '\0';
    if (!text || !*text) return;
    snprintf(g_script, sizeof g_script, "%s", text);
    char* save = nullptr;
    // strtok_r skips empty pieces. Only leading spaces are removed, so a space before the next
    // semicolon stays part of the command.
    for (char* piece = strtok_r(g_script, ";", &save); piece; piece = strtok_r(nullptr, ";", &save)) {
        while (*piece == ' ') ++piece;
        if (!*piece) continue;
        // Commands after the 64th are dropped.
        if (g_cmd_count == kMaxCommands) break;
        g_cmds[g_cmd_count++] = piece;
    }
    g_active = g_cmd_count > 0;
    if (g_active) fprintf(stderr, "[dbg] script: %d commands\n", g_cmd_count);
}

// After a launch the flag is used up and the script goes on from where it stood; a further call
// reads the environment anew.
void launcher_debug_init(void) {
    if (g_resume_after_launch) {
        g_resume_after_launch = false;
        return;
    }
    launcher_debug_init_script(SDL_getenv("REZ_SCRIPT"));
}

// With no handler set, "play" counts as refused and ends the script.
void launcher_debug_set_play_handler(int (*handler)(LauncherModel*)) {
    g_play_handler = handler;
}

void launcher_debug_set_netplay_handler(int (*handler)(LauncherModel*, const char*)) {
    g_netplay_handler = handler;
}

void launcher_debug_set_mod_handler(int (*handler)(LauncherModel*, const char*)) {
    g_mod_handler = handler;
}

// Stays true after the last command has run; only launcher_debug_init_script changes it.
int launcher_debug_active(void) {
    return g_active;
}

// To be called when a launch happens outside launcher_debug_step, so that the next
// launcher_debug_init continues the script. Does nothing without one.
void launcher_debug_note_launch(void) {
    if (!g_active) return;
    g_wait_play = false;
    g_resume_after_launch = true;
}

// Returns nonzero when the launcher should close: at the end of the script, on "quit", or after a
// fatal refusal. A null model means a job is withholding it.
int launcher_debug_step_impl(LauncherPlatform* p, LauncherModel* m) {
    if (!g_active) return 0;
    // Comes before the waits and early returns below, so a key goes up at the next step even if
    // that step runs no command.
    release_key(p);
    if (m) {
        if (m->exit_request) return 0;
        // A launch on its way (the button's or the script's) is not cut
        // short by the script's end.
        if (!g_wait_play && launcher_model_launch_announced(m)) return 0;
        if (g_wait_play) {
            if (launcher_model_launch_announced(m)) return 0;
            // Neither an exit request nor an announced launch is left at this point, so the
            // preparation failed. The notice text gives the reason and the script ends.
            g_wait_play = false;
            fprintf(stderr, "[dbg] Play preparation refused: %s\n", m->notice_text);
            return 1;
        }
    }
    // While a job withholds the model, the commands without it go on, a
    // launch that is being prepared included.
    if (g_wait_frames > 0) {
        --g_wait_frames;
        return 0;
    }
    if (g_cmd_index >= g_cmd_count) {
        // After a final click these two steps return 0 and the third reports the end. Without a
        // click the end is reported at once.
        if (g_settle_frames > 0) {
            --g_settle_frames;
            return 0;
        }
        return 1;
    }
    // A new command cancels the settling of an earlier click, so only a click in the last command
    // delays the end.
    g_settle_frames = 0;
    const char* cmd = g_cmds[g_cmd_index];
    // The index has not moved yet, so the command is tried again each step until the model is
    // back.
    if (!m && !is_free_command(cmd)) return 0;
    // Moved on before the command runs, so a launch begun by it resumes with the next one; a retry
    // steps back below.
    ++g_cmd_index;
    bool quit = false, retry = false;
    if (!run_free_command(p, cmd, &quit) && !(m && run_model_command(m, cmd, &quit, &retry)))
        fprintf(stderr, "[dbg] unknown command: %s\n", cmd);
    if (retry) --g_cmd_index;
    return quit;
}

void launcher_debug_step(LauncherPlatform* p, LauncherModel* m) {
    if (!m) return;
    if (launcher_debug_step_impl(p, m)) {
        // An exit_request of 2 closes the launcher without a launch, which is marked by 1.
        m->exit_request = 2;
        return;
    }
    if (g_active && m->exit_request == 1) {
        // The launch this command waits for has come. Left in place, it would run again when the
        // script resumes and wait for another.
        if (g_cmd_index < g_cmd_count && strcmp(g_cmds[g_cmd_index], "netplay:wait-start") == 0) ++g_cmd_index;
        g_wait_play = false;
        g_resume_after_launch = true;
    }
}

int launcher_debug_step_pending(LauncherPlatform* p) {
    // There is no model to carry an exit request, so the result goes to the caller.
    return launcher_debug_step_impl(p, nullptr);
}

// The key goes down now and up at the next step, so the GUI sees it held
// for a frame (a press and release in one frame's events is never seen).
void synth_key(LauncherPlatform* p, int keycode) {
    // Only one key is remembered; without this, a second key pressed in the same step would leave
    // the first one down.
    release_key(p);
    push_key(p, keycode, true);
    g_key_held = keycode;
}

// A short write is not reported from here; the caller finds it through ferror.
static void write_to_file(void* context, void* data, int size) {
    fwrite(data, 1, (size_t)size, static_cast<FILE*>(context));
}

// Reads the current GL framebuffer, so it needs the launcher's context and a frame already drawn.
// Returns 1 only when the whole file was written.
int launcher_capture_png(const char* path, int width, int height) {
    if (width < 1 || height < 1) return 0;
    size_t row = (size_t)width * 3;
    unsigned char* px = (unsigned char*)malloc((size_t)width * height * 4);
    if (!px) return 0;
    // Rows are stored without padding, so width * height * 4 bytes are enough for any width. The
    // setting stays in effect afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px);
    size_t n = (size_t)width * height;
    // Drops alpha within the same buffer. Going forward is safe because the target never passes
    // the source; memmove is needed because pixels 1 and 2 overlap their own targets.
    for (size_t i = 0; i < n; ++i) memmove(px + i * 3, px + i * 4, 3);
    unsigned char* tmp = (unsigned char*)malloc(row);
    if (tmp) {
        // GL delivers the bottom row first and PNG wants the top one, so rows are swapped in
        // pairs. With a height of 5, rows 0 and 4 and rows 1 and 3 change places and row 2 stays.
        for (int y = 0; y < height / 2; ++y) {
            unsigned char* a = px + (size_t)y * row;
            unsigned char* b = px + (size_t)(height - 1 - y) * row;
            memcpy(tmp, a, row);
            memcpy(a, b, row);
            memcpy(b, tmp, row);
        }
        free(tmp);
    }
    // A link at the named path is refused (ELOOP), never followed: the shot
    // fails and the script goes on.
    int ok = 0;
    int fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644) : -1;
    if (fd >= 0) {
        FILE* out = fdopen(fd, "wb");
        // Once fdopen succeeds the stream owns the descriptor and fclose closes it; only on
        // failure is it closed here.
        if (!out) close(fd);
        ok = out && stbi_write_png_to_func(write_to_file, out, width, height, 3, px, (int)row) && !ferror(out);
        // Buffered bytes may reach the disk only now, so a full disk can first show at closing.
        if (out && fclose(out) != 0) ok = 0;
    }
    free(px);
    if (ok) fprintf(stderr, "[dbg] shot -> %s (%dx%d)\n", path, width, height);
    else fprintf(stderr, "[dbg] shot FAILED -> %s\n", path ? path : "");
    return ok ? 1 : 0;
}
