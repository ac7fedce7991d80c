// The services the launcher's binding, settings, controller, netplay and
// in-game menu pages call, and the host's save-import record, each bound to
// the type the pages use (see ui_service.h). Where a page's reading of a
// service differs from the model's form, the comment above it gives both; the
// model's form is the one bound. Yes/no answers are int in the C interface
// where a page reads bool.

#include "launcher/bindings/launcher_binds.h"
#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/model/launcher_udp.h"
#include "launcher/model/recomp_emoji.h"
#include "launcher/model/recomp_emoji_flags.h"
#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/launcher_backend.h"
#include "tests/ui/bed/ui_service.h"

#define UI_SERVICE_GROUP "pages"

// The binding bridge's Zapper options.
UI_SERVICE(launcher_binds_set_zapper, void(int, int));
UI_SERVICE(launcher_debug_active, int(void));
UI_SERVICE(recomp_launcher_set_host_controls, void(const RecompLauncherCHostControls*));
UI_SERVICE(launcher_debug_set_netplay_handler, void(int (*)(LauncherModel*, const char*)));
UI_SERVICE(launcher_endpoint_port, int(const char*));
UI_SERVICE(launcher_endpoint_set_port, int(char*, size_t, int));
UI_SERVICE(launcher_hotkey_name, const char*(int));
UI_SERVICE(launcher_i18n_text, const char*(const char*));
UI_SERVICE(launcher_input_gamepad_at_rest, int(int));
UI_SERVICE(launcher_input_gamepad_button_mask, uint32_t(int));
UI_SERVICE(launcher_mod_feature_concealed, int(const RecompLauncherCModProvider*, const RecompLauncherCModFeature*));
UI_SERVICE(launcher_mod_feature_listed, int(const RecompLauncherCModProvider*, const RecompLauncherCModFeature*));
UI_SERVICE(launcher_mod_listed_feature_count, int(const RecompLauncherCModProvider*));
// The pages pass the package; the model takes its id.
UI_SERVICE(launcher_mod_package_listed, int(const RecompLauncherCModProvider*, const char*));
UI_SERVICE(launcher_mod_text_path_set,
           int(const RecompLauncherCModProvider*, const char*, const char*, const char*, const char*));
UI_SERVICE(launcher_model_aa_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_active_button_count, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_apply_preset, int(LauncherModel*, const char*));
UI_SERVICE(launcher_model_aspect_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_assist_pad_button_capture_binding, int(const LauncherModel*, int, int));
UI_SERVICE(launcher_model_audio_device_label, const char*(const LauncherModel*));
// The pages refuse a key capture by the hotkey bit (shortcut_hotkey_mask); the model refuses it for a host-
// locked shortcut (assist_locked_all or assist_lock_mask).
UI_SERVICE(launcher_model_begin_assist_capture, void(LauncherModel*, int, int));
UI_SERVICE(launcher_model_begin_camera_capture, void(LauncherModel*, int));
UI_SERVICE(launcher_model_begin_capture, void(LauncherModel*, int));
UI_SERVICE(launcher_model_begin_capture_slot, void(LauncherModel*, int, int));
UI_SERVICE(launcher_model_begin_hk_capture, void(LauncherModel*, int));
UI_SERVICE(launcher_model_begin_map_all, void(LauncherModel*));
UI_SERVICE(launcher_model_begin_pad_capture, void(LauncherModel*, int));
UI_SERVICE(launcher_model_bios_applies, int(const LauncherModel*));
UI_SERVICE(launcher_model_bundled_bios_offered, int(const LauncherModel*));
UI_SERVICE(launcher_model_button_label, const char*(const LauncherModel*, int));
UI_SERVICE(launcher_model_can_launch, int(const LauncherModel*));
UI_SERVICE(launcher_model_can_open_mods, int(const LauncherModel*));
UI_SERVICE(launcher_model_cancel_camera_capture, void(LauncherModel*));
UI_SERVICE(launcher_model_cancel_capture, void(LauncherModel*));
UI_SERVICE(launcher_model_cancel_hk_capture, void(LauncherModel*));
UI_SERVICE(launcher_model_clear_rom_patch, void(LauncherModel*));
UI_SERVICE(launcher_model_clear_shader_path, void(LauncherModel*));
UI_SERVICE(launcher_model_clear_sram, void(LauncherModel*));
UI_SERVICE(launcher_model_clear_tpak, void(LauncherModel*, int));
UI_SERVICE(launcher_model_custom_content_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_custom_content_busy, int(const LauncherModel*));
UI_SERVICE(launcher_model_custom_content_entry_get,
           int(const LauncherModel*, int, RecompLauncherCCustomContentEntry*));
