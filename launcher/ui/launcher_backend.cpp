// The plain frame loop of the launcher window.
#include "launcher/ui/launcher_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <string>

#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/recomp_moderation.h"

namespace {

std::string g_assets_dir;
bool g_assets_set;
const RecompLauncherCHostControls* s_host_controls;
void (*s_host_frame)(void*, LauncherModel*, LauncherPlatform*, int);
void* s_host_frame_context;

void host_frame(LauncherModel* m, LauncherPlatform* p, int phase) {
    if (s_host_frame) s_host_frame(s_host_frame_context, m, p, phase);
}

void backend_handle(LauncherPlatform* p, LauncherModel* m, const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        m->exit_request = 2;
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE && p->window &&
               e.window.windowID == SDL_GetWindowID(p->window)) {
        m->exit_request = 2;
    }
}

} // namespace

void launcher_backend_set_assets_directory(const char* dir) {
    g_assets_set = dir != nullptr;
    g_assets_dir = dir ? dir : "";
}

void recomp_launcher_set_host_controls(const RecompLauncherCHostControls* controls) {
    s_host_controls = controls;
}

void recomp_launcher_set_host_frame_hook(void (*hook)(void*, LauncherModel*, LauncherPlatform*, int), void* context) {
    s_host_frame = hook;
    s_host_frame_context = context;
}

const char* launcher_backend_assets_directory(void) {
    return g_assets_set ? g_assets_dir.c_str() : nullptr;
}

int launch_play_now(LauncherModel* m) {
    if (!m) return 0;
    // A ROM patch that cannot be prepared keeps the launcher open with its message.
    if (!launcher_model_prepare_rom_patch(m)) return 0;
    const RecompLauncherCModProvider* mods = m->mod_provider;
    if (mods && mods->commit && !mods->commit(mods->user, launcher_model_effective_rom_path(m))) return 0;
    m->exit_request = 1;
    return 1;
}

int press_play(LauncherModel* m) {
    if (!m || launcher_model_launch_announced(m) || m->save_import_state != 0 || m->save_import_confirm) return 0;
    if (!launcher_model_rom_sources_ready(m) || !launcher_model_can_launch(m)) return 0;
    if (launcher_model_bios_blocks_play(m)) {
        launcher_model_bios_play_prompt(m);
        return 0;
    }
    if (m->opened_over_game) return launch_play_now(m);
    launcher_model_launch_request(m);
    return 1;
}

int np_debug_lan_command(LauncherModel*, const char*) {
    return -1;
}

int launcher_backend_run(LauncherPlatform* p, LauncherModel* m, const LauncherTheme* theme) {
    if (!p || !m) return 0;
    launcher_debug_init();
    recomp_moderation_load(m->user_dir);
    launcher_debug_set_netplay_handler(np_debug_lan_command);
    launcher_debug_set_play_handler(press_play);
    while (m->exit_request == 0) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 16)) {
            backend_handle(p, m, e);
            while (SDL_PollEvent(&e)) backend_handle(p, m, e);
        }
        if (p->quit_requested) m->exit_request = 2;
        if (m->exit_request) break;
        host_frame(m, p, 0);
        if (launcher_model_launch_due(m)) launcher_model_launch_finish(m, launch_play_now(m));
        launcher_model_start_pending_mod_import(m);
        // Until the views draw the progress window, the loop polls the job.
        if (m->prepare_running || m->setup_active) launcher_model_poll_prepare_disc(m);
        launcher_platform_refresh_metrics(p);
        glViewport(0, 0, p->drawable_width, p->drawable_height);
        const RezColor bg = theme ? theme->background : RezColor{0, 0, 0, 1};
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT);
        host_frame(m, p, 1);
        // The script steps after the frame is drawn and before the swap, so a
        // shot captures this frame.
        if (m->save_import_state == 0 && !m->prepare_running) launcher_debug_step(p, m);
        else if (launcher_debug_step_pending(p)) m->exit_request = 2;
        launcher_platform_present(p);
    }
    return m->exit_request;
}
