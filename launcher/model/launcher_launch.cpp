// The launch gate, the view switch and the setup wizard's gates.
#include "launcher/model/launcher_launch.h"

#include <cstring>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_identify.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_sidecars.h"

namespace {

// Decides from one LauncherModel what the user may do now, and moves that model's view, launch and
// setup state along. The tests read fields that other components fill in, such as the disc check,
// the BIOS state and the job flags, and a refusal is a plain 0 or a text giving the reason. A
// launch runs through launch_state: a request sets 1, two polls of launch_due take it to 2 and
// then 3, and launch_finish keeps 3 or drops back to 0. The request does not consult can_launch,
// so a caller that wants the gate must ask it first.
bool verifies_discs(const LauncherModel* m) {
    return m->profile && m->profile->verify_media == 1;
}

// Status 2, verified with warnings, passes here along with 1; the mod and netplay gates below
// compare with 1 themselves and are stricter.
bool disc_accepted(const LauncherModel* m) {
    return m->disc_check.status != 0 && m->disc_check.status != 3;
}

bool custom_content_offered(const LauncherModel* m) {
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    return c && c->entry_count && c->entry_get;
}

bool netplay_view(unsigned v) {
    return v == 3 || v == 7 || v == 8 || v == 9;
}

// A set of one disc or none needs no count; with 3 discs, all 3 must be ready.
bool discs_of_the_set_open(const LauncherModel* m) {
    return m->disc_count <= 1 || launcher_model_discs_ready_count(m) >= m->disc_count;
}

} // namespace

// An out-of-range view, or view 10 without a usable content provider, leaves the model untouched,
// so the current view stays.
void launcher_model_set_view(LauncherModel* m, unsigned v) {
    if (!m || v > 10) return;
    if (v == 10 && !custom_content_offered(m)) return;
    const RecompLauncherCNetplayCallbacks* np = m->netplay_callbacks;
    // The callback runs while m->view still holds the old view; the new one is passed as an
    // argument.
    if (m->cart_share && m->cart_share->enabled && np && np->view_changed &&
        np->view_changed(np->user, (int)v, m) == 0) {
        m->lobby_chat_mark[0] = m->lobby_chat_mark[1] = 0;
        m->lobby_side_tab = 0;
    }
    // The hook fires once on entering the netplay views and once on reaching view 0. Going 3, 7,
    // 2, 0 calls it with 1 at view 3 and with 0 at view 0; view 2 in between leaves the pages
    // active.
    if (netplay_view(v) && m->netplay_offered && !m->netplay_notified) {
        m->netplay_notified = 1;
        if (m->netplay_pages_hook) m->netplay_pages_hook(1);
    }
    if (v == 0 && m->netplay_notified) {
        m->netplay_notified = 0;
        if (m->netplay_pages_hook) m->netplay_pages_hook(0);
    }
    m->netplay_pages_active = m->netplay_notified;
    // This compares the old view with the new one, so it must run before m->view is overwritten.
    if (m->view == 3 && v != 3) {
        m->lobby_room_open = 0;
        m->list_requested = 0; // every visit asks for the list once
    }
    m->view = (int32_t)v;
}

void launcher_model_open_config(LauncherModel* m, int player) {
    if (!m) return;
    m->view = 2;
    // Clamped to the eight player tabs: -1 gives 0 and 9 gives 7.
    m->controller_tab = player < 0 ? 0 : player > 7 ? 7 : player;
}

void launcher_model_launch_request(LauncherModel* m) {
    // Only an idle launch can be requested, so a repeated request cannot restart one already under
    // way.
    if (m && m->launch_state == 0) m->launch_state = 1;
}

int launcher_model_launch_announced(const LauncherModel* m) {
    return m && m->launch_state != 0;
}