// The pages pass (type, path, display name); the model's fourth argument is the type's option text, handed to
// the provider as it is.
UI_SERVICE(launcher_model_custom_content_import, int(LauncherModel*, const char*, const char*, const char*));
// The pages pass an entry id (empty for the content root); the model takes a type id and opens that type's
// folder.
UI_SERVICE(launcher_model_custom_content_open_folder, int(LauncherModel*, const char*));
UI_SERVICE(launcher_model_custom_content_remove, int(LauncherModel*, const RecompLauncherCCustomContentEntry*));
// The pages pass a detail id; the model takes a type id and reads that type's options.
UI_SERVICE(launcher_model_custom_content_option_get,
           int(const LauncherModel*, const char*, int, RecompLauncherCCustomContentOption*));
UI_SERVICE(launcher_model_custom_content_review_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_custom_content_review_cancel, int(LauncherModel*));
UI_SERVICE(launcher_model_custom_content_review_submit, int(LauncherModel*));
UI_SERVICE(launcher_model_custom_content_type_get, int(const LauncherModel*, int, RecompLauncherCCustomContentType*));
UI_SERVICE(launcher_model_cycle_aa, int(LauncherModel*));
UI_SERVICE(launcher_model_cycle_aspect, void(LauncherModel*));
UI_SERVICE(launcher_model_cycle_display_layout, void(LauncherModel*));
UI_SERVICE(launcher_model_cycle_fmv_filter, void(LauncherModel*));
UI_SERVICE(launcher_model_cycle_freq, int(LauncherModel*));
UI_SERVICE(launcher_model_cycle_interp_fps, void(LauncherModel*));
UI_SERVICE(launcher_model_cycle_language, void(LauncherModel*));
UI_SERVICE(launcher_model_cycle_rewind_depth, void(LauncherModel*));
UI_SERVICE(launcher_model_cycle_rewind_interval, void(LauncherModel*));
UI_SERVICE(launcher_model_cycle_scaling_filter, void(LauncherModel*));
// No result for the pages; the model returns 1 when it wrapped to the first kind.
UI_SERVICE(launcher_model_cycle_screen_kind, int(LauncherModel*));
UI_SERVICE(launcher_model_cycle_supersampling, void(LauncherModel*));
UI_SERVICE(launcher_model_cycle_window_size, int(LauncherModel*));
UI_SERVICE(launcher_model_dashboard_tabbed, int(const LauncherModel*));
UI_SERVICE(launcher_model_display_layout_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_each_cycle_label,
           int(const LauncherModel*, void (*)(LauncherModel*), const char* (*)(const LauncherModel*),
               void (*)(const char*, void*), void*));
