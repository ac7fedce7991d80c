// The real calls behind bind_calls().
#include "launcher/ui/launcher_bind_calls.h"

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_binds_kb.h"
#include "launcher/bindings/launcher_binds_pad_profiles.h"
#include "launcher/bindings/launcher_binds_snes_pad.h"
#include "launcher/model/launcher_input.h"

namespace {

// Holds the one table of binding calls that the UI goes through, starting with the real functions
// until bind_calls_set swaps in others. The list is positional and must follow the field order of
// BindCalls: entries of the same type, such as the SNES and N64 save calls, would still compile if
// exchanged.
const BindCalls kReal = {launcher_binds_set_button,
                         launcher_binds_set_button_slot,
                         launcher_binds_set_field,
                         launcher_binds_set_pad_button_slot,
                         launcher_binds_set_assist_key,
                         launcher_binds_set_hotkey,
                         launcher_binds_set_camera,
                         launcher_binds_refresh,
                         launcher_binds_reset_player,
                         launcher_binds_save_psx_gamepad,
                         launcher_binds_kb_profiles_supported,
                         launcher_input_gamepad_button_mask,
                         launcher_input_gamepad_at_rest,
                         launcher_binds_save_snes_gamepad,
                         launcher_binds_rename_snes_gamepad,
                         launcher_binds_delete_snes_gamepad,
                         launcher_binds_save_n64_gamepad,
                         launcher_binds_rename_n64_gamepad,
                         launcher_binds_delete_n64_gamepad,
                         launcher_binds_rename_psx_gamepad,
                         launcher_binds_delete_psx_gamepad};
// A working copy, so a swap leaves kReal intact for putting back.
BindCalls s_calls = kReal;

} // namespace

// The reference is to the live table, so one kept by a caller also sees later swaps.
const BindCalls& bind_calls() { return s_calls; }

void bind_calls_set(const BindCalls* calls) { s_calls = calls ? *calls : kReal; }
