// Display, renderer, audio, rewind and system settings of the launcher.
#include "launcher/model/launcher_display.h"

#include "launcher/model/launcher_model_init.h"
#include "launcher/model/launcher_names.h"

#include <cstdio>
#include <cstring>

// Turns the launcher's display, renderer, audio, rewind and system choices into small operations
// on the settings inside a LauncherModel. The model also carries what the host offers, as flags,
// counts and label lists, and many setters do nothing when their option is not offered. Cycle
// functions step a stored value through a fixed or host-supplied list, and label functions turn
// the stored value into text, with fallbacks for values outside the list. Several labels are
// formatted into a static buffer, so the next call of the same function overwrites the text. The
// last function runs any such cycle and label pair on a copy of the model to list its choices.
extern "C" const char* const kLabels[3] = {"4:3 (Native)", "16:9 (Widescreen)", "21:9 (Ultrawide)"};
// Indexed by the Fullscreen setting, 0 to 2, so the order here must match the order in which the
// fullscreen functions step.
extern "C" const char* const kNames[3] = {"Off", "Borderless", "Exclusive"};
// Used only when the profile brings no list of its own. The screen kind functions repeat its size
// as 4 and its last index as 3, so a new entry means changing them too.
extern "C" const char* const kScreenKindNames[4] = {"Raw", "CRT", "Composite", "Trinitron"};
// The order is the cycling order of the rewind interval. The loops over this table spell out its
// length as 6.
extern "C" const int opts[6] = {1, 4, 8, 12, 15, 30};

namespace {

// Tests lo before hi. Callers that pass a count minus one as hi first make sure the count is
// positive, otherwise the result would not be a valid index.
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The next index of a list of n: the current one capped at n - 1, plus one,
// wrapping; a negative current index gives 1 modulo n.
int list_step(int current, int n) {
    // An empty list has to leave here, because the modulo below would divide by zero.
    if (n <= 0) return 0;
    if (current < 0) return 1 % n;
    // Capping first makes a stale index act like the last entry: with n = 3 a stored 7 becomes 2
    // and the step wraps to 0.
    if (current > n - 1) current = n - 1;
    return (current + 1) % n;
}

// Neither overload checks the pointer, so a caller must test the model for null before using S.
LauncherSettings& S(LauncherModel* m) { return m->settings; }
const LauncherSettings& S(const LauncherModel* m) { return m->settings; }

bool has_view_labels(const LauncherModel* m) { return m->view_mode_labels && m->view_mode_label_count > 0; }
bool has_layout_labels(const LauncherModel* m) { return m->layout_labels && m->layout_label_count > 0; }
// Looks at the pointer alone, not the count. A host that supplies an id list with no entries is
// therefore still in id mode, and the renderer functions handle the zero count themselves.
bool has_renderer_ids(const LauncherModel* m) { return m->renderer_ids != nullptr; }
bool has_renderer_labels(const LauncherModel* m) { return m->renderer_labels && m->renderer_choice_count > 0; }
bool has_filter_list(const LauncherModel* m) { return m->texture_filter_count > 0 && m->texture_filter_values; }
bool adaptive_offered(const LauncherModel* m) { return m->adaptive_view_offered; }

const char* text_or_empty(const char* s) { return s ? s : ""; }

// A null id empties the stored text, which is how callers record that no renderer id applies.
void set_renderer_text(LauncherModel* m, const char* id) {
    safe_copy(S(m).Renderer, sizeof S(m).Renderer, id ? id : "");
}

bool resolution_offered(const LauncherModel* m) {
    return m->resolution_offered && m->resolution_labels && m->resolution_values && m->resolution_count > 0;
}

// Returns 0 when the profile has no usable list, which callers take as the signal to use the four
// built-in names.
int screen_kinds_from_profile(const LauncherModel* m) {
    return (m->profile && m->profile->screen_kinds && m->profile->screen_kind_count > 0) ? m->profile->screen_kind_count
                                                                                          : 0;
}

}  // namespace

// ---------------------------------------------------------------- picture

extern "C" void launcher_model_cycle_scale(LauncherModel* m) {
    // Any non-zero Fullscreen mode freezes the window scale, here and in the direct setter.
    if (!m || S(m).Fullscreen) return;
    int s = S(m).WindowScale;
    // Steps 1 to 6 and wraps: 5 gives 6, 6 gives 1, and a stored value outside the range also
    // restarts at 1.
    S(m).WindowScale = (s < 1 || s > 5) ? 1 : s + 1;
}

extern "C" void launcher_model_set_scale(LauncherModel* m, int scale) {
    if (m && !S(m).Fullscreen) S(m).WindowScale = clamp(scale, 1, 6);
}

extern "C" int launcher_model_cycle_fullscreen(LauncherModel* m) {
    if (!m) return 0;
    int f = S(m).Fullscreen;
    // Runs 0, 1, 2 and back to 0. A negative value is labelled like 0 and so steps to 1, while a
    // value above 2 is labelled like 2 and so steps to 0.
    S(m).Fullscreen = f < 0 ? 1 : (f >= 2 ? 0 : f + 1);
    return S(m).Fullscreen;
}

extern "C" void launcher_model_set_fullscreen(LauncherModel* m, int mode) {
    if (m) S(m).Fullscreen = clamp(mode, 0, 2);
}