// The first poll after a request only moves 1 to 2 and returns 0, which leaves the caller one pass
// in which launch_announced is already true. The next poll returns 1 exactly once, and waits in
// state 2 for as long as exit_request is set.
int launcher_model_launch_due(LauncherModel* m) {
    if (!m) return 0;
    if (m->launch_state == 1) {
        m->launch_state = 2;
        return 0;
    }
    if (m->launch_state == 2 && m->exit_request == 0) {
        m->launch_state = 3;
        return 1;
    }
    return 0;
}

void launcher_model_launch_finish(LauncherModel* m, int ok) {
    // A failure returns to 0, the only state from which launch_request starts again.
    if (m) m->launch_state = ok ? 3 : 0;
}

// Every condition can only refuse, so one that does not apply to this host is skipped and never
// counts against the launch.
int launcher_model_can_launch(const LauncherModel* m) {
    if (!m) return 0;
    if (m->rom_sources && !launcher_model_rom_sources_ready(m)) return 0;
    // An import that is running (1) or waiting for review (4) blocks the launch; finished states
    // do not.
    if (custom_content_offered(m) && (m->content_status.state == 1 || m->content_status.state == 4)) return 0;
    if (!m->image_loaded || strcmp(m->image_size_text, "--") == 0) return 0;
    if (m->rom_patch_offered && m->settings.rom_patch_enabled && !m->settings.rom_patch_path[0]) return 0;
    // Systems that verify discs go by the disc check alone; the fingerprint status matters only
    // for the others, and only when there is a fingerprint to compare with.
    if (verifies_discs(m)) {
        if (!disc_accepted(m)) return 0;
    } else if (launcher_model_rom_has_fingerprint(m) && m->image_status != 1) {
        return 0;
    }
    if (launcher_model_bios_missing(m)) return 0;
    if (m->prepare_running) return 0;
    // A Transfer Pak port or a host card slot that is not ready blocks, and
    // so does an unapplied peripheral row.
    if (launcher_model_tpak_blocking_port(m) >= 0) return 0;
    if (launcher_model_host_card_blocking_slot(m) >= 0) return 0;
    for (int i = 0; m->peripherals && i < m->peripheral_count; ++i)
        if (!m->peripherals[i].applied) return 0;
    return 1;
}

int launcher_model_can_open_mods(const LauncherModel* m) {
    if (!m || m->disc_check_ended || m->prepare_running) return 0;
    if (!verifies_discs(m)) return 1;
    // Stricter than the launch gate: a disc with status 2 can be played, yet mods stay closed.
    return m->image_loaded && m->image_path[0] && m->disc_check.status == 1;
}

int launcher_model_netplay_disc_ok(const LauncherModel* m) {
    if (!m || !m->netplay_offered) return 0;
    if (!verifies_discs(m)) return 1;
    // Netplay also needs good tracks and a recorded SHA-256, so a verified disc with an empty hash
    // is refused.
    return m->image_loaded && m->disc_check.status == 1 && m->disc_check.tracks_ok && m->disc_check.sha256[0];
}

int launcher_model_can_finish_setup(const LauncherModel* m) {
    if (!m || m->prepare_running) return 0;
    if (!m->image_loaded || !m->image_path[0]) return 0;
    if (m->bios_used && !m->bios_ok) return 0;
    if (!discs_of_the_set_open(m)) return 0;
    if (m->prepare_required && !m->prepare_done) return 0;
    // Where netplay is offered, setup insists on good tracks even if the user never plays online.
    if (verifies_discs(m) && (!disc_accepted(m) || (m->netplay_offered && !m->disc_check.tracks_ok))) return 0;
    return 1;
}

void launcher_model_finish_setup(LauncherModel* m) {
    if (!launcher_model_can_finish_setup(m)) return;
    // The sidecars are written only once the gate has passed, and before the wizard is marked as
    // closed.
    lm_persist_setup_sidecars(m);
    m->setup_active = 0;
    m->job_status[0] = m->job_error[0] = '\0';
}

