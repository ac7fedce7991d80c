// Presets, Zapper, MSU-1 settings, solar sensor, integer scaling, HD packs,
// the audio device and host peripherals.
#include "launcher/model/launcher_extras.h"

#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_names.h"

#include <cstring>

namespace {

// Settings calls on one LauncherModel, each checking that the host offers the feature before it
// acts. Most toggles and setters write straight into m->settings, after trimming, clamping or
// refusing the value. Presets and peripherals go through host callbacks instead, and a refusal
// leaves its reason as text in the model. Zapper flags live in the model and are then passed on by
// zapper_changed.
constexpr int kMaxPresets = 64;
// Longest folder text store_folder accepts, even when the field itself is larger.
constexpr size_t kMaxFolder = 511;

// Usable means all four callbacks are present and the count lies in 1 to 64. A provider reporting
// 65 presets is treated as having none, not cut to 64. last_error is not required here, so callers
// must check it themselves.
bool presets_usable(const LauncherModel* m) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !p->preset_count || !p->preset_get || !p->current_preset || !p->apply_preset) return false;
    int n = p->preset_count(p->user);
    return n >= 1 && n <= kMaxPresets;
}

// A folder is stored only whole: a cut path would name another folder.
void store_folder(char* field, size_t size, const char* folder) {
    // Null counts as an empty text and clears the field.
    if (!folder) folder = "";
    // A folder that is too long leaves the earlier setting in place, and the caller gets no
    // signal.
    if (strlen(folder) > kMaxFolder || strlen(folder) >= size) return;
    safe_copy(field, size, folder);
}

// Leading and trailing spaces and tabs removed, at most size - 1 bytes kept.
void store_trimmed(char* field, size_t size, const char* text) {
    if (!text) {
        field[0] = '\0';
        return;
    }
    while (*text == ' ' || *text == '\t') ++text;
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    // The cut comes after trimming, so outer blanks use none of the room. " US\t" has n go from 3
    // to 2 and stores "US"; a text of blanks alone stores an empty string.
    if (n > size - 1) n = size - 1;
    memcpy(field, text, n);
    field[n] = '\0';
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Passes both flags on after either one changes. With host_binding_arrays the settings get 1 for
// on and -1 for off, never 0; otherwise the bindings module takes the flags and the settings stay
// untouched.
void zapper_changed(LauncherModel* m) {
    if (m->host_binding_arrays) {
        m->settings.zapper_mouse_setting = m->zapper_mouse ? 1 : -1;
        m->settings.zapper_crosshair_setting = m->zapper_crosshair ? 1 : -1;
    } else {
        launcher_binds_set_zapper(m->zapper_mouse, m->zapper_crosshair);
    }
}

}  // namespace

// Returns 0 for a null model or an unusable provider, so loops over the presets need no check of
// their own.
extern "C" int launcher_model_preset_count(const LauncherModel* m) {
    return presets_usable(m) ? m->mod_provider->preset_count(m->mod_provider->user) : 0;
}

// On every failure with a non-null out, the record is left all zero. The index check also covers a
// missing provider, because the count is then 0 and no index passes.
extern "C" int launcher_model_preset_get(const LauncherModel* m, int index, RecompLauncherCModPreset* out) {
    if (!out) return 0;
    memset(out, 0, sizeof *out);
    if (index < 0 || index >= launcher_model_preset_count(m)) return 0;
    if (!m->mod_provider->preset_get(m->mod_provider->user, index, out)) {
        // The callback may have filled part of the record before it failed.
        memset(out, 0, sizeof *out);
        return 0;
    }
    // The host fills these arrays, so the last byte is forced to zero before anyone reads them as
    // strings.
    out->name[sizeof out->name - 1] = '\0';
    out->title[sizeof out->title - 1] = '\0';
    out->description[sizeof out->description - 1] = '\0';
    return 1;
}

// Looks the preset up by exact, case-sensitive name and tries only the first match. An unknown
// name returns 0 and leaves notice_text as it was; a refused preset replaces it with the
// provider's reason.
extern "C" int launcher_model_apply_preset(LauncherModel* m, const char* name) {
    if (!name) return 0;
    int count = launcher_model_preset_count(m);
    RecompLauncherCModPreset preset;
    for (int i = 0; i < count; ++i) {
        // A preset that cannot be read is passed over, so it does not hide later ones.
        if (!launcher_model_preset_get(m, i, &preset) || strcmp(preset.name, name) != 0) continue;
        const RecompLauncherCModProvider* p = m->mod_provider;
        // The provider writes directly into the live settings; no copy is kept here to restore
        // after a refusal.
        if (p->apply_preset(p->user, preset.name, &m->settings)) {
            m->notice_text[0] = '\0';
            return 1;
        }
        const char* why = p->last_error ? p->last_error(p->user) : nullptr;
        safe_copy(m->notice_text, sizeof m->notice_text, (why && *why) ? why : "Unable to apply preset");
        return 0;
    }
    return 0;
}

extern "C" void launcher_model_toggle_zapper_mouse(LauncherModel* m) {
    if (!m || !m->zapper_offered) return;
    m->zapper_mouse = !m->zapper_mouse;
    zapper_changed(m);
}

extern "C" void launcher_model_toggle_zapper_crosshair(LauncherModel* m) {
    if (!m || !m->zapper_offered) return;
    m->zapper_crosshair = !m->zapper_crosshair;
    zapper_changed(m);
}

