// The launcher's own file and folder browser: one pick at a time in
// g_picker, the current folder listed anew every frame.
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "launcher/model/launcher_pickers.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"

namespace fs = std::filesystem;

// Holds the state of a single file or folder pick and draws it with ImGui. open_builtin_picker
// fills g_picker from a request; the drawing code then works on that state frame by frame until
// finish passes a path, or null for a cancel, to builtin_picker_finish. The folder field is what
// gets listed, so Up, Home, a clicked folder and typed text all navigate by rewriting it. Checks
// report by writing g_picker.message, which the drawing shows. The kind sets the rules: 0 opens a
// file, 1 saves one and 2 picks a folder.
BuiltinPickerState g_picker;

namespace {

// take_path binds to arrays of exactly this length, so the folder and selected fields must keep
// the same size or its calls stop compiling.
constexpr size_t kField = sizeof g_picker.folder;

template <size_t N>
void set_text(char (&out)[N], const char* text) {
    // Cuts text that is too long, which is harmless for titles and messages; paths need a length
    // check first, since a cut path names something else.
    snprintf(out, N, "%s", text);
}

// Copies a path into a 1,024-byte field only when it fits whole.
bool take_path(char (&out)[kField], const std::string& text) {
    if (text.size() >= kField) {
        set_text(g_picker.message, "That path is too long for this browser.");
        return false;
    }
    // The extra byte is the terminator; the check above leaves room for it, so in a 1,024-byte
    // field the longest path is 1,023 characters.
    memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

// Lowers ASCII letters and leaves other bytes alone, so multi-byte UTF-8 names are not damaged.
std::string lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

// An error while examining the path counts as "not a file" instead of throwing.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

bool is_folder(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}

ImVec4 colour(const RezColor& c) {
    return ImVec4(c.r, c.g, c.b, c.a);
}

std::string current_folder() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

// Tries the requested start, the model's image, the folder holding RECOMP_APPIMAGE_PATH, HOME and
// then the current folder. The result may be a file, and HOME is returned unchecked, so the caller
// has to split and validate it.
std::string start_location(LauncherModel* model, const std::string& start) {
    if (!start.empty() && (is_file(start) || is_folder(start))) return start;
    if (model) {
        const char* image = launcher_model_rom_path(model);
        if (image && *image && is_file(image)) return image;
    }
    if (const char* app = getenv("RECOMP_APPIMAGE_PATH")) {
        fs::path parent = fs::path(app).parent_path();
        std::error_code ec;
        if (*app && !parent.empty() && fs::exists(parent, ec)) return parent.string();
    }
    if (const char* home = getenv("HOME")) return home;
    return current_folder();
}

// One frame's listing of g_picker.folder: entries that cannot be examined
// are left out, a folder that fails part way keeps what was read.
std::vector<PickerEntry> list_folder(bool* opened) {
    std::vector<PickerEntry> out;
    std::error_code ec;
    // With skip_permission_denied, a folder that may not be read gives an empty listing and no
    // error, so it still counts as opened.
    fs::directory_iterator it(fs::path(g_picker.folder), fs::directory_options::skip_permission_denied, ec);
    *opened = !ec && g_picker.folder[0];
    if (!*opened) return out;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // The listing's own type where it gives one; links and unknown
        // types are examined through to their target.
        std::error_code e2;
        const bool dir = it->is_directory(e2);
        if (e2) continue;
        // A folder pick lists folders alone; for the other kinds the patterns filter files but
        // never folders, which are needed to navigate.
        if (g_picker.kind == 2 && !dir) continue;
        // Only folders and plain files are offered; a pipe or a device is
        // never an image to open or a file to save over.
        if (!dir && (!it->is_regular_file(e2) || e2)) continue;
        if (!dir && !builtin_picker_matches(it->path())) continue;
        out.push_back({it->path(), dir});
    }
    // Sort keys made once per entry, not once per comparison.
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) keys.emplace_back(lowered(out[i].path.filename().string()), i);
    // Folders come before files, then lowered names decide. The comparison reads out through the
    // stored index, so out must not be reordered or moved from until the sort is done. Names that
    // differ only in ASCII case compare equal and have no fixed order.
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        if (out[a.second].is_dir != out[b.second].is_dir) return out[a.second].is_dir;
        return a.first < b.first;
    });
    std::vector<PickerEntry> sorted;
    sorted.reserve(out.size());
    for (const auto& k : keys) sorted.push_back(std::move(out[k.second]));
    out = std::move(sorted);
    return out;
}

} // namespace

