// Model-only steps of the frame loop.
#include "launcher/ui/ui_run_steps.h"

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_binds_pad_profiles.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>
#include <exception>

#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_capture_view.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Steps the frame loop runs on the model, without drawing anything. The pad steps copy the state
// of polled gamepads into the model's seats and bindings, and the card step turns a thrown
// exception into text. `ui_run_result` ends the chain: it merges the window's close flag with the
// model's exit request and holds both back while a prepare job runs.
bool profile_is(const LauncherModel* m, const char* id) {
    return m->profile && m->profile->console_id && strcmp(m->profile->console_id, id) == 0;
}

} // namespace

int ui_smoke_frames(const char* text) {
    if (!text) return 0;
    // Leading digits are enough: "60x" gives 60, while "abc" and "-5" both end as 0.
    int n = SDL_atoi(text);
    return n > 0 ? n : 0;
}

void ui_sync_saturn_pads(LauncherModel* m, const LauncherPhysicalSource* pads, int count) {
    const char* id = m->profile ? m->profile->console_id : nullptr;
    if (!id || (SDL_strcasecmp(id, "saturn") != 0 && SDL_strcasecmp(id, "sega saturn") != 0)) return;
    int players = m->player_count < LAUNCHER_MAX_PLAYERS ? m->player_count : LAUNCHER_MAX_PLAYERS;
    for (int i = 0; i < players; ++i) {
        if (m->settings.SourceP[i] != 2) continue;
        const LauncherPhysicalSource* found = nullptr;
        // The slot holds the instance id plus one, so slot 4 matches the pad with instance 3. The
        // first match wins.
        for (int k = 0; k < count && !found; ++k)
            if (pads[k].instance_id + 1 == m->settings.pad_slot[i]) found = &pads[k];
        m->pad_instance[i] = found ? found->instance_id : 0;
        snprintf(m->pad_label[i], sizeof m->pad_label[i], "%s",
                 found ? found->name : launcher_i18n_text("Gamepad disconnected"));
    }
}

void ui_map_all_dpad_step(LauncherModel* m) {
    if (!m->capture_active || !m->capture_pad) return;
    // A button still held from the step before would otherwise answer the next step too. The wait
    // ends only when the pad is at rest; with no pad selected it goes on.
    if (m->map_all_wait_release) {
        int pad = selected_capture_pad_instance(m);
        if (pad != 0 && launcher_input_gamepad_at_rest(pad - 1)) m->map_all_wait_release = 0;
        if (m->map_all_wait_release) return;
    }
    const int tab = m->controller_tab;
    if (m->capture_button < 0 || m->capture_button >= 4 || !profile_is(m, "psx")) return;
    if (tab < 0 || tab >= LAUNCHER_MAX_PLAYERS || m->pad_instance[tab] == 0) return;
    const int button = kExpect[m->capture_button];
    // One bit for each button: step 0 expects button 11, so it tests bit 11 (0x800).
    if (!(launcher_input_gamepad_button_mask(m->pad_instance[tab]) & (1u << button))) return;
    launcher_binds_set_pad_button(m, tab + 1, m->capture_button, 1, button, 0);
    // A Map All run goes on to its next input, while a single capture is finished by this one
    // press.
    if (m->map_all_active) launcher_model_map_all_advance(m);
    else launcher_model_cancel_capture(m);
}

void ui_stop_fixed_controller_test(LauncherModel* m) {
    const RecompLauncherCFixedController* fc = m->fixed_controller;
    if (!fc || !fc->test) return;
    // The card is on screen only in view 0 with the player tab on the controller's port. Anywhere
    // else the stop request is sent on every call, whether or not a test was running, so the
    // host's callback has to accept repeats.
    if (m->view == 0 && launcher_model_controller_port(m, launcher_model_player_tab(m)) == fc->port) return;
    const int device = fc->device_count > 0 && fc->device_choice ? *fc->device_choice : 0;
    unsigned char status[648] = {};
    fc->test(fc->user, 2, device, status);
}

std::string ui_card_pick_step(LauncherModel* m, void (*pick)(LauncherModel*)) {
    try {
        pick(m);
    } catch (const std::exception& e) {
        const char* what = e.what();
        // An empty string means success to the caller, so an exception without text gets a fixed
        // message.
        return what && *what ? what : "The card request failed.";
    }
    return {};
}

int ui_run_result(LauncherPlatform* p, LauncherModel* m) {
    // An exit request already made by the model wins over the close flag.
    if (p->quit_requested && m->exit_request == 0) {
        if (m->opened_over_game) {
            // A failed commit is logged but doesn't keep the launcher open.
            if (!mod_commit_launch(m))
                fprintf(stderr, "[rui] mod commit failed on close: %s\n", m->mod_message);
            m->exit_request = 1;
        } else if (!m->prepare_running) {
            m->exit_request = 2;
        }
    }
    // Any request made during a prepare job is discarded. The close flag isn't cleared here, so a
    // close is taken up again by a later call once the job is done.
    if (m->prepare_running) {
        m->exit_request = 0;
        return 0;
    }
    const int result = m->exit_request;
    if (result == 1) launcher_debug_note_launch();
    // Play and restart both start a game, so both need the bindings prepared; a plain close (2)
    // skips this.
    if (result == 1 || result == 3) launcher_binds_prepare_psx_launch(m, g_pads, g_pad_count);
    return result;
}
