/* Display, renderer, audio, rewind and system settings of the launcher's
   pages: toggles, cycles, clamped setters and label getters on the live
   settings record. Labels with numbers live in static buffers that the
   next call of the same getter overwrites. Main thread only. */
#ifndef LAUNCHER_MODEL_LAUNCHER_DISPLAY_H
#define LAUNCHER_MODEL_LAUNCHER_DISPLAY_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Gives C and C++ callers one flat set of functions over a single LauncherModel that the caller
   passes in. Functions that change a choice take a mutable model, while getters and queries take a
   const one and return a number or a text pointer. A choice is either stepped blindly with a cycle
   or toggle, or set by value, position or id where such a setter exists.
   launcher_model_each_cycle_label joins a cycle to its label getter, so a page can list the labels
   while the live model keeps its setting. */
extern const char* const kLabels[3];
/* A const at file scope is private to its file in C++, so the source that defines these tables
   must see these extern declarations; otherwise the definitions stay local and other files fail to
   link. */
extern const char* const kNames[3];
extern const char* const kScreenKindNames[4];
/* The bounds here are part of the types, so sizeof gives the entry count to includers: valid
   positions are 0..5 here, 0..3 in kScreenKindNames and 0..2 in the two tables above it. A changed
   table needs its bound changed here too. */
extern const int opts[6];

/* Window and picture */
void launcher_model_cycle_scale(LauncherModel* m);
void launcher_model_set_scale(LauncherModel* m, int scale);
/* Returns int, so it does not match the void advance parameter of launcher_model_each_cycle_label.
   Listing its labels needs a small void wrapper; calling it through a cast pointer would be
   undefined behavior. The same holds for the other cycles that return int. */
int launcher_model_cycle_fullscreen(LauncherModel* m);
void launcher_model_set_fullscreen(LauncherModel* m, int mode);
int launcher_model_toggle_fullscreen(LauncherModel* m);
const char* launcher_model_fullscreen_label(const LauncherModel* m);
int launcher_model_cycle_window_size(LauncherModel* m);
const char* launcher_model_window_size_label(const LauncherModel* m);
void launcher_model_toggle_filter(LauncherModel* m);
void launcher_model_cycle_scaling_filter(LauncherModel* m);
const char* launcher_model_scaling_filter_label(const LauncherModel* m);
void launcher_model_toggle_affine_filter(LauncherModel* m);
void launcher_model_toggle_frame_blend(LauncherModel* m);
void launcher_model_toggle_widescreen(LauncherModel* m);
void launcher_model_toggle_adaptive_view(LauncherModel* m);
void launcher_model_cycle_view_mode(LauncherModel* m);
const char* launcher_model_view_mode_label(const LauncherModel* m);
/* The kind to test is an argument, so a caller can ask about one kind after another without
   stepping the current setting. */
int launcher_model_aspect_offered(const LauncherModel* m, int kind);
void launcher_model_cycle_aspect(LauncherModel* m);
const char* launcher_model_aspect_label(const LauncherModel* m);
/* This cycle and the label getter after it have exactly the advance and label types of
   launcher_model_each_cycle_label, so the pair can be passed as it stands. */
void launcher_model_cycle_display_layout(LauncherModel* m);
const char* launcher_model_display_layout_label(const LauncherModel* m);
/* The step is signed and passed by the caller, so one function serves both directions; the extra
   argument also means it cannot be passed as an advance callback. */
int launcher_model_ws_cells_delta(LauncherModel* m, int delta);
const char* launcher_model_ws_cells_label(const LauncherModel* m);
void launcher_model_set_run_ahead(LauncherModel* m, int frames);

/* Renderer, resolution and quality */
int launcher_model_renderer_count(const LauncherModel* m);
int launcher_model_renderer_offered(const LauncherModel* m);
const char* launcher_model_renderer_label_at(const LauncherModel* m, int i);
const char* launcher_model_renderer_label(const LauncherModel* m);
const char* launcher_model_renderer_note(const LauncherModel* m);
const char* launcher_model_renderer_id(const LauncherModel* m);
void launcher_model_set_renderer(LauncherModel* m, int i);
/* Takes the text form of a renderer, as launcher_model_renderer_id returns it, where
   launcher_model_set_renderer takes a position. */
