// The "Files" section of a mod feature, its picks and the missing-files walk.
#include "launcher/ui/launcher_mod_resources.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_platform.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Limit in characters for the joined list alone; the note about other filenames is added on top of
// it.
constexpr size_t kTypesLimit = 511;

bool kind_is(const RecompLauncherCModResource& r, const char* kind) {
    return strcmp(r.kind, kind) == 0;
}

// Empty pieces are dropped and spaces are kept. The terminator is handled like a comma before the
// loop ends, so the last piece is stored without needing a comma after it.
std::vector<std::string> split_patterns(const char* text) {
    std::vector<std::string> out;
    std::string piece;
    for (const char* c = text ? text : "";; ++c) {
        if (*c == ',' || !*c) {
            if (!piece.empty()) out.push_back(piece);
            piece.clear();
            if (!*c) break;
        } else {
            piece += *c;
        }
    }
    return out;
}

// Compares byte by byte. The casts are needed because tolower is undefined for a negative char.
bool same_nocase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i])) return false;
    return true;
}

// The format must hold exactly one %s. The message is cut to the size of mod_message, and dropped
// without a model.
void set_message(LauncherModel* m, const char* format, const char* text) {
    if (m) snprintf(m->mod_message, sizeof m->mod_message, format, text);
}

// Prints the text without formatting, so a percent sign in a provider's text is harmless. Without
// a colour the current one stays in force.
void wrapped(const char* text, const RezColor* colour = nullptr) {
    if (colour) ImGui::PushStyleColor(ImGuiCol_Text, ui_col(*colour));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    if (colour) ImGui::PopStyleColor();
}

// Ends a pick in one of four ways for the completion: cancelled gives null and false, an import
// gives the path and false, an accepted path gives true and a refused one false. The messages are
// set before the completion runs, since it may start the next pick or write a message of its own.
void pick_done(const ModResourcePick& pick, const char* path) {
    if (!path || !*path) {
        if (pick.then) pick.then(nullptr, false);
        return;
    }
    if (pick.through_prepare) {
        launcher_model_import_mod_resource(pick.model, pick.package_id.c_str(), pick.feature_id.c_str(),
                                           pick.resource_id.c_str(), path);
        if (pick.then) pick.then(path, false);
        return;
    }
    // Used without a check: pick_mod_feature_resource starts a pick outside the import route only
    // when set_resource_path exists.
    const RecompLauncherCModProvider* p = pick.provider;
    if (p->set_resource_path(p->user, pick.package_id.c_str(), pick.feature_id.c_str(), pick.resource_id.c_str(),
                             path)) {
        set_message(pick.model, "%s verified. Changes apply on PLAY.", pick.resource_label.c_str());
        if (pick.then) pick.then(path, true);
    } else {
        mod_note_error(pick.model);
        if (pick.then) pick.then(path, false);
    }
}

void open_folder(LauncherModel* m, const RecompLauncherCModResource& r) {
    std::string url, error;
    // Serves as the check that the path can be opened; the URL itself is not used. If it fails
    // without an error text, no message is shown.
    if (launcher_directory_url(r.path, url, error)) {
        std::error_code ec;
        const std::string folder = std::filesystem::absolute(r.path, ec).lexically_normal().string();
        // Cleared first so that the error read below cannot be left over from an earlier SDL call.
        SDL_ClearError();
        if (!ec && launcher_platform_open_folder(folder.c_str())) {
            set_message(m, "%s opened.", r.label);
            return;
        }
        const char* sdl = SDL_GetError();
        error = sdl && *sdl ? sdl : "The system folder opener failed.";
    }
    if (!error.empty()) set_message(m, "Could not open folder: %s", error.c_str());
}

// What a button of the section asked for; done after the list is drawn.
struct ResourceAction {
    enum { none, pick, clear, open } kind = none;
    // A full copy, because the loop's own resource is gone by the time the action runs.
    RecompLauncherCModResource resource{};
};

} // namespace

// "file-or-directory" does not count, so such a resource gets a file picker from its main button
// and a separate folder button.
bool mod_resource_is_directory(const RecompLauncherCModResource& r) {
    return kind_is(r, "directory") || kind_is(r, "folder");
}

