// Placeholders of the card-file pick until the file picks land.
#include "launcher/ui/card_pick_pending.h"

#include <stdexcept>

#include "launcher/ui/card_manager.h"

// Stores one card-file pick in the manager's shared `picker` for the frame loop to run later. A
// second request throws before anything is written, so the first stays intact. The built-in
// browser call declines every request.
void ui_pending_card_pick(cardpicker::Kind kind, const std::filesystem::path& start,
                          std::function<void(const std::filesystem::path&)> done) {
    card_manager_ui::PendingPick& p = card_manager_ui::picker;
    if (p.pending) throw std::runtime_error("A file selection is already pending");
    p.pending = true;
    p.request = {kind, start};
    p.done = std::move(done);
}

bool ui_pending_card_builtin_pick(const cardpicker::Request&, std::function<void(const std::filesystem::path&)>) {
    return false;
}
