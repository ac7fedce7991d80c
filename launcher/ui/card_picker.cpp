// The memory-card file chooser on the desktop's dialog tool.
#include "launcher/ui/card_picker.h"

#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "launcher/model/launcher_pickers.h"

namespace cardpicker {

// Turns a pick request into one blocking dialog and its answer into a Result. choose() takes the
// settings from dialog_for, seeds a name buffer it owns, runs the caller's dialog or
// desktop_dialog, and asks for an error code only after a zero return. The path travels both ways
// in that buffer: desktop_dialog reads it as the starting place and overwrites it only on success.
Dialog dialog_for(Kind kind) {
    Dialog d;
    switch (kind) {
    case Kind::SaveCard:
        d.save = true, d.title = "Save Card As", d.filter = card_filter, d.default_extension = "mcd";
        break;
    case Kind::ExportSave:
        d.save = true, d.title = "Export PS1 save", d.filter = save_filter, d.default_extension = "mcs";
        break;
    case Kind::ImportSave:
        d.title = "Import PS1 save", d.filter = save_filter, d.default_extension = "mcs";
        break;
    default:
        d.title = "Open Card", d.filter = card_filter, d.default_extension = "mcd";
        break;
    }
    d.flags = d.save ? kSaveFlags : kOpenFlags;
    return d;
}

Result choose(const Request& request, DialogFunction dialog, ErrorFunction last_error) {
    // The buffer is owned here, so it is freed on every return.
    auto name = std::make_unique<char[]>(kNameBufferSize);
    std::memset(name.get(), 0, kNameBufferSize);
    const std::string& text = request.path.native();
    // A path that would not fit with its closing NUL is left out whole rather than cut, so the
    // dialog starts with an empty name.
    if (text.size() < kNameBufferSize) std::memcpy(name.get(), text.data(), text.size());

    Dialog d = dialog_for(request.kind);
    d.name = name.get();
    d.name_size = kNameBufferSize;
    d.initial_folder = request.path.parent_path().native();
    std::error_code ec;
    // An existing folder is opened itself, with no suggested name, instead of its parent. The
    // error_code form makes a failed lookup count as "not a folder" rather than throw.
    if (!request.path.empty() && std::filesystem::is_directory(request.path, ec)) {
        d.initial_folder = text;
        std::memset(name.get(), 0, kNameBufferSize);
    }

    const int chosen = dialog ? dialog(d) : desktop_dialog(d);
    if (chosen != 0) return {std::filesystem::path(std::string(name.get(), strnlen(name.get(), kNameBufferSize))), {}};
    const unsigned long code = last_error ? last_error() : desktop_last_error();
    // Code 0 is a cancel: path and error both stay empty.
    if (code == 0) return {};
    return {{}, "The desktop file dialog failed (code " + std::to_string(code) + "). No card was changed."};
}

int desktop_dialog(Dialog& d) {
    // The tool takes one filter: the preselected first pair.
    const char* label = d.filter ? d.filter : "";
    // The patterns start one past the NUL that ends the label.
    const char* joined = d.filter ? d.filter + std::strlen(d.filter) + 1 : "";
    std::vector<std::string> patterns;
    // "*.mcd;*.mcr;*.mc;*.srm" yields four patterns.
    for (const char* p = joined; *p;) {
        const char* end = std::strchr(p, ';');
        const size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        patterns.emplace_back(p, n);
        p += n + (end ? 1 : 0);
    }
    std::vector<const char*> list;
    // These pointers refer into `patterns`, which must not change until the dialog has returned.
    for (const std::string& p : patterns) list.push_back(p.c_str());

    // The name field holds the whole suggested path; a folder start ends in "/".
    std::string start(d.name, strnlen(d.name, d.name_size));
    if (start.empty() && !d.initial_folder.empty()) {
        start = d.initial_folder;
        if (start.back() != '/') start += '/';
    }

    std::vector<char> answer(d.name_size);
    const int count = static_cast<int>(list.size());
    const int r = d.save ? launcher_try_pick_save_file_in(d.title, list.data(), count, label, start.c_str(),
                                                          answer.data(), answer.size())
                         : launcher_try_pick_file_in(d.title, list.data(), count, label, start.c_str(),
                                                     answer.data(), answer.size());
    // The name buffer is left as it was; choose() tells a cancel from a failure by the error code.
    if (r != 1) return 0;
    std::memcpy(d.name, answer.data(), d.name_size);
    return 1;
}

unsigned long desktop_last_error() { return launcher_picker_last_error(); }

} // namespace cardpicker