UI_SERVICE(launcher_model_effective_rom_path, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_fmv_filter_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_freq_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_fullscreen_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_guncon_source_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_host_card_slot_count, int(const LauncherModel*));
UI_SERVICE(launcher_model_import_card_path, int(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_import_dlc, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_import_mod_resource,
           void(LauncherModel*, const char*, const char*, const char*, const char*));
UI_SERVICE(launcher_model_import_sram, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_internal_resolution_count, int(const LauncherModel*));
UI_SERVICE(launcher_model_internal_resolution_index, int(const LauncherModel*));
UI_SERVICE(launcher_model_internal_resolution_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_internal_resolution_label_at, const char*(const LauncherModel*, int));
UI_SERVICE(launcher_model_internal_resolution_note, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_internal_resolution_offered, int(const LauncherModel*));
UI_SERVICE(launcher_model_interp_fps_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_language_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_map_all_advance, void(LauncherModel*));
UI_SERVICE(launcher_model_mouse_pair_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_mouse_source_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_multitap_analog_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_multitap_analog_enabled, int(const LauncherModel*));
UI_SERVICE(launcher_model_multitap_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_multitap_enabled, int(const LauncherModel*));
UI_SERVICE(launcher_model_music_choice_get, int(const LauncherModel*, int, RecompLauncherCMusicChoice*));
UI_SERVICE(launcher_model_n64_pak_kind, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_n64_pak_options, int(void));
UI_SERVICE(launcher_model_native_save_path, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_negcon_mode_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_netplay_disc_ok, int(const LauncherModel*));
UI_SERVICE(launcher_model_netplay_room_max_players, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_new_memcard, void(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_open_config, void(LauncherModel*, int));
UI_SERVICE(launcher_model_pak_ports, int(const LauncherModel*));
UI_SERVICE(launcher_model_password_commit, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_player_src_label, const char*(const LauncherModel*, int));
UI_SERVICE(launcher_model_preset_count, int(const LauncherModel*));
UI_SERVICE(launcher_model_preset_get, int(const LauncherModel*, int, RecompLauncherCModPreset*));
UI_SERVICE(launcher_model_refresh_bios_status, void(LauncherModel*));
UI_SERVICE(launcher_model_relay_error_text, const char*(const char*, int));
UI_SERVICE(launcher_model_render_pipeline_children_enabled, int(const LauncherModel*));
UI_SERVICE(launcher_model_render_pipeline_offered, int(const LauncherModel*));
// The pages count host labels and display names; the model counts the host's renderer ids first
// (renderer_ids), then labels.
UI_SERVICE(launcher_model_renderer_count, int(const LauncherModel*));
// The current renderer's text, by the rules of launcher_model_renderer_label_at.
UI_SERVICE(launcher_model_renderer_label, const char*(const LauncherModel*));
// The pages read labels with display-name overrides; the model reads the label at i, else the host's renderer
// id at i.
UI_SERVICE(launcher_model_renderer_label_at, const char*(const LauncherModel*, int));
UI_SERVICE(launcher_model_renderer_note, const char*(const LauncherModel*));
// With host renderer ids the model also needs a positive count (the pages test labels).
UI_SERVICE(launcher_model_renderer_offered, int(const LauncherModel*));
UI_SERVICE(launcher_model_request_bios_path, void(LauncherModel*, const char*));
// The pages read it as setting the request flag the frame loop turns into a job; the model raises the
// "Optimize FMV Playback?" confirmation (pgo_confirm_open), whose accept starts the job.
UI_SERVICE(launcher_model_request_pgo_optimize, void(LauncherModel*));
// The pages skip shortcuts by their hotkey bit; the model skips the host-locked ones (assist_locked_all,
// assist_lock_mask).
UI_SERVICE(launcher_model_reset_assist_bindings, void(LauncherModel*));
UI_SERVICE(launcher_model_reset_player_bindings, void(LauncherModel*, int));
UI_SERVICE(launcher_model_rewind_depth_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_rewind_interval_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_rom_path, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_scaling_filter_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_scanline_strength_pct, int(const LauncherModel*));
UI_SERVICE(launcher_model_screen_kind_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_select_card_path, int(LauncherModel*, int, const char*, int));
UI_SERVICE(launcher_model_set_audio_device, void(LauncherModel*, const char*));
// Shortcut keys: the pages test the hotkey bit; the model tests the host lock (assist_locked_all,
// assist_lock_mask).
UI_SERVICE(launcher_model_set_captured_key, void(LauncherModel*, int));
// Shortcut pads: a 0 for a locked shortcut is stored as -1; the model's lock is assist_locked_all or
// assist_lock_mask, where the pages read the hotkey bit.
UI_SERVICE(launcher_model_set_captured_pad, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_deadzone, void(LauncherModel*, int, int));
UI_SERVICE(launcher_model_set_disc_path, void(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_set_fullscreen, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_gyro_sensitivity, void(LauncherModel*, float));
UI_SERVICE(launcher_model_set_hdpack_dir, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_internal_resolution, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_memcard_path, void(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_set_mouse_bind, void(LauncherModel*, int, int));
// The pages read the stored value back; the model returns nothing (settings.mouse_sensitivity holds it).
UI_SERVICE(launcher_model_set_mouse_sensitivity, void(LauncherModel*, float));
UI_SERVICE(launcher_model_set_mouse_source, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_msu1_dir, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_msu1_pack, int(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_n64_pak_kind, void(LauncherModel*, int, int));
UI_SERVICE(launcher_model_set_peripheral, int(LauncherModel*, int, const RecompLauncherCPeripheralConfig*));
UI_SERVICE(launcher_model_set_physical_source, void(LauncherModel*, int, const LauncherPhysicalSource*));
UI_SERVICE(launcher_model_set_primary_source, void(LauncherModel*, int, int, const char*, const char*));
// The pages copy the host label into Renderer; the model stores the host's renderer id there.
UI_SERVICE(launcher_model_set_renderer, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_rom, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_rom_patch, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_rom_source, void(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_set_run_ahead, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_scale, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_scanline_strength_pct, void(LauncherModel*, int));
// A non-empty path: the pages copy the label of renderer 1 into Renderer; the model stores the host's second
// renderer id there.
UI_SERVICE(launcher_model_set_shader_path, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_solar_country, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_solar_full_sun, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_solar_manual_step, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_solar_source, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_solar_zip, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_source, void(LauncherModel*, int, int, int, const char*, const char*));
UI_SERVICE(launcher_model_set_tpak_rom, void(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_set_tpak_save, void(LauncherModel*, int, const char*));
// The pages pass an int view; the model takes it unsigned, so a negative view is out of range like one above
// 10.
UI_SERVICE(launcher_model_set_view, void(LauncherModel*, unsigned));
UI_SERVICE(launcher_model_set_vsync, void(LauncherModel*, int));
UI_SERVICE(launcher_model_source_is_pointer, int(int));
UI_SERVICE(launcher_model_start_prepare_disc, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_supersampling_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_texture_filter_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_toggle_affine_filter, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_automatic_quality, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_filter, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_frame_blend, void(LauncherModel*));
// No null check is promised; the model ignores a null model like the other toggles.
UI_SERVICE(launcher_model_toggle_frame_interp, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_hdpack, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_integer_scale, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_mouse_invert_x, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_mouse_invert_y, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_msu1, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_multitap, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_multitap_analog, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_rewind_enabled, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_rom_patch, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_scanlines, void(LauncherModel*));
// Flips without an offer check; a null model is ignored.
UI_SERVICE(launcher_model_toggle_skip_fmv, void(LauncherModel*));
// Flips without an offer check; a null model is ignored.
UI_SERVICE(launcher_model_toggle_spu_hq, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_texture_filter, int(LauncherModel*));
UI_SERVICE(launcher_model_toggle_virtual_stylus, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_widescreen, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_vsync, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_zapper_crosshair, void(LauncherModel*));
UI_SERVICE(launcher_model_toggle_zapper_mouse, void(LauncherModel*));
UI_SERVICE(launcher_model_virtual_stylus_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_virtual_stylus_enabled, int(const LauncherModel*));
UI_SERVICE(launcher_model_visible_player_count, int(const LauncherModel*));
UI_SERVICE(launcher_model_volume_delta, void(LauncherModel*, int));
UI_SERVICE(launcher_model_vsync_forced_off_by, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_vsync_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_window_size_label, const char*(const LauncherModel*));
UI_SERVICE(launcher_native_save_size, int64_t(const char*));
UI_SERVICE(launcher_theme_for_game, LauncherTheme*(LauncherTheme*, const char*));
UI_SERVICE(launcher_udp_find_free_port, int(int, int));
UI_SERVICE(launcher_udp_port_available, int(int));
UI_SERVICE(launcher_udp_prepare_guest_bind, int(char*, size_t));
UI_SERVICE(recomp_emoji_backend_available, int(void));
UI_SERVICE(recomp_emoji_backend_name, const char*(void));
UI_SERVICE(recomp_emoji_flags_has, int(char, char));
// The pages name the out record RecompLauncherCModTextPath; the registry's record is ModTextPathValue (base
// label, count, parts).
UI_SERVICE(recomp_launcher_get_mod_text_path_v1,
           int(const RecompLauncherCModProvider*, const char*, const char*, const char*, ModTextPathValue*));
UI_SERVICE(recomp_launcher_register_mod_text_path_v1,
           int(const RecompLauncherCModProvider*, const char*, const char*, const char*, const ModTextPathValue*));
UI_SERVICE(recomp_moderation_blocked_list, size_t(char*, size_t));
UI_SERVICE(recomp_moderation_is_blocked, int(const char*));
UI_SERVICE(recomp_moderation_is_ignored, int(const char*));
UI_SERVICE(recomp_moderation_level, int(const char*));
UI_SERVICE(recomp_moderation_set, void(const char*, const char*, int));

// The host's save-import record, as the model holds it. The pages name its
// entries user data, check, import and last error; the record also carries
// `get`, which fills one source's description.
UI_SERVICE_FIELD(LauncherModel, save_import_provider, const RecompLauncherCSaveImportProvider*);
UI_SERVICE_FIELD(RecompLauncherCSaveImportProvider, user, void*);
UI_SERVICE_FIELD(RecompLauncherCSaveImportProvider, get, int (*)(void*, int, RecompLauncherCSaveImportSource*));
UI_SERVICE_FIELD(RecompLauncherCSaveImportProvider, check, int (*)(void*, int, const char*));
// The import's third argument is the chosen slot (save_import_slot: the slot's id, above 0), where the
// pages say slot index.
UI_SERVICE_FIELD(RecompLauncherCSaveImportProvider, import, int (*)(void*, int, int));
UI_SERVICE_FIELD(RecompLauncherCSaveImportProvider, last_error, const char* (*)(void*));