extern "C" int launcher_model_toggle_fullscreen(LauncherModel* m) {
    if (!m) return 0;
    // Both fullscreen modes go to 0, and 0 always goes to 1, so toggling twice from mode 2 ends in
    // mode 1.
    S(m).Fullscreen = S(m).Fullscreen == 0 ? 1 : 0;
    return S(m).Fullscreen;
}

extern "C" const char* launcher_model_fullscreen_label(const LauncherModel* m) {
    return kNames[m ? clamp(S(m).Fullscreen, 0, 2) : 0];
}

extern "C" int launcher_model_cycle_window_size(LauncherModel* m) {
    if (!m) return 0;
    static const int kWidths[4] = {960, 1280, 1600, 1920};
    // A width that is not in the table steps to 1280. That fits an unset width of 0, which the
    // size label shows as 960, the entry before 1280.
    int next = 1280;
    for (int i = 0; i < 4; ++i)
        if (S(m).window_width == kWidths[i]) next = kWidths[(i + 1) % 4];
    S(m).window_width = next;
    return next;
}

extern "C" const char* launcher_model_window_size_label(const LauncherModel* m) {
    static char buffer[48];
    int w = m && S(m).window_width > 0 ? S(m).window_width : 960;
    int view = m ? S(m).ViewMode : 0;
    // The height follows from width and view mode in integer arithmetic, rounding down: a width of
    // 1280 gives 960 in mode 0, 720 in mode 1 and 548 in mode 2 or above.
    int h = view == 1 ? w * 9 / 16 : (view >= 2 ? w * 9 / 21 : w * 3 / 4);
    // The two escaped bytes are the UTF-8 form of the multiplication sign, so the text has to be
    // drawn as UTF-8.
    snprintf(buffer, sizeof buffer, "%d \xC3\x97 %d", w, h);
    return buffer;
}

extern "C" void launcher_model_toggle_filter(LauncherModel* m) {
    if (!m) return;
    S(m).LinearFiltering = !S(m).LinearFiltering;
    // Linear and sharp fractional exclude each other, and the label tests sharp fractional first.
    // Without this reset, switching linear on would still read as sharp fractional.
    if (S(m).LinearFiltering && m->sharp_fractional_offered) S(m).sharp_fractional = 0;
}

// Moves through three states held in two flags: nearest, linear, sharp fractional, then nearest
// again. Each branch leaves at most one of the two flags set.
extern "C" void launcher_model_cycle_scaling_filter(LauncherModel* m) {
    if (!m || !m->sharp_fractional_offered) return;
    if (S(m).sharp_fractional) {
        S(m).sharp_fractional = 0;
        S(m).LinearFiltering = 0;
    } else if (S(m).LinearFiltering) {
        S(m).sharp_fractional = 1;
        S(m).LinearFiltering = 0;
    } else {
        S(m).LinearFiltering = 1;
    }
}

extern "C" const char* launcher_model_scaling_filter_label(const LauncherModel* m) {
    if (!m) return "Nearest";
    return S(m).sharp_fractional ? "Sharp fractional" : (S(m).LinearFiltering ? "Linear" : "Nearest");
}

extern "C" void launcher_model_toggle_affine_filter(LauncherModel* m) {
    if (m && m->affine_filter_offered) S(m).affine_filter = !S(m).affine_filter;
}

extern "C" void launcher_model_toggle_frame_blend(LauncherModel* m) {
    if (m && m->frame_blend_offered) S(m).FrameBlend = !S(m).FrameBlend;
}

extern "C" void launcher_model_toggle_widescreen(LauncherModel* m) {
    if (m && m->widescreen_offered) S(m).widescreen = !S(m).widescreen;
}

extern "C" void launcher_model_toggle_adaptive_view(LauncherModel* m) {
    if (m && m->adaptive_view_offered) S(m).adaptive_view = !S(m).adaptive_view;
}

extern "C" int launcher_model_aspect_offered(const LauncherModel* m, int kind) {
    // The native shape is offered even without a model or mask. The loops that search for the next
    // offered aspect rely on this to find an end.
    if (kind == 0) return 1;
    if (!m) return 0;
    // Bit 1 of the mask stands for kind 1 and bit 2 for kind 2, so a mask of 2 offers kinds 0 and
    // 2 but not 1.
    if (kind == 1) return (m->aspect_mask & 1) != 0;
    if (kind == 2) return (m->aspect_mask & 2) != 0;
    return 0;
}

