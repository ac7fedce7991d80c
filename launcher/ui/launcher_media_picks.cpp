// The requests of the images and saves the user supplies: each turns the
// model's state into one pick whose completion reaches one model operation.
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_jobs.h"

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps a bad or unreadable path from throwing; it simply counts as no
// file. Null and empty are refused first.
bool names_file(const char* path) {
    std::error_code ec;
    return path && *path && fs::is_regular_file(path, ec);
}

// Copies the strings, so the request does not depend on the caller's array. A null array gives an
// empty list whatever the count, and null entries are skipped.
std::vector<std::string> pattern_list(const char* const* patterns, int count) {
    std::vector<std::string> out;
    for (int i = 0; patterns && i < count; ++i)
        if (patterns[i]) out.emplace_back(patterns[i]);
    return out;
}

// The model's current image wins over the RECOMP_DISC_HINT environment variable, and each counts
// only if it names an existing file. With neither, the picker gets no starting place.
std::string start_of_image(const LauncherModel* model) {
    if (model && names_file(model->image_path)) return model->image_path;
    const char* hint = getenv("RECOMP_DISC_HINT");
    if (names_file(hint)) return hint;
    return {};
}

// Takes the request over; the caller must not use it after this call.
void submit(LauncherModel* model, PickRequest&& r, bool builtin) {
    if (builtin) open_builtin_picker(model, std::move(r));
    else ui_pick(model, std::move(r));
}

template <size_t N>
void set_text(char (&out)[N], const std::string& text) {
    snprintf(out, N, "%s", text.c_str());
}

} // namespace

// Fills in everything except on_done, which the caller must set before submitting. Kind 0 asks for
// a file here; request_system_media uses 2 for a folder.
PickRequest rom_pick_request(LauncherModel* model, const char* title, const char* const* patterns, int pattern_count,
                             const char* filter_label, bool in_wizard) {
    PickRequest r;
    r.kind = 0;
    r.title = (title && *title) ? title : "Select game file";
    r.patterns = pattern_list(patterns, pattern_count);
    r.filter_label = filter_label ? filter_label : "";
    r.start_path = start_of_image(model);
    r.in_wizard = in_wizard;
    return r;
}

void request_rom_picker(LauncherModel* model, const char* title, const char* const* patterns, int pattern_count,
                        const char* filter_label, bool in_wizard) {
    PickRequest r = rom_pick_request(model, title, patterns, pattern_count, filter_label, in_wizard);
    // Only the model pointer is captured, so the model must outlive the pick.
    r.on_done = [model](const char* path) { pick_done_rom(model, path); };
    ui_pick(model, std::move(r));
}

// Patterns set on the model come first, then those of its profile. Label and patterns are taken
// from the same source, so the filter's text fits its list. With neither, the request has no
// patterns.
void request_image_picker(LauncherModel* m, const char* title, bool in_wizard) {
    if (m && m->file_patterns && m->file_pattern_count > 0)
        request_rom_picker(m, title, m->file_patterns, m->file_pattern_count, m->file_filter_label, in_wizard);
    else if (m && m->profile && m->profile->file_patterns && m->profile->file_pattern_count > 0)
        request_rom_picker(m, title, m->profile->file_patterns, m->profile->file_pattern_count,
                           m->profile->picker_label, in_wizard);
    else
        request_rom_picker(m, title, nullptr, 0, nullptr, in_wizard);
}

void request_bios_picker(LauncherModel* model, const char* title, bool in_wizard) {
    PickRequest r;
    r.kind = 0;
    r.title = (title && *title) ? title : "Select BIOS file";
    // The model's patterns replace the built-in pair as a whole; they are not merged. A missing
    // label gets a neutral one that names no extensions.
    if (model && model->bios_patterns && model->bios_pattern_count > 0) {
        r.patterns = pattern_list(model->bios_patterns, model->bios_pattern_count);
        r.filter_label = model->bios_filter_label ? model->bios_filter_label : "BIOS image";
    } else {
        r.patterns = {"*.bin", "*.rom"};
        r.filter_label = "BIOS image (.bin .rom)";
    }
    if (model) r.start_path = model->settings.bios_path;
    r.in_wizard = in_wizard;
    r.on_done = [model](const char* path) { pick_done_bios(model, path); };
    ui_pick(model, std::move(r));
}

// One result handler serves both forms; only the request differs. A folder pick carries no
// patterns, since those apply to files.
void request_system_media(LauncherModel* model, bool folder) {
    PickRequest r;
    if (folder) {
        r.kind = 2;
        r.title = "Select extracted system folder";
    } else {
        r.kind = 0;
        r.title = "Select system NAND backup";
        if (model) {
            r.patterns = pattern_list(model->file_patterns, model->file_pattern_count);
            r.filter_label = model->file_filter_label ? model->file_filter_label : "System backup";
        }
    }
    r.on_done = [model](const char* path) { pick_done_prepare_disc(model, path); };
    ui_pick(model, std::move(r));
}

