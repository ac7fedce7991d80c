// The BIOS row: evaluation through the host's checks, pick, confirmation.
#include "launcher/model/launcher_bios.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>

#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_sidecars.h"

namespace {

// Keeps the chosen BIOS path and the flags that describe it in step with what the host's check
// says. A pick enters through launcher_model_request_bios_path, which stores it, refuses it or
// holds it as pending for a confirmation. Settled choices go through bios_finish, which recomputes
// the flags and then persists the choice. The tests near the end ask the host nothing: they read
// the flags the last refresh left, so a changed path needs a refresh first.
const char* const kOpenBios = "Using OpenBIOS.";
const char* const kFailed = "BIOS verification failed.";

// The host's answer about a path; false when it did not answer.
bool bios_ask(const LauncherModel* m, const char* path, RecompLauncherCBiosCheck* r) {
    // Zeroed first, so an unanswered check reads as no to every flag.
    memset(r, 0, sizeof *r);
    int answered = 0;
    if (m->verify_bios_ctx)
        answered = m->verify_bios_ctx(m->verify_bios_user, path, m->image_loaded ? m->image_path : "", r);
    else if (m->verify_bios)
        answered = m->verify_bios(path, r);
    r->message[sizeof r->message - 1] = '\0';
    return answered != 0;
}

bool bios_has_check(const LauncherModel* m) {
    return m->verify_bios_ctx || m->verify_bios;
}

// The absolute form of a path when it fits `limit` characters, else the path.
std::string bios_absolute(const char* path, size_t limit) {
    std::error_code ec;
    std::string abs = std::filesystem::absolute(std::filesystem::path(path), ec).string();
    // A path is never cut here: with a limit of 259, a 300-character absolute form is dropped and
    // the given spelling returned.
    if (ec || abs.empty() || abs.size() > limit) return path;
    return abs;
}

// Clears the previous path too, so a caller that wants it back must copy it first, as
// bios_restore_previous does.
void bios_finish(LauncherModel* m) {
    m->bios_pending_path[0] = '\0';
    m->bios_switched = 0;
    m->bios_previous_path[0] = '\0';
    launcher_model_refresh_bios_status(m);
    lm_persist_setup_sidecars(m);
}

void bios_restore_previous(LauncherModel* m) {
    safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, m->bios_previous_path);
    bios_finish(m);
}

} // namespace

int lm_regular_file_opens(const char* path) {
    if (!path || !*path) return 0;
    struct stat st;
    // Tested before opening, since fopen on a FIFO with no writer would block.
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    fclose(f);
    return 1;
}

void launcher_model_refresh_bios_status(LauncherModel* m) {
    if (!m) return;
    m->bios_message[0] = '\0';
    // Reset up front, so the branches below set only what they find; this also clears an earlier
    // refusal.
    m->bios_ok = m->bios_warning = m->bios_needs_build = m->bios_not_needed = m->bios_refused = 0;
    m->builtin_bios = 1;
    if (!m->bios_used) {
        m->bios_ok = 1;
        return;
    }
    const char* path = m->settings.bios_path;
    if (!memchr(path, '\0', sizeof m->settings.bios_path)) m->settings.bios_path[sizeof m->settings.bios_path - 1] = '\0';
    if (!bios_has_check(m)) {
        if (!path[0]) {
            m->bios_ok = 1;
            safe_copy(m->bios_message, sizeof m->bios_message, kOpenBios);
        } else if (lm_regular_file_opens(path)) {
            m->bios_ok = 1;
        } else {
            safe_copy(m->bios_message, sizeof m->bios_message, "BIOS file not found.");
        }
        return;
    }
    RecompLauncherCBiosCheck r;
    // An empty path asks about the built-in BIOS. This runs even when a file is chosen, because
    // other tests read builtin_bios; without an answer it stays 1.
    bool answered = bios_ask(m, "", &r);
    if (answered) m->builtin_bios = r.ok || r.not_needed;
    if (!path[0]) {
        if (answered) {
            m->bios_ok = m->builtin_bios;
            m->bios_not_needed = r.not_needed != 0;
            m->bios_warning = r.warning != 0;
            if (r.message[0]) safe_copy(m->bios_message, sizeof m->bios_message, r.message);
            else if (m->builtin_bios && !m->bios_file_name) safe_copy(m->bios_message, sizeof m->bios_message, kOpenBios);
        } else {
            safe_copy(m->bios_message, sizeof m->bios_message, kFailed);
        }
        return;
    }
    if (bios_ask(m, path, &r)) {
        m->bios_not_needed = r.not_needed != 0;
        m->bios_ok = r.ok || r.not_needed;
        m->bios_warning = r.warning != 0;
        m->bios_needs_build = r.needs_build != 0;
        safe_copy(m->bios_message, sizeof m->bios_message, r.message);
    } else {
        safe_copy(m->bios_message, sizeof m->bios_message, kFailed);
    }
}

void launcher_model_set_bios_path(LauncherModel* m, const char* path) {
    if (!m) return;
    std::string abs = path && *path ? bios_absolute(path, 511) : "";
    safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, abs.c_str());
    bios_finish(m);
}