// Treats adaptive view as one more stop after the last view mode. With host labels or an aspect
// mask it steps ViewMode, otherwise it uses the widescreen and adaptive flags. Host labels win
// over the mask when both are present.
extern "C" void launcher_model_cycle_view_mode(LauncherModel* m) {
    if (!m) return;
    LauncherSettings& s = S(m);
    if (has_view_labels(m) || m->aspect_mask) {
        // Leaving adaptive view has to reset ViewMode as well, because entering it left ViewMode
        // on the last entry.
        if (s.adaptive_view && adaptive_offered(m)) {
            s.adaptive_view = 0;
            s.ViewMode = 0;
            return;
        }
        if (has_view_labels(m)) {
            // A negative mode counts as -1, so the first step lands on entry 0. With three labels,
            // mode 2 gives 3, which is past the end and leads to adaptive view or back to 0.
            int next = (s.ViewMode < 0 ? -1 : s.ViewMode) + 1;
            if (next >= m->view_mode_label_count) {
                if (adaptive_offered(m)) s.adaptive_view = 1;
                else s.ViewMode = 0;
            } else {
                s.ViewMode = next;
            }
            return;
        }
        // Skips aspects that are not offered without wrapping: with a mask of 2, mode 0 passes
        // over 1 and stops at 2. Running past 2 means the list is used up, and the code below the
        // loop picks adaptive view or native.
        for (int next = (s.ViewMode < 0 ? 0 : s.ViewMode + 1); next <= 2; ++next)
            if (launcher_model_aspect_offered(m, next)) {
                s.ViewMode = next;
                return;
            }
        if (adaptive_offered(m)) s.adaptive_view = 1;
        else s.ViewMode = 0;
        return;
    }
    // Native -> 16:9 fixed -> Adaptive -> Native, each only when offered.
    if (!s.widescreen && !s.adaptive_view) {
        if (m->widescreen_offered) s.widescreen = 1;
        else if (adaptive_offered(m)) s.adaptive_view = 1;
    } else if (s.widescreen) {
        // Clearing widescreen before adaptive view may be set keeps the two flags from both being
        // on after this step.
        s.widescreen = 0;
        if (adaptive_offered(m)) s.adaptive_view = 1;
    } else {
        s.widescreen = 0;
        s.adaptive_view = 0;
    }
}

extern "C" const char* launcher_model_view_mode_label(const LauncherModel* m) {
    if (!m) return "Native";
    // Adaptive view hides the stored mode, so it is tested first. The flag counts only while the
    // host offers adaptive view.
    if (adaptive_offered(m) && S(m).adaptive_view) return "Adaptive";
    if (has_view_labels(m)) return text_or_empty(m->view_mode_labels[clamp(S(m).ViewMode, 0, m->view_mode_label_count - 1)]);
    if (m->aspect_mask) return kLabels[clamp(S(m).ViewMode, 0, 2)];
    return S(m).widescreen ? "16:9 fixed" : "Native";
}

// Steps ViewMode alone and never touches the adaptive flag, unlike the view mode cycle.
extern "C" void launcher_model_cycle_aspect(LauncherModel* m) {
    if (!m) return;
    LauncherSettings& s = S(m);
    // While adaptive view is active in a fullscreen mode, the stored aspect stays as it is.
    if (m->adaptive_view_offered && s.adaptive_view && s.Fullscreen) return;
    if (has_view_labels(m)) {
        s.ViewMode = list_step(s.ViewMode, m->view_mode_label_count);
        return;
    }
    if (!m->aspect_mask) return;
    int current = clamp(s.ViewMode, 0, 2);
    // Tries the two other aspects and then the current one. With a mask of 2 and mode 2, the first
    // try wraps to 0, which is always offered.
    for (int k = 1; k <= 3; ++k) {
        int next = (current + k) % 3;
        if (launcher_model_aspect_offered(m, next)) {
            s.ViewMode = next;
            return;
        }
    }
}

extern "C" const char* launcher_model_aspect_label(const LauncherModel* m) {
    if (m && has_view_labels(m)) return text_or_empty(m->view_mode_labels[clamp(S(m).ViewMode, 0, m->view_mode_label_count - 1)]);
    return kLabels[m ? clamp(S(m).ViewMode, 0, 2) : 0];
}

extern "C" void launcher_model_cycle_display_layout(LauncherModel* m) {
    if (m && has_layout_labels(m)) S(m).display_layout = list_step(S(m).display_layout, m->layout_label_count);
}

extern "C" const char* launcher_model_display_layout_label(const LauncherModel* m) {
    if (!m || !has_layout_labels(m)) return "Default";
    return text_or_empty(m->layout_labels[clamp(S(m).display_layout, 0, m->layout_label_count - 1)]);
}

extern "C" int launcher_model_ws_cells_delta(LauncherModel* m, int delta) {
    if (!m || !m->profile || !m->profile->ws_cells) return 0;
    // A stored 0 means the default of 8 cells, so a delta of 1 from 0 gives 9. The result is held
    // within 1 to 16, which also means this function never stores 0 again.
    int current = S(m).ws_cell_count == 0 ? 8 : S(m).ws_cell_count;
    long v = static_cast<long>(current) + delta;
    S(m).ws_cell_count = static_cast<int>(v < 1 ? 1 : (v > 16 ? 16 : v));
    return S(m).ws_cell_count;
}

extern "C" const char* launcher_model_ws_cells_label(const LauncherModel* m) {
    static char buffer[16];
    int n = m ? S(m).ws_cell_count : 0;
    snprintf(buffer, sizeof buffer, "%d cells", n == 0 ? 8 : clamp(n, 1, 16));
    return buffer;
}

extern "C" void launcher_model_set_run_ahead(LauncherModel* m, int frames) {
    if (m && m->run_ahead_offered) S(m).RunAhead = clamp(frames, 0, 4);
}

// ------------------------------------------------------------- renderer

extern "C" int launcher_model_renderer_count(const LauncherModel* m) {
    if (!m) return 0;
    if (has_renderer_ids(m)) return m->renderer_choice_count < 0 ? 0 : m->renderer_choice_count;
    if (has_renderer_labels(m)) return m->renderer_choice_count;
    return 2;
}

