// The picture presets "Faithful" and "Best" of the PlayStation Display page:
// which of their rows this host can take, the name of the settings as they
// stand, and applying one.
#include <cstring>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/settings_psx.h"

namespace {
// Describes the two picture presets as tables and uses the same tables to offer, recognise and
// apply them. value_rows and switch_rows choose the rows for this host, and psx_preset_entry
// decides whether a value row can be written. psx_current_preset and psx_apply_preset both skip
// rows that don't qualify, so an option the host lacks neither blocks a preset nor makes it read
// as "Custom". The fields that applying writes directly are the ones the naming checks, and the
// two must be changed together.
const char kImage[] = "psx.enhancement.image-filtering";
const char kRuntime[] = "psx.runtime.settings";
} // namespace

// Some rows hold the same value for both presets. They can't tell Faithful from Best, but they
// still pin the option, so any other value there gives "Custom". The array size is also built into
// value_rows' buffer of 15.
const PsxPresetValue kPsxPreset[14] = {
    {kImage, "image-filtering", "smoothing", "sharp", "smooth"},
    {kImage, "image-filtering", "texture_filtering", "nearest", "bilinear"},
    {kImage, "image-filtering", "fmv_filtering", "nearest", "bicubic"},
    {kRuntime, nullptr, "video.geometry_correction", "false", "true"},
    {kRuntime, nullptr, "video.perspective_texturing", "false", "true"},
    {kRuntime, nullptr, "video.antialiasing_mode", "off", "fxaa_hq"},
    {kRuntime, nullptr, "video.dithering", "on", "fine"},
    {kRuntime, nullptr, "video.texture_lod", "off", "mipmap"},
    {kRuntime, nullptr, "video.anisotropic_filtering", "1", "16"},
    {kRuntime, nullptr, "video.fmv_chroma_smoothing", "false", "true"},
    {kRuntime, nullptr, "video.accurate_blending", "true", "true"},
    {kRuntime, nullptr, "video.bloom", "0", "0"},
    {kRuntime, nullptr, "video.post_shader", "", ""},
    {kRuntime, nullptr, "video.supersample", "1", "1"},
};

// Stands in for the launcher's own resolution setting and is used only when the host doesn't offer
// that one.
const PsxPresetValue kPsxPresetModResolution = {"psx.enhancement.internal-resolution", "internal-resolution",
                                                "resolution", "1x", "4x"};

// The same for both presets: neither name depends on which one is chosen, so the PGXP add-on and
// the CRT filter end up off either way.
const PsxPresetSwitch kPsxPresetSwitches[3] = {
    {kImage, "image-filtering", 1},
    {"psx.enhancement.pgxp", "pgxp", 0},
    {"psx.enhancement.crt-filter", "crt-filter", 0},
};

const PsxPresetSwitch kPsxPresetModResolutionSwitch = {"psx.enhancement.internal-resolution", "internal-resolution",
                                                       1};

namespace {

// The index of a value in the offered internal-resolution list, or -1.
int resolution_index(const LauncherModel* m, int value) {
    // Indices are meaningful only while the list is offered. With values 1, 720 and 1080 the size
    // 1080 gives 2 and 480 gives -1.
    if (!launcher_model_internal_resolution_offered(m)) return -1;
    for (int i = 0; i < m->resolution_count; ++i)
        if (m->resolution_values[i] == value) return i;
    return -1;
}

// The offered list holds both the native and the 1080-line size.
bool offers_1_and_1080(const LauncherModel* m) {
    return resolution_index(m, 1) >= 0 && resolution_index(m, 1080) >= 0;
}

// Needs a non-null `choice_get`, which psx_preset_entry tests first. A choice that can't be read
// is skipped, not treated as a failure.
bool choice_among(const RecompLauncherCModProvider* p, const RecompLauncherCModFeature& f,
                  const RecompLauncherCModOption& o, const char* value) {
    for (int k = 0; k < o.choice_count; ++k) {
        RecompLauncherCModChoice c;
        // Cleared for each choice, so nothing from the previous one can be compared by mistake.
        std::memset(&c, 0, sizeof c);
        if (!p->choice_get(p->user, f.package_id, &f, &o, k, &c)) continue;
        mod_end_texts(&c);
        if (!std::strcmp(c.value, value)) return true;
    }
    return false;
}

// The switches the preset sets: the three, and without an offered internal
// resolution the resolution package's own switch.
int switch_rows(const LauncherModel* m, const PsxPresetSwitch* out[4]) {
    // At most 3 + 1 entries, which is exactly what the callers' arrays hold.
    int n = 0;
    for (const PsxPresetSwitch& s : kPsxPresetSwitches) out[n++] = &s;
    if (!launcher_model_internal_resolution_offered(m)) out[n++] = &kPsxPresetModResolutionSwitch;
    return n;
}

// The value rows likewise: the fourteen, and the resolution option without
// an offered internal resolution.
int value_rows(const LauncherModel* m, const PsxPresetValue* out[15]) {
    // At most 14 + 1 entries; a longer table needs larger arrays here and in the three callers.
    int n = 0;
    for (const PsxPresetValue& v : kPsxPreset) out[n++] = &v;
    if (!launcher_model_internal_resolution_offered(m)) out[n++] = &kPsxPresetModResolution;
    return n;
}

} // namespace

