// File and folder picks: one request type, the road through the desktop
// dialogs with the built-in browser as fallback, the browser itself, the
// request builders of the images and saves the user supplies, and the
// completions the pages hand their picks to. UI thread only.
#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "launcher/model/launcher_model.h"
#include "launcher/model/launcher_theme.h"
#include "launcher/ui/card_picker.h"

// One pick. `in_wizard`: the setup wizard hosts the built-in browser. Moved,
// never copied; a moved-from request keeps empty members.
struct PickRequest {
    int kind = 0; // 0 open a file, 1 save a file, 2 choose a folder
    std::string title;
    std::vector<std::string> patterns;
    std::string filter_label;
    std::string start_path;
    bool in_wizard = false;
    std::function<void(const char*)> on_done;

    PickRequest() = default;
    PickRequest(PickRequest&& other) noexcept;
    PickRequest& operator=(PickRequest&& other) noexcept;
    PickRequest(const PickRequest&) = delete;
    PickRequest& operator=(const PickRequest&) = delete;
    ~PickRequest() = default;
};

extern char g_pick_buf[1024];
extern bool g_native_picker_failed;

void ui_pick(LauncherModel* model, PickRequest request);
void ui_pick_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                  const char* filter_label, std::function<void(const char*)> on_done);
void ui_pick_save_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                       const char* filter_label, std::function<void(const char*)> on_done);
void ui_pick_folder(LauncherModel* model, const char* title, std::function<void(const char*)> on_done);

// --- the built-in browser (launcher_browser.cpp)
struct BuiltinPickerState {
    bool open = false;
    bool in_wizard = false;
    bool focus_name = false;
    int kind = 0;
    char title[96] = "Select file";
    char folder[1024] = {};
    char selected[1024] = {};
    char message[256] = {};
    bool overwrite_armed = false;
    std::vector<std::string> patterns;
    std::string filter_text;
    std::function<void(const char*)> on_done;
    std::string warned; // the save target the overwrite warning was given for
};

struct PickerEntry {
    std::filesystem::path path;
    bool is_dir = false;
};

extern BuiltinPickerState g_picker;

void open_builtin_picker(LauncherModel* model, PickRequest&& request);
void draw_builtin_rom_picker_contents(LauncherModel* model, const LauncherTheme& theme, bool in_popup);
bool builtin_picker_matches(const std::filesystem::path& path);
// The current folder's entries as the browser shows them this frame;
// `opened` false when the folder could not be opened.
std::vector<PickerEntry> builtin_picker_list(bool* opened);
// Ends the pick: takes the callback, resets the browser, then calls it.
void builtin_picker_finish(const char* path);
// The filter text of a pattern list and label ("Any file" without patterns).
std::string builtin_picker_filter_text(const std::vector<std::string>& patterns, const std::string& label);
// The frame's step while a pick is open outside the wizard: the modal popup
// "##builtin_picker_modal" with the browser in it. Nothing when closed.
void draw_builtin_picker_modal(LauncherModel* model, const LauncherTheme& theme);

// --- the memory-card manager's pick slot
namespace card_manager_ui {
// Arms the card-file pick; throws std::runtime_error "A file selection is
// already pending" while one is pending.
void pick(cardpicker::Kind kind, const std::filesystem::path& start,
          std::function<void(const std::filesystem::path&)> done);
// The built-in browser for a card pick whose desktop dialog could not run.
bool builtin_pick(const cardpicker::Request& request, std::function<void(const std::filesystem::path&)> done);
} // namespace card_manager_ui

// --- completions: each ignores a missing path (except the DLC one) and acts
// on the model the request was made with.
void pick_done_bios(LauncherModel* model, const char* path);
void pick_done_rom(LauncherModel* model, const char* path);
void pick_done_rom_source(LauncherModel* model, int source, const char* path);
void pick_done_disc_slot(LauncherModel* model, int slot, const char* path);
void pick_done_prepare_disc(LauncherModel* model, const char* path);
// The setup wizard's path field: copied when it fits, the prepare error
// cleared.
void pick_done_wizard_path(LauncherModel* model, const char* path);
void pick_done_host_card_import(LauncherModel* model, int slot, const char* path);
void pick_done_host_card_new(LauncherModel* model, int slot, const char* path);
void pick_done_memcard_browse(LauncherModel* model, int slot, const char* path);
void pick_done_memcard_new(LauncherModel* model, int slot, const char* path);
void pick_done_import_sram(LauncherModel* model, const char* path);
// `config` is the request's copy of the port's configuration.
void pick_done_peripheral(LauncherModel* model, int port, RecompLauncherCPeripheralConfig config, const char* path);
void pick_done_dlc(LauncherModel* model, const char* path);
// A text field takes the path only when it is shorter than the buffer;
// true when taken.
bool pick_done_text_field(char* buffer, size_t size, const char* path);
// The review answer whose key is `key` takes the path.
void pick_done_review_path(LauncherModel* model, const char* key, const char* path);

// --- media picks (launcher_media_picks.cpp)
PickRequest rom_pick_request(LauncherModel* model, const char* title, const char* const* patterns, int pattern_count,
                             const char* filter_label, bool in_wizard);
void request_rom_picker(LauncherModel* model, const char* title, const char* const* patterns, int pattern_count,
                        const char* filter_label, bool in_wizard);
// The game image's pick with the host's patterns, else the profile's, else
// none.
void request_image_picker(LauncherModel* model, const char* title, bool in_wizard);
void request_bios_picker(LauncherModel* model, const char* title, bool in_wizard);
void request_system_media(LauncherModel* model, bool folder);
void request_rom_source_picker(LauncherModel* model, int source, bool builtin);
void request_save_import_picker(LauncherModel* model, int source, bool builtin);
// The display name of a custom-content path ("Custom content" when none).
std::string content_display_name(const char* path, bool folder);
// The custom-content import pick's completion.
void content_pick_done(LauncherModel* model, const std::string& type_id, bool folder, bool direct_import,
                       const char* path);

// The mod-feature resource pick's completion state: owns its texts and the
// caller's continuation; copying copies all of them.
struct ModResourcePick {
    LauncherModel* model = nullptr;
    const RecompLauncherCModProvider* provider = nullptr;
    std::string package_id;
    std::string feature_id;
    std::string resource_id;
    std::string resource_label;
    bool through_prepare = false;
    std::function<void(const char* path, bool ok)> then;
};
