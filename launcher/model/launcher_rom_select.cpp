// Selecting the game image: path and name, size, identification or the
// disc check, the host's callbacks, and the ROM-source provider.
#include "launcher/model/launcher_rom_select.h"

#include "launcher/model/launcher_identify.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_setup_hooks.h"
#include "launcher/model/launcher_sidecars.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A provider reporting more than this is treated as having no sources; the list is not cut to fit.
constexpr int kMaxSources = 8;
const char kNotAccepted[] = "The game image was not accepted.";

// Disc images are measured but not read whole or hashed. A "ps2" profile counts as a disc even
// when verify_media is not 1, but only verify_media 1 leads to run_verify. Without a profile the
// image is handled as a cartridge.
bool is_disc_profile(const LauncherModel* m) {
    if (!m->profile) return false;
    return m->profile->verify_media == 1 || (m->profile->console_id && strcmp(m->profile->console_id, "ps2") == 0);
}

// The length test keeps both index expressions inside the string; a bare "sbi" without its dot
// does not match.
bool ends_with_sbi(const char* path) {
    size_t n = strlen(path);
    return n >= 4 && path[n - 4] == '.' && lps_streq_ci(path + n - 3, "sbi");
}

const char* leaf_of(const char* path) {
    const char* leaf = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') leaf = p + 1;
    return leaf;
}

void set_unreadable(LauncherModel* m, const char* message) {
    m->image_status = LAUNCHER_IMAGE_UNREADABLE;
    safe_copy(m->image_message, sizeof m->image_message, message);
}

// One Mbit is 131072 bytes, so 4194304 bytes show as "4.00 MB (32 Mbit)". The division is whole,
// so a partial Mbit is dropped.
void set_size_text(LauncherModel* m, unsigned long long size) {
    snprintf(m->image_size_text, sizeof m->image_size_text, "%.2f MB (%llu Mbit)", size / 1048576.0,
             size / 131072ull);
}

// Through the host's loader: its buffer is identified and handed back.
void measure_with_loader(LauncherModel* m) {
    uint8_t* data = nullptr;
    size_t size = 0;
    char message[1024] = {0};
    int ok = m->load_image(m->image_user, m->image_path, &data, &size, message, sizeof message);
    // The text comes from the host's callback, so it is terminated here before being used as a
    // string.
    message[sizeof message - 1] = '\0';
    if (ok && data && size > 0) {
        set_size_text(m, size);
        lm_identify_rom(m, data, size);
    } else {
        set_unreadable(m, message[0] ? message : "This file could not be read.");
    }
    // Released whenever a buffer came back, even if the loader reported failure or a size of 0.
    if (data) m->release_image(m->image_user, data, size);
}

// From the file: its size, and for a cartridge its bytes identified.
void measure_file(LauncherModel* m, bool disc) {
    FILE* f = lm_file_opens(m->image_path) ? fopen(m->image_path, "rb") : nullptr;
    if (!f) {
        // Status 0 means nothing has been recorded yet, so an earlier verdict is not overwritten.
        // A disc that cannot be opened gets no message here.
        if (!disc && m->image_status == 0)
            set_unreadable(m, "This file could not be opened. It may have been moved or deleted.");
        return;
    }
    off_t size = -1;
    off_t start = ftello(f);
    if (start >= 0 && fseeko(f, 0, SEEK_END) == 0) {
        size = ftello(f);
        // Finding the size moved the position to the end; without going back, the read below would
        // get no bytes.
        fseeko(f, start, SEEK_SET);
    }
    if (size > 0) {
        set_size_text(m, static_cast<unsigned long long>(size));
        if (!disc) {
            // The comparison with SIZE_MAX matters where off_t is wider than size_t: a size that
            // would be cut by the conversion is reported as unreadable. A failed allocation or a
            // short read ends the same way.
            uint8_t* data = static_cast<uint64_t>(size) <= SIZE_MAX ? static_cast<uint8_t*>(malloc(size)) : nullptr;
            if (data && fread(data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size))
                lm_identify_rom(m, data, static_cast<size_t>(size));
            else
                set_unreadable(m, "This file could not be read.");
            free(data);
        }
    } else if (!disc && m->image_status == 0) {
        set_unreadable(m, "This file is empty.");
    }
    fclose(f);
}

// The `error` callback is not required here because import_to_source checks for it before the
// call.
bool provider_usable(const LauncherModel* m) {
    const RecompLauncherCRomSourceProvider* p = m ? m->rom_sources : nullptr;
    return p && p->count && p->get && p->import;
}

int provider_count(const LauncherModel* m) {
    // Also covers a null model. Counts from 1 to 8 pass; 0, a negative number or 9 all give 0.
    if (!provider_usable(m)) return 0;
    int n = m->rom_sources->count(m->rom_sources->user);
    return (n >= 1 && n <= kMaxSources) ? n : 0;
}

