/* Player seats: how many show, tabs and ports, each seat's input source and
   gamepad, the re-pairing of pads after the devices change, and the
   per-seat options (pad mode, dead zone, multitap, mouse, gyro, stylus). */
#ifndef LAUNCHER_MODEL_LAUNCHER_SEATS_H
#define LAUNCHER_MODEL_LAUNCHER_SEATS_H

#include "launcher/model/launcher_input.h"
#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Declares the C-callable interface for reading and changing player seats on a LauncherModel.
   Queries take a const model and setters a writable one; launcher_model_source_is_pointer alone
   takes no model. The source numbers travel as a plain int. The SourceP rows of kSettings accept
   only 0 to 2, so a 3 or 4 in that member is neither loaded from config.ini nor saved under its
   SourceP key. */
enum { LAUNCHER_SRC_NONE = 0, LAUNCHER_SRC_KEYBOARD = 1, LAUNCHER_SRC_GAMEPAD = 2, LAUNCHER_SRC_PS1_MOUSE = 3,
       LAUNCHER_SRC_GUNCON = 4 };

int launcher_model_visible_player_count(const LauncherModel* model);
int launcher_model_player_tabs(const LauncherModel* model);
int launcher_model_player_tab(const LauncherModel* model);
void launcher_model_set_player_tab(LauncherModel* model, int tab);
int launcher_model_controller_port(const LauncherModel* model, int tab);
int launcher_model_dashboard_tabbed(const LauncherModel* model);
const RecompLauncherCFixedController* launcher_model_fixed_controller(const LauncherModel* model, int port);
int launcher_model_netplay_room_max_players(const LauncherModel* model, int spectators);

int launcher_model_multitap_available(const LauncherModel* model);
int launcher_model_multitap_enabled(const LauncherModel* model);
/* Returns nothing, so a caller that needs the resulting state has to ask
   launcher_model_multitap_enabled afterwards. */
void launcher_model_toggle_multitap(LauncherModel* model);
int launcher_model_multitap_analog_available(const LauncherModel* model);
int launcher_model_multitap_analog_enabled(const LauncherModel* model);
void launcher_model_toggle_multitap_analog(LauncherModel* model);

/* `kind` takes one of the LAUNCHER_SRC numbers, while the device id, name and guid say which
   device is meant. */
void launcher_model_set_source(LauncherModel* model, int player, int kind, int device_id, const char* name,
                               const char* guid);
void launcher_model_set_primary_source(LauncherModel* model, int kind, int device_id, const char* name,
                                       const char* guid);
void launcher_model_set_physical_source(LauncherModel* model, int player, const LauncherPhysicalSource* device);
/* `count` is the number of entries in `devices`, which is passed as const and so is input only. */
void launcher_model_sync_physical_sources(LauncherModel* model, const LauncherPhysicalSource* devices, int count);
void launcher_model_cycle_player_src(LauncherModel* model, int player);
/* Takes a kind and no model, so it cannot tell whether the host offers that source; the
   availability queries below take the model for that. */
int launcher_model_source_is_pointer(int kind);
int launcher_model_mouse_source_available(const LauncherModel* model);
int launcher_model_guncon_source_available(const LauncherModel* model);
int launcher_model_negcon_mode_available(const LauncherModel* model);

int launcher_model_mouse_pair_available(const LauncherModel* model);
int launcher_model_mouse_pair_port(const LauncherModel* model);
int launcher_model_mouse_pair_pad_seat(const LauncherModel* model);
void launcher_model_set_mouse_pair_port(LauncherModel* model, int port);

void launcher_model_set_pad_mode(LauncherModel* model, int player, int mode);
/* The DeadzoneP rows of kSettings take 0 to 100; a number outside that range in the member is not
   written to config.ini. */
void launcher_model_set_deadzone(LauncherModel* model, int player, int value);
void launcher_model_deadzone_delta(LauncherModel* model, int player, int step);
void launcher_model_set_mouse_source(LauncherModel* model, int on);
void launcher_model_set_mouse_sensitivity(LauncherModel* model, float value);
void launcher_model_toggle_mouse_invert_x(LauncherModel* model);
void launcher_model_toggle_mouse_invert_y(LauncherModel* model);
void launcher_model_set_mouse_bind(LauncherModel* model, int index, int value);
void launcher_model_set_gyro_sensitivity(LauncherModel* model, float value);
int launcher_model_virtual_stylus_available(const LauncherModel* model);
int launcher_model_virtual_stylus_enabled(const LauncherModel* model);
void launcher_model_toggle_virtual_stylus(LauncherModel* model);

#ifdef __cplusplus
}
#endif

#endif
