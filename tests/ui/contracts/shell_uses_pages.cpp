// What the shell and the Home screen call of the secondary pages, each name
// bound to the type the shell calls it through (see tests/ui/bed/ui_service.h):
// a changed signature no longer converts and stops the build. Where the
// landed form differs from the shell's reading of a name, the comment above
// the binding gives the difference; the landed form is the one bound.
#include <SDL2/SDL_events.h>

#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>

#include "launcher/model/launcher_names.h"
#include "launcher/ui/card_picker.h"
#include "launcher/ui/launcher_assist_page.h"
#include "launcher/ui/custom_content_page.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_capture_view.h"
#include "launcher/ui/launcher_controller_page.h"
#include "launcher/ui/launcher_mod_features.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_resources.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_mods_page.h"
#include "launcher/ui/launcher_pak_cards.h"
#include "launcher/ui/launcher_paks_view.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_sources.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/netplay/np_host_modal.h"
#include "launcher/ui/netplay/np_list.h"
#include "launcher/ui/netplay/np_lobby.h"
#include "launcher/ui/netplay/np_match.h"
#include "launcher/ui/netplay/np_pages.h"
#include "launcher/ui/netplay/np_people.h"
#include "launcher/ui/netplay/np_script.h"
#include "launcher/ui/settings_audio.h"
#include "launcher/ui/settings_input.h"
#include "launcher/ui/ui_logical_display.h"
#include "launcher/ui/ui_shared.h"
#include "tests/ui/bed/ui_service.h"

#define UI_SERVICE_GROUP "shell_uses_pages"

using PageDraw = void(LauncherModel*, const LauncherTheme&);
using Availability = bool(const LauncherModel*);
using Completion = std::function<void(const char*)>;

// --- the mod step and the save import
UI_SERVICE_AS(commit_job_report, LauncherModCommitJob::report, int(void*, float, const char*));
UI_SERVICE_METHOD(LauncherModPreparation, observe, bool(const RecompLauncherCModProvider*, const char*, uint64_t));
UI_SERVICE_METHOD(LauncherModPreparation, read_revision, bool(const RecompLauncherCModProvider*, uint64_t*));
// The third argument is the launch flag (launch when the job succeeds) where the shell says force.
UI_SERVICE_METHOD(LauncherModPreparation, request, int(const RecompLauncherCModProvider*, const char*, bool));
UI_SERVICE_METHOD(LauncherModPreparation, queue, int(const RecompLauncherCModProvider*, const char*, bool));
// The preparation's own error text is `message` (shown instead of the job's `error` when set).
UI_SERVICE_FIELD(LauncherModPreparation, message, char[1024]);
UI_SERVICE_FIELD(LauncherModPreparation, failed, bool);
UI_SERVICE_FIELD(LauncherModPreparation, job, LauncherModCommitJob);
UI_SERVICE_FIELD(LauncherModCommitJob, running, std::atomic<bool>);
UI_SERVICE_FIELD(LauncherModCommitJob, status, char[1024]);
UI_SERVICE_FIELD(LauncherModCommitJob, error, char[1024]);
UI_SERVICE_AS(save_import_error, SaveImportState::error, const char*(void*));
UI_SERVICE_AS(save_import_run, SaveImportState::run, int(void*, const char*));
UI_SERVICE_FIELD(SaveImportState, job, LauncherModCommitJob);
UI_SERVICE_FIELD(SaveImportState, provider, const RecompLauncherCSaveImportProvider*);
UI_SERVICE_FIELD(SaveImportState, source, int);
UI_SERVICE_FIELD(SaveImportState, slot, int);
UI_SERVICE_FIELD(SaveImportState, import, bool);
UI_SERVICE(mod_commit_launch, bool(LauncherModel*));

// --- picks
static_assert(std::is_nothrow_move_constructible_v<PickRequest> && std::is_destructible_v<PickRequest>,
              "a pick request moves and is released");
UI_SERVICE(builtin_picker_finish, void(const char*));
UI_SERVICE_AS(card_manager_pick, card_manager_ui::pick,
              void(cardpicker::Kind, const std::filesystem::path&, std::function<void(const std::filesystem::path&)>));
UI_SERVICE(content_pick, void(LauncherModel*, const RecompLauncherCCustomContentType*));
UI_SERVICE(ui_pick_folder, void(LauncherModel*, const char*, Completion));
// The mod resource is taken as the provider's record; the continuation gets (path, ok).
UI_SERVICE(pick_mod_feature_resource, void(LauncherModel*, const char*, const char*, const RecompLauncherCModResource&,
                                           std::function<void(const char*, bool)>));