// Accepts only a name from the host's list, or an empty one to clear the choice. Clearing also
// needs a non-empty list. A return of 0 leaves the setting unchanged.
extern "C" int launcher_model_set_msu1_pack(LauncherModel* m, const char* name) {
    if (!m || !m->msu1_offered || !m->msu1_packs || m->msu1_pack_count <= 0 || !name) return 0;
    if (!*name) {
        m->settings.msu1_pack[0] = '\0';
        return 1;
    }
    // Refused rather than cut, since a shortened name would no longer equal its row.
    if (strlen(name) >= sizeof m->settings.msu1_pack) return 0;
    for (int i = 0; i < m->msu1_pack_count; ++i) {
        // Pairs lie flat in one array: pack 1 has its name at index 2 and its label at index 3.
        const char* row = m->msu1_packs[2 * i];  // rows are {name, label}
        if (row && strcmp(row, name) == 0) {
            safe_copy(m->settings.msu1_pack, sizeof m->settings.msu1_pack, name);
            return 1;
        }
    }
    return 0;
}

extern "C" void launcher_model_toggle_msu1(LauncherModel* m) {
    if (m && m->msu1_offered) m->settings.Msu1Enabled = !m->settings.Msu1Enabled;
}

extern "C" void launcher_model_set_msu1_dir(LauncherModel* m, const char* folder) {
    if (m && m->msu1_offered) store_folder(m->settings.Msu1Dir, sizeof m->settings.Msu1Dir, folder);
}

// Skipping marks the patch step as done without applying anything. The offer is withdrawn too, so
// a second call does nothing.
extern "C" void launcher_model_skip_msu1_patch(LauncherModel* m) {
    if (!m || !m->msu1_patch_offer) return;
    m->msu1_patch_offer = 0;
    m->msu1_patch_done = 1;
}

extern "C" void launcher_model_set_solar_zip(LauncherModel* m, const char* zip) {
    if (m && m->solar_offered) store_trimmed(m->settings.solar_zip, sizeof m->settings.solar_zip, zip);
}

extern "C" void launcher_model_set_solar_country(LauncherModel* m, const char* country) {
    if (m && m->solar_offered) store_trimmed(m->settings.solar_country, sizeof m->settings.solar_country, country);
}

extern "C" void launcher_model_set_solar_source(LauncherModel* m, int source) {
    // Any non-zero source is stored as 1.
    if (m && m->solar_offered) m->settings.solar_source = source != 0 ? 1 : 0;
}

extern "C" void launcher_model_set_solar_manual_step(LauncherModel* m, int step) {
    // Out-of-range steps are pulled to the nearest end: -2 becomes 0 and 12 becomes 8.
    if (m && m->solar_offered) m->settings.solar_manual_step = clamp(step, 0, 8);
}

extern "C" void launcher_model_set_solar_full_sun(LauncherModel* m, int value) {
    if (m && m->solar_offered) m->settings.solar_full_sun = clamp(value, 300, 1200);
}

extern "C" void launcher_model_toggle_integer_scale(LauncherModel* m) {
    if (m && m->integer_scale_offered) m->settings.integer_scale = !m->settings.integer_scale;
}

extern "C" void launcher_model_toggle_hdpack(LauncherModel* m) {
    if (m && m->hdpack_offered) m->settings.hdpack_enabled = !m->settings.hdpack_enabled;
}

extern "C" void launcher_model_set_hdpack_dir(LauncherModel* m, const char* folder) {
    if (m && m->hdpack_offered) store_folder(m->settings.hdpack_dir, sizeof m->settings.hdpack_dir, folder);
}

extern "C" void launcher_model_set_audio_device(LauncherModel* m, const char* name) {
    if (m) safe_copy(m->settings.audio_device, sizeof m->settings.audio_device, name ? name : "");
}

// The pointer leads into the model's own settings or to a constant text. The caller must not free
// it, and a later launcher_model_set_audio_device changes what it shows.
extern "C" const char* launcher_model_audio_device_label(const LauncherModel* m) {
    return (m && m->settings.audio_device[0]) ? m->settings.audio_device : "(system default)";
}

// Checks the choice, asks the host to attach it, and records it in the row only on success. After
// a failure config and applied keep their earlier values and error holds a text to show.
extern "C" int launcher_model_set_peripheral(LauncherModel* m, int row, const RecompLauncherCPeripheralConfig* choice) {
    if (!m || !m->peripherals || !m->peripheral_set || !choice || row < 0 || row >= m->peripheral_count) return 0;
    RecompLauncherCPeripheralRow& r = m->peripherals[row];
    // The path must contain a terminator within its array before it is handled as a string.
    const bool path_ok = memchr(choice->image_path, '\0', sizeof choice->image_path) != nullptr;
    // The order matters: the range test on choice has to come before options is indexed with it.
    const bool valid = r.options && choice->choice >= 0 && choice->choice < r.option_count && path_ok &&
                       (!r.options[choice->choice].needs_image || choice->image_path[0] != '\0');
    if (!valid) {
        safe_copy(r.error, sizeof r.error, "Select a valid device and image first.");
        return 0;
    }
    // Emptied first, so that after a failed attach an empty text shows that the host gave no
    // reason.
    r.error[0] = '\0';
    if (m->peripheral_set(m->peripheral_user, row, choice, r.error, sizeof r.error)) {
        r.config = *choice;
        r.applied = 1;
        return 1;
    }
    r.error[sizeof r.error - 1] = '\0';
    if (!r.error[0]) safe_copy(r.error, sizeof r.error, "The device could not be attached.");
    return 0;
}