extern "C" int launcher_model_renderer_offered(const LauncherModel* m) {
    if (!m || !m->renderer_offered) return 0;
    // An id list without entries hides the choice even when the host sets the offered flag.
    return !has_renderer_ids(m) || m->renderer_choice_count > 0;
}

extern "C" const char* launcher_model_renderer_label_at(const LauncherModel* m, int i) {
    if (!m) return "";
    if (has_renderer_ids(m)) {
        if (i < 0 || i >= m->renderer_choice_count) return "";
        // In id mode a missing or empty label falls back to the id, so a host may label only some
        // of its renderers.
        if (m->renderer_labels && m->renderer_labels[i] && m->renderer_labels[i][0]) return m->renderer_labels[i];
        return text_or_empty(m->renderer_ids[i]);
    }
    if (has_renderer_labels(m)) return (i < 0 || i >= m->renderer_choice_count) ? "" : text_or_empty(m->renderer_labels[i]);
    const char* const* own = m->profile ? m->profile->renderer_labels : nullptr;
    // The profile's own names are used only when both exist, so a pair never mixes profile and
    // built-in names.
    if (own && own[0] && own[1]) return i == 0 ? own[0] : own[1];
    return i == 0 ? "Software" : "OpenGL";
}

extern "C" const char* launcher_model_renderer_label(const LauncherModel* m) {
    if (!m) return "";
    int i = S(m).renderer_index;
    // Only label mode caps the index here. In id mode an index outside the list reaches the lookup
    // unchanged and gives empty text.
    if (!has_renderer_ids(m) && has_renderer_labels(m)) i = clamp(i, 0, m->renderer_choice_count - 1);
    return launcher_model_renderer_label_at(m, i);
}

extern "C" const char* launcher_model_renderer_note(const LauncherModel* m) { return m ? m->renderer_note_text : nullptr; }
extern "C" const char* launcher_model_renderer_id(const LauncherModel* m) { return m ? S(m).Renderer : ""; }

extern "C" void launcher_model_set_renderer(LauncherModel* m, int i) {
    if (!m || !m->renderer_offered) return;
    if (has_renderer_ids(m)) {
        const int n = m->renderer_choice_count;
        if (n <= 0) return;
        // The index is capped before it is stored and used, so the number and the id text describe
        // the same entry.
        i = i < 0 ? 0 : (i > n - 1 ? n - 1 : i);
        S(m).renderer_index = i;
        set_renderer_text(m, m->renderer_ids[i]);
        return;
    }
    const int cap = has_renderer_labels(m) ? m->renderer_choice_count - 1 : 1;
    S(m).renderer_index = i < 0 ? 0 : (i > cap ? cap : i);
    // Without host ids there is no id to store, and clearing the text keeps an old one from
    // staying beside the new index.
    S(m).Renderer[0] = '\0';
}

// Works only in id mode. An id that matches no entry leaves the current selection untouched.
extern "C" void launcher_model_set_renderer_id(LauncherModel* m, const char* id) {
    if (!m || !m->renderer_offered || !has_renderer_ids(m) || !id || !*id) return;
    for (int i = 0; i < m->renderer_choice_count; ++i)
        if (m->renderer_ids[i] && strcmp(m->renderer_ids[i], id) == 0) {
            S(m).renderer_index = clamp(i, 0, m->renderer_choice_count - 1);
            set_renderer_text(m, m->renderer_ids[i]);
            return;
        }
}

extern "C" void launcher_model_toggle_renderer(LauncherModel* m) {
    if (!m) return;
    if (has_renderer_ids(m)) {
        const int n = m->renderer_choice_count;
        if (n <= 0) return;
        // A negative index counts as -1 and so steps to 0. The modulo brings the last entry back
        // to 0, and the id text is then rewritten to match.
        S(m).renderer_index = ((S(m).renderer_index < 0 ? -1 : S(m).renderer_index) + 1) % n;
        set_renderer_text(m, m->renderer_ids[S(m).renderer_index]);
        return;
    }
    if (has_renderer_labels(m))
        S(m).renderer_index = ((S(m).renderer_index < 0 ? -1 : S(m).renderer_index) + 1) % m->renderer_choice_count;
    else
        S(m).renderer_index = S(m).renderer_index ? 0 : 1;
}

// Brings stored settings into line with what the host offers. In id mode the text decides and the
// index is derived from it, so a reordered host list still finds the same renderer.
extern "C" void launcher_model_apply_renderer_settings(LauncherModel* m) {
    if (!m || !m->renderer_offered) return;
    if (has_renderer_ids(m)) {
        const int n = m->renderer_choice_count;
        int index = 0;
        // An empty text skips the search, which leaves entry 0 selected. An unknown id ends the
        // same way, and the text is then overwritten with the id of entry 0.
        for (int i = 0; S(m).Renderer[0] && i < n; ++i)
            if (m->renderer_ids[i] && strcmp(m->renderer_ids[i], S(m).Renderer) == 0) {
                index = i;
                break;
            }
        S(m).renderer_index = index;
        set_renderer_text(m, n > 0 ? m->renderer_ids[index] : nullptr);
        return;
    }
    if (has_renderer_labels(m)) {
        // In label mode a valid index is kept. Only one outside the list is replaced, by the first
        // label containing "OpenGL" or by 0 if there is none.
        if (S(m).renderer_index >= 0 && S(m).renderer_index < m->renderer_choice_count) return;
        int index = 0;
        for (int i = 0; i < m->renderer_choice_count; ++i)
            if (m->renderer_labels[i] && strstr(m->renderer_labels[i], "OpenGL")) {
                index = i;
                break;
            }
        S(m).renderer_index = index;
        return;
    }
    S(m).renderer_index = S(m).renderer_index ? 1 : 0;
}