// The provider's record, zeroed first and every text terminated.
bool read_source(const LauncherModel* m, int index, RecompLauncherCRomSource* r) {
    // The provider and the index are not checked here; callers first bound the index with
    // provider_count, which is 0 for an unusable provider.
    memset(r, 0, sizeof *r);
    if (!m->rom_sources->get(m->rom_sources->user, index, r)) return false;
    r->name[sizeof r->name - 1] = '\0';
    r->path[sizeof r->path - 1] = '\0';
    r->note[sizeof r->note - 1] = '\0';
    r->detail[sizeof r->detail - 1] = '\0';
    r->boxart[sizeof r->boxart - 1] = '\0';
    return true;
}

// A primary source counts as ready only while the game image is verified,
// when the host has anything to verify it against.
void adjust_primary(const LauncherModel* m, RecompLauncherCRomSource* r) {
    // Only the caller's record changes, from state 1 to 2, and its note gives way to the image's
    // own message. launcher_model_rom_sources_ready then fails, as it accepts a primary only in
    // state 1.
    if (r->primary && r->state == 1 && launcher_model_rom_has_fingerprint(m) &&
        !(m->image_loaded && m->image_status == LAUNCHER_IMAGE_VERIFIED)) {
        r->state = 2;
        safe_copy(r->note, sizeof r->note,
                  m->image_message[0] ? m->image_message : "The primary game image could not be verified.");
    }
}

// Success leaves job_error alone, so callers clear it beforehand. On failure the host's reason is
// preferred, with a general message when it gives none.
void import_to_source(LauncherModel* m, int index, const char* path) {
    const RecompLauncherCRomSourceProvider* p = m->rom_sources;
    if (p->import(p->user, index, path)) return;
    const char* why = p->error ? p->error(p->user) : nullptr;
    safe_copy(m->job_error, sizeof m->job_error, (why && *why) ? why : kNotAccepted);
}

// Step 14: the primary source follows the selected image.
void sync_primary_source(LauncherModel* m) {
    int count = provider_count(m);
    RecompLauncherCRomSource r;
    for (int i = 0; i < count; ++i) {
        if (!read_source(m, i, &r) || !r.primary) continue;
        // Nothing is imported when the provider already holds this path and its state does not
        // conflict with the image's. If it holds "a.sfc" and "b.sfc" is selected, the paths differ
        // and "b.sfc" is imported; clearing the image passes "" in the same way. Only the first
        // primary source is handled.
        if (strcmp(r.path, m->image_path) == 0 && r.state != 2 &&
            (!m->image_loaded || !launcher_model_rom_has_fingerprint(m) ||
             m->image_status == LAUNCHER_IMAGE_VERIFIED))
            return;
        import_to_source(m, i, m->image_path);
        return;
    }
}

}  // namespace

// Every selection passes through here, including the MSU-1 result and a primary ROM source. Null
// or "" clears the image. The steps depend on their order: old results are wiped before measuring,
// and the host, the patch offer and the sources are served only after the image's status is known.
extern "C" void launcher_model_set_rom(LauncherModel* m, const char* path) {
    if (!m) return;
    // 1. A host-locked image: only the same path is taken again.
    if (m->image_locked && (!path || strcmp(path, m->image_path) != 0)) return;
    if (!path) {
        m->job_error[0] = '\0';
        m->disc_note[0] = '\0';
        m->disc_note_reveals = 0;
        path = "";
    } else if (ends_with_sbi(path)) {
        // 3. A subchannel file joins the loaded disc; it is no image itself.
        m->job_error[0] = '\0';
        // The combined file replaces the disc through a second pass of this function. If combining
        // fails, the current image stays selected and job_error keeps what the callback wrote.
        if (m->image_loaded && m->sbi_combine) {
            char combined[1024] = {0};
            if (m->sbi_combine(m->image_path, path, combined, sizeof combined, m->job_error, sizeof m->job_error)) {
                combined[sizeof combined - 1] = '\0';
                launcher_model_set_rom(m, combined);
            }
        } else {
            safe_copy(m->job_error, sizeof m->job_error,
                      "Select a supported disc first, then select its matching SBI file.");
        }
        return;
    }
    // 4.
    m->job_error[0] = '\0';
    m->disc_note[0] = '\0';
    m->disc_note_reveals = 0;
    // Has to be worked out before step 5 overwrites the old path and loaded flag it compares with.
    const bool refused_before = m->disc_refused && m->image_loaded && strcmp(m->image_path, path) == 0;

    // 5. The path, its name, and everything learned about the last image cleared.
    m->image_loaded = path[0] != '\0';
    m->image_chosen = m->image_loaded;
    // launcher_model_rom_path hands out image_path itself, so a caller may reselect with that very
    // buffer. Copying through `chosen` avoids an overlapping copy, and the steps below read
    // image_path instead of `path`.
    char chosen[1024];
    safe_copy(chosen, sizeof chosen, path);  // path may point into image_path
    safe_copy(m->image_path, sizeof m->image_path, m->image_loaded ? chosen : "");
    m->image_sha1_hex[0] = '\0';
    // The prepared copy was made from the previous image. Emptying it makes the new image the
    // effective one until a patch is prepared again; the chosen patch file is kept.
    m->settings.rom_patch_prepared_path[0] = '\0';
    m->settings.rom_patch_prepared_sha1[0] = '\0';
    m->image_size_text[0] = '\0';
    m->crc32_match = m->sha256_match = m->sha1_match = 0;
    // measure_file reports a missing or empty file only while this is 0, so the reset must come
    // before measuring.
    m->image_status = 0;
    m->image_sha256_hex[0] = '\0';
    m->image_crc32_hex[0] = '\0';
    m->identified_name[0] = '\0';
    m->image_message[0] = '\0';
    safe_copy(m->image_name, sizeof m->image_name, m->image_loaded ? leaf_of(m->image_path) : "(none)");

    // 6, 7. Measure, and identify a cartridge.
    const bool disc = is_disc_profile(m);
    if (m->image_loaded) {
        // Both callbacks are needed, because a buffer obtained from the host must also be handed
        // back to it.
        if (!disc && m->load_image && m->release_image)
            measure_with_loader(m);
        else
            measure_file(m, disc);
    }
    if (!m->image_size_text[0]) safe_copy(m->image_size_text, sizeof m->image_size_text, "--");

    // 8-10. The disc set and the disc check.
    if (m->disc_count <= 0)
        m->disc_selected = -1;
    else
        lm_match_image_to_disc(m);
    if (m->profile && m->profile->verify_media == 1) run_verify(m);
    // An earlier refusal survives only when the same path is selected again and the disc check
    // still ends in status 3.
    m->disc_refused = refused_before && m->disc_check.status == 3;

    // 11. The host hears of every selection; only a verified image by name.
    if (m->image_selected) {
        if (!m->image_loaded || m->image_status != LAUNCHER_IMAGE_VERIFIED) {
            // Null tells the host that there is no verified image, whether nothing is selected or
            // the check did not pass.
            m->image_selected(m->image_selected_user, nullptr);
        } else if (!m->image_selected(m->image_selected_user, m->image_path)) {
            // The host turned down an image that had verified. The status is lowered and the host
            // called again with null, and step 14 then sees the lowered status.
            set_unreadable(m, "The selected file could not be read again.");
            m->image_selected(m->image_selected_user, nullptr);
        }
    }
    // 12.
    m->msu1_patch_offer = m->msu1_offered && m->msu1_patch_path && m->msu1_patch_path[0] && m->image_loaded &&
                          m->crc32_match && !m->msu1_patch_done;
    // 13. A BIOS check that sees the image is asked again.
    if (m->bios_used && m->verify_bios_ctx) launcher_model_refresh_bios_status(m);
    // 14.
    sync_primary_source(m);
}

