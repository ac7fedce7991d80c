// The placeholder table.
#include "launcher/ui/ui_pending.h"

namespace {

const UiPendingRow kPending[] = {
    {"launcher_backend_run", "a plain loop: clears to the theme background, runs the launch gate and the script",
     "the launcher frame loop with its views"},
    {"press_play", "the launch gate without the mod commit progress window", "Play and launch"},
    {"launch_play_now", "prepares the ROM patch and commits mods synchronously", "Play and launch"},
    {"np_debug_lan_command", "refuses every netplay script command", "the netplay pages"},
    {"launcher_binds_load", "keeps the binding texts that model creation seeded", "the binding services"},
    {"launcher_binds_set_zapper", "takes the Zapper options and keeps them nowhere", "the binding services"},
    {"card_pick", "records the memory-card manager's one pending card-file pick; a second one is refused",
     "the file picks' card_manager_ui::pick"},
    {"card_builtin_pick", "refuses, so a card pick whose desktop dialog could not run ends in its failure notice",
     "the file picks' built-in browser (open_builtin_picker)"},
};

} // namespace

const UiPendingRow* launcher_ui_pending_list(int* count) {
    if (count) *count = (int)(sizeof kPending / sizeof kPending[0]);
    return kPending;
}
