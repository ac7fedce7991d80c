// The placeholder table.
#include "launcher/ui/ui_pending.h"

namespace {

const UiPendingRow kPending[] = {
    {"np_debug_lan_command", "refuses every netplay script command", "the netplay pages"},
    {"draw_ui", "the backdrop, an empty full-window window without background and the built-in browser's popup",
     "frame composition"},
    {"draw_custom_content", "draws nothing (view 10)", "the custom-content page"},
    {"content_pick", "starts no import", "the custom-content page"},
    {"draw_setup_wizard_modal", "the backdrop; polls the prepare job", "the setup wizard"},
    {"card_manager_draw", "draws nothing", "the memory-card manager window"},
    {"cover_show", "loads no cover", "the optional Home cards"},
    {"artwork_gallery_free", "no gallery textures to free", "the artwork gallery"},
    {"try_capture", "consumes nothing", "the binding capture"},
    {"selected_capture_pad_instance", "0: no capturing pad", "the binding capture"},
    {"s_automap_i", "-1: no automatic mapping runs", "the binding capture"},
};

} // namespace

const UiPendingRow* launcher_ui_pending_list(int* count) {
    if (count) *count = (int)(sizeof kPending / sizeof kPending[0]);
    return kPending;
}