extern "C" void launcher_model_set_vsync(LauncherModel* m, int mode) {
    if (!m || !m->vsync_offered) return;
    // Other modes are ignored rather than capped, and mode 4 is accepted only while the host
    // offers it.
    if ((mode >= 1 && mode <= 3) || (mode == 4 && m->vrr_offered)) S(m).VSync = mode;
}

extern "C" void launcher_model_cycle_vsync(LauncherModel* m) {
    if (!m || !m->vsync_offered) return;
    const int n = m->vrr_offered ? 4 : 3;
    const int v = S(m).VSync;
    // An unknown mode is labelled "On" like mode 1, so it steps to 2 as mode 1 does. With n = 3 a
    // stored 4 also counts as outside the range and goes to 2.
    S(m).VSync = (v < 1 || v > n) ? 2 : (v == n ? 1 : v + 1);
}

extern "C" void launcher_model_toggle_vsync(LauncherModel* m) {
    // Switches between 1 and 2 only. Modes 3 and 4 go to 2, and the next toggle gives 1 rather
    // than the earlier mode.
    if (m && m->vsync_offered) S(m).VSync = S(m).VSync == 2 ? 1 : 2;
}

extern "C" const char* launcher_model_vsync_label(const LauncherModel* m) {
    int v = m ? S(m).VSync : 1;
    return v == 2 ? "Off" : (v == 3 ? "Adaptive" : (v == 4 ? "VRR" : "On"));
}

// Asks the mod provider for its features in order and returns the name of the first one that is
// enabled and forces vsync off, or null when there is none. The text lives in a static buffer
// until the next call that finds one.
extern "C" const char* launcher_model_vsync_forced_off_by(const LauncherModel* m) {
    static char buffer[128];
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !p->feature_count || !p->feature_get) return nullptr;
    const int n = p->feature_count(p->user);
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModFeature f;
        // Zeroing the record first means that fields the provider leaves alone read as off or
        // empty, not as values from the stack.
        memset(&f, 0, sizeof f);
        if (!p->feature_get(p->user, i, &f)) continue;
        if (!f.enabled || !f.forces_vsync_off) continue;
        // The provider fills these arrays, so the last byte is set to zero before they are read as
        // strings.
        f.name[sizeof f.name - 1] = '\0';
        f.id[sizeof f.id - 1] = '\0';
        snprintf(buffer, sizeof buffer, "%s", f.name[0] ? f.name : f.id);
        return buffer;
    }
    return nullptr;
}

extern "C" void launcher_model_cycle_supersampling(LauncherModel* m) {
    if (!m) return;
    int v = S(m).supersampling;
    // Steps 1, 2, 3, 4 and back to 1. Zero or less is shown as 1x and so moves on to 2.
    S(m).supersampling = v <= 0 ? 2 : (v >= 4 ? 1 : v + 1);
}

extern "C" const char* launcher_model_supersampling_label(const LauncherModel* m) {
    static char buffer[8];
    int v = m ? S(m).supersampling : 1;
    if (v <= 1) return "1x";
    snprintf(buffer, sizeof buffer, "%dx", v > 4 ? 4 : v);
    return buffer;
}

extern "C" int launcher_model_cycle_aa(LauncherModel* m) {
    if (!m) return 0;
    int v = S(m).anti_aliasing;
    // Doubles from 2 to 8 and then returns to 0. A value outside this set also goes to 0, although
    // its label reads "On".
    S(m).anti_aliasing = v == 0 ? 2 : (v == 2 ? 4 : (v == 4 ? 8 : 0));
    return S(m).anti_aliasing;
}

extern "C" const char* launcher_model_aa_label(const LauncherModel* m) {
    int v = m ? S(m).anti_aliasing : 0;
    return v == 0 ? "Off" : (v == 2 ? "2x" : (v == 4 ? "4x" : (v == 8 ? "8x" : "On")));
}

extern "C" void launcher_model_toggle_automatic_quality(LauncherModel* m) {
    if (m && m->auto_quality_offered) S(m).automatic_quality = !S(m).automatic_quality;
}

extern "C" int launcher_model_render_pipeline_offered(const LauncherModel* m) {
    // Depends on the current selection as well as on the host: the option exists only while
    // renderer index 1 is chosen.
    return m && m->render_pipeline_offered && S(m).renderer_index == 1;
}

extern "C" int launcher_model_render_pipeline_children_enabled(const LauncherModel* m) {
    return launcher_model_render_pipeline_offered(m) && S(m).render_pipeline;
}

extern "C" int launcher_model_internal_resolution_offered(const LauncherModel* m) { return m && resolution_offered(m); }

extern "C" int launcher_model_internal_resolution_count(const LauncherModel* m) {
    return launcher_model_internal_resolution_offered(m) ? m->resolution_count : 0;
}

