/* Console extras a host may offer: settings presets, the password stored in
   the game's save, the Zapper options, ROM patches and the MSU-1 patch,
   solar sensor, integer scaling, HD packs, the audio device and host
   peripherals. Each does nothing unless the host offers it. */
#ifndef LAUNCHER_MODEL_LAUNCHER_EXTRAS_H
#define LAUNCHER_MODEL_LAUNCHER_EXTRAS_H

#include "launcher/model/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Presets through the mod provider. */
int launcher_model_preset_count(const LauncherModel* model);
int launcher_model_preset_get(const LauncherModel* model, int index, RecompLauncherCModPreset* out);
int launcher_model_apply_preset(LauncherModel* model, const char* name);

/* The password record in the game's save (or a text file). */
extern const char kLmVqkPassMagic[8];
void launcher_model_password_reload(LauncherModel* model);
void launcher_model_password_commit(LauncherModel* model, const char* text);

void launcher_model_toggle_zapper_mouse(LauncherModel* model);
void launcher_model_toggle_zapper_crosshair(LauncherModel* model);

/* A ROM patch applied to a private cached copy of the image. */
void launcher_model_set_rom_patch(LauncherModel* model, const char* path);
void launcher_model_clear_rom_patch(LauncherModel* model);
void launcher_model_toggle_rom_patch(LauncherModel* model);
/* 1 when the game may start (patched or plain), 0 with rom_patch_message. */
int launcher_model_prepare_rom_patch(LauncherModel* model);

/* MSU-1 audio packs and the host's IPS patch for them. */
int launcher_model_set_msu1_pack(LauncherModel* model, const char* name);
void launcher_model_toggle_msu1(LauncherModel* model);
void launcher_model_set_msu1_dir(LauncherModel* model, const char* folder);
int launcher_model_apply_msu1_patch(LauncherModel* model);
void launcher_model_skip_msu1_patch(LauncherModel* model);

void launcher_model_set_solar_zip(LauncherModel* model, const char* zip);
void launcher_model_set_solar_country(LauncherModel* model, const char* country);
void launcher_model_set_solar_source(LauncherModel* model, int source);
void launcher_model_set_solar_manual_step(LauncherModel* model, int step);
void launcher_model_set_solar_full_sun(LauncherModel* model, int value);

void launcher_model_toggle_integer_scale(LauncherModel* model);
void launcher_model_toggle_hdpack(LauncherModel* model);
void launcher_model_set_hdpack_dir(LauncherModel* model, const char* folder);

void launcher_model_set_audio_device(LauncherModel* model, const char* name);
const char* launcher_model_audio_device_label(const LauncherModel* model);

/* 1 when the host attached the row's device with the choice. */
int launcher_model_set_peripheral(LauncherModel* model, int row, const RecompLauncherCPeripheralConfig* choice);

#ifdef __cplusplus
}
#endif

#endif
