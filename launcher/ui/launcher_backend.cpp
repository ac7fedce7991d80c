// The launcher's frame loop on Dear ImGui: set-up, one iteration per frame
// (jobs, events, fonts, input, the frame, present, the script), shutdown.
#include "launcher/ui/launcher_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/bindings/launcher_binds_pad_profiles.h"
#include "launcher/bindings/launcher_binds_snes_pad.h"
#include "launcher/model/launcher_debug.h"
#include "launcher/ui/launcher_mods_page.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/launcher_bind_tables.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_frame.h"
#include "launcher/ui/launcher_setup_wizard.h"
#include "launcher/ui/netplay/np_script.h"
#include "launcher/ui/ui_backdrop.h"
#include "launcher/ui/ui_assets.h"
#include "launcher/ui/ui_emoji.h"
#include "launcher/ui/ui_fonts.h"
#include "launcher/ui/ui_jobs.h"
#include "launcher/ui/ui_logical_display.h"
#include "launcher/ui/ui_route.h"
#include "launcher/ui/ui_run_steps.h"
#include "launcher/ui/ui_shared.h"
#include "launcher/ui/ui_textures.h"
#include "launcher/ui/ui_typed_text.h"

namespace {

// Drives one launcher window from ImGui set-up to shutdown. launcher_backend_run builds a Run with
// the platform, model, theme and jobs, and iterate takes it through events, fonts, input, drawing,
// the swap and follow-up work, once per frame, until keep_running or a step ends the loop. Many
// steps first ask whether a save or launch job is running, because a job takes over the screen and
// holds back input polling and model changes. The host hook, the controls table and the assets
// directory are file-level state, so they can be set before a run.
std::string g_assets_dir;
// Keeps "no directory" apart from "an empty directory name": the getter returns null only for the
// former.
bool g_assets_set;
// Only the address is kept, so the host's table has to stay alive while it is installed.
const RecompLauncherCHostControls* s_host_controls;
void (*s_host_frame)(void*, LauncherModel*, LauncherPlatform*, int);
void* s_host_frame_context;
// Cleared at the start of each run, handed to the event routing by address and read when a frame
// decides on pad navigation.
bool s_pad_nav_armed;

// A missing profile or console id counts as no match, so callers need no null test.
bool profile_is(const LauncherModel* m, const char* id) {
    return m->profile && m->profile->console_id && strcmp(m->profile->console_id, id) == 0;
}

// The card manager's pending file pick on the desktop dialog.
void run_card_pick(LauncherModel*) {
    card_manager_ui::run_pick(nullptr, nullptr);
}

bool gui_event(const SDL_Event* e) {
    return ImGui_ImplSDL2_ProcessEvent(e);
}

// One run's loop state.
struct Run {
    LauncherPlatform* p;
    LauncherModel* m;
    const LauncherTheme* theme;
    UiRunJobs jobs;
    std::string fonts[4];
    // Each entry points into the string of the same index in fonts, so those strings must not
    // change, nor the Run be copied, once the pointers are taken.
    const char* font_paths[4];
    // Zero or less means no frame limit.
    int smoke_limit = 0;
    int smoke_count = 0;
    bool fonts_built = false;
    // Scale of the last font build; it means nothing until fonts_built is set.
    float built_scale = 0.0f;
    bool first = true;
};

// Routing has two halves: ui_route_event picks a route from a snapshot of the state, and
// ui_route_apply carries it out on the targets. The snapshot is taken anew for each event, so an
// event sees what the one before it changed in the same frame.
void handle_event(Run& r, SDL_Event& e) {
    UiRouteState st;
    st.model = r.m;
    st.pointer_scale = r.p->window_scale;
    st.jobs_running = r.jobs.any_running();
    st.capture = &s_mod_binding_capture;
    UiRoute route = ui_route_event(st, &e);
    UiRouteTargets t;
    t.model = r.m;
    t.platform = r.p;
    t.launch = r.jobs.launch;
    t.launch_close_pending = &r.jobs.launch_close_pending;
    t.save = r.jobs.save;
    t.save_close_pending = &r.jobs.save_close_pending;
    t.pad_nav_armed = &s_pad_nav_armed;
    t.capture = &s_mod_binding_capture;
    t.gui = gui_event;
    ui_route_apply(route, &e, t);
}

// Smoke frames: true when the run ends now.
bool smoke_step(Run& r) {
    // With a limit of 3 the first three calls return false and their frames are drawn; the fourth
    // goes on to end the run.
    if (r.smoke_limit <= 0 || ++r.smoke_count <= r.smoke_limit) return false;
    // Running work is only asked to close. The loop goes on and this is asked again each frame
    // until nothing runs, and then the last branch ends the run.
    if (r.jobs.launch_running()) r.jobs.launch_close_pending = true;
    else if (r.jobs.save_running()) r.jobs.save_close_pending = true;
    else if (r.m->prepare_running) r.p->quit_requested = 1;
    else {
        r.p->quit_requested = 1;
        return true;
    }
    return false;
}

void fonts_step(Run& r) {
    // Comes before the scale is read, so a changed window scale can trigger a font rebuild in the
    // same frame.
    launcher_platform_refresh_metrics(r.p);
    if (r.fonts_built && !ui_fonts_rebuild_due(r.p->ui_scale, r.built_scale)) return;
    // Also makes the renderer's font texture again once it has one.
    apply_scale(*r.theme, r.p->ui_scale, r.font_paths[0], r.font_paths[1], r.font_paths[2], r.font_paths[3]);
    r.built_scale = r.p->ui_scale;
    if (!r.fonts_built) launcher_boot_timing_mark("rui:fonts_built");
    r.fonts_built = true;
}

void input_step(Run& r) {
    LauncherModel* m = r.m;
    // Polled first, because the sync calls below work on this pad list and count.
    g_pad_count = launcher_input_poll(g_pads, LAUNCHER_INPUT_SLOTS, m->gyro_offered);
    if (profile_is(m, "wii")) launcher_model_sync_physical_sources(m, g_pads, g_pad_count);
    launcher_binds_sync_psx_pad_sources(m, g_pads, g_pad_count);
    launcher_binds_hydrate_snes_pad_names(m, g_pads, g_pad_count);
    ui_sync_saturn_pads(m, g_pads, g_pad_count);
    ui_map_all_dpad_step(m);
    // Phase 0 comes last, so the host sees the model with this frame's pads already synced.
    if (s_host_frame && !m->prepare_running) s_host_frame(s_host_frame_context, m, r.p, 0);
}

void new_frame(Run& r) {
    ImGui_ImplOpenGL3_NewFrame();
    // Set before the SDL backend and ImGui start the frame, since both read the IO settings there.
    ui_apply_pad_nav(ImGui::GetIO(),
                     ui_pad_nav_allowed(r.jobs.any_running(), r.m, s_automap_i, s_pad_nav_armed));
    // A launch that falls due during a save job waits until that job is gone.
    if (!r.jobs.save_running() && launcher_model_launch_due(r.m)) launcher_model_launch_finish(r.m, launch_play_now(r.m));
    ImGui_ImplSDL2_NewFrame();
    LauncherPlatform* p = r.p;
    // The SDL backend's NewFrame sets the display size from the window, and ImGui::NewFrame reads
    // it, so the logical size has to be applied between the two.
    if (p->window && p->window_scale != 1.0f && p->logical_width > 0 && p->logical_height > 0)
        apply_logical_display(p);
    ImGui::NewFrame();
    ui_nav_cursor_always();
}

// Exactly one of: a job's modal, the setup wizard, the views.
void frame_content(Run& r) {
    LauncherModel* m = r.m;
    const bool quit = r.p->quit_requested != 0;
    if (r.jobs.save_running()) {
        const char* message = r.jobs.save->import ? "Importing your save..." : "Checking your save...";
        draw_provider_job_progress(*r.theme, "Native save##save_import", message, r.jobs.save->job,
                                   r.jobs.save_close_pending || quit);
    } else if (r.jobs.launch_running()) {
        LauncherModCommitJob& job = r.jobs.launch->job;
        const bool closing = r.jobs.launch_close_pending || quit;
        // Cancelling is requested only of a job with a progress callback; one without is shown as
        // closing and runs on.
        if (closing && job.progress_callback) job.cancel_requested = true;
        draw_provider_job_progress(*r.theme, "Preparing game##launch_commit", "Preparing your game...", job, closing);
    } else if (m->prepare_running) {
        const ImGuiViewport* vp = ImGui::GetMainViewport();
        draw_crt_background(vp->Pos, vp->Size);
        draw_setup_wizard_modal(m, *r.theme);
    } else {
        draw_ui(m, *r.theme, r.p->logical_width);
    }
}

// Draws into the back buffer only; the swap follows later in iterate. The viewport is in drawable
// pixels, which can differ from the logical size used for layout.
void present_pass(Run& r) {
    LauncherPlatform* p = r.p;
    glViewport(0, 0, p->drawable_width, p->drawable_height);
    const RezColor bg = r.theme->background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// The script steps after the frame is drawn and before the swap, so a shot
// captures this frame. While a job runs only commands without the model run.
void script_step(Run& r) {
    LauncherModel* m = r.m;
    // A non-zero import state counts even before its job exists, because iterate starts that job
    // only after this step. In this branch and the next two a pending script step asks for a close
    // instead of being run.
    if (m->save_import_state != 0 || r.jobs.save_running()) {
        if (launcher_debug_step_pending(r.p)) r.jobs.save_close_pending = true;
    } else if (r.jobs.launch_running()) {
        if (launcher_debug_step_pending(r.p)) r.jobs.launch_close_pending = true;
    } else if (m->prepare_running) {
        if (launcher_debug_step_pending(r.p)) r.p->quit_requested = 1;
    } else {
        launcher_debug_step(r.p, m);
    }
}

// One iteration; false when the run ends now.
bool iterate(Run& r) {
    LauncherModel* m = r.m;
    LauncherPlatform* p = r.p;
    // Finished jobs are dealt with first; when this ends the run, no further frame is drawn.
    if (ui_jobs_complete(m, p, r.jobs)) return false;
    if (smoke_step(r)) return false;

    SDL_Event e;
    ui_typed_text_clear(); // what no input took last frame
    // Waits up to 16 ms for the first event, so an idle launcher still draws about 60 frames a
    // second without spinning, then empties the queue without waiting.
    if (SDL_WaitEventTimeout(&e, 16)) {
        handle_event(r, e);
        while (SDL_PollEvent(&e)) handle_event(r, e);
    }
    // The card manager can hold a quit back; the request is dropped here and made again below once
    // exit_ready is set.
    if (!r.jobs.any_running() && p->quit_requested && card_manager_ui::hold_quit()) p->quit_requested = 0;

    fonts_step(r);
    if (!r.jobs.any_running()) input_step(r);
    new_frame(r);
    if (!r.jobs.any_running()) ui_stop_fixed_controller_test(m);
    frame_content(r);
    if (!r.jobs.any_running()) card_manager_ui::draw(m);
    ImGui::Render();
    ui_jobs_auto_prepare(m, p, r.jobs);

    present_pass(r);
    // Runs between drawing and swap, so what the host draws lands on top of this frame. Unlike
    // phase 0 it also runs during a launch job or a prepare.
    if (s_host_frame && !r.jobs.save_running()) s_host_frame(s_host_frame_context, m, p, 1);
    script_step(r);
    if (m->save_import_state != 0 && !r.jobs.any_running() && !m->prepare_running)
        ui_jobs_save_import_start(m, p, r.jobs);
    if (!r.jobs.any_running()) launcher_model_start_pending_mod_import(m);
    launcher_platform_present(p);

    if (!r.jobs.any_running()) {
        // Placed after the swap, so this frame is already visible if the file dialog holds up the
        // loop.
        std::string notice = ui_card_pick_step(m, run_card_pick);
        if (!notice.empty()) card_manager_ui::notice = notice;
    }
    if (card_manager_ui::exit_ready) p->quit_requested = 1;
    if (r.first) launcher_boot_timing_mark("rui:first_swap");
    r.first = false;
    return true;
}

// Running work outlasts a request to leave: with quit_requested at 1 and a launch job active this
// is still true, and frames go on until the job ends.
bool keep_running(const Run& r) {
    return (r.m->exit_request == 0 && !r.p->quit_requested) || r.jobs.any_running() || r.m->prepare_running;
}

} // namespace

void launcher_backend_set_assets_directory(const char* dir) {
    g_assets_set = dir != nullptr;
    g_assets_dir = dir ? dir : "";
}

const RecompLauncherCHostControls* launcher_backend_host_controls(void) {
    return s_host_controls;
}

void recomp_launcher_set_host_controls(const RecompLauncherCHostControls* controls) {
    s_host_controls = controls;
}

void recomp_launcher_set_host_frame_hook(void (*hook)(void*, LauncherModel*, LauncherPlatform*, int), void* context) {
    s_host_frame = hook;
    s_host_frame_context = context;
}

void ui_host_frame(LauncherModel* model, LauncherPlatform* platform, int phase) {
    if (s_host_frame) s_host_frame(s_host_frame_context, model, platform, phase);
}

const char* launcher_backend_assets_directory(void) {
    // Points into the stored string, so it is good only until the directory is set again.
    return g_assets_set ? g_assets_dir.c_str() : nullptr;
}

const char* launcher_backend_name(void) {
    return "Dear ImGui";
}

int launcher_backend_run(LauncherPlatform* p, LauncherModel* m, const LauncherTheme* theme) {
    if (!p || !m) return 0;
    LauncherTheme fallback;
    // The fallback is declared outside the test so that theme can point to it for the whole run.
    if (!theme) theme = launcher_theme_for_game(&fallback, nullptr);

    // Both job records live on this stack frame and r.jobs only points to them, so
    // ui_jobs_shutdown has to come before each return from here on.
    LauncherModPreparation launch;
    SaveImportState save;
    Run r{p, m, theme, {}, {}, {}};
    r.jobs.launch = &launch;
    r.jobs.save = &save;
    ui_jobs_begin(r.jobs);
    launcher_boot_timing_mark("rui:backend_run:begin");

    // Checked before any context exists, so only the jobs need undoing on failure.
    if (!ui_imgui_check()) {
        fprintf(stderr, "[rui] the Dear ImGui library is not the 1.86 this launcher was built for\n");
        ui_jobs_shutdown(r.jobs);
        return 0;
    }
    ImGui::CreateContext();
    ui_mod_binding_capture_reset();
    ui_configure_io(ImGui::GetIO());
    s_pad_nav_armed = false;
    ui_nav_cursor_always();

    g_th = theme;
    const RezColor link = theme->accent2;
    ui_set_link_color(ImVec4(link.r, link.g, link.b, link.a));
    ImGui_ImplSDL2_InitForOpenGL(p->window, p->context);
    // Follows the SDL backend's init, which installs clipboard functions of its own that would
    // otherwise replace these.
    ui_clipboard_install(ImGui::GetIO());
    ImGui_ImplOpenGL3_Init("#version 330");
    launcher_boot_timing_mark("rui:imgui_gl_ready");

    ui_textures_load(m);
    launcher_boot_timing_mark("rui:textures_loaded");
    for (int i = 0; i < 4; ++i) {
        r.fonts[i] = asset(kFontNames[i]);
        r.font_paths[i] = r.fonts[i].c_str();
    }
    launcher_debug_init();
    launcher_debug_set_netplay_handler(np_debug_lan_command);
    launcher_debug_set_play_handler(press_play);
    launcher_debug_set_mod_handler(mods_debug_command);
    // The moderation list lives in the user folder (not the program folder).
    recomp_moderation_load(m->user_dir);
    r.smoke_limit = ui_smoke_frames(getenv("REZ_SMOKE_FRAMES"));

    while (keep_running(r) && iterate(r)) {
    }

    launcher_boot_timing_mark("rui:action_requested");
    card_manager_ui::shutdown();
    launcher_input_shutdown();
    launcher_boot_timing_mark("rui:input_closed");
    // Textures go while the GL context is still in use, and both backends shut down before
    // DestroyContext because they keep their data in the ImGui context.
    ui_textures_free();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    launcher_boot_timing_mark("rui:backend_closed");

    // Taken before the jobs are shut down, so it reflects the state in which the loop ended.
    const int result = ui_run_result(p, m);
    ui_jobs_shutdown(r.jobs);
    return result;
}