// Drops repeats regardless of case and turns catch-all patterns into a closing note.
// "*.bin,*.BIN,*.cue,*" gives ".bin, .cue (other filenames also shown)", while "*.*" alone gives
// "Any file".
std::string mod_file_types(const char* patterns) {
    std::vector<std::string> kept;
    bool others = false;
    for (const std::string& piece : split_patterns(patterns)) {
        if (piece == "*" || piece == "*.*") {
            others = true;
            continue;
        }
        bool repeat = false;
        for (const std::string& k : kept) repeat = repeat || same_nocase(k, piece);
        if (!repeat) kept.push_back(piece);
    }
    std::string out;
    for (const std::string& k : kept) {
        // Only a leading "*." loses its star; a pattern such as "disc*.img" is shown whole.
        const std::string shown = k.size() >= 2 && k[0] == '*' && k[1] == '.' ? k.substr(1) : k;
        // Counts the ", " that goes before every piece but the first.
        const size_t need = shown.size() + (out.empty() ? 0 : 2);
        if (out.size() + need > kTypesLimit) break; // whole pieces only
        if (!out.empty()) out += ", ";
        out += shown;
    }
    if (out.empty()) return "Any file";
    if (others) out += " (other filenames also shown)";
    return out;
}

RezColor mod_resource_status_colour(const RecompLauncherCModResource& r, const LauncherTheme& th) {
    if (r.installed) {
        if (!strcmp(r.type_label, "HD texture pack")) return RezColor{0.25f, 0.8f, 0.35f, 1.0f};
        return th.accent2;
    }
    // These two texts stay muted even for a required resource, so they must be tested before the
    // rule below.
    if (!strcmp(r.status, "Not installed") || !strcmp(r.status, "No texture pack installed")) return th.text_muted;
    // A resource that is not installed warns if it is required or if a path has been chosen for
    // it. An optional one without a path stays muted.
    return r.required || r.path[0] ? th.warn : th.text_muted;
}

void draw_mod_resources(LauncherModel* m, const RecompLauncherCModFeature& f_in) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !p->resource_count || !p->resource_get || !(p->set_resource_path || p->import_resource)) return;
    RecompLauncherCModFeature f = f_in;
    mod_end_texts(&f);
    const int count = p->resource_count(p->user, f.package_id, f.id);
    // Leaves before the heading, so a feature without resources shows no empty section.
    if (count < 1) return;
    static const LauncherTheme plain{};
    const LauncherTheme& th = g_th ? *g_th : plain;

    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.accent));
    ImGui::TextUnformatted("Files");
    ImGui::PopStyleColor();

    // Buttons only record what was asked. Picks and clears go through the provider, so running
    // them after the loop keeps the count and indexes steady while the list is drawn. If two
    // buttons fired in one frame, the later would win.
    ResourceAction action;
    for (int i = 0; i < count; ++i) {
        RecompLauncherCModResource r;
        memset(&r, 0, sizeof r);
        if (!p->resource_get(p->user, f.package_id, f.id, i, &r)) continue;
        mod_end_texts(&r);
        if (kind_is(r, "managed")) continue;
        // The same test as in pick_mod_feature_resource: an importable resource needs
        // import_resource, any other needs set_resource_path. A row is therefore not offered when
        // its pick would be turned down.
        if (!(r.importable && p->import_resource) && !p->set_resource_path) continue;
        const bool dir = mod_resource_is_directory(r);
        const std::string item = std::string("files.") + r.id;
        ImGui::PushID(r.id);

        if (r.required) ImGui::TextUnformatted(r.label);
        else ImGui::Text("%s %s", r.label, "(optional)");
        if (r.description[0]) wrapped(r.description);
        if (!dir) wrapped(("File types: " + mod_file_types(r.patterns)).c_str());
        const RezColor colour = mod_resource_status_colour(r, th);
        wrapped(r.status[0] ? r.status : "Not selected", &colour);
        if (r.path[0]) {
            // Finds what follows the last separator of either style, so "C:\games\disc.bin" shows
            // as "disc.bin" with the full path in the tooltip.
            const char* last = r.path;
            for (const char* c = r.path; *c; ++c)
                if (*c == '/' || *c == '\\') last = c + 1;
            ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
            ImGui::TextUnformatted(last);
            ImGui::PopStyleColor();
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", r.path);
        }

        // The texture pack label is tested first and wins over both the kind and an existing path.
        const char* button = !strcmp(r.type_label, "HD texture pack") ? "Select Texture Pack Folder"
                             : dir ? (r.path[0] ? "Change folder" : "Select folder")
                                   : (r.path[0] ? "Change file" : "Select file");
        if (ImGui::Button(button)) action = {ResourceAction::pick, r};
        ui_note_item(item.c_str());
        if (kind_is(r, "file-or-directory")) {
            ImGui::SameLine();
            if (ImGui::Button("Select folder")) {
                action = {ResourceAction::pick, r};
                // Changes the kind in the copy only, which makes the pick open a folder chooser
                // for this one request.
                snprintf(action.resource.kind, sizeof action.resource.kind, "%s", "directory");
            }
            ui_note_item((item + ".folder").c_str());
        }
        // Required resources get no clear button, and clearing needs set_resource_path because it
        // is done by setting an empty path.
        if (!r.required && r.path[0] && p->set_resource_path) {
            ImGui::SameLine();
            if (ImGui::Button("Clear selection")) action = {ResourceAction::clear, r};
            ui_note_item((item + ".clear").c_str());
        }
        if (dir && r.path[0]) {
            ImGui::SameLine();
            if (ImGui::Button("Open folder")) action = {ResourceAction::open, r};
            ui_note_item((item + ".open").c_str());
        }
        ImGui::PopID();
        ImGui::Spacing();
    }

    const RecompLauncherCModResource& r = action.resource;
    switch (action.kind) {
    case ResourceAction::pick: pick_mod_feature_resource(m, f.package_id, f.id, r, {}); break;
    case ResourceAction::clear:
        if (p->set_resource_path(p->user, f.package_id, f.id, r.id, ""))
            set_message(m, "%s selection cleared. Changes apply on PLAY.", r.label);
        else
            mod_note_error(m);
        break;
    case ResourceAction::open: open_folder(m, r); break;
    case ResourceAction::none: break;
    }
}

