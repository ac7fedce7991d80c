// The services the launcher's shell and Home screen call, each bound to the
// type the pages call it through (see ui_service.h). Where a page's reading of
// a service differs from the model's form, the comment above it gives both;
// the model's form is the one bound. Yes/no answers are int in the C
// interface where a page reads bool. Every service the shell names is built;
// one a later change names but has not built goes into a table here, as in
// pages_services.cpp.
#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_capture.h"
#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_cover.h"
#include "launcher/model/launcher_debug.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_identify.h"
#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_labels.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_launch_pending.h"
#include "launcher/model/launcher_paks.h"
#include "launcher/model/launcher_pickers.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/model/launcher_texture.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/model/launcher_udp.h"
#include "launcher/model/recomp_emoji.h"
#include "launcher/model/recomp_emoji_flags.h"
#include "launcher/model/recomp_moderation.h"
#include "tests/ui/bed/ui_service.h"

#define UI_SERVICE_GROUP "shell"

// The shell reads a yes/no answer; the model returns the folder's length, 0 when it does not resolve.
UI_SERVICE(launcher_assets_dir_resolve, size_t(const char*, char*, size_t));
UI_SERVICE(launcher_boot_timing_mark, void(const char*));
UI_SERVICE(launcher_cover_check_file, bool(const char*, int*, int*));
UI_SERVICE(launcher_cover_fetch_offered, bool(const char*, bool));
UI_SERVICE(launcher_cover_job_poll, int(char*));
UI_SERVICE(launcher_cover_job_start,
           bool(const char*, const char* const*, int, const char*, LauncherCoverFetchFn, void*));