// Has three outcomes for a new name: it is stored, refused with a message, or treated as pending
// because it needs a build. An empty name picks the built-in BIOS.
void launcher_model_request_bios_path(LauncherModel* m, const char* name) {
    if (!m) return;
    std::string candidate = name && *name ? bios_absolute(name, 259) : "";
    if (candidate.size() > 511) candidate.resize(511);
    const char* current = m->settings.bios_path;
    // Byte for byte: on Linux two spellings of a name are two files.
    if (candidate.empty() && !current[0]) return;
    if (!candidate.empty() && candidate == current) return;
    if (!bios_has_check(m)) {
        safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, candidate.c_str());
        bios_finish(m);
        return;
    }
    RecompLauncherCBiosCheck r;
    // No answer for a named file is turned into needs_build, so it goes on to the confirmation
    // instead of being refused. For an empty name the answer does not matter, as that is accepted
    // below.
    if (!bios_ask(m, candidate.c_str(), &r)) {
        memset(&r, 0, sizeof r);
        safe_copy(r.message, sizeof r.message, kFailed);
        r.needs_build = !candidate.empty();
    }
    if (candidate.empty() || (r.ok && !r.needs_build)) {
        safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, candidate.c_str());
        bios_finish(m);
        return;
    }
    // No refresh here: it would clear the message and bios_refused at once. The stored path stays
    // as it was.
    if (!r.ok && !r.needs_build) {
        safe_copy(m->bios_message, sizeof m->bios_message, r.message[0] ? r.message : "That file is not a usable BIOS.");
        m->bios_refused = 1;
        return;
    }
    safe_copy(m->bios_pending_path, sizeof m->bios_pending_path, candidate.c_str());
    safe_copy(m->bios_message, sizeof m->bios_message,
              r.message[0] ? r.message
                           : "This retail BIOS is not compiled into the current build. Generate & rebuild to add it "
                             "(or Use OpenBIOS).");
    if (m->setup_active) {
        // Only the first switch saves the old path: going from A to B and then to C keeps A as the
        // one to return to.
        if (!m->bios_switched) safe_copy(m->bios_previous_path, sizeof m->bios_previous_path, m->settings.bios_path);
        safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, candidate.c_str());
        m->bios_switched = 1;
        char kept[256];
        // The refresh wipes bios_message, so the text is kept and put back if the host gives none.
        safe_copy(kept, sizeof kept, m->bios_message);
        launcher_model_refresh_bios_status(m);
        if (!m->bios_message[0]) safe_copy(m->bios_message, sizeof m->bios_message, kept);
        return;
    }
    m->bios_confirm_open = 1;
}

void launcher_model_bios_confirm_accept(LauncherModel* m) {
    if (!m || m->prepare_running) return;
    m->bios_confirm_open = 0;
    // Saved before the next line overwrites it; bios_restore_previous needs it when no preparation
    // is offered.
    safe_copy(m->bios_previous_path, sizeof m->bios_previous_path, m->settings.bios_path);
    safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, m->bios_pending_path);
    m->bios_switched = 1;
    launcher_model_refresh_bios_status(m);
    if (!m->bios_prepare_offered) {
        bios_restore_previous(m);
        m->bios_confirm_from_setup = 0;
        return;
    }
    lm_bios_regen_chain(m);
}

// Outside setup the request left settings.bios_path alone, so dropping the pending path is enough;
// a dialog opened from setup leads back to it.
void launcher_model_bios_confirm_cancel(LauncherModel* m) {
    if (!m) return;
    m->bios_confirm_open = 0;
    m->bios_pending_path[0] = '\0';
    if (m->bios_confirm_from_setup) {
        m->bios_confirm_from_setup = 0;
        m->setup_active = 1;
    }
    launcher_model_refresh_bios_status(m);
}

int launcher_model_bios_applies(const LauncherModel* m) {
    return m && m->bios_used && !m->bios_not_needed;
}

int launcher_model_bundled_bios_offered(const LauncherModel* m) {
    return m && m->builtin_bios;
}

int launcher_model_bios_missing(const LauncherModel* m) {
    return m && m->bios_used && !m->bios_not_needed && !m->bios_ok;
}

int launcher_model_setup_bios_blocks_generate(const LauncherModel* m) {
    return m && m->bios_used && !m->builtin_bios && !m->bios_ok && !m->bios_needs_build;
}

int launcher_model_bios_blocks_play(const LauncherModel* m) {
    if (!m || !m->bios_used || m->prepare_running) return 0;
    if (!m->image_loaded || strcmp(m->image_size_text, "--") == 0) return 0;
    if (m->profile && m->profile->verify_media == 1 && (m->disc_check.status == 0 || m->disc_check.status == 3))
        return 0;
    if (!m->settings.bios_path[0]) return 0;
    // For a file with bios_ok 0 and bios_needs_build 0 this gives 0 when bios_file_name is set,
    // and the line below gives 1 when it is not.
    if (m->bios_file_name) return m->bios_needs_build;
    return m->bios_needs_build || !m->bios_ok;
}

void launcher_model_bios_play_prompt(LauncherModel* m) {
    if (m) m->bios_play_prompt = 1;
}

// Goes through the normal request with an empty name, which is stored even if the host does not
// answer, and does nothing more if the path is already empty.
void launcher_model_bios_play_use_openbios(LauncherModel* m) {
    if (!m) return;
    m->bios_play_prompt = 0;
    launcher_model_request_bios_path(m, "");
}

void launcher_model_bios_play_cancel(LauncherModel* m) {
    if (m) m->bios_play_prompt = 0;
}

int launcher_model_setup_media_confirm_only(const LauncherModel* m) {
    return m && m->bios_prepare_offered && !m->prepare_required && (m->prepare_disc_progress || m->prepare_disc);
}
