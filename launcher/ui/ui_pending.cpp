// The placeholder table.
#include "launcher/ui/ui_pending.h"

namespace {

const UiPendingRow kPending[] = {
};

} // namespace

const UiPendingRow* launcher_ui_pending_list(int* count) {
    if (count) *count = (int)(sizeof kPending / sizeof kPending[0]);
    return kPending;
}