void request_rom_source_picker(LauncherModel* model, int source, bool builtin) {
    RecompLauncherCRomSource rec;
    memset(&rec, 0, sizeof rec);
    if (!model || !launcher_model_rom_source_get(model, source, &rec)) return;
    // The record is filled by a call into the model, so its fixed buffers are ended here before
    // they are read as strings.
    rec.name[sizeof rec.name - 1] = rec.path[sizeof rec.path - 1] = '\0';
    PickRequest r;
    r.kind = 0;
    // The primary source is the game image itself: it finishes through pick_done_rom like the
    // plain picker, while the others finish with their own index.
    if (rec.primary) {
        const char* noun = (model->media_noun && *model->media_noun) ? model->media_noun : "ROM";
        r.title = std::string("Select ") + noun + (model->sbi_combine ? " / SBI" : "");
        // The patterns come from the first holder that has some: the source record, the model,
        // then the profile. pattern_list accepts null, so the profile's array needs no test.
        if (rec.patterns && rec.pattern_count > 0) {
            r.patterns = pattern_list(rec.patterns, rec.pattern_count);
            r.filter_label = rec.filter_label ? rec.filter_label : "";
        } else if (model->file_patterns && model->file_pattern_count > 0) {
            r.patterns = pattern_list(model->file_patterns, model->file_pattern_count);
            r.filter_label = model->file_filter_label ? model->file_filter_label : "";
        } else if (model->profile) {
            r.patterns = pattern_list(model->profile->file_patterns, model->profile->file_pattern_count);
            r.filter_label = model->profile->picker_label ? model->profile->picker_label : "";
        }
        r.start_path = start_of_image(model);
        r.on_done = [model](const char* path) { pick_done_rom(model, path); };
    } else {
        r.title = std::string("Select ") + (rec.name[0] ? rec.name : "game image");
        r.patterns = pattern_list(rec.patterns, rec.pattern_count);
        r.filter_label = rec.filter_label ? rec.filter_label : "";
        // A path already set for this source is used as it is; without one the picker starts at
        // the main image.
        r.start_path = rec.path[0] ? std::string(rec.path) : start_of_image(model);
        r.on_done = [model, source](const char* path) { pick_done_rom_source(model, source, path); };
    }
    submit(model, std::move(r), builtin);
}

void request_save_import_picker(LauncherModel* model, int source, bool builtin) {
    // No picker opens while a launch job runs.
    if (!model || ui_launch_jobs_running()) return;
    RecompLauncherCSaveImportSource rec;
    memset(&rec, 0, sizeof rec);
    if (!launcher_model_save_import_get(model, source, &rec)) return;
    rec.path[sizeof rec.path - 1] = '\0';
    PickRequest r;
    r.kind = 0;
    r.title = "Choose a native save";
    // The source record carries no file types of its own: every file.
    r.start_path = rec.path;
    r.on_done = [model, source](const char* path) {
        // Asked again because a job may have started while the picker was open. A cancelled pick
        // ends here too.
        if (!path || !*path || ui_launch_jobs_running()) return;
        launcher_model_save_import_preview(model, source, path);
    };
    submit(model, std::move(r), builtin);
}

// A trailing separator leaves no file name, so "mods/hats/" is first cut to "mods/hats" and gives
// "hats". Folders keep their dots, while files lose the last extension: "hat.v2.zip" becomes
// "hat.v2".
std::string content_display_name(const char* path, bool folder) {
    fs::path p(path ? path : "");
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    std::string name = folder ? p.filename().string() : p.stem().string();
    return name.empty() ? "Custom content" : name;
}

void content_pick_done(LauncherModel* model, const std::string& type_id, bool folder, bool direct_import,
                       const char* path) {
    if (!model || !path || !*path) return;
    // A shortened path would name something else, so 1024 bytes or more is refused with a message,
    // before any pending field changes.
    if (strlen(path) >= 1024) {
        set_text(model->content_message, "The selected path is too long to import.");
        return;
    }
    set_text(model->content_pending_type, type_id);
    set_text(model->content_pending_path, path);
    const std::string name = content_display_name(path, folder);
    // At most 127 bytes, never half a character.
    size_t n = std::min(name.size(), sizeof model->content_pending_name - 1);
    while (n > 0 && n < name.size() && ((unsigned char)name[n] & 0xC0) == 0x80) --n;
    // The loop above steps back only when the name was cut. With a three-byte character at bytes
    // 126 to 128, n goes from 127 to 126 and the whole character is dropped.
    memcpy(model->content_pending_name, name.data(), n);
    model->content_pending_name[n] = '\0';
    model->content_message[0] = '\0';
    // A direct import starts at once from the pending fields, which is why they are filled first.
    // Otherwise they wait while the prompt flag asks for a name.
    if (direct_import) {
        launcher_model_set_view(model, 10);
        launcher_model_custom_content_import(model, model->content_pending_type, model->content_pending_path,
                                             model->content_pending_name);
    } else {
        model->content_name_prompt = 1;
    }
}
