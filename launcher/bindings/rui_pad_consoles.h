// The console pad layouts of the gamepad mapping store, and the PlayStation,
// SNES and N64 front ends: each binds its own layout and forwards every other
// argument unchanged (see rui_pad_binds.h). The GBA layout is used with the
// store directly, input i + 10 being the second slot of input i.
#pragma once

#include "launcher/bindings/rui_pad_binds.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

extern const RuiPadSpec kPsxPadSpec;
extern const RuiPadSpec kSnesPadSpec;
extern const RuiPadSpec kN64PadSpec;
extern const RuiPadSpec kRuiGbaPadSpec;

// PlayStation
int rui_psx_pad_binds_init(const char* path);
void rui_psx_pad_binds_label(const char* path, const char* guid, int input, char* out, int size);
int rui_psx_pad_binds_set(const char* path, const char* guid, int input, int kind, int code, int direction);
int rui_psx_pad_binds_reset(const char* path, const char* guid);
int rui_psx_pad_binds_remember(const char* path, const char* guid, const char* name, int deadzone);
int rui_psx_pad_binds_save_profile(const char* path, const char* guid, const char* name, int name_custom, int deadzone);
int rui_psx_pad_binds_rename(const char* path, const char* guid, const char* name);
int rui_psx_pad_binds_delete(const char* path, const char* guid);
int rui_psx_pad_binds_known_count(const char* path);
int rui_psx_pad_binds_known_at(const char* path, int n, char* guid_out, int guid_size, char* name_out, int name_size);
void rui_psx_pad_binds_name(const char* path, const char* guid, char* out, int size);
int rui_psx_pad_binds_name_is_custom(const char* path, const char* guid);
int rui_psx_pad_binds_deadzone(const char* path, const char* guid);

// SNES
int rui_snes_pad_binds_init(const char* path);
void rui_snes_pad_binds_label(const char* path, const char* guid, int input, char* out, int size);
int rui_snes_pad_binds_set(const char* path, const char* guid, int input, int kind, int code, int direction);
int rui_snes_pad_binds_reset(const char* path, const char* guid);
int rui_snes_pad_binds_remember(const char* path, const char* guid, const char* name, int deadzone);
int rui_snes_pad_binds_save_profile(const char* path, const char* guid, const char* name, int name_custom, int deadzone);
int rui_snes_pad_binds_rename(const char* path, const char* guid, const char* name);
int rui_snes_pad_binds_delete(const char* path, const char* guid);
int rui_snes_pad_binds_known_count(const char* path);
int rui_snes_pad_binds_known_at(const char* path, int n, char* guid_out, int guid_size, char* name_out, int name_size);
void rui_snes_pad_binds_name(const char* path, const char* guid, char* out, int size);
int rui_snes_pad_binds_name_is_custom(const char* path, const char* guid);
int rui_snes_pad_binds_deadzone(const char* path, const char* guid);

// N64
int rui_n64_pad_binds_init(const char* path);
void rui_n64_pad_binds_source(const char* path, const char* guid, int input, char* out, int size);
int rui_n64_pad_binds_set(const char* path, const char* guid, int input, int kind, int code, int direction);
int rui_n64_pad_binds_reset(const char* path, const char* guid);
int rui_n64_pad_binds_remember(const char* path, const char* guid, const char* name, int deadzone);
int rui_n64_pad_binds_save_profile(const char* path, const char* guid, const char* name, int name_custom, int deadzone);
int rui_n64_pad_binds_rename(const char* path, const char* guid, const char* name);
int rui_n64_pad_binds_delete(const char* path, const char* guid);
int rui_n64_pad_binds_known_count(const char* path);
int rui_n64_pad_binds_known_at(const char* path, int n, char* guid_out, int guid_size, char* name_out, int name_size);
void rui_n64_pad_binds_name(const char* path, const char* guid, char* out, int size);
int rui_n64_pad_binds_name_is_custom(const char* path, const char* guid);
int rui_n64_pad_binds_deadzone(const char* path, const char* guid);

// "input.ini" beside the N64 runner's "input.cfg" (a null or empty runner
// path counts as "input.cfg").
void rui_n64_pad_binds_path(const char* runner_path, char* out, int size);
// The store token of an older SNES control name, or null.
const char* rui_snes_pad_binds_legacy_token(const char* name);
// The layout input of a position in the launcher's SNES button order, or -1.
int rui_snes_pad_binds_index_from_ui(int position);

#ifdef __cplusplus
}
#endif