// The completions of the shell's picks are named functions the requests' callbacks call.
// draw_game_panel's ROM pick completion:
UI_SERVICE(pick_done_rom, void(LauncherModel*, const char*));
// draw_system_media's keys pick completion: a text field (buffer, size) takes the path when it fits.
UI_SERVICE(pick_done_text_field, bool(char*, size_t, const char*));
// request_dlc_picker's completion: the game panel builds the DLC pick inline (no request_dlc_picker).
UI_SERVICE(pick_done_dlc, void(LauncherModel*, const char*));
UI_SERVICE(pick_done_host_card_import, void(LauncherModel*, int, const char*));
UI_SERVICE(pick_done_host_card_new, void(LauncherModel*, int, const char*));
UI_SERVICE(pick_done_memcard_browse, void(LauncherModel*, int, const char*));
UI_SERVICE(pick_done_memcard_new, void(LauncherModel*, int, const char*));
// The peripheral completion takes the request's copy of the port's configuration.
UI_SERVICE(pick_done_peripheral, void(LauncherModel*, int, RecompLauncherCPeripheralConfig, const char*));

// --- the display, the registry and the Home layout
UI_SERVICE(apply_logical_display, void(LauncherPlatform*));
UI_SERVICE(avail_identity, Availability);
UI_SERVICE(avail_save, Availability);
UI_SERVICE(avail_tpak, Availability);
UI_SERVICE(avail_input, Availability);
UI_SERVICE(avail_system, Availability);
UI_SERVICE(avail_solar, Availability);
// The registry comes first: find_composed searches the table it is given (the dashboard gives kPanelRegistry).
UI_SERVICE(find_composed, const LauncherPanel*(const LauncherPanel*, const char* const*, const char*,
                                               const LauncherModel*));
// The width is an int.
UI_SERVICE(draw_dashboard, void(LauncherModel*, const LauncherTheme&, int));
UI_SERVICE(panel_identity_draw, PageDraw);
UI_SERVICE(panel_video_draw, PageDraw);
UI_SERVICE(panel_audio_draw, PageDraw);
UI_SERVICE(panel_input_draw, PageDraw);
UI_SERVICE(panel_system_draw, PageDraw);
UI_SERVICE(panel_solar_draw, PageDraw);
UI_SERVICE(panel_hotkeys_draw, PageDraw);
UI_SERVICE(panel_controller_config_draw, PageDraw);
UI_SERVICE(draw_assist_tools, PageDraw);
UI_SERVICE(draw_save_row, PageDraw);
UI_SERVICE(pad_mode_options, int(const LauncherModel*, PadModeOpt[8]));
UI_SERVICE_FIELD(PadModeOpt, mode, int);
UI_SERVICE_FIELD(PadModeOpt, label, const char*);
UI_SERVICE(draw_setup_progress_modal, PageDraw);

// --- shared widgets
// Dear ImGui 1.86 has no child flags: the four-argument form takes a border flag and window flags, the
// short form (id, width) is as high as its content.
UI_SERVICE_AS(begin_container_sized, begin_container, bool(const char*, const ImVec2&, bool, ImGuiWindowFlags));
UI_SERVICE_AS(begin_container_fit, begin_container, bool(const char*, float));
UI_SERVICE(dash_tabs_look, RuiPlayerTabsLook(const LauncherTheme&));
UI_SERVICE(draw_audio_buffer_slider, bool(const char*, int*));
// The edges come in the order left, right, bottom.
UI_SERVICE(draw_cover_line, void(const LauncherTheme&, float, float, float));
// The colours are packed ImU32 where the shell names theme colours.
UI_SERVICE(draw_dot, void(bool, ImU32, ImU32));
// The result is the written length.
UI_SERVICE(elide_left, int(const char*, float, char*, size_t));
UI_SERVICE(eyebrow_tracked, void(const char*));
UI_SERVICE(hero_boxart_centered, void(const LauncherTexture&, float, float));
UI_SERVICE(image_fit, void(const LauncherTexture&, float, float));
// The mark colour is a pointer, null for warn.
UI_SERVICE(kv_row, void(const char*, const char*, const LauncherTheme&, bool, bool, const RezColor*));
UI_SERVICE(state_mark, void(bool, const LauncherTheme&, const RezColor*));
// The model's comparison, with C linkage; 1 or 0.
UI_SERVICE(lps_streq_ci, int(const char*, const char*));
// 1 or 0; an empty haystack matches nothing, not even an empty needle.
UI_SERVICE(setup_plat_contains_ci, int(const char*, const char*));
UI_SERVICE(memcard_block_strip, void(const LauncherTheme&, uint16_t));
// The result is the control's width.
UI_SERVICE(mod_option_control, float(const char*));
UI_SERVICE(neon_cta, bool(const char*, const char*, const ImVec2&, bool, bool));
UI_SERVICE(is_ps2_host, Availability);
UI_SERVICE(launcher_console_is_gamecube, bool(const char*));
UI_SERVICE(launcher_console_is_wii, bool(const char*));
UI_SERVICE(psx_feature, bool(LauncherModel*, const char*, const char*, RecompLauncherCModFeature*));