UI_SERVICE(launcher_cover_job_take_finished, bool(void));
UI_SERVICE(launcher_cover_state_text, const char*(int));
UI_SERVICE(launcher_cover_tool_available, bool(void));
UI_SERVICE(launcher_debug_active, int(void));
UI_SERVICE(launcher_debug_init, void(void));
UI_SERVICE(launcher_debug_init_script, void(const char*));
UI_SERVICE(launcher_debug_note_launch, void(void));
UI_SERVICE(launcher_debug_set_netplay_handler, void(int (*)(LauncherModel*, const char*)));
UI_SERVICE(launcher_debug_set_play_handler, void(int (*)(LauncherModel*)));
// The shell reads "true once every command has run"; the step returns nothing and sets exit_request to 2
// itself when the script ends.
UI_SERVICE(launcher_debug_step, void(LauncherPlatform*, LauncherModel*));
UI_SERVICE(launcher_debug_step_pending, int(LauncherPlatform*));
UI_SERVICE(launcher_i18n_text, const char*(const char*));
UI_SERVICE(launcher_input_gamepad_at_rest, int(int));
UI_SERVICE(launcher_input_gamepad_button_mask, uint32_t(int));
UI_SERVICE(launcher_input_poll, int(LauncherPhysicalSource*, int, int));
UI_SERVICE(launcher_input_shutdown, void(void));
UI_SERVICE(launcher_mod_feature_listed, int(const RecompLauncherCModProvider*, const RecompLauncherCModFeature*));
// No result for the shell; the model answers whether the patched copy was made.
UI_SERVICE(launcher_model_apply_msu1_patch, int(LauncherModel*));
UI_SERVICE(launcher_model_autofill_sibling_discs, int(LauncherModel*));
UI_SERVICE(launcher_model_bios_blocks_play, int(const LauncherModel*));
UI_SERVICE(launcher_model_bios_confirm_accept, void(LauncherModel*));
UI_SERVICE(launcher_model_bios_confirm_cancel, void(LauncherModel*));
UI_SERVICE(launcher_model_bios_missing, int(const LauncherModel*));
UI_SERVICE(launcher_model_bios_play_cancel, void(LauncherModel*));
UI_SERVICE(launcher_model_bios_play_generate, void(LauncherModel*));
UI_SERVICE(launcher_model_bios_play_prompt, void(LauncherModel*));
UI_SERVICE(launcher_model_bios_play_use_openbios, void(LauncherModel*));
UI_SERVICE(launcher_model_bios_prepare_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_bios_prepare_button, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_bios_prepare_note, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_bios_prepare_title, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_bundled_bios_offered, int(const LauncherModel*));
UI_SERVICE(launcher_model_can_advance_toolchain, int(const LauncherModel*));
UI_SERVICE(launcher_model_can_finish_setup, int(const LauncherModel*));
UI_SERVICE(launcher_model_can_launch, int(const LauncherModel*));
UI_SERVICE(launcher_model_can_open_mods, int(const LauncherModel*));
UI_SERVICE(launcher_model_can_restore_defaults, int(const LauncherModel*));
UI_SERVICE(launcher_model_cancel_capture, void(LauncherModel*));
UI_SERVICE(launcher_model_cancel_restore_defaults, void(LauncherModel*));
UI_SERVICE(launcher_model_card_tab, int(const LauncherModel*));
UI_SERVICE(launcher_model_card_tabs, int(const LauncherModel*));
UI_SERVICE(launcher_model_controller_port, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_custom_content_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_custom_content_busy, int(const LauncherModel*));
// The shell passes (type, path, display name); the model's fourth argument is the type's option text, handed
// to the provider as it is.
UI_SERVICE(launcher_model_custom_content_import, int(LauncherModel*, const char*, const char*, const char*));
UI_SERVICE(launcher_model_custom_content_poll, void(LauncherModel*));
UI_SERVICE(launcher_model_dashboard_tabbed, int(const LauncherModel*));
UI_SERVICE(launcher_model_disc_count, int(const LauncherModel*));
UI_SERVICE(launcher_model_disc_label, const char*(LauncherModel*, int));
// The shell passes (buffer, size, is_error); the model also returns the buffer and takes the error flag as an
// out pointer.
UI_SERVICE(launcher_model_disc_note, const char*(const LauncherModel*, char*, size_t, int*));
UI_SERVICE(launcher_model_disc_note_reveal, int(LauncherModel*));
UI_SERVICE(launcher_model_disc_number, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_disc_path, const char*(const LauncherModel*, int));
UI_SERVICE(launcher_model_disc_ready, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_disc_refused_by_setup, int(const LauncherModel*));
UI_SERVICE(launcher_model_disc_selected, int(const LauncherModel*));
UI_SERVICE(launcher_model_disc_serial_ok, int(const LauncherModel*));
UI_SERVICE(launcher_model_disc_serial_refused, int(const LauncherModel*));
UI_SERVICE(launcher_model_disc_suggested_name, const char*(const LauncherModel*, int));
UI_SERVICE(launcher_model_discs_ready_count, int(const LauncherModel*));
UI_SERVICE(launcher_model_effective_rom_path, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_finish_setup, void(LauncherModel*));
UI_SERVICE(launcher_model_fixed_controller, const RecompLauncherCFixedController*(const LauncherModel*, int));
UI_SERVICE(launcher_model_fmv_timing_confirm_accept, void(LauncherModel*));
UI_SERVICE(launcher_model_fmv_timing_confirm_cancel, void(LauncherModel*));
UI_SERVICE(launcher_model_host_card_blocking_slot, int(const LauncherModel*));
UI_SERVICE(launcher_model_host_card_enabled, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_host_card_has_switch, int(const LauncherModel*));
UI_SERVICE(launcher_model_host_card_slot_count, int(const LauncherModel*));
UI_SERVICE(launcher_model_import_card_path, int(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_import_dlc, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_launch_announced, int(const LauncherModel*));
UI_SERVICE(launcher_model_launch_due, int(LauncherModel*));
UI_SERVICE(launcher_model_launch_finish, void(LauncherModel*, int));
UI_SERVICE(launcher_model_launch_request, void(LauncherModel*));
UI_SERVICE(launcher_model_map_all_advance, void(LauncherModel*));
// The shell reads an int; the mask is 16 bits wide.
UI_SERVICE(launcher_model_memcard_blocks_used, uint16_t(const LauncherModel*, int));
UI_SERVICE(launcher_model_memcard_slot_count, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_mouse_pair_port, int(const LauncherModel*));
UI_SERVICE(launcher_model_n64_pak_kind, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_netplay_room_max_players, int(const LauncherModel*, int));
UI_SERVICE(launcher_model_new_memcard, void(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_open_config, void(LauncherModel*, int));
UI_SERVICE(launcher_model_pak_ports, int(const LauncherModel*));
UI_SERVICE(launcher_model_pgo_confirm_accept, void(LauncherModel*));
UI_SERVICE(launcher_model_pgo_confirm_cancel, void(LauncherModel*));
UI_SERVICE(launcher_model_player_src_label, const char*(const LauncherModel*, int));
UI_SERVICE(launcher_model_player_tab, int(const LauncherModel*));
UI_SERVICE(launcher_model_player_tabs, int(const LauncherModel*));
UI_SERVICE(launcher_model_poll_prepare_disc, void(LauncherModel*));
UI_SERVICE(launcher_model_prepare_rom_patch, int(LauncherModel*));
UI_SERVICE(launcher_model_record_replay_available, int(const LauncherModel*));
UI_SERVICE(launcher_model_record_replay_tooltip, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_refresh_host_cards, void(LauncherModel*));
UI_SERVICE(launcher_model_refresh_tpak_files, void(LauncherModel*));
UI_SERVICE(launcher_model_request_bios_path, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_request_restore_defaults, void(LauncherModel*));
UI_SERVICE(launcher_model_request_skip_toggle, void(LauncherModel*));
UI_SERVICE(launcher_model_restore_defaults, void(LauncherModel*));
// No result for the shell; the model returns the characters it formatted.
UI_SERVICE(launcher_model_rom_headline, int(const LauncherModel*, char*, size_t));
UI_SERVICE(launcher_model_rom_path, const char*(const LauncherModel*));
// The model returns the report's length, 0 for a missing buffer.
UI_SERVICE(launcher_model_rom_report, size_t(const LauncherModel*, char*, size_t));
UI_SERVICE(launcher_model_rom_source_count, int(const LauncherModel*));
UI_SERVICE(launcher_model_rom_source_get, int(const LauncherModel*, int, RecompLauncherCRomSource*));
UI_SERVICE(launcher_model_rom_sources_ready, int(const LauncherModel*));
UI_SERVICE(launcher_model_rom_verified, int(const LauncherModel*));
UI_SERVICE(launcher_model_save_import_cancel, void(LauncherModel*));
UI_SERVICE(launcher_model_save_import_confirm, int(LauncherModel*, int));
UI_SERVICE(launcher_model_save_import_finished, void(LauncherModel*, int, int));
UI_SERVICE(launcher_model_save_import_get, int(const LauncherModel*, int, RecompLauncherCSaveImportSource*));
UI_SERVICE(launcher_model_save_import_request_confirm, int(LauncherModel*, int));
// No result for the shell; the model answers whether it took the file.
UI_SERVICE(launcher_model_save_import_preview, int(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_save_import_select_file, int(LauncherModel*, int, int));
UI_SERVICE(launcher_model_scroll_into_view, float(float, float, float, float, float));
UI_SERVICE(launcher_model_select_card_path, int(LauncherModel*, int, const char*, int));
UI_SERVICE(launcher_model_select_disc, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_card_tab, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_disc_path, void(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_set_memcard_path, void(LauncherModel*, int, const char*));
UI_SERVICE(launcher_model_set_mouse_pair_port, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_pad_mode, void(LauncherModel*, int, int));
UI_SERVICE(launcher_model_set_peripheral, int(LauncherModel*, int, const RecompLauncherCPeripheralConfig*));
UI_SERVICE(launcher_model_set_player_tab, void(LauncherModel*, int));
UI_SERVICE(launcher_model_set_rom, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_set_rom_source, void(LauncherModel*, int, const char*));
// The shell passes an int view; the model takes it unsigned, so a negative view is out of range like one
// above 10.
UI_SERVICE(launcher_model_set_view, void(LauncherModel*, unsigned));
UI_SERVICE(launcher_model_setup_bios_blocks_generate, int(const LauncherModel*));
UI_SERVICE(launcher_model_setup_bios_regen_blocker, const char*(const LauncherModel*));
UI_SERVICE(launcher_model_setup_error_reveal, int(LauncherModel*));
UI_SERVICE(launcher_model_setup_media_confirm_only, int(const LauncherModel*));
UI_SERVICE(launcher_model_setup_needs_bios_regen, int(const LauncherModel*));
UI_SERVICE(launcher_model_setup_start_bios_regen, void(LauncherModel*));
UI_SERVICE(launcher_model_skip_cancel, void(LauncherModel*));
UI_SERVICE(launcher_model_skip_confirm, void(LauncherModel*));
UI_SERVICE(launcher_model_skip_msu1_patch, void(LauncherModel*));
UI_SERVICE(launcher_model_skip_toolchain_update, void(LauncherModel*));
UI_SERVICE(launcher_model_source_is_pointer, int(int));
UI_SERVICE(launcher_model_start_ensure_toolchain, void(LauncherModel*));
UI_SERVICE(launcher_model_start_pending_mod_import, void(LauncherModel*));
UI_SERVICE(launcher_model_start_prepare_disc, void(LauncherModel*, const char*));
UI_SERVICE(launcher_model_sync_physical_sources, void(LauncherModel*, const LauncherPhysicalSource*, int));
UI_SERVICE(launcher_model_toggle_host_card, void(LauncherModel*, int));
UI_SERVICE(launcher_model_toggle_memcard, void(LauncherModel*, int));
UI_SERVICE(launcher_model_toggle_record_replay, void(LauncherModel*));
UI_SERVICE(launcher_model_tpak_blocking_port, int(const LauncherModel*));
UI_SERVICE(launcher_model_user_dir, const char*(const LauncherModel*));
UI_SERVICE(launcher_native_file_picker_available, int(void));
UI_SERVICE(launcher_platform_close, void(LauncherPlatform*));
UI_SERVICE(launcher_platform_open, int(LauncherPlatform*, const char*, int, int));
UI_SERVICE(launcher_platform_present, void(LauncherPlatform*));
UI_SERVICE(launcher_platform_refresh_metrics, void(LauncherPlatform*));
UI_SERVICE(launcher_platform_set_icon, void(LauncherPlatform*, const char*));
UI_SERVICE(launcher_texture_free, void(LauncherTexture*));
// The shell also reads it as returning the texture record; the model fills the caller's record and returns
// it.
UI_SERVICE(launcher_texture_load, LauncherTexture*(LauncherTexture*, const char*));
UI_SERVICE(launcher_texture_load_colorkey, LauncherTexture*(LauncherTexture*, const char*, int));
UI_SERVICE(launcher_theme_for_game, LauncherTheme*(LauncherTheme*, const char*));
UI_SERVICE(launcher_try_pick_file, int(const char*, const char* const*, int, const char*, char*, size_t));
UI_SERVICE(launcher_try_pick_folder_in, int(const char*, const char*, char*, size_t));
UI_SERVICE(launcher_try_pick_save_file, int(const char*, const char* const*, int, const char*, char*, size_t));
UI_SERVICE(launcher_udp_prepare_guest_bind, int(char*, size_t));
UI_SERVICE(recomp_emoji_backend_name, const char*(void));
UI_SERVICE(recomp_emoji_flags_available, int(void));
UI_SERVICE(recomp_emoji_flags_load, int(const char*));
UI_SERVICE(recomp_emoji_free, void(RecompEmojiImage*));
UI_SERVICE(recomp_emoji_render, int(const char*, size_t, int, RecompEmojiImage*));
UI_SERVICE(recomp_emoji_scan, int(const char*, size_t, size_t, size_t*, size_t*));
UI_SERVICE(recomp_launcher_get_game_version, const char*(void));
UI_SERVICE(recomp_moderation_count, int(void));
UI_SERVICE(recomp_moderation_get, int(int, char*, size_t, char*, size_t, int*));
// No result for the shell; the load returns 0.
UI_SERVICE(recomp_moderation_load, int(const char*));
UI_SERVICE(recomp_moderation_set, void(const char*, const char*, int));

// The platform's close flag, written by the pages; a yes/no the C record keeps as int.
UI_SERVICE_FIELD(LauncherPlatform, quit_requested, int);
