// Launcher model creation from the host description, commit and release.
#include "launcher/model/launcher_model_init.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "launcher/model/launcher_display.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_model_pending.h"
#include "launcher/model/launcher_names.h"
#include "launcher/model/launcher_profiles.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_setup_hooks.h"
#include "launcher/model/launcher_sidecars.h"

// The rates rise, so a plain count picks the first entries up to what the display can show.
// init_interp_entries returns that count and init_display_values checks the saved rate against it.
// Keep the order and the length in step with that function.
extern "C" const int32_t kInterpFpsTable[LAUNCHER_INTERP_FPS_COUNT] = {0, 90, 120, 144, 165, 240, 360};
// init_binding_texts shows these as player one's keyboard labels for the first twelve slots, so
// the order here is the slot order. Slots from 12 on read "(unbound)".
extern "C" const char* const kP1Defaults[12] = {"Up", "Down", "Left", "Right", "X", "Z",
                                                "S",  "A",    "D",    "C",     "Enter", "RShift"};

namespace {

// Assumes lo is not above hi. Callers that pass "count - 1" as the upper bound first make sure the
// count is above zero.
int32_t init_clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// Keeps a host table and its count consistent: either the pointer is set and the count is at least
// 1, or the pointer is null and the count is 0. Later code can therefore test either one. The
// table itself is borrowed, not copied, so it must outlive the model.
template <typename T> const T* init_table(const T* table, int32_t count, int32_t* out_count) {
    if (table && count >= 1) {
        *out_count = count;
        return table;
    }
    *out_count = 0;
    return nullptr;
}

// Returns how many leading entries of kInterpFpsTable fit the refresh rate. At 144 Hz the result
// is 4, giving 0, 90, 120 and 144; at 60 Hz it is 1, which leaves just 0. Each threshold is the
// next table entry, and a result of 7 needs all seven rates present.
int32_t init_interp_entries(int32_t hz) {
    // An unknown refresh rate gets six entries, so every rate up to 240 is offered but 360 is not.
    if (hz < 1) return 6;
    if (hz < 90) return 1;
    if (hz < 120) return 2;
    if (hz < 144) return 3;
    if (hz < 165) return 4;
    if (hz < 240) return 5;
    if (hz < 360) return 6;
    return 7;
}

// The folder of the configuration file, or the working folder for a bare
// file name; empty when it does not fit.
void init_user_dir(LauncherModel* m, const char* config_path) {
    // Emptied first, so that each early return below leaves an empty string rather than a partial
    // path.
    m->user_dir[0] = '\0';
    if (!config_path || !*config_path) return;
    const char* last = nullptr;
    // Both kinds of slash count as separators on every platform, and the last one found wins.
    for (const char* p = config_path; *p; ++p)
        if (*p == '/' || *p == '\\') last = p;
    if (last) {
        // The extra one keeps the separator itself: for "cfg/launcher.ini" the slash is at index
        // 3, n is 4 and the folder becomes "cfg/".
        size_t n = (size_t)(last - config_path) + 1;
        if (n <= 511) {
            memcpy(m->user_dir, config_path, n);
            m->user_dir[n] = '\0';
        }
        // A path with a folder ends here even when that folder was too long. The working folder
        // would be the wrong place for it, so the result stays empty.
        return;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return;
    size_t n = strlen(cwd);
    bool ends = n > 0 && (cwd[n - 1] == '/' || cwd[n - 1] == '\\');
    // The separator still to be added counts towards the 511 characters, and one more byte holds
    // the terminator. A working folder such as "/" already ends in a separator and gets no second
    // one.
    if (n + (ends ? 0 : 1) > 511) return;
    memcpy(m->user_dir, cwd, n);
    if (!ends) m->user_dir[n++] = '/';
    m->user_dir[n] = '\0';
}

// Mostly a shallow copy: strings, tables, callbacks and their user pointers remain the host's and
// must stay valid as long as the model uses them. Flags are reduced to 0 or 1. Fields that are
// skipped under a condition keep the zero that launcher_model_init wrote before, so this must run
// on a cleared model.
void init_copy_host(LauncherModel* m, const RecompLauncherCHost* h) {
    m->title = h->title ? h->title : "Unknown Game";
    m->region = h->region ? h->region : "";
    m->system_name = h->system_name;
    m->media_noun = h->media_noun ? h->media_noun : "ROM";
    m->console_id = h->console_id;
    m->title_image = h->title_image;
    m->window_icon = h->window_icon;
    m->hint_text = h->hint_text;
    m->rom_sidecar_name = h->rom_sidecar_name;
    m->native_save_path = h->native_save_path;
    m->native_save_path_fn = h->native_save_path_fn;
    m->native_save_user = h->native_save_user;
    m->native_save_size = h->native_save_size;
    // Either a fixed, non-empty path or a callback that supplies one is enough.
    m->native_save_available = (h->native_save_path && *h->native_save_path) || h->native_save_path_fn;
    // Zero means the host gave no count and becomes 2. Other values are held to 1 to 8, so -1
    // becomes 1 and 12 becomes 8.
    m->player_count = h->player_count == 0 ? 2 : init_clamp(h->player_count, 1, 8);
    // Taken over raw. launcher_model_init applies it when it is above zero and caps it at 8.
    m->forced_player_count = h->forced_player_count;

    m->solar_offered = h->solar_offered != 0;
    m->opened_over_game = h->opened_over_game != 0;
    m->integer_scale_offered = h->integer_scale_offered != 0;
    m->hdpack_offered = h->hdpack_offered != 0;
    m->open_launcher_hotkey_offered = h->open_launcher_hotkey_offered != 0;
    m->screenshot_hotkey_offered = h->screenshot_hotkey_offered != 0;
    m->mouse_button_binding = h->mouse_button_binding != 0;

    m->password_text_path = h->password_text_path;
    m->password_text_label = h->password_text_label;
    m->password_save_path = h->password_save_path;
    m->password_save_label = h->password_save_label;
    m->password_save_size = h->password_save_size;
    m->password_offset = h->password_offset;
    m->zapper_offered = h->zapper_offered != 0;

    m->card_reader = h->card_reader;
    m->card_slot_limit = h->card_slot_limit;
    m->card_service = h->card_service;
    m->host_cards = h->host_cards;

    m->dlc_import = h->dlc_import;
    m->dlc_user = h->dlc_user;
    m->dlc_patterns = init_table(h->dlc_patterns, h->dlc_pattern_count, &m->dlc_pattern_count);
    m->dlc_filter_label = h->dlc_filter_label;
    // The prompt and the note are copied into the model's own buffers, unlike the label above,
    // which is just a pointer to the host's string.
    safe_copy(m->dlc_prompt, sizeof m->dlc_prompt, h->dlc_prompt);
    safe_copy(m->dlc_note, sizeof m->dlc_note, h->dlc_note);

    m->verify_bios = h->verify_bios;
    m->verify_bios_ctx = h->verify_bios_ctx;
    m->verify_bios_user = h->verify_bios_user;
    m->persist_setup = h->persist_setup;
    m->persist_user = h->persist_user;
    m->persist_disc_set = h->persist_disc_set;
    m->host_persists_setup = h->host_persists_setup != 0;
    m->bios_prepare_offered = h->bios_prepare_offered != 0;
    m->prepare_media = h->prepare_media;
    m->toolchain_offered = h->toolchain_offered != 0;
    m->setup_mode = h->setup_mode != 0;
    // The build pipeline exists only for hosts that prepare a BIOS or media.
    if (h->bios_prepare_offered || h->prepare_media) {
        // For other hosts all of these stay null or zero, including pipeline_user, so code that
        // calls a pipeline callback has to test it first.
        m->prepare_disc = h->prepare_disc;
        m->prepare_disc_progress = h->prepare_disc_progress;
        m->rebuild_game = h->rebuild_game;
        m->pgo_optimize = h->pgo_optimize;
        m->fmv_timing_optimize = h->fmv_timing_optimize;
        m->prepare_bios = h->prepare_bios;
        m->toolchain_check = h->toolchain_check;
        m->toolchain_ensure = h->toolchain_ensure;
        m->toolchain_version = h->toolchain_version;
        m->pipeline_user = h->pipeline_user;
        m->prepare_status_text = h->prepare_status_text;
        m->prepare_done_text = h->prepare_done_text;
        m->rebuild_status_text = h->rebuild_status_text;
        m->rebuild_done_text = h->rebuild_done_text;
        m->bios_prepare_title = h->bios_prepare_title;
        m->bios_prepare_note = h->bios_prepare_note;
        m->bios_prepare_button = h->bios_prepare_button;
        m->bios_prepare_status = h->bios_prepare_status;
        m->bios_prepare_done = h->bios_prepare_done;
        m->setup_title = h->setup_title;
        m->setup_generate_title = h->setup_generate_title;
        m->setup_generate_note = h->setup_generate_note;
        m->setup_generate_button = h->setup_generate_button;
        m->setup_generate_from_image = h->setup_generate_from_image != 0;
        m->build_after_prepare = h->build_after_prepare != 0;
        m->restart_after_build = h->restart_after_build != 0;
        m->prepare_required = h->prepare_required != 0;
        m->toolchain_step = h->toolchain_step != 0;
        m->image_prepared = h->image_prepared;
    }
    m->system_media_title = h->system_media_title;
    m->system_media_status = h->system_media_status;
    m->system_media_detail = h->system_media_detail;
    m->system_media_folder_ok = h->system_media_folder_ok != 0;
    m->system_media_show_art = h->system_media_show_art != 0;
    m->console_keys_path = h->console_keys_path;
    // Without a path the size is forced to 0, so a stray size from the host cannot be taken for a
    // usable buffer.
    m->console_keys_path_size = h->console_keys_path ? h->console_keys_path_size : 0;

    init_user_dir(m, h->config_path);

    m->cover_url_template = h->cover_url_template;
    m->cart_share = h->cart_share;
    // launcher_model_init inspects every port below this count, so it has to be bounded before
    // that loop runs.
    m->pak_ports = init_clamp(h->n64_pak_ports, 0, 4);
    m->tpak_check = h->tpak_check;
    m->tpak_user = h->tpak_user;
    m->tpak_file_check = h->tpak_file_check != 0;

    m->renderer_labels = h->renderer_labels;
    m->renderer_ids = h->renderer_ids;
    // A missing label list or a negative count both give 0. The label pointer may still be set
    // then, so loops must go by the count.
    m->renderer_choice_count = h->renderer_labels ? (h->renderer_choice_count > 0 ? h->renderer_choice_count : 0) : 0;
    m->renderer_note_text = h->renderer_note_text;
    m->renderer_offered = h->renderer_offered != 0;
    m->resolution_labels = h->resolution_labels;
    m->resolution_values = h->resolution_values;
    // Labels and values are parallel arrays, so the count is nonzero only when both exist.
    m->resolution_count = (h->resolution_labels && h->resolution_values && h->resolution_count > 0)
                              ? h->resolution_count
                              : 0;
    m->resolution_note = h->resolution_note;
    m->resolution_offered = h->resolution_offered != 0;
    m->keyboard_mouse_offered = h->keyboard_mouse_offered != 0;
    m->ps1_mouse_offered = h->ps1_mouse_offered != 0;
    m->guncon_offered = h->guncon_offered != 0;
    m->negcon_offered = h->negcon_offered != 0;
    m->gyro_offered = h->gyro_offered != 0;
    m->render_pipeline_offered = h->render_pipeline_offered != 0;
    m->auto_quality_offered = h->auto_quality_offered != 0;
    m->sharp_fractional_offered = h->sharp_fractional_offered != 0;
    m->affine_filter_offered = h->affine_filter_offered != 0;
    m->scaling_filter_offered = h->scaling_filter_offered != 0;
    m->frame_blend_offered = h->frame_blend_offered != 0;
    m->run_ahead_offered = h->run_ahead_offered != 0;
    m->record_replay_offered = h->record_replay_offered != 0;
    m->record_replay_tooltip = h->record_replay_tooltip;
    m->shader_offered = h->shader_offered != 0;
    m->smooth_motion_hidden = h->smooth_motion_hidden != 0;
    m->linear_filter_hidden = h->linear_filter_hidden != 0;
    m->antialiasing_offered = h->antialiasing_offered != 0;
    m->texture_filter_offered = h->texture_filter_offered != 0;
    m->frame_interp_offered = h->frame_interp_offered != 0;
    m->spu_hq_offered = h->spu_hq_offered != 0;
    m->skip_fmv_offered = h->skip_fmv_offered != 0;
    m->analog_pads = h->analog_pads != 0;
    m->audio_devices = init_table(h->audio_devices, h->audio_device_count, &m->audio_device_count);
    m->renderer_display_names = h->renderer_display_names;
    m->widescreen_offered = h->widescreen_offered != 0;
    m->adaptive_view_offered = h->adaptive_view_offered != 0;
    m->window_size_offered = h->window_size_offered != 0;
    m->deadzone_offered = h->deadzone_offered != 0;
    m->msu1_offered = h->msu1_offered != 0;
    m->msu1_help = h->msu1_help;
    m->msu1_packs = init_table(h->msu1_packs, h->msu1_pack_count, &m->msu1_pack_count);
    m->msu1_patch_path = h->msu1_patch_path;
    m->msu1_prompt = h->msu1_prompt;
    m->msu1_choice_hidden = h->msu1_choice_hidden != 0;
    // Requires the callback table as well. Code that has tested this flag may therefore use
    // netplay_callbacks without a null check, as launcher_model_init does; the single function
    // pointers in it still need one.
    m->netplay_offered = h->netplay_offered && h->netplay_callbacks;
    m->netplay_pages_hook = h->netplay_pages_hook;
    m->netplay_callbacks = h->netplay_callbacks;
    if (h->netplay_modes) {
        m->netplay_modes = h->netplay_modes;
        m->netplay_mode_count = init_clamp(h->netplay_mode_count, 0, 16);
    }
    m->display_size_labels = init_table(h->display_size_labels, h->display_size_count, &m->display_size_count);
    m->mod_provider = h->mod_provider;
    m->image_selected = h->image_selected;
    m->image_selected_user = h->image_selected_user;
    m->custom_content_provider = h->custom_content_provider;
    m->music_pack_info = h->music_pack_info;
    m->music_choice_provider = h->music_choice_provider;
    m->quick_mods_offered = h->quick_mods_offered != 0;
    m->quick_mods_on_home = h->quick_mods_on_home != 0;
    m->assist_tools_offered = h->assist_tools_offered != 0;
    m->credits_text = h->credits_text;
    m->identity_offered = h->identity_offered != 0;
    m->identity_note = h->identity_note;
    m->peripherals = h->peripherals;
    m->peripheral_count = h->peripherals ? (h->peripheral_count > 0 ? h->peripheral_count : 0) : 0;
    m->peripherals_title = h->peripherals_title;
    m->peripheral_set = h->peripheral_set;
    m->peripheral_user = h->peripheral_user;

    m->rom_patch_offered = h->rom_patch_offered != 0;
    m->rom_patch_cache_dir = h->rom_patch_cache_dir;
    m->rom_patch_expected_sha1 = h->rom_patch_expected_sha1;

    m->view_mode_labels = init_table(h->view_mode_labels, h->view_mode_label_count, &m->view_mode_label_count);
    // Tooltips belong to the labels and are dropped whenever the label table was refused.
    m->view_mode_tooltips = m->view_mode_labels ? h->view_mode_tooltips : nullptr;
    m->aspect_experimental = h->aspect_experimental != 0;
    m->aspect_row_label = h->aspect_row_label;
    m->layout_labels = init_table(h->layout_labels, h->layout_label_count, &m->layout_label_count);
    m->host_binding_arrays = h->host_binding_arrays != 0;
    m->binding_table_hidden = h->binding_table_hidden != 0;
    // Assist bindings: slots, the one Select may take, and the speed range.
    m->assist_count = init_clamp(h->assist_count, 0, LAUNCHER_ASSIST_SLOTS);
    // Turns the host's index, which counts from 1, into one that counts from 0. With five assists,
    // 3 becomes 2, while 0 and 6 both become -1 for no shortcut. It needs the clamped assist_count
    // from the line before.
    m->select_shortcut_index =
        h->assist_mask_index >= 1 && h->assist_mask_index <= m->assist_count ? h->assist_mask_index - 1 : -1;
    // The minimum is settled before the maximum, which is then raised to it if needed. A host that
    // gives 0 and 1 ends up with 2 and 2, so the range is never inverted.
    m->ff_speed_min = h->ff_speed_min < 1 ? 2 : h->ff_speed_min;
    m->ff_speed_max = h->ff_speed_max < m->ff_speed_min ? m->ff_speed_min : h->ff_speed_max;
    // A unit outside 1 to 1000 falls back to 1, so it is never zero or negative.
    m->ff_speed_unit = h->ff_speed_unit >= 1 && h->ff_speed_unit <= 1000 ? h->ff_speed_unit : 1;
    m->assist_locked_all = h->assist_locked_all != 0;
    m->assist_lock_mask = h->assist_lock_mask;
    m->assist_names = h->assist_names;
    m->assist_note = h->assist_note;
    m->assist_mode = h->assist_mode != 0;
    m->shortcut_keys_hidden = h->shortcut_keys_hidden != 0;
    m->shortcut_hotkey_mask = h->shortcut_hotkey_mask;
    m->virtual_stylus_offered = h->virtual_stylus_offered != 0;

    m->player_tabs_hidden = h->player_tabs_hidden != 0;
    m->controller_cards_hidden = h->controller_cards_hidden != 0;
    m->fixed_port_mask = h->fixed_port_mask;
    m->fixed_controller = h->fixed_controller;
    m->pad_modes_offered = h->pad_modes_offered != 0;
    m->pad_mode_selectable = h->pad_mode_selectable != 0;
    // Mode 3, which init_pad_modes handles as a special case, cannot be set as the fixed mode.
    m->fixed_pad_mode = init_clamp(h->fixed_pad_mode, 0, 2);
    m->rom_sources = h->rom_sources;
    m->save_import_provider = h->save_import_provider;

    m->expected_crc32 = h->expected_crc32;
    m->expected_crc32_set = h->expected_crc32_set != 0;
    m->expected_sha256 = init_table(h->expected_sha256, h->expected_sha256_count, &m->expected_sha256_count);
    m->expected_sha1 = init_table(h->expected_sha1, h->expected_sha1_count, &m->expected_sha1_count);
    m->known_dumps = init_table(h->known_dumps, h->known_dump_count, &m->known_dump_count);
    m->identify_hint = h->identify_hint;
    m->describe_image = h->describe_image;
    m->load_image = h->load_image;
    m->release_image = h->release_image;
    m->image_user = h->image_user;
    m->file_patterns = init_table(h->file_patterns, h->file_pattern_count, &m->file_pattern_count);
    m->file_filter_label = h->file_filter_label;
    m->bios_patterns = init_table(h->bios_patterns, h->bios_pattern_count, &m->bios_pattern_count);
    m->bios_filter_label = h->bios_filter_label;
    m->aspect_mask = h->aspect_mask;
    m->display_aspect_offered = h->display_aspect_offered != 0;
    m->fmv_filter_offered = h->fmv_filter_offered != 0;
    m->screen_kind_offered = h->screen_kind_offered != 0;
    m->scanlines_offered = h->scanlines_offered != 0;
    m->rewind_offered = h->rewind_offered != 0;
    m->vsync_offered = h->vsync_offered != 0;
    m->adaptive_vsync_offered = h->adaptive_vsync_offered != 0;
    m->vrr_offered = h->vrr_offered != 0;
    // A custom filter list is kept only with its values.
    if (h->texture_filter_labels && h->texture_filter_values && h->texture_filter_count >= 1) {
        m->texture_filter_labels = h->texture_filter_labels;
        m->texture_filter_values = h->texture_filter_values;
        m->texture_filter_count = h->texture_filter_count;
    }
    m->bios_used = h->bios_used != 0;
    m->bios_file_name = h->bios_file_name;
    m->language_names = init_table(h->language_names, h->language_count, &m->language_count);
    m->interp_entries = init_interp_entries(h->display_refresh_hz);
    m->verify_disc = h->verify_disc;
    m->sbi_combine = h->sbi_combine;

    // The disc set: leading rows with a path, at most eight.
    int32_t discs = 0;
    // Counting stops at the first row without a path. With paths in rows 0, 1 and 3 the count is 2
    // and row 3 is left out, which keeps every index below disc_count usable.
    if (h->disc_table)
        while (discs < h->disc_table_count && discs < LAUNCHER_MAX_DISCS && h->disc_table[discs].path &&
               h->disc_table[discs].path[0])
            ++discs;
    m->disc_count = discs;
    m->disc_table = discs ? h->disc_table : nullptr;

    // Zero from the cleared model would be a real index, so "nothing selected" has to be written
    // out as -1. The poll follows last, once the provider and the other host fields are in place.
    m->custom_content_selected = -1;
    launcher_model_custom_content_poll(m);
}

// With a count of 0 nothing matches, so callers then take their fallback value.
bool init_in(int32_t v, const int32_t* values, int count) {
    for (int i = 0; i < count; ++i)
        if (values[i] == v) return true;
    return false;
}

// Brings the loaded settings into the ranges this host supports. It reads the counts and offer
// flags set by init_copy_host and so must run after it, but it runs before the profile is chosen
// and must not use m->profile. The host may be null.
void init_normalise_settings(LauncherModel* m, const RecompLauncherCHost* h) {
    LauncherSettings* s = &m->settings;
    // With no modes the count is 0, so every index is out of range and becomes 0.
    if (s->netplay_mode_index < 0 || s->netplay_mode_index >= m->netplay_mode_count) s->netplay_mode_index = 0;
    ((char*)s)[sizeof *s - 1] = '\0';
    s->Shader[sizeof s->Shader - 1] = '\0';
    // last_disc counts from 1, disc_selected from 0. With two discs, a saved 3 becomes 1 and a
    // saved 0 becomes 0; without a disc set the selection is -1.
    m->disc_selected = m->disc_count > 0 ? init_clamp(s->last_disc - 1, 0, m->disc_count - 1) : -1;
    static const int32_t kDepths[] = {50, 100, 150, 200};
    static const int32_t kIntervals[] = {1, 4, 8, 12, 15, 30};
    // An unlisted value goes to the default, not to the nearest entry: a depth of 120 becomes 50,
    // and an interval of 10 becomes 15.
    if (!init_in(s->Depth, kDepths, 4)) s->Depth = 50;
    if (!init_in(s->Interval, kIntervals, 6)) s->Interval = 15;
    if (!m->rom_patch_offered) {
        s->rom_patch_enabled = 0;
        s->rom_patch_path[0] = '\0';
    } else {
        // The terminator is set before the path is read. The patch then stays enabled only if
        // there is a path to apply.
        s->rom_patch_path[sizeof s->rom_patch_path - 1] = '\0';
        s->rom_patch_enabled = s->rom_patch_enabled && s->rom_patch_path[0];
    }
    // These three fields start empty in every session, whatever the loaded settings held.
    s->rom_patch_prepared_path[0] = '\0';
    s->rom_patch_prepared_sha1[0] = '\0';
    s->rom_patch_source[0] = '\0';
    // A saved binding of 0 counts as unset and takes the host's default. A player's choice of 0
    // therefore does not survive a restart when the default is something else.
    if (h && h->assist_default_keys && h->assist_default_pads) {
        for (int i = 0; i < m->assist_count; ++i) {
            m->assist_default_keys[i] = h->assist_default_keys[i];
            m->assist_default_pads[i] = h->assist_default_pads[i];
            if (s->assist_keys[i] == 0) s->assist_keys[i] = m->assist_default_keys[i];
            if (s->assist_pads[i] == 0) s->assist_pads[i] = m->assist_default_pads[i];
        }
    } else {
        // Without both host tables, the bindings just loaded become the defaults themselves.
        memcpy(m->assist_default_keys, s->assist_keys, sizeof m->assist_default_keys);
        memcpy(m->assist_default_pads, s->assist_pads, sizeof m->assist_default_pads);
    }
    if (m->scaling_filter_offered) {
        s->LinearFiltering = s->LinearFiltering != 0;
        // The two filters exclude each other and linear filtering wins: if both are set, this one
        // is cleared. LinearFiltering must already be reduced to 0 or 1 above.
        s->sharp_fractional = !s->LinearFiltering && s->sharp_fractional != 0;
    }
    if (m->frame_blend_offered) s->FrameBlend = s->FrameBlend != 0;
    if (m->run_ahead_offered) s->RunAhead = init_clamp(s->RunAhead, 0, 4);
    // Recording is switched off when the launcher was opened over a running game, even if the
    // settings ask for it.
    s->record_replay = m->record_replay_offered && !m->opened_over_game && s->record_replay > 0;
    memset(s->netplay_match, 0, sizeof s->netplay_match);

    const RecompLauncherCNetplayCallbacks* np = m->netplay_callbacks;
    s->netplay_name[sizeof s->netplay_name - 1] = '\0';
    // The host is asked for a name only when none is saved, so a name the player typed is kept.
    // The answer is used only if the callback reports success.
    if (!s->netplay_name[0] && np && np->player_name) {
        char name[64] = {0};
        if (np->player_name(np->user, name, sizeof name)) safe_copy(s->netplay_name, sizeof s->netplay_name, name);
    }
    // Copied after the fallback above, so the lobby gets the saved name or the host's, whichever
    // was found. If both are empty, host_lobby_name stays empty too.
    safe_copy(m->lobby_player_name, sizeof m->lobby_player_name, s->netplay_name);
    if (np && np->address_text) safe_copy(m->lobby_address, sizeof m->lobby_address, np->address_text(np->user));
    if (s->netplay_name[0])
        snprintf(m->host_lobby_name, sizeof m->host_lobby_name, "%s's Lobby", s->netplay_name);
    safe_copy(m->host_port, sizeof m->host_port, "7777");
    safe_copy(m->public_ip, sizeof m->public_ip, "Detecting...");
    safe_copy(m->np_direct_ip, sizeof m->np_direct_ip, "127.0.0.1");
    safe_copy(m->np_direct_port, sizeof m->np_direct_port, "7777");
    m->selected_lobby = -1;
    // Starting value; a pending netplay session can replace it later in launcher_model_init.
    m->input_delay = 6;
    m->input_prediction = 10;
    m->manual_delay = 0;
    m->manual_prediction = 0;
    // Only a negative value means disabled. Zero, which is what cleared settings contain, counts
    // as enabled, so both cards are on by default.
    for (int i = 0; i < 2; ++i) s->card_enabled[i] = s->card_enabled[i] >= 0 ? 1 : 0;
    if (h && h->default_settings) {
        // The whole structure is copied, and host_defaults_present tells real defaults apart from
        // a block of zeros.
        m->host_defaults = *h->default_settings;
        m->host_defaults_present = 1;
    }
}

// Gives each player a pad mode that the profile and the host allow. It reads m->profile, so it
// must run after the profile has been chosen.
void init_pad_modes(LauncherModel* m) {
    if (!m->pad_modes_offered) return;
    LauncherSettings* s = &m->settings;
    const LauncherSystemProfile* p = m->profile;
    bool listed_modes = p && p->pad_modes && p->pad_mode_count > 0;
    for (int i = 0; i < LAUNCHER_MAX_PLAYERS; ++i) {
        // With a fixed mode the saved choice of every player is overwritten.
        if (!m->pad_mode_selectable) {
            s->pad_mode[i] = m->fixed_pad_mode;
            continue;
        }
        int32_t& mode = s->pad_mode[i];
        if (mode == 3) {
            // Mode 3 needs both the host's offer and the "psx" profile; otherwise it becomes 1.
            // This branch skips the list check below, so mode 3 can stay even if the profile does
            // not list it.
            if (!(m->negcon_offered && p && strcmp(p->console_id, "psx") == 0)) mode = 1;
        } else if (listed_modes) {
            bool listed = false;
            // The whole list is searched. A mode that is not in it is replaced by the first listed
            // one, which makes the first entry the profile's default.
            for (int k = 0; k < p->pad_mode_count; ++k) listed |= p->pad_modes[k].mode == mode;
            if (!listed) mode = p->pad_modes[0].mode;
        } else if (mode == 0) {
            mode = 1;
        }
        // Runs after the choice above and overrides it: a player whose source is 1 gets mode 2,
        // unless the profile brings its own list.
        if (!listed_modes && s->SourceP[i] == 1) mode = 2;
    }
}

// Brings the display, input and language settings into range. It must run after the profile is
// set, because the number of screen kinds and the cell setting depend on it.
void init_display_values(LauncherModel* m) {
    LauncherSettings* s = &m->settings;
    // The host's own labels take precedence over the aspect mask. With neither, ViewMode is left
    // as it was.
    if (m->view_mode_label_count > 0) {
        s->ViewMode = init_clamp(s->ViewMode, 0, m->view_mode_label_count - 1);
    } else if (m->aspect_mask) {
        int32_t v = s->ViewMode;
        if (v > 0) {
            if (v > 2) v = 2;
            // Bit v of the mask allows mode v. With mask 3, mode 2 is not allowed and falls to 1;
            // with mask 5, mode 1 falls to 0. Mode 0 is accepted without looking at its bit, so
            // there is always a result.
            if (!(m->aspect_mask & (1 << v))) v = (v == 2 && (m->aspect_mask & 2)) ? 1 : 0;
        } else {
            v = 0;
        }
        s->ViewMode = v;
    }
    s->display_layout = m->layout_label_count > 0 ? init_clamp(s->display_layout, 0, m->layout_label_count - 1) : 0;
    // The window width is kept as it is, also one the cycle does not offer
    // (the player's own default is 1,024): its label shows it, and only the
    // user's cycling changes it.
    if (m->resolution_offered) s->supersampling = init_clamp(s->supersampling, 1, 4);
    launcher_model_apply_internal_resolution_settings(m);
    launcher_model_apply_renderer_settings(m);
    if (m->screen_kind_offered) {
        // A profile that names no screen kinds is treated as having four, so the range is then 0
        // to 3.
        int32_t kinds = m->profile && m->profile->screen_kind_count > 0 ? m->profile->screen_kind_count : 4;
        s->screen_kind = init_clamp(s->screen_kind, 0, kinds - 1);
    }
    // A custom list stores one of its values in the setting, and an unknown value becomes the
    // first. Without a list the same setting is a plain switch of 0 or 1.
    if (m->texture_filter_count > 0) {
        if (!init_in(s->texture_filter, m->texture_filter_values, m->texture_filter_count))
            s->texture_filter = m->texture_filter_values[0];
    } else if (m->texture_filter_offered) {
        s->texture_filter = s->texture_filter != 0;
    }
    if (m->fmv_filter_offered && (s->fmv_filter < 1 || s->fmv_filter > 4)) s->fmv_filter = 4;
    // The setting holds the rate, not its index. A saved 240 on a 144 Hz display is not among the
    // first four entries and becomes 0.
    if (!init_in(s->interp_fps, kInterpFpsTable, m->interp_entries)) s->interp_fps = 0;
    // Value 4 is valid only when VRR is offered. Zero, or a 4 saved under other conditions,
    // becomes 1.
    if (m->vsync_offered && (s->VSync < 1 || s->VSync > (m->vrr_offered ? 4 : 3))) s->VSync = 1;
    s->language_index = m->language_count > 0 ? init_clamp(s->language_index, 0, m->language_count - 1) : 0;
    if (m->deadzone_offered) {
        int32_t d = s->DeadzoneP[0];
        // Rounds down to a step of 5 before the limit applies: 23 becomes 20, and 58 becomes 55
        // and then 50. Player one's value is written to both players.
        d = d < 0 ? 0 : d - d % 5;
        d = init_clamp(d, 0, 50);
        s->DeadzoneP[0] = s->DeadzoneP[1] = d;
    }
    if (m->keyboard_mouse_offered) {
        // A sensitivity that is not above zero marks mouse settings that were never filled in, and
        // the whole group gets defaults at once. Written as a negated test, it catches NaN as
        // well. Once the value is positive, the other mouse fields are left alone and only the
        // sensitivity is limited.
        if (!(s->mouse_sensitivity > 0.0f)) {
            s->SourceP[0] = 1;
            s->mouse_enabled = 1;
            s->mouse_sensitivity = 0.06f;
            s->mouse_invert_x = 0;
            s->mouse_invert_y = 1;
            s->mouse_binds[0] = 0;
            s->mouse_binds[1] = 2;
            s->mouse_binds[2] = -1;
        } else if (s->mouse_sensitivity < 0.01f) {
            s->mouse_sensitivity = 0.01f;
        } else if (s->mouse_sensitivity > 0.5f) {
            s->mouse_sensitivity = 0.5f;
        }
    }
    if (m->gyro_offered) {
        if (!(s->gyro_sensitivity > 0.0f)) s->gyro_sensitivity = 1.0f;
        else if (s->gyro_sensitivity < 0.25f) s->gyro_sensitivity = 0.25f;
        else if (s->gyro_sensitivity > 4.0f) s->gyro_sensitivity = 4.0f;
    }
    if (m->profile && m->profile->ws_cells)
        s->ws_cell_count = s->ws_cell_count == 0 ? 8 : init_clamp(s->ws_cell_count, 1, 16);
}

// Tells whether the file can be opened for reading; nothing is read or checked in it. Null and
// empty paths give false.
bool init_file_opens(const char* path) {
    if (!path || !*path) return false;
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    fclose(f);
    return true;
}

// Picks the first image in a fixed order: the host's source list, a locked image, the given path,
// then a remembered one. If none applies, launcher_model_set_rom is not called. It needs
// image_locked and the host fields to be set.
void init_image(LauncherModel* m, const char* image_path) {
    const RecompLauncherCRomSourceProvider* src = m->rom_sources;
    if (src && src->count && src->get && src->import) {
        int n = src->count(src->user);
        // A count outside 1 to 8 is treated as if there were no source list, and the later steps
        // are tried.
        if (n >= 1 && n <= 8) {
            for (int i = 0; i < n; ++i) {
                RecompLauncherCRomSource rec;
                memset(&rec, 0, sizeof rec);
                if (!src->get(src->user, i, &rec)) continue;
                rec.path[sizeof rec.path - 1] = '\0';
                // The first source in state 1 is taken, and its index is stored before the image
                // is set.
                if (rec.state == 1) {
                    m->rom_source_selected = i;
                    launcher_model_set_rom(m, rec.path);
                    return;
                }
            }
            // A valid list without a source in state 1 ends the search: neither the given path nor
            // a remembered image is used in its place.
            return;
        }
    }
    if (m->image_locked) {
        // A locked image is passed on without testing that it opens, and a null path becomes an
        // empty one.
        launcher_model_set_rom(m, image_path ? image_path : "");
        return;
    }
    if (init_file_opens(image_path)) {
        launcher_model_set_rom(m, image_path);
        return;
    }
    const char* host_name = m->rom_sidecar_name && *m->rom_sidecar_name ? m->rom_sidecar_name : "rom.cfg";
    const char* names[3] = {host_name, nullptr, nullptr};
    // The common names are added only if they differ from the host's, so no file is tried twice.
    // With "disc.cfg" from the host the order is "disc.cfg", then "rom.cfg"; the empty slot is
    // skipped in the loop.
    if (!lm_same_cache_name(host_name, "rom.cfg")) names[1] = "rom.cfg";
    if (!lm_same_cache_name(host_name, "disc.cfg")) names[2] = "disc.cfg";
    char found[1024];
    for (const char* name : names) {
        if (name && lm_try_cached_rom_name(name, found)) {
            launcher_model_set_rom(m, found);
            return;
        }
    }
}

// Fills the starting labels for both players' keyboard and pad bindings. It needs the profile and
// extra_button_count, so it comes last in launcher_model_init. Slots beyond the active ones keep
// their empty text.
void init_binding_texts(LauncherModel* m) {
    int active = m->profile ? m->profile->button_count + m->extra_button_count : 12;
    // The button total indexes the label arrays, so it is limited to their slot count.
    active = init_clamp(active, 0, LAUNCHER_BIND_SLOTS);
    for (int k = 0; k < active; ++k) {
        safe_copy(m->bind_label[0][k], sizeof m->bind_label[0][k], k < 12 ? kP1Defaults[k] : "(unbound)");
        safe_copy(m->bind_label[1][k], sizeof m->bind_label[1][k], "(unbound)");
        safe_copy(m->pad_bind_label[0][k], sizeof m->pad_bind_label[0][k], "(unbound)");
        safe_copy(m->pad_bind_label[1][k], sizeof m->pad_bind_label[1][k], "(unbound)");
    }
    memset(m->hotkey_labels, 0, sizeof m->hotkey_labels);
}

} // namespace

// Builds a model from scratch. Each step relies on earlier ones: host fields, settings, profile,
// player and room counts, ranges that depend on the profile, image, cards, BIOS state, and finally
// setup and toolchain state. Settings, host and image path may all be null, and a null model is
// ignored.
void launcher_model_init(LauncherModel* model, const LauncherSettings* settings, const RecompLauncherCHost* host,
                         const char* image_path) {
    if (!model) return;
    // This drops the row pointers as well, so a model that was in use has to go through
    // launcher_model_release first or its rows leak.
    memset(model, 0, sizeof *model);
    LauncherModel* m = model;
    if (!host) {
        m->title = "Unknown Game";
        m->region = "";
        m->media_noun = "ROM";
        m->player_count = 2;
        m->select_shortcut_index = -1;
    } else {
        init_copy_host(m, host);
    }
    if (settings) m->settings = *settings;
    init_normalise_settings(m, host);

    m->profile = launcher_profile_choose(host);
    // The host's own count, kept because the profile may lower it below but never raises it.
    int32_t first_estimate = m->player_count;

    // Extra buttons need the host's binding arrays and their labels, and a profile that leaves
    // room for them.
    if (host && m->host_binding_arrays && host->extra_button_labels && host->extra_button_count >= 1 &&
        m->profile != &kSystemProfilePsx && m->profile != &kSystemProfileGenesis && m->profile->button_count < 24) {
        m->extra_button_labels = host->extra_button_labels;
        // Extra buttons follow the profile's own in the same slot arrays, so only the remaining
        // slots can be used and surplus ones are cut off.
        int32_t room = LAUNCHER_BIND_SLOTS - m->profile->button_count;
        m->extra_button_count = host->extra_button_count < room ? host->extra_button_count : room;
        if (m->profile->start_from_supported) m->start_from_offered = 1;
    }
    m->start_count = 0;
    m->start_selected = -1;

    // A forced count wins over the profile and may exceed it; otherwise the profile can only lower
    // the host's number. With a host count of 4 and a profile of 2 the result is 2, while a forced
    // 5 gives 5 and a forced 9 gives 8.
    if (!host) m->player_count = 8 < first_estimate ? 8 : first_estimate;
    else if (m->forced_player_count > 0) m->player_count = m->forced_player_count > 8 ? 8 : m->forced_player_count;
    else if (m->profile->players > 0 && m->profile->players < first_estimate) m->player_count = m->profile->players;

    const RecompLauncherCNetplayCallbacks* np = m->netplay_callbacks;
    int32_t room = 0;
    if (m->netplay_offered && np->room_size) {
        int answer = np->room_size(np->user);
        // An answer of 0 or 1 is no usable room and leaves room at 0, which selects the fallback
        // below.
        if (answer > 1) room = answer > 8 ? 8 : answer;
    }
    // A room needs at least two places, so a game for one player still gets 2.
    if (room == 0) room = m->player_count == 1 ? 2 : m->player_count;
    m->host_max_players = room;
    // Asks for the callbacks only, not for the netplay offer. A negative answer leaves rollback
    // unchanged.
    if (np && np->announce_room_size) {
        int answer = np->announce_room_size(np->user, room);
        if (answer >= 0) m->rollback = answer != 0;
    }

    init_pad_modes(m);
    for (int port = 0; port < m->pak_ports; ++port) lm_inspect_tpak(m, port);
    init_display_values(m);

    // Must be set before init_image, which reads it to decide whether the path is taken without a
    // test.
    m->image_locked = host && host->image_locked;
    m->artwork_root = host ? host->artwork_root : nullptr;
    init_image(m, image_path);
    launcher_model_password_reload(m);

    if (m->card_reader) {
        for (int slot = 0; slot < 2; ++slot) {
            const char* path = m->settings.card_path[slot];
            // A path without a terminator inside its own array is treated as empty, so the string
            // is never read past its end.
            path = (const char*)memchr(path, '\0', sizeof m->settings.card_path[slot]) ? path : "";
            if (!path[0]) continue;
            RecompLauncherCCardInfo info;
            memset(&info, 0, sizeof info);
            // If the reader fails, card_info_known stays 0, which keeps "not read" apart from a
            // card that was read and found invalid.
            if (!m->card_reader(path, &info, slot)) continue;
            m->card_info_known[slot] = 1;
            m->card_valid[slot] = info.valid != 0;
            uint16_t mask = 0;
            // One bit for each of the 15 blocks: entries set at 0 and 2 give a mask of 5.
            for (int k = 0; k < 15; ++k)
                if (info.blocks[k]) mask |= (uint16_t)(1u << k);
            m->card_blocks_mask[slot] = mask;
        }
    }
    for (int slot = 0; slot < 2; ++slot) lm_inspect_host_card(m, slot);

    m->view = 0;
    // A host disc check that took over during the image selection ends the
    // launcher: its quit request survives the start states.
    m->exit_request = m->disc_check_ended ? 2 : 0;
    m->controller_tab = 0;
    m->setup_active = 0;
    m->setup_step = 0;
    m->toolchain_ready = 0;
    m->toolchain_installed = 0;
    m->toolchain_update_available = 0;
    m->toolchain_update_skipped = 0;
    m->job_title[0] = m->job_status[0] = m->job_error[0] = '\0';
    m->job_progress = -1.0f;
    m->prepare_done = 0;
    m->disc_refused = 0;
    m->rebuilt_exe_path[0] = '\0';

    // The copied callbacks are cleared, so that a null pointer also tells later code that no
    // toolchain is offered.
    if (!m->toolchain_offered) {
        m->toolchain_check = nullptr;
        m->toolchain_ensure = nullptr;
        m->toolchain_version = nullptr;
    }
    // Has to come before the setup decision below, which reads bios_ok.
    launcher_model_refresh_bios_status(m);

    if (host && host->open_on_netplay && m->netplay_offered) {
        char message[96] = {0};
        int match_switch = 0, delay = 0;
        int pending = np->session_pending
                          ? np->session_pending(np->user, message, sizeof message, &match_switch, &delay)
                          : 0;
        // Replaces the view 0 set above, so this block must stay after the reset.
        m->view = 3;
        if (np->handoff_notify) np->handoff_notify(np->user, 1);
        if (pending) {
            safe_copy(m->netplay_status, sizeof m->netplay_status, message);
            // The pending session's switch replaces the answer from announce_room_size. A delay
            // below 2 is taken as not given and becomes 6, while 3 stays 3.
            m->rollback = match_switch != 0;
            m->input_delay = delay < 2 ? 6 : delay;
        }
    }

    // Setup opens if any one thing is unfinished: no image chosen, a size text of "--", or a BIOS
    // that is used but not accepted. The host can also ask for it outright. Hosts that do not
    // prepare a BIOS never get here, so setup_active stays 0.
    if (m->bios_prepare_offered)
        m->setup_active = !m->image_chosen || strcmp(m->image_size_text, "--") == 0 ||
                          (m->bios_used && !m->bios_ok) || m->setup_mode;

    if (m->toolchain_offered) {
        m->toolchain_installed = m->toolchain_check && m->toolchain_check(m->pipeline_user) != 0;
        // The host is not null here, because toolchain_offered can only come from one.
        if (!m->toolchain_installed && host->toolchain_status_text)
            safe_copy(m->job_status, sizeof m->job_status, host->toolchain_status_text);
        if (m->toolchain_version) {
            m->toolchain_version(m->pipeline_user, m->toolchain_installed_version,
                                 sizeof m->toolchain_installed_version, m->toolchain_latest_version,
                                 sizeof m->toolchain_latest_version);
            // The callback writes into plain buffers, so both are terminated here whatever it left
            // in them.
            m->toolchain_installed_version[sizeof m->toolchain_installed_version - 1] = '\0';
            m->toolchain_latest_version[sizeof m->toolchain_latest_version - 1] = '\0';
        }
        // Outside setup the toolchain counts as ready even if it is not installed; only an active
        // setup waits for it.
        m->toolchain_ready = !m->setup_active || (m->toolchain_installed && !m->toolchain_update_available);
    } else {
        m->toolchain_ready = 1;
    }

    init_binding_texts(m);
}

// Hands the settings back and remembers the image. The output may be null, and the image is
// remembered even then.
void launcher_model_commit(const LauncherModel* model, LauncherSettings* out) {
    if (!model) return;
    if (out) *out = model->settings;
    // Remembering the image reads the model only.
    lm_persist_cart_rom(const_cast<LauncherModel*>(model));
}

// Frees the two row arrays, which must come from malloc or its relatives. The model itself stays
// the caller's. The counters and pointers are reset too, so a second call only frees null, which
// does nothing.
void launcher_model_release(LauncherModel* model) {
    if (!model) return;
    model->review_count = 0;
    model->review_loaded = 0;
    free(model->review_rows);
    free(model->submit_rows);
    model->review_rows = nullptr;
    model->submit_rows = nullptr;
}