// --- pages and modals the frame draws
UI_SERVICE(draw_settings, PageDraw);
UI_SERVICE(draw_netplay, PageDraw);
UI_SERVICE(draw_mods, PageDraw);
UI_SERVICE(draw_netplay_mode_page, PageDraw);
UI_SERVICE(draw_netplay_signin_page, PageDraw);
UI_SERVICE(draw_custom_content, PageDraw);
UI_SERVICE(draw_netplay_player_modal, PageDraw);
UI_SERVICE(draw_netplay_host_modal, PageDraw);
UI_SERVICE(draw_netplay_automatch_modal, PageDraw);
UI_SERVICE(draw_netplay_report_modal, PageDraw);
UI_SERVICE(draw_quick_mods, PageDraw);
UI_SERVICE(draw_lobby, PageDraw);
UI_SERVICE(lobby_pick_game_rom, void(LauncherModel*));
UI_SERVICE(pak_kind_picker, void(LauncherModel*, int, float));
UI_SERVICE(pak_body_transfer, void(LauncherModel*, const LauncherTheme&, int));

// --- input sources and the binding capture
UI_SERVICE(draw_source_selectables, void(LauncherModel*, int));
UI_SERVICE(host_input, RecompLauncherCHostInput());
UI_SERVICE_FIELD(RecompLauncherCHostInput, kind, int32_t);
// The controller's device path, display name and identity (GUID).
UI_SERVICE_FIELD(RecompLauncherCHostInput, path, char[1025]);
UI_SERVICE_FIELD(RecompLauncherCHostInput, name, char[256]);
UI_SERVICE_FIELD(RecompLauncherCHostInput, guid, char[33]);
UI_SERVICE(host_selected_pad_live, bool());
UI_SERVICE(selected_capture_pad_instance, int(const LauncherModel*));
UI_SERVICE(try_capture, bool(LauncherModel*, const SDL_Event&));
UI_SERVICE_STATE(s_automap_i, int);
UI_SERVICE_STATE(s_mod_binding_capture, UiModBindingCapture);
UI_SERVICE_FIELD(UiModBindingCapture, id, int);
UI_SERVICE_FIELD(UiModBindingCapture, frame, int);
UI_SERVICE_FIELD(UiModBindingCapture, slot, int);
UI_SERVICE_FIELD(UiModBindingCapture, wheel, bool);
UI_SERVICE_FIELD(UiModBindingCapture, result, std::string);

// --- the one host-controls record the system panel, the input sources and the skip-launcher row read
UI_SERVICE(launcher_backend_host_controls, const RecompLauncherCHostControls*());
UI_SERVICE_FIELD(RecompLauncherCHostControls, system_title, const char*);
UI_SERVICE_FIELD(RecompLauncherCHostControls, rows, RecompLauncherCHostControlRow*);
UI_SERVICE_FIELD(RecompLauncherCHostControls, row_count, int32_t);
UI_SERVICE_FIELD(RecompLauncherCHostControls, sound_switch, int32_t);
UI_SERVICE_FIELD(RecompLauncherCHostControls, input_note, const char*);
UI_SERVICE_FIELD(RecompLauncherCHostControls, query_input, void (*)(void*, RecompLauncherCHostInput*));
UI_SERVICE_FIELD(RecompLauncherCHostControls, set_input, int (*)(void*, const RecompLauncherCHostInput*));
UI_SERVICE_FIELD(RecompLauncherCHostControls, skip_launcher, int32_t);

// --- netplay
UI_SERVICE(footer_host_action, void(LauncherModel*));
UI_SERVICE_STATE(g_lobby_settings_synced, bool);
UI_SERVICE_STATE(s_lobby_rom_dismissed, bool);
UI_SERVICE(np_automatch_queue, void(LauncherModel*, const char*));
UI_SERVICE(np_connect_and_list, void(LauncherModel*));
UI_SERVICE(np_debug_lan_command, int(LauncherModel*, const char*));
UI_SERVICE(np_effective_name, const char*(LauncherModel*));
UI_SERVICE(np_guess_local_seat, int(const LauncherModel*));
UI_SERVICE(np_lobby_snapshot, void(LauncherModel*, const RecompLauncherCNetplayCallbacks*, LobbySnapshot*));
// What the footer reads of the snapshot: the local copy missing is `cannot_launch`; the local player's missing
// mod files are `missing_count`, the members' files to select `files_count`.
UI_SERVICE_FIELD(LobbySnapshot, is_host, bool);
UI_SERVICE_FIELD(LobbySnapshot, seated, int);
UI_SERVICE_FIELD(LobbySnapshot, cannot_launch, bool);
UI_SERVICE_FIELD(LobbySnapshot, missing_count, int);
UI_SERVICE_FIELD(LobbySnapshot, not_ready_count, int);
UI_SERVICE_FIELD(LobbySnapshot, files_count, int);
// The result says whether the start went out.
UI_SERVICE(np_lobby_start, bool(LauncherModel*, const RecompLauncherCNetplayCallbacks*));
UI_SERVICE(np_open_name_modal, void(LauncherModel*));
UI_SERVICE(np_save_network_settings, void(const LauncherModel*));