extern "C" const char* launcher_model_rom_path(const LauncherModel* m) { return m ? m->image_path : ""; }

// A prepared patched copy takes precedence over the selected image. The returned text lives in the
// model and changes with the next selection or preparation.
extern "C" const char* launcher_model_effective_rom_path(const LauncherModel* m) {
    if (!m) return "";
    return m->settings.rom_patch_prepared_path[0] ? m->settings.rom_patch_prepared_path : m->image_path;
}

extern "C" int launcher_model_rom_source_count(const LauncherModel* m) { return provider_count(m); }

extern "C" int launcher_model_rom_source_get(const LauncherModel* m, int index, RecompLauncherCRomSource* record) {
    if (!record || index < 0 || index >= provider_count(m)) return 0;
    if (!read_source(m, index, record)) return 0;
    adjust_primary(m, record);
    // A state above 2 is reported as failure, although the record has been filled by then.
    return record->state <= 2;
}

// Without a provider there is nothing to wait for, so the answer is 1; a provider with no usable
// sources gives 0. Otherwise each source must be readable, required and primary ones need a path
// and state 1, and exactly one must be primary. One ready primary beside an optional source in
// state 0 gives 1, while two ready primaries give 0.
extern "C" int launcher_model_rom_sources_ready(const LauncherModel* m) {
    if (!m || !m->rom_sources) return 1;
    int count = provider_count(m);
    if (count == 0) return 0;
    int primaries = 0;
    RecompLauncherCRomSource r;
    for (int i = 0; i < count; ++i) {
        if (!launcher_model_rom_source_get(m, i, &r)) return 0;
        if ((r.required || r.primary) && (r.path[0] == '\0' || r.state != 1)) return 0;
        if (r.primary) ++primaries;
    }
    return primaries == 1;
}

// Any source other than the primary goes straight to the provider's import and leaves the selected
// image alone. Bad indexes, unreadable records and states above 2 are ignored without a message.
extern "C" void launcher_model_set_rom_source(LauncherModel* m, int index, const char* path) {
    if (!m || !path || index < 0 || index >= provider_count(m)) return;
    RecompLauncherCRomSource r;
    if (!read_source(m, index, &r)) return;
    if (r.primary) {
        // The game image itself: selecting it brings the source along (step 14).
        adjust_primary(m, &r);
        if (r.state <= 2) launcher_model_set_rom(m, path);
        return;
    }
    if (r.state > 2) return;
    // Cleared first so that any text found afterwards belongs to this import.
    m->job_error[0] = '\0';
    import_to_source(m, index, path);
}
