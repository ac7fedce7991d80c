// Placeholders until the file picks land (see ui_pending).
#pragma once
#include <filesystem>
#include <functional>

#include "launcher/ui/card_picker.h"

// The card-file pick: records it in card_manager_ui::picker for the frame
// loop; throws "A file selection is already pending" while one is pending.
void ui_pending_card_pick(cardpicker::Kind kind, const std::filesystem::path& start,
                          std::function<void(const std::filesystem::path&)> done);
// The built-in browser for a card pick whose desktop dialog could not run;
// false: there is none yet, the caller reports the dialog's failure.
bool ui_pending_card_builtin_pick(const cardpicker::Request& request,
                                  std::function<void(const std::filesystem::path&)> done);
