// The memory-card manager's state and operations. Every card operation is
// one request to the host's card service; the manager reads both cards back
// after each success and reports what happened in `notice`. UI thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <imgui.h>

#include "launcher/model/launcher_model.h"
#include "launcher/ui/card_picker.h"
#include "launcher/ui/card_view.h"

namespace card_manager_ui {

struct PendingPick {
    bool pending = false;
    cardpicker::Request request;
    std::function<void(const std::filesystem::path&)> done;
};

// The operation the unsaved-changes guard holds: 0 nothing, 1 open `path` in
// `slot` then run `then`, 2 read `slot` again, 3 close the window, 4 leave
// the launcher.
struct HeldOperation {
    int action = 0;
    int slot = 0;
    std::filesystem::path path;
    std::function<void()> then;
    bool prompt_open = false;
};

struct SavePrompt {
    bool show = false;
    bool prompt_open = false;
    int slot = 0;
    uint64_t revision = 0;
    std::filesystem::path save_as_path; // empty: the card's own file
};

struct DeletePrompt {
    bool show = false;
    bool prompt_open = false;
    int slot = 0;
    uint64_t index = 0;
    uint64_t revision = 0;
    std::string file_name;
    std::string title;
};

extern void* service;
extern const RecompLauncherCCardService* api;
extern cardview::View cards[2];
extern std::string notice;
extern bool open;
extern bool details;
extern int details_slot;
extern bool exit_ready;
extern PendingPick picker;
extern HeldOperation guard;
extern SavePrompt save_prompt;
extern DeletePrompt delete_prompt;

// "The slot's current revision" as a command's revision argument.
constexpr uint64_t kCurrentRevision = UINT64_MAX;

// A table the manager can be offered with: version 1 and the create, run
// and card callbacks.
bool usable(const RecompLauncherCCardService* table);

// Runs one operation and, on success, rebuilds slot 0 then slot 1. Throws
// std::runtime_error with the service's text on failure.
void command(RecompCardOp op, int slot, uint64_t index, int target, const std::filesystem::path& path,
             bool confirmed, uint64_t revision);

// Starts the manager on the model's card service and its two card paths.
void start(LauncherModel* model);
// Ends the service and returns every state to its start.
void shutdown();

void continue_guard();
void request_open(int slot, std::function<void()> then);
// The pane's Refresh: reads the slot's own file again.
void refresh(int slot);
void copy_selected(int slot);
void request_export(int slot);
void request_import(int slot);
void request_save(int slot, bool save_as);
bool save_now(int slot, const std::filesystem::path& save_as);
// The completion of "Save As and Continue": saves to `chosen`, then moves the
// guard on.
void save_as_and_continue(int slot, const std::filesystem::path& chosen);
// The completion of a backup row's folder pick (row 0 primary, 1
// secondary); null is a cancel.
void backup_folder_done(int row, const char* folder);

// Between frames: a close asked for while a card is dirty is held by the
// guard (action 4) and the window opens; true when the close was held.
bool hold_quit();
// Between frames: runs the pending pick, if any, and delivers its outcome.
// Null arguments are the desktop dialog and its outcome.
void run_pick(cardpicker::DialogFunction dialog, cardpicker::ErrorFunction last_error);

// --- the window (card_window.cpp) and its panes (card_pane.cpp)

// The drag payload "PS1_CARD_SAVE": the source slot, the save's index and
// the source card's revision when the drag began.
struct SavePayload {
    int32_t slot;
    int32_t padding;
    uint64_t index;
    uint64_t revision;
};
static_assert(sizeof(SavePayload) == 24, "the save payload is 24 bytes");

// The pane's enabling table, one bit per control.
enum PaneEnable : unsigned {
    kEnableOpen = 1u << 0,
    kEnableRefresh = 1u << 1,
    kEnableSave = 1u << 2,
    kEnableSaveAs = 1u << 3,
    kEnableExport = 1u << 4,
    kEnableCopy = 1u << 5,
    kEnableDelete = 1u << 6,
    kEnableImport = 1u << 7,
    kEnableDetails = 1u << 8,
    kEnableDrag = 1u << 9,
    kEnableDrop = 1u << 10,
    kEnableMenuEdit = 1u << 11, // the context menu's copy, Export and Delete from draft
    kEnableMenuDetails = 1u << 12,
};
unsigned pane_enables(const cardview::View& view);
// The icon frame shown at `seconds` for a save of `frames` frames.
size_t icon_frame_at(double seconds, size_t frames);
// A dropped payload of `size` bytes onto card `target`: a copy when it is a
// save payload of exactly 24 bytes from slot 0 or 1; true when one was sent.
bool drop_payload(const void* data, int size, int target);
// The save payload of slot's save `index` at the view's revision.
SavePayload payload_for(int slot, uint64_t index);

void pane(int slot, ImVec2 size);
// The text cut to `width` pixels of the current font, with "..." when cut.
std::string fit(std::string text, float width);
void draw(LauncherModel* model);
void dialogs();

} // namespace card_manager_ui