void pick_mod_feature_resource(LauncherModel* m, const char* package_id, const char* feature_id,
                               const RecompLauncherCModResource& r_in,
                               std::function<void(const char* path, bool ok)> completion) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !package_id || !feature_id) return;
    RecompLauncherCModResource r = r_in;
    mod_end_texts(&r);
    if (kind_is(r, "managed")) return;
    ModResourcePick pick;
    // Decided once here and carried in the pick, so the completion takes the route that was
    // checked at the start.
    pick.through_prepare = r.importable && p->import_resource;
    if (!pick.through_prepare && !p->set_resource_path) return;
    pick.model = m;
    pick.provider = p;
    pick.package_id = package_id;
    pick.feature_id = feature_id;
    pick.resource_id = r.id;
    pick.resource_label = r.label;
    pick.then = std::move(completion);
    // Captures the whole pick by value, ids and completion included, since the caller's strings
    // may not last as long as the chooser. Model and provider remain plain pointers and must still
    // be valid when it runs.
    auto done = [pick](const char* path) { pick_done(pick, path); };
    if (mod_resource_is_directory(r)) ui_pick_folder(m, r.label, done);
    else ui_pick_file(m, r.label, split_patterns(r.patterns), r.type_label[0] ? r.type_label : nullptr, done);
}

void prompt_missing_mod_resources(LauncherModel* m, const char* package_id, const char* feature_id,
                                  int first_index) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !p->resource_count || !p->resource_get || !(p->set_resource_path || p->import_resource)) return;
    if (!package_id || !feature_id) return;
    // Read again at each step of the walk, as an accepted pick may have changed the resources.
    const int count = p->resource_count(p->user, package_id, feature_id);
    // Starts at most one pick per call. If 1 and 3 are required without a path, the first call
    // picks 1; once that is accepted, the completion calls again from 2, which finds 3.
    for (int i = first_index < 0 ? 0 : first_index; i < count; ++i) {
        RecompLauncherCModResource r;
        memset(&r, 0, sizeof r);
        if (!p->resource_get(p->user, package_id, feature_id, i, &r)) continue;
        mod_end_texts(&r);
        if (!r.required || r.path[0] || kind_is(r, "managed")) continue;
        // The walk's position lives only in this completion.
        const std::string package = package_id, feature = feature_id, label = r.label;
        pick_mod_feature_resource(m, package_id, feature_id, r,
                                  [m, package, feature, label, i](const char* path, bool ok) {
                                      // Only an accepted path continues the walk. An import
                                      // reports false and ends it, as does a refused path, whose
                                      // error note is left standing; a cancelled pick ends it with
                                      // the reminder below.
                                      if (ok) prompt_missing_mod_resources(m, package.c_str(), feature.c_str(), i + 1);
                                      else if (!path)
                                          set_message(m, "%s not selected. Select it under Files before PLAY.",
                                                      label.c_str());
                                  });
        return;
    }
}