void launcher_model_set_renderer_id(LauncherModel* m, const char* id);
void launcher_model_toggle_renderer(LauncherModel* m);
void launcher_model_apply_renderer_settings(LauncherModel* m);
void launcher_model_set_vsync(LauncherModel* m, int mode);
void launcher_model_cycle_vsync(LauncherModel* m);
void launcher_model_toggle_vsync(LauncherModel* m);
const char* launcher_model_vsync_label(const LauncherModel* m);
const char* launcher_model_vsync_forced_off_by(const LauncherModel* m);
void launcher_model_cycle_supersampling(LauncherModel* m);
const char* launcher_model_supersampling_label(const LauncherModel* m);
int launcher_model_cycle_aa(LauncherModel* m);
const char* launcher_model_aa_label(const LauncherModel* m);
void launcher_model_toggle_automatic_quality(LauncherModel* m);
int launcher_model_render_pipeline_offered(const LauncherModel* m);
int launcher_model_render_pipeline_children_enabled(const LauncherModel* m);
int launcher_model_internal_resolution_offered(const LauncherModel* m);
int launcher_model_internal_resolution_count(const LauncherModel* m);
const char* launcher_model_internal_resolution_label_at(const LauncherModel* m, int i);
int launcher_model_internal_resolution_index(const LauncherModel* m);
const char* launcher_model_internal_resolution_label(const LauncherModel* m);
void launcher_model_set_internal_resolution(LauncherModel* m, int i);
const char* launcher_model_internal_resolution_note(const LauncherModel* m);
void launcher_model_apply_internal_resolution_settings(LauncherModel* m);
/* The model is const, so nothing is stored in it: the usable value comes back as the result, and
   the caller must write it where it is needed. */
int launcher_model_normalize_texture_filter(const LauncherModel* m, int value);
int launcher_model_toggle_texture_filter(LauncherModel* m);
const char* launcher_model_texture_filter_label(const LauncherModel* m);
void launcher_model_cycle_fmv_filter(LauncherModel* m);
const char* launcher_model_fmv_filter_label(const LauncherModel* m);
void launcher_model_set_shader_path(LauncherModel* m, const char* path);
void launcher_model_clear_shader_path(LauncherModel* m);
int launcher_model_cycle_screen_kind(LauncherModel* m);
int launcher_model_screen_kind_count(const LauncherModel* m);
const char* launcher_model_screen_kind_name(const LauncherModel* m, int i);
void launcher_model_set_screen_kind(LauncherModel* m, int k);
const char* launcher_model_screen_kind_label(const LauncherModel* m);
void launcher_model_toggle_scanlines(LauncherModel* m);
/* Strength crosses this interface as a whole percentage in both directions, so a slider can read
   it, add a step and write it back without converting. */
void launcher_model_set_scanline_strength_pct(LauncherModel* m, int p);
int launcher_model_scanline_strength_pct(const LauncherModel* m);
void launcher_model_toggle_frame_interp(LauncherModel* m);
void launcher_model_cycle_interp_fps(LauncherModel* m);
const char* launcher_model_interp_fps_label(const LauncherModel* m);

/* Audio, rewind, system and others */
int launcher_model_cycle_freq(LauncherModel* m);
void launcher_model_volume_delta(LauncherModel* m, int delta);
void launcher_model_toggle_spu_hq(LauncherModel* m);
void launcher_model_toggle_rewind_enabled(LauncherModel* m);
void launcher_model_cycle_rewind_depth(LauncherModel* m);
const char* launcher_model_rewind_depth_label(const LauncherModel* m);
/* When this cycle is listed through launcher_model_each_cycle_label, emit must copy a label it
   wants to keep: a label with a number sits in a buffer that the next step rewrites. */
void launcher_model_cycle_rewind_interval(LauncherModel* m);
const char* launcher_model_rewind_interval_label(const LauncherModel* m);
void launcher_model_toggle_skip_fmv(LauncherModel* m);
int launcher_model_toggle_turbo_loads(LauncherModel* m);
void launcher_model_cycle_language(LauncherModel* m);
const char* launcher_model_language_label(const LauncherModel* m);
int launcher_model_cycle_deadzone_pct(LauncherModel* m);
const char* launcher_model_deadzone_pct_label(const LauncherModel* m);
int launcher_model_record_replay_available(const LauncherModel* m);
const char* launcher_model_record_replay_tooltip(const LauncherModel* m);
void launcher_model_toggle_record_replay(LauncherModel* m);
const char* launcher_model_user_dir(const LauncherModel* m);
int launcher_model_can_restore_defaults(const LauncherModel* m);
void launcher_model_request_restore_defaults(LauncherModel* m);
void launcher_model_cancel_restore_defaults(LauncherModel* m);
/* Lists a cycle's labels on a copy of the model: emit(label, user) per
   distinct label, at most 64; the count. */
int launcher_model_each_cycle_label(const LauncherModel* m, void (*advance)(LauncherModel*),
                                    const char* (*label)(const LauncherModel*), void (*emit)(const char*, void*),
                                    void* user);

#ifdef __cplusplus
}
#endif

#endif