// Returns 1 on two successive calls for a new error text, then 0 while the text stays the same. An
// empty job_error forgets the seen text, so the same error is revealed again if it comes back.
int launcher_model_setup_error_reveal(LauncherModel* m) {
    if (!m) return 0;
    if (!m->job_error[0]) {
        m->setup_error_seen[0] = '\0';
        m->setup_error_reveals = 0;
        return 0;
    }
    if (strcmp(m->job_error, m->setup_error_seen) == 0) {
        if (m->setup_error_reveals > 0) {
            --m->setup_error_reveals;
            return 1;
        }
        return 0;
    }
    safe_copy(m->setup_error_seen, sizeof m->setup_error_seen, m->job_error);
    m->setup_error_reveals = 1;
    return 1;
}

int launcher_model_setup_needs_bios_regen(const LauncherModel* m) {
    return m && m->bios_prepare_offered && m->bios_used && m->settings.bios_path[0] && m->bios_needs_build;
}

int launcher_model_bios_prepare_available(const LauncherModel* m) {
    return m && m->bios_prepare_offered && m->prepare_bios;
}

const char* launcher_model_bios_prepare_title(const LauncherModel* m) {
    return m && m->bios_prepare_title && *m->bios_prepare_title ? m->bios_prepare_title : "Prepare this BIOS";
}

const char* launcher_model_bios_prepare_note(const LauncherModel* m) {
    return m && m->bios_prepare_note && *m->bios_prepare_note
               ? m->bios_prepare_note
               : "This BIOS is not part of the build yet. Preparing it compiles a backend from your own image on "
                 "this machine, once; no disc or rebuild is needed. Or switch back to OpenBIOS to play now.";
}

const char* launcher_model_bios_prepare_button(const LauncherModel* m) {
    return m && m->bios_prepare_button && *m->bios_prepare_button ? m->bios_prepare_button : "Prepare BIOS";
}

// Null means either that nothing blocks or that no regeneration is needed, which is why
// launcher_model_can_start_bios_regen tests the need separately.
const char* launcher_model_setup_bios_regen_blocker(const LauncherModel* m) {
    if (!launcher_model_setup_needs_bios_regen(m)) return nullptr;
    if (m->prepare_running) return "Wait for the current job to finish";
    // With a direct BIOS job no disc is involved, so the disc conditions below apply only to the
    // route through disc preparation.
    if (m->prepare_bios) return nullptr;
    if (!m->prepare_disc && !m->prepare_disc_progress) return "Generate is unavailable (project/SDK not found)";
    if (!m->image_loaded || !m->image_path[0] || strcmp(m->image_size_text, "--") == 0)
        return "Select a disc image first";
    if (!discs_of_the_set_open(m)) return "Locate every disc of the set first";
    if (verifies_discs(m) && !disc_accepted(m)) return "Disc image not accepted";
    return nullptr;
}

int launcher_model_can_start_bios_regen(const LauncherModel* m) {
    return launcher_model_setup_needs_bios_regen(m) && !launcher_model_setup_bios_regen_blocker(m);
}

int launcher_model_can_advance_toolchain(const LauncherModel* m) {
    if (!m) return 0;
    if (!m->toolchain_offered) return 1;
    if (m->prepare_running) return 0;
    // A pending update counts as unfinished until it is skipped, even with toolchain_ready set;
    // after that, going on needs an automatic download or a chosen archive.
    if ((!m->toolchain_update_available || m->toolchain_update_skipped) && m->toolchain_ready) return 1;
    return m->toolchain_auto_download || m->toolchain_zip_path[0];
}

void launcher_model_skip_toolchain_update(LauncherModel* m) {
    // An update pending leaves toolchain_ready clear: the installed pack is
    // what may be kept.
    if (!m || !m->toolchain_offered || !m->toolchain_installed || !m->toolchain_update_available) return;
    m->toolchain_update_skipped = 1;
    // Both flags are needed: the skip alone would not pass launcher_model_can_advance_toolchain,
    // which also wants the toolchain ready.
    m->toolchain_ready = 1;
    safe_copy(m->job_status, sizeof m->job_status, "Keeping current toolchain \xE2\x80\x94 continue with BIOS and disc.");
    m->setup_step = 1;
    m->job_error[0] = '\0';
}