extern "C" const char* launcher_model_internal_resolution_label_at(const LauncherModel* m, int i) {
    if (!launcher_model_internal_resolution_offered(m) || i < 0 || i >= m->resolution_count) return "";
    return text_or_empty(m->resolution_labels[i]);
}

// The setting stores the resolution value, not its position, so the position is searched for each
// time. The result is -1 when the value is not listed or the option is not offered.
extern "C" int launcher_model_internal_resolution_index(const LauncherModel* m) {
    if (!launcher_model_internal_resolution_offered(m)) return -1;
    for (int i = 0; i < m->resolution_count; ++i)
        if (m->resolution_values[i] == S(m).InternalResolution) return i;
    return -1;
}

extern "C" const char* launcher_model_internal_resolution_label(const LauncherModel* m) {
    int i = launcher_model_internal_resolution_index(m);
    return i < 0 ? "" : launcher_model_internal_resolution_label_at(m, i);
}

extern "C" void launcher_model_set_internal_resolution(LauncherModel* m, int i) {
    if (launcher_model_internal_resolution_offered(m) && i >= 0 && i < m->resolution_count)
        S(m).InternalResolution = m->resolution_values[i];
}

extern "C" const char* launcher_model_internal_resolution_note(const LauncherModel* m) {
    return launcher_model_internal_resolution_offered(m) ? m->resolution_note : nullptr;
}

extern "C" void launcher_model_apply_internal_resolution_settings(LauncherModel* m) {
    // Replaces only a value the host does not list, using the first entry. A listed value stays as
    // it is.
    if (launcher_model_internal_resolution_offered(m) && launcher_model_internal_resolution_index(m) < 0)
        S(m).InternalResolution = m->resolution_values[0];
}

// Returns the value if the host lists it, else the first listed value. Without a list any non-zero
// value becomes 1. Nothing is stored, so the caller has to keep the result.
extern "C" int launcher_model_normalize_texture_filter(const LauncherModel* m, int value) {
    if (m && has_filter_list(m)) {
        for (int i = 0; i < m->texture_filter_count; ++i)
            if (m->texture_filter_values[i] == value) return value;
        return m->texture_filter_values[0];
    }
    return value != 0 ? 1 : 0;
}

extern "C" int launcher_model_toggle_texture_filter(LauncherModel* m) {
    if (!m) return 0;
    if (has_filter_list(m)) {
        // Stays the result when the current value is not in the list, so a stale value moves to
        // the first entry.
        int next = m->texture_filter_values[0];
        for (int i = 0; i < m->texture_filter_count; ++i)
            if (m->texture_filter_values[i] == S(m).texture_filter) {
                next = m->texture_filter_values[(i + 1) % m->texture_filter_count];
                break;
            }
        S(m).texture_filter = next;
    } else {
        S(m).texture_filter = S(m).texture_filter ? 0 : 1;
    }
    return S(m).texture_filter;
}

extern "C" const char* launcher_model_texture_filter_label(const LauncherModel* m) {
    if (m && m->texture_filter_count > 0 && m->texture_filter_labels) {
        // Entry 0 names the filter when the current value is not listed or the host gives labels
        // without values.
        int at = 0;
        for (int i = 0; m->texture_filter_values && i < m->texture_filter_count; ++i)
            if (m->texture_filter_values[i] == S(m).texture_filter) {
                at = i;
                break;
            }
        return text_or_empty(m->texture_filter_labels[at]);
    }
    return m && S(m).texture_filter ? "Bilinear" : "Nearest";
}

extern "C" void launcher_model_cycle_fmv_filter(LauncherModel* m) {
    if (!m || !m->fmv_filter_offered) return;
    int v = S(m).fmv_filter;
    // Any value outside 1 to 4 is labelled "Bicubic" like 4, so it steps to 1 as 4 does.
    S(m).fmv_filter = (v < 1 || v > 3) ? 1 : v + 1;
}

extern "C" const char* launcher_model_fmv_filter_label(const LauncherModel* m) {
    int v = m ? S(m).fmv_filter : 4;
    return v == 1 ? "Nearest" : (v == 2 ? "Bilinear" : (v == 3 ? "Sharp" : "Bicubic"));
}

extern "C" void launcher_model_set_shader_path(LauncherModel* m, const char* path) {
    if (!m || !m->shader_offered) return;
    safe_copy(S(m).Shader, sizeof S(m).Shader, path ? path : "");
    // An empty path only clears the shader. The output method and renderer below change only when
    // a shader is really chosen.
    if (!path || !*path) return;
    S(m).OutputMethod = 2;
    S(m).renderer_index = 1;
    set_renderer_text(m, has_renderer_ids(m) && m->renderer_choice_count > 1 ? m->renderer_ids[1] : nullptr);
}

extern "C" void launcher_model_clear_shader_path(LauncherModel* m) {
    if (m && m->shader_offered) S(m).Shader[0] = '\0';
}

extern "C" int launcher_model_screen_kind_count(const LauncherModel* m) {
    int n = m ? screen_kinds_from_profile(m) : 0;
    return n > 0 ? n : 4;
}

