// The memory-card manager's operations on the host's card service.
#include "launcher/ui/card_manager.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "launcher/ui/launcher_picks.h"

namespace card_manager_ui {

// Runs the memory-card manager for two card slots on top of a host service that does the real
// work. Each operation becomes one request through command, which throws on failure and on success
// rebuilds both views from the service. Operations that need a file leave a request and a
// completion in picker, and run_pick later shows the dialog and calls the completion. Opening,
// refreshing or quitting over unsaved changes waits in guard until continue_guard is called. start
// must succeed before any command, and shutdown drops all of this shared state.
void* service = nullptr;
// Set and cleared together with service; command refuses to run unless both are there.
const RecompLauncherCCardService* api = nullptr;
// Copies for display, one for each slot. selected is an index into the card's saves, or negative
// for none.
cardview::View cards[2];
std::string notice;
bool open = false;
bool details = false;
int details_slot = 0;
// Set once a held quit has found both cards without unsaved changes.
bool exit_ready = false;
PendingPick picker;
// The operation being held. Action 0 is none, 1 opens the chosen path, 2 opens the slot's own path
// again, 3 and 4 close the manager, and 4 also sets exit_ready.
HeldOperation guard;
SavePrompt save_prompt;
DeletePrompt delete_prompt;

namespace {

using Done = std::function<void(const std::filesystem::path&)>;

// Throws on a bad slot, so command reports it like a failure of the service.
cardview::View& view(int slot) {
    if (slot != 0 && slot != 1) throw std::invalid_argument("card slot out of range");
    return cards[slot];
}

bool has_selection(const cardview::View& v) {
    // The sign is tested first, because -1 cast to size_t would be a huge index.
    return v.selected >= 0 && static_cast<size_t>(v.selected) < v.card.saves.size();
}

// A pick that cannot be recorded reports why in the notice.
void ask_pick(cardpicker::Kind kind, const std::filesystem::path& start, Done done) {
    try {
        card_manager_ui::pick(kind, start, std::move(done));
    } catch (const std::exception& e) {
        notice = e.what();
    }
}

// A failed open keeps the card's own view unless nothing is loaded in it;
// then the view says why and which file was tried.
void open_failed(int slot, const std::filesystem::path& path, const std::exception& e) {
    notice = e.what();
    if (!cards[slot].loaded) {
        cards[slot].unavailable = e.what();
        cards[slot].path = path;
    }
}

// A save's directory name as one file name: a separator in it would move
// the suggestion into another folder.
std::string plain_name(std::string name) {
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

} // namespace

// destroy is not required here, which is why shutdown tests for it.
bool usable(const RecompLauncherCCardService* t) { return t && t->version == 1 && t->create && t->run && t->card; }

// Throws std::runtime_error with the service's message when the request fails, and leaves both
// views as they were. Callers either catch it and fill notice or let it rise out of a completion
// to run_pick.
void command(RecompCardOp op, int slot, uint64_t index, int target, const std::filesystem::path& path,
             bool confirmed, uint64_t revision) {
    if (!service || !api) throw std::runtime_error("No card service");
    cardview::View& v = view(slot);
    // request.path points into this string, so it has to live until run returns.
    const std::string text = cardview::utf8_bytes(path);
    char error[1024];
    std::memset(error, 0, sizeof error);
    RecompLauncherCCardRequest request{};
    request.op = op;
    request.slot = slot;
    request.target = target;
    request.confirmed = confirmed ? 1 : 0;
    request.index = index;
    // kCurrentRevision stands for the view's revision at this moment. Callers that took an index
    // earlier pass the revision they saw with it, so the two describe the same state of the card.
    request.revision = revision == kCurrentRevision ? v.revision : revision;
    request.path = text.c_str();
    if (api->run(service, &request, error, sizeof error) == 0)
        throw std::runtime_error(std::string(error, strnlen(error, sizeof error - 1)));
    // Both, since a copy names a second slot as its target.
    cardview::rebuild(cards[0], api->card(service, 0));
    cardview::rebuild(cards[1], api->card(service, 1));
}

void start(LauncherModel* model) {
    notice.clear();
    exit_ready = false;
    details = false;
    // Ends an earlier session before the new table is stored; otherwise its service would be lost
    // without destroy.
    shutdown();
    const RecompLauncherCCardService* table = model ? model->card_service : nullptr;
    if (!usable(table)) {
        notice = "Cannot create card service";
        return;
    }
    api = table;
    service = api->create();
    if (!service) {
        notice = "Cannot create card service";
        return;
    }
    for (int slot = 0; slot < 2; ++slot) {
        const char* stored = model->settings.card_path[slot];
        // The length is limited to the field's size, so a stored path that fills it without a
        // terminator is not read past its end.
        const std::filesystem::path path(std::string(stored, strnlen(stored, sizeof model->settings.card_path[slot])));
        // Each slot has its own try, so one card that fails to open neither stops the other nor
        // keeps the manager from opening.
        try {
            command(RECOMP_CARD_OP_OPEN, slot, 0, 0, path, false, kCurrentRevision);
        } catch (const std::exception& e) {
            open_failed(slot, path, e);
        }
        cards[slot].selected = -1;
    }
    open = true;
}

void shutdown() {
    // Must come before the pointers are cleared. It does not look at unsaved changes; hold_quit is
    // the step that does.
    if (service && api && api->destroy) api->destroy(service);
    service = nullptr;
    api = nullptr;
    cards[0] = cardview::View{};
    cards[1] = cardview::View{};
    notice.clear();
    details = false;
    details_slot = 0;
    open = false;
    exit_ready = false;
    picker = PendingPick{};
    guard = HeldOperation{};
    save_prompt = SavePrompt{};
    delete_prompt = DeletePrompt{};
}

// Called when an operation is first held and again after a save. Opening and refreshing are not
// checked for unsaved changes here: request_open and refresh do that before they call.
void continue_guard() {
    switch (guard.action) {
    case 3:
    case 4:
        // Stops at the first card with unsaved changes. With both changed, the first call names
        // slot 0, the call after its save names slot 1, and the one after that closes the manager.
        for (int slot = 0; slot < 2; ++slot) {
            if (cards[slot].dirty) {
                guard.slot = slot;
                return;
            }
        }
        exit_ready = guard.action == 4;
        open = false;
        details = false;
        guard.action = 0;
        return;
    case 1:
    case 2: {
        const int slot = guard.slot;
        try {
            command(RECOMP_CARD_OP_OPEN, slot, 0, 0, guard.path, false, kCurrentRevision);
        } catch (const std::exception& e) {
            if (slot == 0 || slot == 1) open_failed(slot, guard.path, e);
            else notice = e.what();
            // The action stays set, so the failed open is still held, and then does not run.
            return;
        }
        guard.action = 0;
        cards[slot].selected = -1;
        // Taken out of guard before it runs, so that it may hold a new operation without this one
        // getting in the way.
        std::function<void()> then = std::move(guard.then);
        guard.then = nullptr;
        if (then) {
            try {
                then();
            } catch (const std::exception& e) {
                notice = e.what();
            }
        }
        return;
    }
    default:
        return;
    }
}

void request_open(int slot, std::function<void()> then) {
    if (slot != 0 && slot != 1) return;
    ask_pick(cardpicker::Kind::OpenCard, cards[slot].path, [slot, then = std::move(then)](const std::filesystem::path& p) {
        // Recorded first in either case: a card without changes goes on at once, a changed one
        // leaves the operation waiting.
        guard = HeldOperation{1, slot, p, then, false};
        if (!cards[slot].dirty) continue_guard();
    });
}

void refresh(int slot) {
    if (slot != 0 && slot != 1) return;
    // Takes the same way as an open, with the path the card already has and nothing to run
    // afterwards.
    guard = HeldOperation{2, slot, cards[slot].path, nullptr, false};
    if (!cards[slot].dirty) continue_guard();
}

void copy_selected(int slot) {
    if (slot != 0 && slot != 1) return;
    const cardview::View& v = cards[slot];
    if (!has_selection(v)) return;
    // Turns 0 into 1 and 1 into 0.
    const int other = slot ^ 1;
    // Index and revision are taken now, because the copy may run only after a card has been picked
    // and opened for the other slot.
    const uint64_t index = static_cast<uint64_t>(v.selected);
    const uint64_t revision = v.revision;
    auto copy = [slot, other, index, revision] {
        // Catches for itself, as it is also called directly, outside run_pick and continue_guard.
        try {
            command(RECOMP_CARD_OP_COPY, slot, index, other, {}, false, revision);
            notice = "Save copied to the other card draft. Use Save Card to write it.";
        } catch (const std::exception& e) {
            notice = e.what();
        }
    };
    if (cards[other].loaded) copy();
    else request_open(other, copy);
}

void request_export(int slot) {
    if (slot != 0 && slot != 1) return;
    const cardview::View& v = cards[slot];
    if (!has_selection(v)) return;
    // Fixed at the time of the request, so a selection changed while the dialog is pending does
    // not change which save is exported.
    const uint64_t index = static_cast<uint64_t>(v.selected);
    const uint64_t revision = v.revision;
    const std::filesystem::path target =
        v.path.parent_path() / (plain_name(v.card.saves[index].file_name) + ".mcs");
    // Failures of the completion reach the frame loop's catch.
    ask_pick(cardpicker::Kind::ExportSave, target, [slot, index, revision](const std::filesystem::path& p) {
        command(RECOMP_CARD_OP_EXPORT, slot, index, 0, p, false, revision);
        notice = "MCS exported. No card changed and no backup created.";
    });
}

void request_import(int slot) {
    if (slot != 0 && slot != 1) return;
    ask_pick(cardpicker::Kind::ImportSave, cards[slot].path.parent_path(), [slot](const std::filesystem::path& p) {
        // No index was taken earlier, so the revision at the time of the import is the right one.
        command(RECOMP_CARD_OP_IMPORT, slot, 0, 0, p, false, kCurrentRevision);
        notice = "Save imported into the draft. Use Save Card to write changes.";
    });
}

void request_save(int slot, bool save_as) {
    if (slot != 0 && slot != 1) return;
    if (!save_as) {
        // Only raises the prompt; nothing is written here. The empty path means saving to the
        // card's own file.
        save_prompt = SavePrompt{true, false, slot, cards[slot].revision, {}};
        return;
    }
    ask_pick(cardpicker::Kind::SaveCard, cards[slot].path, [slot](const std::filesystem::path& p) {
        // Reads the revision once the file is chosen, not when the dialog was asked for.
        save_prompt = SavePrompt{true, false, slot, cards[slot].revision, p};
    });
}

bool save_now(int slot, const std::filesystem::path& save_as) {
    try {
        // The one command sent as confirmed. An empty path selects a plain save.
        command(save_as.empty() ? RECOMP_CARD_OP_SAVE : RECOMP_CARD_OP_SAVE_AS, slot, 0, 0, save_as, true,
                kCurrentRevision);
    } catch (const std::exception& e) {
        notice = e.what();
        return false;
    }
    notice = "Memory Card " + std::to_string(slot + 1) + " saved. Backups verified.";
    return true;
}

void save_as_and_continue(int slot, const std::filesystem::path& chosen) {
    // A failed save leaves the held operation waiting; with none held, continue_guard does
    // nothing.
    if (save_now(slot, chosen)) continue_guard();
}

void backup_folder_done(int row, const char* folder) {
    if (!folder || !*folder) return;
    try {
        // Row 0 is the primary folder and any other row the secondary. Slot 0 is given only
        // because command insists on a valid slot.
        command(row == 0 ? RECOMP_CARD_OP_SET_PRIMARY_BACKUP : RECOMP_CARD_OP_SET_SECONDARY_BACKUP, 0, 0, 0,
                std::filesystem::path(folder), false, kCurrentRevision);
    } catch (const std::exception& e) {
        notice = e.what();
    }
}

// Returns true when quitting has to wait for unsaved changes, and false, with guard untouched,
// when it can go ahead.
bool hold_quit() {
    if (!cards[0].dirty && !cards[1].dirty) return false;
    guard = HeldOperation{4, 0, {}, nullptr, false};
    open = true;
    // Finds the card to ask about: if only the second one has changes, guard.slot moves from 0 to
    // 1.
    continue_guard();
    return true;
}

void run_pick(cardpicker::DialogFunction dialog, cardpicker::ErrorFunction last_error) {
    if (!picker.pending) return;
    // Taken out and reset before anything runs, so the request is handled once and a completion
    // can ask for another pick without it being wiped afterwards.
    PendingPick taken = std::move(picker);
    picker = PendingPick{};
    try {
        const cardpicker::Result r = cardpicker::choose(taken.request, dialog, last_error);
        if (!r.error.empty()) {
            // A dialog that could not run at all hands the request to the
            // built-in browser; one that ran and failed is reported.
            const unsigned long code = last_error ? last_error() : cardpicker::desktop_last_error();
            if (code == 1 && builtin_pick(taken.request, std::move(taken.done))) return;
            notice = r.error;
            return;
        }
        // An empty path without an error means nothing was chosen, so the completion is not
        // called.
        if (!r.path.empty() && taken.done) taken.done(r.path);
    } catch (const std::exception& e) {
        notice = e.what();
    }
}

} // namespace card_manager_ui