// Stops exceptions, such as a failed allocation, from reaching the frame being drawn; the list is
// then empty, while opened keeps whatever list_folder had set before the throw.
std::vector<PickerEntry> builtin_picker_list(bool* opened) {
    bool ok = false;
    std::vector<PickerEntry> entries;
    try {
        entries = list_folder(&ok);
    } catch (const std::exception&) {
        entries.clear();
    }
    if (opened) *opened = ok;
    return entries;
}

namespace {

void clear_choice() {
    g_picker.selected[0] = '\0';
    g_picker.message[0] = '\0';
}

void draw_listing() {
    bool opened = false;
    const std::vector<PickerEntry> entries = builtin_picker_list(&opened);
    // A message already present is kept, so a more specific reason is not replaced by this general
    // one.
    if (!opened && !g_picker.message[0]) set_text(g_picker.message, "Unable to open this folder.");
    ImGui::BeginChild("##builtin_picker_entries", ImVec2(-1.0f, 300.0f), true);
    // The click is remembered and handled after the rows are drawn, so the folder does not change
    // halfway through them. The pointer stays valid because entries lives, unmodified, to the end
    // of the function.
    const PickerEntry* clicked = nullptr;
    // Only the rows in view are submitted; the region scrolls over all.
    ImGuiListClipper clipper;
    clipper.Begin((int)entries.size());
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const PickerEntry& e = entries[(size_t)i];
            const std::string full = e.path.string();
            // ImGui does not show what follows "##" but uses it in the item's ID, so the full path
            // keeps rows apart without cluttering the label.
            const std::string label = (e.is_dir ? "[Folder] " : "") + e.path.filename().string() + "##" + full;
            const bool sel = !e.is_dir && full == g_picker.selected;
            if (ImGui::Selectable(label.c_str(), sel, ImGuiSelectableFlags_AllowDoubleClick)) clicked = &e;
        }
    }
    ImGui::EndChild();
    if (!clicked) return;
    const std::string full = clicked->path.string();
    // Tested before either branch, so the take_path calls below cannot fail and a refused click
    // leaves both folder and selection as they were.
    if (full.size() >= kField) {
        set_text(g_picker.message, "That path is too long for this browser.");
    } else if (clicked->is_dir) {
        take_path(g_picker.folder, full);
        clear_choice();
    } else {
        take_path(g_picker.selected, full);
        g_picker.message[0] = '\0';
    }
}

// The main button's checks; true with the path to finish with.
bool accept(std::string* out) {
    // The folder being shown is itself the answer, so the selected field plays no part here.
    if (g_picker.kind == 2) {
        if (is_folder(g_picker.folder)) {
            *out = g_picker.folder;
            return true;
        }
        set_text(g_picker.message, "Open an existing folder first.");
        return false;
    }
    fs::path p(g_picker.selected);
    if (g_picker.kind == 1) {
        // A path ending in a separator, such as "saves/", has no file name and is refused too.
        if (p.empty() || !p.has_filename()) {
            set_text(g_picker.message, "Type a file name to save as.");
            return false;
        }
        // A bare name is saved in the listed folder: "a.sav" with "/roms" open becomes
        // "/roms/a.sav". A path with its own root is left alone.
        if (!p.has_root_name() && !p.has_root_directory()) p = fs::path(g_picker.folder) / p;
        fs::path d = p.has_parent_path() ? p.parent_path() : fs::path(g_picker.folder);
        if (!is_folder(d)) {
            set_text(g_picker.message, "That folder does not exist.");
            return false;
        }
        if (is_folder(p)) {
            set_text(g_picker.message, "That is a folder. Type a file name to save as.");
            return false;
        }
        std::error_code ec;
        // symlink_status looks at the link and not its target, so a link that points nowhere still
        // counts as existing and brings up the warning.
        const bool exists = fs::exists(fs::symlink_status(p, ec));
        // Consent belongs to one path. The first press records it in warned and refuses; a second
        // press passes only if the path is still the same, otherwise the warning starts over for
        // the new one.
        if (exists && !(g_picker.overwrite_armed && g_picker.warned == p.string())) {
            g_picker.overwrite_armed = true;
            g_picker.warned = p.string();
            set_text(g_picker.message, "That file already exists. Press Overwrite to replace it.");
            return false;
        }
        *out = p.string();
        return true;
    }
    // A relative name is looked up in the listed folder, as a save is.
    if (!p.empty() && !p.has_root_name() && !p.has_root_directory()) p = fs::path(g_picker.folder) / p;
    // The name field accepts free typing, so the patterns are applied again here; a save is not
    // held to them.
    if (is_file(p) && builtin_picker_matches(p)) {
        *out = p.string();
        return true;
    }
    if (g_picker.filter_text.empty()) set_text(g_picker.message, "Select an existing file of the right type.");
    else snprintf(g_picker.message, sizeof g_picker.message, "Select an existing file matching: %s",
                  g_picker.filter_text.c_str());
    return false;
}