extern "C" const char* launcher_model_screen_kind_name(const LauncherModel* m, int i) {
    int n = m ? screen_kinds_from_profile(m) : 0;
    if (n > 0) return text_or_empty(m->profile->screen_kinds[clamp(i, 0, n - 1)]);
    return kScreenKindNames[clamp(i, 0, 3)];
}

extern "C" int launcher_model_cycle_screen_kind(LauncherModel* m) {
    if (!m) return 0;
    S(m).screen_kind = list_step(S(m).screen_kind, launcher_model_screen_kind_count(m));
    // Returns 1 when the step has landed on the first kind, which tells the caller that the cycle
    // has wrapped. With a single kind this is true on every call.
    return S(m).screen_kind == 0 ? 1 : 0;
}

extern "C" void launcher_model_set_screen_kind(LauncherModel* m, int k) {
    if (!m || !m->screen_kind_offered) return;
    int n = screen_kinds_from_profile(m);
    S(m).screen_kind = clamp(k, 0, n > 0 ? n - 1 : 3);
}

extern "C" const char* launcher_model_screen_kind_label(const LauncherModel* m) {
    return launcher_model_screen_kind_name(m, m ? S(m).screen_kind : 0);
}

extern "C" void launcher_model_toggle_scanlines(LauncherModel* m) {
    if (!m || !m->scanlines_offered) return;
    S(m).scanlines = !S(m).scanlines;
    // A strength of 0 would be an unset value, so switching scanlines on gives it 50. A strength
    // chosen earlier is kept.
    if (S(m).scanlines && S(m).scanline_strength == 0) S(m).scanline_strength = 50;
}

extern "C" void launcher_model_set_scanline_strength_pct(LauncherModel* m, int p) {
    if (m && m->scanlines_offered) S(m).scanline_strength = clamp(p, 1, 100);
}

extern "C" int launcher_model_scanline_strength_pct(const LauncherModel* m) {
    int v = m ? S(m).scanline_strength : 0;
    // Unlike the setter, which caps, a stored value outside 1 to 100 reads as 50.
    return (v >= 1 && v <= 100) ? v : 50;
}

extern "C" void launcher_model_toggle_frame_interp(LauncherModel* m) {
    if (m) S(m).frame_interp = !S(m).frame_interp;
}

extern "C" void launcher_model_cycle_interp_fps(LauncherModel* m) {
    if (!m) return;
    // The host's entry count is capped at the size of the shared table, so the loop cannot read
    // past its end. With fewer than two entries there is nothing to step to.
    int n = m->interp_entries > LAUNCHER_INTERP_FPS_COUNT ? LAUNCHER_INTERP_FPS_COUNT : m->interp_entries;
    if (n < 2) return;
    // A rate missing from the table counts as entry 0, so the step goes to entry 1.
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (kInterpFpsTable[i] == S(m).interp_fps) {
            at = i;
            break;
        }
    S(m).interp_fps = kInterpFpsTable[(at + 1) % n];
}

extern "C" const char* launcher_model_interp_fps_label(const LauncherModel* m) {
    static char buffer[16];
    int v = m ? S(m).interp_fps : 0;
    if (v == 0) return "Display refresh";
    snprintf(buffer, sizeof buffer, "%d fps", v);
    return buffer;
}

// ------------------------------------------------------ audio and others

extern "C" int launcher_model_cycle_freq(LauncherModel* m) {
    if (!m) return 0;
    int v = S(m).AudioFreq;
    // The order is 32000, 44100, 48000, 32040 and back to 32000, which is also where an unknown
    // rate lands.
    S(m).AudioFreq = v == 32000 ? 44100 : (v == 44100 ? 48000 : (v == 48000 ? 32040 : 32000));
    return S(m).AudioFreq;
}

extern "C" void launcher_model_volume_delta(LauncherModel* m, int delta) {
    if (!m) return;
    long v = static_cast<long>(S(m).Volume) + delta;
    // Stops at the ends instead of wrapping: 95 plus 10 gives 100.
    S(m).Volume = static_cast<int>(v < 0 ? 0 : (v > 100 ? 100 : v));
}

extern "C" void launcher_model_toggle_spu_hq(LauncherModel* m) {
    if (m) S(m).spu_hq = !S(m).spu_hq;
}

extern "C" void launcher_model_toggle_rewind_enabled(LauncherModel* m) {
    if (m && m->rewind_offered) S(m).Enabled = !S(m).Enabled;
}

extern "C" void launcher_model_cycle_rewind_depth(LauncherModel* m) {
    if (!m || !m->rewind_offered) return;
    int v = S(m).Depth;
    // An unknown depth steps to 100, because the label shows it as 50 and 100 is what follows 50.
    S(m).Depth = v == 50 ? 100 : (v == 100 ? 150 : (v == 150 ? 200 : (v == 200 ? 50 : 100)));
}

extern "C" const char* launcher_model_rewind_depth_label(const LauncherModel* m) {
    static char buffer[16];
    int v = m ? S(m).Depth : 50;
    if (v != 50 && v != 100 && v != 150 && v != 200) v = 50;
    snprintf(buffer, sizeof buffer, "%d", v);
    return buffer;
}

extern "C" void launcher_model_cycle_rewind_interval(LauncherModel* m) {
    if (!m || !m->rewind_offered) return;
    for (int i = 0; i < 6; ++i)
        if (S(m).Interval == opts[i]) {
            S(m).Interval = opts[(i + 1) % 6];
            return;
        }
    // An unlisted interval is labelled 15, so it moves to 30, the entry after 15.
    S(m).Interval = 30;
}

