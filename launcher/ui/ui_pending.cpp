// The placeholder table.
#include "launcher/ui/ui_pending.h"

namespace {

const UiPendingRow kPending[] = {
    {"draw_lobby_mods_popup", "draws nothing", "the lobby mods and files"},
    {"draw_lobby_mod_files_popup", "draws nothing", "the lobby mods and files"},
};

} // namespace

const UiPendingRow* launcher_ui_pending_list(int* count) {
    if (count) *count = (int)(sizeof kPending / sizeof kPending[0]);
    return kPending;
}