void finish(const char* path, bool in_popup) {
    // CloseCurrentPopup acts on the popup being drawn, so this must run between BeginPopupModal
    // and EndPopup.
    if (in_popup) ImGui::CloseCurrentPopup();
    builtin_picker_finish(path);
}

} // namespace

std::string builtin_picker_filter_text(const std::vector<std::string>& patterns, const std::string& label) {
    std::vector<const char*> list;
    // These pointers borrow from patterns, which must stay unchanged until the extension list has
    // been built.
    for (const std::string& p : patterns) list.push_back(p.c_str());
    char types[512];
    launcher_picker_extension_list(list.empty() ? nullptr : list.data(), (int)list.size(), types, sizeof types);
    char text[768];
    if (!label.empty()) snprintf(text, sizeof text, "%s (%s)", label.c_str(), types);
    else snprintf(text, sizeof text, "%s", types);
    return text;
}

void open_builtin_picker(LauncherModel* model, PickRequest&& request) {
    // Replacing the whole state drops any message, selection or overwrite warning left by an
    // earlier pick.
    g_picker = BuiltinPickerState{};
    g_picker.kind = (request.kind >= 0 && request.kind <= 2) ? request.kind : 0;
    g_picker.open = true;
    g_picker.in_wizard = request.in_wizard;
    g_picker.patterns = std::move(request.patterns);
    request.patterns.clear();
    // Built from g_picker.patterns because the request's own list has been moved out and cleared
    // by now.
    g_picker.filter_text = builtin_picker_filter_text(g_picker.patterns, request.filter_label);
    g_picker.on_done = std::move(request.on_done);
    request.on_done = nullptr;
    const char* fallback = g_picker.kind == 2 ? "Select folder" : g_picker.kind == 1 ? "Save file" : "Select file";
    set_text(g_picker.title, request.title.empty() ? fallback : request.title.c_str());

    std::string location = start_location(model, request.start_path);
    // A file start is split: "/roms/a.bin" preselects that file and lists "/roms". A folder pick
    // keeps just the folder.
    if (is_file(location)) {
        if (g_picker.kind != 2 && location.size() < kField) set_text(g_picker.selected, location.c_str());
        location = fs::path(location).parent_path().string();
    }
    // Catches an unchecked HOME, a relative file name with no parent, and a path too long for the
    // field.
    if (location.empty() || !is_folder(location) || location.size() >= kField) location = current_folder();
    if (location.size() < kField) set_text(g_picker.folder, location.c_str());
    g_picker.focus_name = true;
}

// Compares without regard to ASCII case. A leading "*" makes the rest a suffix, so "*.iso" takes
// "Game.ISO"; a "*" anywhere else is an ordinary character. No patterns, or an empty one, accept
// everything.
bool builtin_picker_matches(const fs::path& path) {
    if (g_picker.patterns.empty()) return true;
    const std::string name = lowered(path.filename().string());
    for (const std::string& raw : g_picker.patterns) {
        const std::string pat = lowered(raw);
        if (pat.empty() || pat == "*" || pat == "*.*") return true;
        if (pat[0] == '*') {
            const std::string rest = pat.substr(1);
            if (name.size() >= rest.size() && name.compare(name.size() - rest.size(), rest.size(), rest) == 0)
                return true;
        } else if (pat == name) {
            return true;
        }
    }
    return false;
}