extern "C" const char* launcher_model_rewind_interval_label(const LauncherModel* m) {
    static char buffer[16];
    int v = 15;
    for (int i = 0; m && i < 6; ++i)
        if (S(m).Interval == opts[i]) v = opts[i];
    snprintf(buffer, sizeof buffer, "%d", v);
    return buffer;
}

extern "C" void launcher_model_toggle_skip_fmv(LauncherModel* m) {
    if (m) S(m).skip_fmv = !S(m).skip_fmv;
}

extern "C" int launcher_model_toggle_turbo_loads(LauncherModel* m) {
    if (!m) return 0;
    S(m).turbo_loads = !S(m).turbo_loads;
    return S(m).turbo_loads;
}

extern "C" void launcher_model_cycle_language(LauncherModel* m) {
    if (!m || m->language_count <= 0) return;
    // A negative index counts as -1, so the first step selects language 0.
    int v = S(m).language_index < 0 ? -1 : S(m).language_index;
    S(m).language_index = (v + 1) % m->language_count;
}

extern "C" const char* launcher_model_language_label(const LauncherModel* m) {
    if (!m || !m->language_names || m->language_count <= 0) return "";
    return text_or_empty(m->language_names[clamp(S(m).language_index, 0, m->language_count - 1)]);
}

extern "C" int launcher_model_cycle_deadzone_pct(LauncherModel* m) {
    if (!m) return 0;
    int d = clamp(S(m).DeadzoneP[0], 0, 50);
    // Rounds down to a multiple of 5 and then adds 5: 12 gives 15, and 50 gives 55, which wraps to
    // 0.
    int next = (d / 5) * 5 + 5;
    if (next > 50) next = 0;
    // Both entries get the same value, while this function and its label read only entry 0.
    S(m).DeadzoneP[0] = S(m).DeadzoneP[1] = next;
    return next;
}

extern "C" const char* launcher_model_deadzone_pct_label(const LauncherModel* m) {
    static char buffer[16];
    snprintf(buffer, sizeof buffer, "%d%%", m ? clamp(S(m).DeadzoneP[0], 0, 50) : 0);
    return buffer;
}

extern "C" int launcher_model_record_replay_available(const LauncherModel* m) {
    return m && m->record_replay_offered && !m->opened_over_game;
}

extern "C" const char* launcher_model_record_replay_tooltip(const LauncherModel* m) {
    return (m && m->record_replay_tooltip && m->record_replay_tooltip[0]) ? m->record_replay_tooltip : nullptr;
}

extern "C" void launcher_model_toggle_record_replay(LauncherModel* m) {
    if (launcher_model_record_replay_available(m)) S(m).record_replay = !S(m).record_replay;
}

extern "C" const char* launcher_model_user_dir(const LauncherModel* m) { return m ? m->user_dir : ""; }

extern "C" int launcher_model_can_restore_defaults(const LauncherModel* m) { return m && m->host_defaults_present; }

extern "C" void launcher_model_request_restore_defaults(LauncherModel* m) {
    // Only raises the prompt flag. No setting changes here, and cancelling simply lowers the flag
    // again.
    if (m && m->host_defaults_present) m->restore_prompt_open = 1;
}

extern "C" void launcher_model_cancel_restore_defaults(LauncherModel* m) {
    if (m) m->restore_prompt_open = 0;
}

namespace {
// Static working storage shared by all calls of the function below, so an emit callback must not
// call that function again.
LauncherModel s_cycle_probe;
char s_seen[64][64];
}  // namespace

// Lists the labels a cycle can show, starting with the current one, by running advance and label
// on a copy so the caller's settings stay as they are. It returns the number emitted:
// anti-aliasing starting at 0 emits Off, 2x, 4x and 8x, then stops when Off returns.
extern "C" int launcher_model_each_cycle_label(const LauncherModel* m, void (*advance)(LauncherModel*),
                                               const char* (*label)(const LauncherModel*),
                                               void (*emit)(const char*, void*), void* user) {
    if (!m || !advance || !label || !emit) return 0;
    // A byte copy requires LauncherModel to stay trivially copyable. It is also shallow, so lists
    // the model points to are still shared with the original.
    memcpy(&s_cycle_probe, m, sizeof s_cycle_probe);
    const char* text = label(&s_cycle_probe);
    int count = 0;
    for (;;) {
        // The text has to be copied before advancing, because label functions may return a static
        // buffer that their next call overwrites.
        safe_copy(s_seen[count], sizeof s_seen[count], text ? text : "");
        emit(s_seen[count], user);
        ++count;
        advance(&s_cycle_probe);
        // Leaves before a further label is stored, since s_seen has 64 rows and the next write
        // would go past the last one.
        if (count == 64) break;
        text = label(&s_cycle_probe);
        char next[64];
        safe_copy(next, sizeof next, text ? text : "");
        bool repeated = false;
        // Compares with all earlier labels, not just the first, so a cycle that starts on an
        // unlisted value and never returns to it still ends.
        for (int i = 0; i < count && !repeated; ++i) repeated = strcmp(s_seen[i], next) == 0;
        if (repeated) break;
    }
    return count;
}
