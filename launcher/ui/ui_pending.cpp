// The placeholder table. Every launcher component is built, so it holds no
// row; a placeholder added later gets its row here.
#include "launcher/ui/ui_pending.h"

const UiPendingRow* launcher_ui_pending_list(int* count) {
    if (count) *count = 0;
    return nullptr;
}