void draw_builtin_rom_picker_contents(LauncherModel*, const LauncherTheme& theme, bool in_popup) {
    if (!g_picker.open) return;
    const ImVec4 muted = colour(theme.text_muted);
    ImGui::TextColored(colour(theme.accent), "%s", g_picker.title);
    ImGui::TextColored(muted, "Built-in browser (no desktop file-picker service required)");
    if (!g_picker.filter_text.empty()) ImGui::TextColored(muted, "Showing: %s", g_picker.filter_text.c_str());
    ImGui::Dummy(ImVec2(0.0f, 6.0f));

    ImGui::TextUnformatted(launcher_i18n_text("Folder"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(500.0f);
    if (ImGui::InputText("##builtin_picker_directory", g_picker.folder, sizeof g_picker.folder,
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
        // Enter merely refreshes the message; the listing below reads the folder field every frame
        // anyway.
        if (is_folder(g_picker.folder)) g_picker.message[0] = '\0';
        else set_text(g_picker.message, "That folder does not exist or cannot be opened.");
    }
    ui_note_item("browser.folder");

    if (ImGui::Button("Up", ImVec2(82.0f, 30.0f))) {
        const fs::path cur(g_picker.folder);
        // A lone relative name has no parent and stays put, and the parent of a root is the root
        // itself.
        if (cur.has_parent_path()) {
            take_path(g_picker.folder, cur.parent_path().string());
            clear_choice();
        }
    }
    ui_note_item("browser.up");
    ImGui::SameLine();
    if (ImGui::Button("Home", ImVec2(82.0f, 30.0f))) {
        if (const char* home = getenv("HOME")) {
            // The choice is cleared only on success, because clear_choice would also erase the
            // "too long" message.
            if (take_path(g_picker.folder, home)) clear_choice();
        }
    }
    ui_note_item("browser.home");

    draw_listing();

    if (g_picker.kind != 2) {
        ImGui::TextUnformatted(g_picker.kind == 1 ? "Save as" : "File");
        ImGui::SameLine();
        ImGui::SetNextItemWidth(-1.0f);
        // Focus is requested once per opening; asking every frame would pull the keyboard back
        // from the other controls.
        if (g_picker.focus_name) {
            ImGui::SetKeyboardFocusHere();
            g_picker.focus_name = false;
        }
        // An edit withdraws the overwrite warning, so the button reads "Save here" again and an
        // existing file is warned about anew.
        if (ImGui::InputText("##builtin_picker_selected", g_picker.selected, sizeof g_picker.selected))
            g_picker.overwrite_armed = false;
        ui_note_item("browser.name");
    }
    // Drawn after the listing, so a folder that fails to open is reported in the same frame; a
    // refusal from accept shows in the next one.
    if (g_picker.message[0]) ImGui::TextColored(colour(theme.warn), "%s", g_picker.message);

    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    const char* main = g_picker.kind == 2  ? "Use this folder"
                       : g_picker.kind == 1 ? (g_picker.overwrite_armed ? "Overwrite" : "Save here")
                                            : "Use selected file";
    // The label changes with the warning; the ID stays.
    const std::string main_id = std::string(main) + "###builtin_picker_main";
    const bool pressed = ImGui::Button(main_id.c_str(), ImVec2(180.0f, 34.0f));
    ui_note_item("browser.accept");
    ImGui::SameLine();
    const bool cancel = ImGui::Button(launcher_i18n_text("Cancel"), ImVec2(110.0f, 34.0f));
    ui_note_item("browser.cancel");
    if (pressed) {
        std::string path;
        if (accept(&path)) {
            // Return at once, since the pick is over and its state should not be used further in
            // this frame.
            finish(path.c_str(), in_popup);
            return;
        }
    }
    if (cancel) finish(nullptr, in_popup);
}

void draw_builtin_picker_modal(LauncherModel* model, const LauncherTheme& theme) {
    if (!g_picker.open || g_picker.in_wizard) return;
    // g_picker.open decides whether the popup exists: if ImGui closes it while a pick is still
    // open, it is opened again here.
    if (!ImGui::IsPopupOpen("##builtin_picker_modal")) ImGui::OpenPopup("##builtin_picker_modal");
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // 720 wide, as high as its contents.
    ImGui::SetNextWindowSizeConstraints(ImVec2(720.0f, 0.0f), ImVec2(720.0f, FLT_MAX));
    if (ImGui::BeginPopupModal("##builtin_picker_modal", nullptr,
                               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize)) {
        draw_builtin_rom_picker_contents(model, theme, true);
        ImGui::EndPopup();
    }
}
