// The pick request and its road: the desktop dialog first, the built-in
// browser when none can run; and the memory-card manager's pick slot.
#include "launcher/ui/launcher_picks.h"

#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "launcher/model/launcher_pickers.h"
#include "launcher/ui/card_manager.h"

// Carries a file or folder request to a dialog and returns the answer through its callback.
// ui_pick tries the desktop dialog, which answers before the call returns; if none can run, the
// request moves to the built-in browser, which ends in builtin_picker_finish. Both roads use the
// same callback, with a null path for a cancelled desktop dialog. g_pick_buf is shared by all
// desktop picks, so a callback must copy a path it wants to keep. The card manager keeps one
// pending request of its own.
char g_pick_buf[1024];
bool g_native_picker_failed = false;

PickRequest::PickRequest(PickRequest&& o) noexcept
    : kind(o.kind), title(std::move(o.title)), patterns(std::move(o.patterns)),
      filter_label(std::move(o.filter_label)), start_path(std::move(o.start_path)), in_wizard(o.in_wizard),
      on_done(std::move(o.on_done)) {
    // A moved-from string, vector or function is valid but its content is unspecified. Clearing
    // them makes the source an empty request that cannot fire its callback again.
    o.title.clear();
    o.patterns.clear();
    o.filter_label.clear();
    o.start_path.clear();
    o.on_done = nullptr;
}

PickRequest& PickRequest::operator=(PickRequest&& o) noexcept {
    // Without this test, assigning a request to itself would clear it below.
    if (this == &o) return *this;
    kind = o.kind;
    title = std::move(o.title);
    patterns = std::move(o.patterns);
    filter_label = std::move(o.filter_label);
    start_path = std::move(o.start_path);
    in_wizard = o.in_wizard;
    on_done = std::move(o.on_done);
    o.title.clear();
    o.patterns.clear();
    o.filter_label.clear();
    o.start_path.clear();
    o.on_done = nullptr;
    return *this;
}

namespace {

const char* or_null(const std::string& s) {
    return s.empty() ? nullptr : s.c_str();
}

// The desktop open and save dialogs take a folder to start in with a
// trailing "/".
std::string dialog_start(const std::string& start) {
    // "/roms" becomes "/roms/" when it is a folder, while "/roms/a.gb" stays as it is. The error
    // code form keeps a missing or unreadable path from throwing.
    if (start.empty() || start.back() == '/') return start;
    std::error_code ec;
    return std::filesystem::is_directory(start, ec) ? start + "/" : start;
}

void pick_with(LauncherModel* model, int kind, const char* title, std::vector<std::string> patterns,
               const char* filter_label, std::function<void(const char*)> on_done) {
    PickRequest r;
    r.kind = kind;
    r.title = title ? title : "";
    r.patterns = std::move(patterns);
    r.filter_label = filter_label ? filter_label : "";
    r.on_done = std::move(on_done);
    ui_pick(model, std::move(r));
}

} // namespace

void ui_pick(LauncherModel* model, PickRequest request) {
    // Without a desktop dialog the request goes straight to the built-in browser and the failure
    // flag is left alone.
    if (!launcher_native_file_picker_available()) {
        open_builtin_picker(model, std::move(request));
        return;
    }
    std::vector<const char*> list;
    // These pointers borrow from request.patterns, so the request must stay in place until the
    // dialog returns.
    for (const std::string& p : request.patterns) list.push_back(p.c_str());
    const char* const* patterns = list.empty() ? nullptr : list.data();
    const int count = (int)list.size();
    const char* title = or_null(request.title);
    const char* label = or_null(request.filter_label);
    const std::string start = dialog_start(request.start_path);
    // Stays -1 for an unknown kind, which then takes the same road as a dialog that failed to run.
    int r = -1;
    switch (request.kind) {
    case 0:
        r = launcher_try_pick_file_in(title, patterns, count, label, or_null(start), g_pick_buf, sizeof g_pick_buf);
        break;
    case 1:
        r = launcher_try_pick_save_file_in(title, patterns, count, label, or_null(start), g_pick_buf,
                                           sizeof g_pick_buf);
        break;
    case 2:
        // The folder dialog gets the start path as given, without the added "/".
        r = launcher_try_pick_folder_in(title, or_null(request.start_path), g_pick_buf, sizeof g_pick_buf);
        break;
    default:
        break;
    }
    // 1 is a chosen path and 0 a cancel; both are final answers. Other results mean the dialog did
    // not run, so the built-in browser takes over.
    if (r == 1 || r == 0) {
        if (request.on_done) request.on_done(r == 1 ? g_pick_buf : nullptr);
        return;
    }
    g_native_picker_failed = true;
    open_builtin_picker(model, std::move(request));
}

void ui_pick_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                  const char* filter_label, std::function<void(const char*)> on_done) {
    pick_with(model, 0, title, std::move(patterns), filter_label, std::move(on_done));
}

void ui_pick_save_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                       const char* filter_label, std::function<void(const char*)> on_done) {
    pick_with(model, 1, title, std::move(patterns), filter_label, std::move(on_done));
}

void ui_pick_folder(LauncherModel* model, const char* title, std::function<void(const char*)> on_done) {
    pick_with(model, 2, title, {}, nullptr, std::move(on_done));
}

void builtin_picker_finish(const char* path) {
    // The callback is taken out and the picker reset before it is called, so a callback that opens
    // another pick is not wiped by the reset.
    std::function<void(const char*)> done = std::move(g_picker.on_done);
    g_picker = BuiltinPickerState{};
    if (done) done(path);
}

namespace card_manager_ui {

void pick(cardpicker::Kind kind, const std::filesystem::path& start,
          std::function<void(const std::filesystem::path&)> done) {
    // There is a single slot; a second request would replace the first one's callback, so it is
    // refused with an exception.
    if (picker.pending) throw std::runtime_error("A file selection is already pending");
    picker.pending = true;
    picker.request = {kind, start};
    picker.done = std::move(done);
}

bool builtin_pick(const cardpicker::Request& request, std::function<void(const std::filesystem::path&)> done) {
    const cardpicker::Dialog d = cardpicker::dialog_for(request.kind);
    PickRequest r;
    r.kind = d.save ? 1 : 0;
    r.title = d.title ? d.title : "";
    // The filter table's first pair: its description and its ';' list.
    if (d.filter && *d.filter) {
        r.filter_label = d.filter;
        // The list starts right after the description's terminator. "Cards\0*.a;*.b\0" gives the
        // label "Cards" and the patterns "*.a" and "*.b".
        const char* list = d.filter + strlen(d.filter) + 1;
        std::string one;
        for (const char* c = list;; ++c) {
            if (*c == ';' || *c == '\0') {
                // Empty pieces, as from ";;" or a trailing ";", add no pattern. The terminator
                // also closes the last piece, so the test for it comes after the push.
                if (!one.empty()) r.patterns.push_back(one);
                one.clear();
                if (*c == '\0') break;
            } else {
                one += *c;
            }
        }
    }
    r.start_path = request.path.string();
    r.on_done = [done = std::move(done)](const char* path) {
        // A cancelled or empty pick ends here, so the card command does not run.
        if (!path || !*path || !done) return;
        // As on the desktop road, a failing card command lands in the notice.
        try {
            done(std::filesystem::path(path));
        } catch (const std::exception& e) {
            notice = e.what();
        }
    };
    open_builtin_picker(nullptr, std::move(r));
    return true;
}

} // namespace card_manager_ui