bool psx_preset_entry(LauncherModel* m, const PsxPresetValue& row, RecompLauncherCModFeature* feature_out,
                      RecompLauncherCModOption* option_out) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !p->feature_count || !p->feature_get || !p->option_get || !row.package_id || !row.option_id) return false;
    const int n = p->feature_count(p->user);
    // A row that names no feature takes its option from whichever feature of
    // the package has it first.
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        if (!mod_read_feature(p, i, &f)) continue;
        if (std::strcmp(f.package_id, row.package_id) != 0) continue;
        if (row.feature_id && std::strcmp(f.id, row.feature_id) != 0) continue;
        for (int j = 0; j < f.option_count; ++j) {
            RecompLauncherCModOption o;
            if (!mod_read_option(p, f.package_id, &f, j, &o)) continue;
            if (std::strcmp(o.id, row.option_id) != 0) continue;
            bool ok = !o.read_only;
            // Kind 1 is a choice. Both values must be on offer even if only one is about to be
            // written, so a row counts for both presets or for neither.
            if (ok && o.kind == 1)
                ok = p->choice_get && choice_among(p, f, o, row.faithful) && choice_among(p, f, o, row.best);
            if (ok) {
                // The outputs are written only on success; after a false return the caller's
                // records must not be read.
                if (feature_out) *feature_out = f;
                if (option_out) *option_out = o;
            }
            // The first option with this ID settles the answer, even when it is refused; later
            // features are not tried.
            return ok;
        }
        // A named feature was found but lacks the option, so searching further is pointless.
        if (row.feature_id) return false;
    }
    return false;
}

bool psx_preset_available(LauncherModel* m) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    // All three are checked up front because applying calls them without testing again.
    if (!p || !p->option_get || !p->set_option || !p->set_feature_enabled) return false;
    if (!launcher_model_can_open_mods(m) || !launcher_model_renderer_offered(m) || !m->frame_interp_offered)
        return false;
    // The launcher's own resolution list is enough for a preset. Otherwise at least one value row
    // has to be writable.
    if (offers_1_and_1080(m)) return true;
    const PsxPresetValue* rows[15];
    const int n = value_rows(m, rows);
    for (int i = 0; i < n; ++i)
        if (psx_preset_entry(m, *rows[i], nullptr, nullptr)) return true;
    return false;
}

const char* psx_current_preset(LauncherModel* m) {
    if (!psx_preset_available(m)) return "Custom";
    // Both start true and are only ever lowered, so one mismatch rules a preset out for good.
    bool faithful = true, best = true;
    const PsxPresetValue* rows[15];
    const int n = value_rows(m, rows);
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        RecompLauncherCModOption o;
        if (!psx_preset_entry(m, *rows[i], &f, &o)) continue;
        faithful = faithful && !std::strcmp(o.value_text, rows[i]->faithful);
        best = best && !std::strcmp(o.value_text, rows[i]->best);
    }
    if (offers_1_and_1080(m)) {
        // Compares list positions, not sizes. With values 1, 720 and 1080, index 2 keeps `best`
        // and clears `faithful`; index 1 clears both.
        const int at = launcher_model_internal_resolution_index(m);
        faithful = faithful && at == resolution_index(m, 1);
        best = best && at == resolution_index(m, 1080);
    }
    const PsxPresetSwitch* switches[4];
    const int k = switch_rows(m, switches);
    for (int i = 0; i < k; ++i) {
        RecompLauncherCModFeature f;
        if (!psx_feature(m, switches[i]->package_id, switches[i]->feature_id, &f)) continue;
        // Compares truth values, so any non-zero `enabled` counts as on.
        const bool same = (f.enabled != 0) == (switches[i]->enabled != 0);
        faithful = faithful && same;
        best = best && same;
    }
    const LauncherSettings& s = m->settings;
    if (s.renderer_index != 1 || s.ViewMode || s.widescreen || s.frame_interp || s.smooth_motion) return "Custom";
    // Faithful is tested first and therefore wins if no row present tells the two apart.
    return faithful ? "Faithful" : (best ? "Best" : "Custom");
}

void psx_apply_preset(LauncherModel* m, bool best) {
    if (!psx_preset_available(m)) return;
    const RecompLauncherCModProvider* p = m->mod_provider;
    const PsxPresetValue* rows[15];
    const int n = value_rows(m, rows);
    // Values go first, then switches, then the launcher's own settings. A refusal here therefore
    // leaves the later two groups untouched.
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        RecompLauncherCModOption o;
        if (!psx_preset_entry(m, *rows[i], &f, &o)) continue;
        if (!p->set_option(p->user, rows[i]->package_id, &f, &o, best ? rows[i]->best : rows[i]->faithful)) {
            mod_note_error(m);
            return;
        }
    }
    const PsxPresetSwitch* switches[4];
    const int k = switch_rows(m, switches);
    for (int i = 0; i < k; ++i) {
        RecompLauncherCModFeature f;
        // A package that isn't installed is passed over; only a refused switch stops the run.
        if (!psx_feature(m, switches[i]->package_id, switches[i]->feature_id, &f)) continue;
        if (!p->set_feature_enabled(p->user, switches[i]->package_id, switches[i]->feature_id, switches[i]->enabled)) {
            mod_note_error(m);
            return;
        }
    }
    // The setter is given a list position: with values 1, 720 and 1080, Best passes 2 and Faithful
    // passes 0.
    if (offers_1_and_1080(m)) launcher_model_set_internal_resolution(m, resolution_index(m, best ? 1080 : 1));
    launcher_model_set_renderer(m, 1);
    LauncherSettings& s = m->settings;
    // These four and renderer 1 are what psx_current_preset requires; leaving one out would make a
    // preset just applied read as "Custom".
    s.ViewMode = 0;
    s.widescreen = 0;
    s.frame_interp = 0;
    s.smooth_motion = 0;
    if (m->bios_used && (m->verify_bios || m->verify_bios_ctx)) launcher_model_refresh_bios_status(m);
}
