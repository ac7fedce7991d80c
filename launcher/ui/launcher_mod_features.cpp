// The Mods page's feature view and Quick Mods.
#include "launcher/ui/launcher_mod_features.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_resources.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

// Packages treated as settings, not mods: the feature view and Quick Mods leave them out, and
// "Disable all" does not touch them. Ids are compared exactly, including case.
const char* const kSettingsPackages[] = {
    "psx.enhancement.crt-filter",          "psx.enhancement.image-filtering", "psx.enhancement.internal-resolution",
    "psx.enhancement.pgxp",                "psx.enhancement.enhanced-audio",  "psx.feature.rewind",
    "psx.runtime.settings",
};

// The row's tooltip and the detail pane share these two texts; both pass them through tr when
// drawing.
const char kExperimentalText[] = "Works, but has not been validated on this game. Expect rough edges, and turn it "
                                 "off if something looks wrong.";
const char kDeveloperText[] = "A work-in-progress instrument rather than a player feature. Released builds do not "
                              "include it -- you are seeing it because this is a local build.";

const char* tr(const char* s) {
    return launcher_i18n_text(s);
}

// The provider's callbacks are optional. The code that lists or bulk-changes features checks these
// three once here and then calls them without further tests.
bool has_features(const RecompLauncherCModProvider* p) {
    return p && p->feature_count && p->feature_get && p->set_feature_enabled;
}

bool ps2(const LauncherModel* m) {
    return m->console_id && strcmp(m->console_id, "ps2") == 0;
}

// The record is cleared before the call, so fields the provider leaves alone read as zero, and
// mod_end_texts runs before the texts are used. After false, the record must not be used.
bool read_feature(const RecompLauncherCModProvider* p, int index, RecompLauncherCModFeature* out) {
    memset(out, 0, sizeof *out);
    if (!p->feature_get(p->user, index, out)) return false;
    mod_end_texts(out);
    return true;
}

// Called after features were switched; does nothing unless the model uses a BIOS and has a
// verification context.
void refresh_bios(LauncherModel* m) {
    if (m->bios_used && m->verify_bios_ctx) launcher_model_refresh_bios_status(m);
}

bool is_advanced(const RecompLauncherCModFeature& f) {
    return strcmp(f.group, "Advanced") == 0;
}
bool is_debug_server(const RecompLauncherCModFeature& f) {
    return strcmp(f.id, "debug-server") == 0;
}

// Listed in the view: the listing rules, not a Settings package, and not an
// "osd" whose package also has "inputs".
bool view_lists(const RecompLauncherCModProvider* p, const RecompLauncherCModFeature& f) {
    // The hidden "osd" feature stays reachable: detail_input_display offers it as a combo on its
    // "inputs" sibling.
    if (!launcher_mod_feature_listed(p, &f) || mod_settings_package(f.package_id)) return false;
    return !(strcmp(f.id, "osd") == 0 && diagnostic_sibling(p, f, "inputs", nullptr));
}

// Joins the texts with spaces and searches them as one string, so a query may run from one field
// into the next. The stability words are added because the record holds only a number:
// "experimental" finds features with stability 1.
bool feature_matches(const RecompLauncherCModFeature& f, const char* search) {
    if (!search || !*search) return true;
    std::string h;
    for (const char* s : {f.name, f.id, f.group, f.authors, f.description, f.package_name, f.package_id, f.notice})
        h += std::string(h.empty() ? "" : " ") + s;
    if (f.stability == 1) h += " EXPERIMENTAL";
    if (f.stability == 2) h += " DEVELOPER";
    return mod_search_matches(h.c_str(), search);
}

// TextUnformatted prints the text as it is, so a percent sign in a mod's name is not read as a
// format.
void muted(const LauncherTheme& th, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

void header_row(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    // The install button needs both a console other than ps2 and a provider that can install
    // packages.
    if (!ps2(m) && p->install_package) {
        char label[96];
        snprintf(label, sizeof label, tr("Install %s"), mod_package_extension(p));
        if (ImGui::Button(label)) mod_install_pick(m);
        ui_note_item("mods.install");
        ImGui::SameLine();
    }
    if (ImGui::Button(tr("Disable all"))) mod_disable_all(m);
    ui_note_item("mods.disable_all");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tr(ps2(m) ? "Disable every mod feature" : "Disable every installed mod feature"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(300.0f);
    // Writes straight into the model. The header is drawn before the rows are collected, so a
    // typed letter filters the list in the same frame.
    ImGui::InputTextWithHint("##mod_search", tr(ps2(m) ? "Search mods..." : "Search features, groups, packages..."),
                             m->mod_search, sizeof m->mod_search);
    if (m->mod_message[0]) ui_text_wrapped_in(th.warn, m->mod_message);
    ImGui::Spacing();
}

// Looks at the last item drawn, so it must directly follow the badge it explains.
void stability_tooltip(int stability) {
    if (!ImGui::IsItemHovered()) return;
    ImGui::SetTooltip("%s\n%s", stability == 1 ? "EXPERIMENTAL" : "DEVELOPER",
                      tr(stability == 1 ? kExperimentalText : kDeveloperText));
}

// Draws one row and reports a click through `select` without changing the model, so the remaining
// rows are still compared with the old selection.
void draw_row(LauncherModel* m, const LauncherTheme& th, const ModFeatureListItem& it, int* select) {
    const RecompLauncherCModFeature& f = it.feature;
    // Two packages may use the same feature id, so both ids go on the ImGui stack. The two PopID
    // calls at the end match them.
    ImGui::PushID(f.package_id);
    ImGui::PushID(f.id);
    bool on = f.enabled != 0;
    // The change goes to the provider at once. `f` is a copy made before it, so the rest of this
    // row still shows the former state until the next frame.
    if (ImGui::Checkbox("##enabled", &on)) change_mod_feature(m, f, on);
    char name[48];
    snprintf(name, sizeof name, "mods.enabled.%d", it.index);
    ui_note_item(name);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s %s\n%s%s%s", tr(f.enabled ? "Disable" : "Enable"), f.name, f.description,
                          f.notice[0] ? "\n" : "", f.notice);
    if (f.notice_is_warning) {
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.warn));
        ImGui::TextUnformatted("!");
        ImGui::PopStyleColor();
        if (f.notice[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", f.notice);
    }
    if (f.stability == 1 || f.stability == 2) {
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(f.stability == 1 ? th.warn : th.accent2));
        ImGui::TextUnformatted(f.stability == 1 ? "EXP" : "DEV");
        ImGui::PopStyleColor();
        stability_tooltip(f.stability);
    }
    ImGui::SameLine();
    char label[320];
    // The package name gets a second line only when it differs from the feature's name.
    if (f.package_name[0] && strcmp(f.package_name, f.name) != 0)
        snprintf(label, sizeof label, "%s\n%s", f.name, f.package_name);
    else
        snprintf(label, sizeof label, "%s", f.name);
    // Compares the provider's index, not the position in the list, which changes with sorting and
    // searching.
    if (ImGui::Selectable(label, it.index == m->mod_feature_index, 0, ImVec2(0.0f, 44.0f))) *select = it.index;
    ImGui::PopID();
    ImGui::PopID();
}

// Rows must arrive sorted by group: a header is drawn wherever the group differs from the row
// before, and `open` then holds for the rows up to the next header.
void draw_list(LauncherModel* m, const LauncherTheme& th, const ModFeatureRows& rows) {
    ImGui::BeginChild("##mod_feature_list", ImVec2(330.0f, 0.0f), true);
    int select = -1;
    const bool searching = m->mod_search[0] != '\0';
    bool open = true;
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        const RecompLauncherCModFeature& f = rows.rows[i].feature;
        if (i == 0 || strcmp(rows.rows[i - 1].feature.group, f.group) != 0) {
            // A search opens each group, so that a match cannot stay hidden under a collapsed
            // header.
            if (searching) ImGui::SetNextItemOpen(true);
            char label[128];
            // ImGui takes the header's ID from "###" onwards. The translated "General" can
            // therefore change with the language without losing the open state.
            snprintf(label, sizeof label, "%s###%s", f.group[0] ? f.group : tr("General"),
                     f.group[0] ? f.group : "##general");
            open = ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen);
        }
        if (open) draw_row(m, th, rows.rows[i], &select);
    }
    // `listed` counts features before the search filter, which tells an empty search result from
    // an empty installation.
    if (rows.rows.empty()) muted(th, tr(rows.listed > 0 ? "No matching features." : "No mod features installed."));
    // Applied after the loop but before the detail pane is drawn, so a click shows its details in
    // the same frame.
    if (select >= 0) m->mod_feature_index = select;
    ImGui::EndChild();
}

void section(const LauncherTheme& th, const char* title) {
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.accent));
    ImGui::TextUnformatted(title);
    ImGui::PopStyleColor();
    ImGui::Separator();
}

// Builds a line such as "From Night Pack 1.2": the package id stands in for a missing name, and
// the space before the version appears only if there is one.
void detail_origin(const LauncherTheme& th, const RecompLauncherCModFeature& f) {
    char from[300];
    snprintf(from, sizeof from, "%s %s%s%s", tr("From"), f.package_name[0] ? f.package_name : f.package_id,
             f.version[0] ? " " : "", f.version);
    muted(th, from);
    if (f.authors[0]) draw_linkified_mod_author(f.authors, f.links, f.link_count, th);
    if (f.source_url[0]) {
        muted(th, tr("Source: "));
        ImGui::SameLine(0.0f, 0.0f);
        ui_text_link(f.source_label[0] ? f.source_label : tr("Project page"), f.source_url);
    }
}

void detail_camera(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f) {
    ImGui::Separator();
    section(th, tr("3D camera controls"));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(tr(f.enabled ? "This mod adds live camera input. Review the current right-stick and "
                                          "keyboard bindings before playing."
                                        : "Enable this feature to expose its camera bindings on the Controller page."));
    ImGui::PopTextWrapPos();
    // The button exists only while the feature is on, because the && skips the call otherwise.
    if (f.enabled && ImGui::Button(tr("Review Camera Bindings"))) launcher_model_open_config(m, 0);
    ImGui::Spacing();
}

void detail_input_display(LauncherModel* m, const RecompLauncherCModFeature& f) {
    RecompLauncherCModFeature osd;
    // Shown on the "inputs" feature alone, and only if its package also has an "osd". The combo
    // then switches that sibling, not the feature whose details are open.
    if (strcmp(f.id, "inputs") != 0 || !diagnostic_sibling(m->mod_provider, f, "osd", &osd)) return;
    ImGui::Spacing();
    ImGui::TextUnformatted(tr("Input Display"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220.0f);
    if (ImGui::BeginCombo("##input_display", tr(osd.enabled ? "On" : "Off"))) {
        if (ImGui::Selectable(tr("Off"), !osd.enabled)) change_mod_feature(m, osd, false);
        if (ImGui::Selectable(tr("On"), osd.enabled != 0)) change_mod_feature(m, osd, true);
        ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered() && osd.description[0]) ImGui::SetTooltip("%s", osd.description);
}

// Needs both callbacks, one to read and one to set. An option that cannot be read is skipped, and
// the others keep their own index.
void detail_options(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!p->option_get || !p->set_option || f.option_count < 1) return;
    ImGui::Spacing();
    ImGui::Separator();
    std::string previous;
    for (int i = 0; i < f.option_count; ++i) {
        RecompLauncherCModOption o;
        if (!mod_read_option(p, f.package_id, &f, i, &o)) continue;
        // A heading is drawn when the section differs from that of the option before. Options come
        // in the provider's order, so a section that returns later gets its heading again.
        if (previous != o.section) {
            section(th, o.section[0] ? o.section : tr("Configuration"));
            previous = o.section;
        }
        draw_mod_feature_option(m, f, o);
    }
}

// Asks the provider for its findings about this feature on each draw; without the callbacks or
// findings not even the heading appears.
void detail_validation(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!p->validation_count || !p->validation_get) return;
    const int n = p->validation_count(p->user, f.package_id, &f);
    if (n < 1) return;
    ImGui::Spacing();
    section(th, tr("Validation"));
    for (int i = 0; i < n; ++i) {
        RecompLauncherCModDiagnostic d;
        memset(&d, 0, sizeof d);
        if (!p->validation_get(p->user, f.package_id, &f, i, &d)) continue;
        // The four texts are ended here because this record does not pass through read_feature.
        d.subject[sizeof d.subject - 1] = d.message[sizeof d.message - 1] = '\0';
        d.package_id[sizeof d.package_id - 1] = d.feature_id[sizeof d.feature_id - 1] = '\0';
        ImGui::PushID(i);
        ui_text_wrapped_in(d.severity == 2 ? th.warn : th.text_muted, d.message);
        char line[400];
        if (d.subject[0]) {
            snprintf(line, sizeof line, tr("Resource: %s"), d.subject);
            muted(th, line);
        }
        if (d.feature_id[0]) {
            // With both ids the line reads "Also involved: pack / feature"; without a package id
            // the separator is left out as well.
            snprintf(line, sizeof line, tr("Also involved: %s%s%s"), d.package_id, d.package_id[0] ? " / " : "",
                     d.feature_id);
            muted(th, line);
        }
        ImGui::PopID();
    }
}

// Continues to the right of the list, so it must follow draw_list directly.
void draw_detail(LauncherModel* m, const LauncherTheme& th, const ModFeatureRows& rows) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    ImGui::SameLine();
    ImGui::BeginChild("##mod_feature_detail", ImVec2(0.0f, 0.0f), true);
    RecompLauncherCModFeature f;
    // Reads the feature afresh instead of using `rows`, since the list may just have changed the
    // selection or a switch. The index is checked against the listing rules again, and the child
    // window is ended on this early return too.
    if (rows.listed < 1 || !read_feature(p, m->mod_feature_index, &f) || !view_lists(p, f)) {
        muted(th, tr("Install or select a feature to configure it."));
        ImGui::EndChild();
        return;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.accent2));
    ImGui::TextUnformatted(f.name);
    ImGui::PopStyleColor();
    if (m->quick_mods_offered && p->set_quick_mod) {
        bool quick = f.show_in_quick_mods != 0;
        // The provider is called only when the box was clicked. The box takes its state from the
        // provider's record each frame, so a refused change falls back by itself.
        if (ImGui::Checkbox(tr("Show in Quick Mods"), &quick) &&
            !p->set_quick_mod(p->user, f.package_id, f.id, quick ? 1 : 0))
            mod_note_error(m);
    }
    if (f.stability == 1 || f.stability == 2) {
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(f.stability == 1 ? th.warn : th.accent2));
        ImGui::TextUnformatted(f.stability == 1 ? "EXPERIMENTAL" : "DEVELOPER");
        ImGui::PopStyleColor();
    }
    if (f.group[0]) {
        ImGui::SameLine();
        muted(th, f.group);
    }
    detail_origin(th, f);
    if (f.stability == 1 || f.stability == 2) {
        ui_text_wrapped_in(f.stability == 1 ? th.warn : th.accent2,
                         tr(f.stability == 1 ? kExperimentalText : kDeveloperText));
        ImGui::Spacing();
    }
    if (f.description[0]) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(f.description);
        ImGui::PopTextWrapPos();
    }
    ImGui::Spacing();
    if (f.camera_controls) detail_camera(m, th, f);
    detail_input_display(m, f);
    detail_options(m, th, f);
    draw_mod_resources(m, f);
    if (f.notice[0]) {
        ImGui::Spacing();
        ui_text_wrapped_in(f.notice_is_warning ? th.warn : th.text_muted, f.notice);
    }
    detail_validation(m, th, f);
    ImGui::EndChild();
}

} // namespace

// Null is not a settings package, so the caller needs no test of its own.
bool mod_settings_package(const char* id) {
    if (!id) return false;
    for (const char* s : kSettingsPackages)
        if (strcmp(s, id) == 0) return true;
    return false;
}

// An empty or null search matches everything. Only A to Z are folded, so "PGXP" finds "pgxp",
// while bytes outside ASCII must be equal.
bool mod_search_matches(const char* haystack, const char* search) {
    if (!search || !*search) return true;
    auto lower = [](const char* s) {
        std::string out = s ? s : "";
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return out;
    };
    return lower(haystack).find(lower(search)) != std::string::npos;
}

// "Advanced" goes after all other groups, and "debug-server" goes last within its group: Video,
// Audio and Advanced become Audio, Video, Advanced. An empty group sorts first. Package id and
// feature id settle equal names, so the order does not depend on the provider's.
bool mod_feature_less(const ModFeatureListItem& a, const ModFeatureListItem& b) {
    const RecompLauncherCModFeature &x = a.feature, &y = b.feature;
    if (is_advanced(x) != is_advanced(y)) return !is_advanced(x);
    if (int c = strcmp(x.group, y.group)) return c < 0;
    if (is_debug_server(x) != is_debug_server(y)) return !is_debug_server(x);
    if (int c = strcmp(x.name, y.name)) return c < 0;
    if (int c = strcmp(x.package_id, y.package_id)) return c < 0;
    return strcmp(x.id, y.id) < 0;
}

// Collects the rows to draw and works out a valid selection without changing the model;
// draw_mod_features stores the result.
ModFeatureRows mod_feature_rows(const LauncherModel* m, const char* search) {
    ModFeatureRows out;
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!has_features(p)) return out;
    const int count = p->feature_count(p->user);
    if (count < 1) return out;
    // Brings an old index back into range after features went away: 9 with five features becomes
    // 4.
    out.selected = std::max(0, std::min(m->mod_feature_index, count - 1));
    bool selected_listed = false;
    for (int i = 0; i < count; ++i) {
        ModFeatureListItem it;
        it.index = i;
        if (!read_feature(p, i, &it.feature) || !view_lists(p, it.feature)) continue;
        // Counted before the search is applied; draw_list and draw_detail rely on this to tell
        // "none match" from "none there".
        ++out.listed;
        if (out.first_listed < 0) out.first_listed = i;
        if (i == out.selected) selected_listed = true;
        if (feature_matches(it.feature, search)) out.rows.push_back(it);
    }
    std::stable_sort(out.rows.begin(), out.rows.end(), mod_feature_less);
    // A listed selection survives even when the search hides its row. One that is not listed moves
    // to the top row, or to the first listed feature if the search leaves no rows.
    if (out.listed > 0 && !selected_listed) out.selected = out.rows.empty() ? out.first_listed : out.rows[0].index;
    return out;
}

const char* mod_package_extension(const RecompLauncherCModProvider* p) {
    return p && p->package_extension && *p->package_extension ? p->package_extension : ".kestmod";
}

const char* mod_package_file_label(const RecompLauncherCModProvider* p) {
    return p && p->package_file_label && *p->package_file_label ? p->package_file_label
                                                                 : "Kestrune mod package (.kestmod)";
}

// Returns 1 only when the provider accepted the package. An empty path, as after a cancelled pick,
// ends quietly with 0; a refusal or a provider that cannot install leaves an error note.
int mod_install_path(LauncherModel* m, const char* path) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!m || !path || !*path) return 0;
    if (!p || !p->install_package || !p->install_package(p->user, path)) {
        mod_note_error(m);
        return 0;
    }
    mod_copy_text(m->mod_message, sizeof m->mod_message, "Package installed. Changes apply when you press PLAY.");
    return 1;
}

void mod_install_pick(LauncherModel* m) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    // The extension already holds its dot, so adding "*" gives a pattern such as "*.kestmod".
    ui_pick_file(m, "Install Mod Package", {std::string("*") + mod_package_extension(p)}, mod_package_file_label(p),
                 [m](const char* path) { mod_install_path(m, path); });
}

// Works as all or nothing: either every eligible feature is switched off, or those already
// switched off are turned on again. Returns 1 for success, also when there was nothing to disable.
int mod_disable_all(LauncherModel* m) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!has_features(p)) return 0;
    const int count = p->feature_count(p->user);
    // All records are read before the first change, so an unreadable one stops the work with
    // nothing altered. The vector keeps its size from here on, which keeps the pointers in `done`
    // valid.
    std::vector<RecompLauncherCModFeature> all(count > 0 ? (size_t)count : 0);
    for (int i = 0; i < count; ++i) {
        if (!read_feature(p, i, &all[(size_t)i])) {
            mod_note_error(m);
            return 0;
        }
    }
    std::vector<const RecompLauncherCModFeature*> done;
    bool refused = false;
    for (const RecompLauncherCModFeature& f : all) {
        // Settings packages, concealed features and those already off are left alone. They never
        // enter `done`, so the undo cannot switch on something that was off before.
        if (mod_settings_package(f.package_id) || launcher_mod_feature_concealed(p, &f) || !f.enabled) continue;
        if (!p->set_feature_enabled(p->user, f.package_id, f.id, 0)) {
            refused = true;
            break;
        }
        done.push_back(&f);
    }
    if (!refused) {
        refresh_bios(m);
        mod_copy_text(m->mod_message, sizeof m->mod_message, "All mod features disabled. Changes apply on PLAY.");
        return 1;
    }
    // The provider's reason is copied first, because the undo calls below go to the same provider
    // and could replace its last error.
    char why[256] = "";
    mod_copy_text(why, sizeof why, mod_last_error_text(p->last_error, p->user));
    // Undoes in reverse order: if A and B were switched off and C refused, B comes back first,
    // then A.
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        p->set_feature_enabled(p->user, (*it)->package_id, (*it)->id, 1);
    if (why[0])
        mod_copy_text(m->mod_message, sizeof m->mod_message, why);
    else
        mod_note_error(m);
    return 0;
}

// The one path for switching a single feature, used by the rows, the Input Display combo and Quick
// Mods. The provider is called only if the Mods page may be opened and the feature is listed; any
// failed condition leads to the error note.
int change_mod_feature(LauncherModel* m, const RecompLauncherCModFeature& f, bool enable) {
    if (!m) return 0;
    const RecompLauncherCModProvider* p = m->mod_provider;
    int ok = 0;
    if (p && p->set_feature_enabled && launcher_model_can_open_mods(m) && launcher_mod_feature_listed(p, &f) &&
        p->set_feature_enabled(p->user, f.package_id, f.id, enable ? 1 : 0)) {
        ok = 1;
        // Resources are asked for only after a successful enable; switching off needs none.
        if (enable) prompt_missing_mod_resources(m, f.package_id, f.id, 0);
    } else {
        mod_note_error(m);
    }
    refresh_bios(m);
    return ok;
}

// Finds another feature of the same package by its id; the first match wins. `out` may be null
// when only its existence matters, and it is written only on a match.
bool diagnostic_sibling(const RecompLauncherCModProvider* p, const RecompLauncherCModFeature& f, const char* id,
                        RecompLauncherCModFeature* out) {
    if (!p || !p->feature_count || !p->feature_get || !id) return false;
    const int count = p->feature_count(p->user);
    RecompLauncherCModFeature g;
    for (int i = 0; i < count; ++i) {
        if (!read_feature(p, i, &g)) continue;
        if (strcmp(g.package_id, f.package_id) == 0 && strcmp(g.id, id) == 0) {
            if (out) *out = g;
            return true;
        }
    }
    return false;
}

// Order matters: the header edits the search text, the rows are built from it, the corrected
// selection is stored, and then the list and the details read it. Nothing is drawn while a
// preparation runs.
void draw_mod_features(LauncherModel* m, const LauncherTheme& th) {
    if (!m || m->prepare_running || !has_features(m->mod_provider)) return;
    header_row(m, th);
    ModFeatureRows rows = mod_feature_rows(m, m->mod_search);
    m->mod_feature_index = rows.selected;
    draw_list(m, th, rows);
    draw_detail(m, th, rows);
}

// Shows the features marked for Quick Mods, sorted like the main list but without group headers.
// The title appears even when there is no usable provider.
void draw_quick_mods(LauncherModel* m, const LauncherTheme&) {
    eyebrow_tracked(tr("Quick Mods"));
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!has_features(p)) return;
    std::vector<ModFeatureListItem> rows;
    const int count = p->feature_count(p->user);
    for (int i = 0; i < count; ++i) {
        ModFeatureListItem it;
        it.index = i;
        if (!read_feature(p, i, &it.feature) || !it.feature.show_in_quick_mods) continue;
        // Uses the basic listing rule, not view_lists, so the "osd" exception of the feature view
        // does not apply here.
        if (mod_settings_package(it.feature.package_id) || !launcher_mod_feature_listed(p, &it.feature)) continue;
        rows.push_back(it);
    }
    std::stable_sort(rows.begin(), rows.end(), mod_feature_less);
    // When mods may not be changed, the rows stay visible but greyed out. change_mod_feature tests
    // the same condition.
    ImGui::BeginDisabled(!launcher_model_can_open_mods(m));
    ImGui::BeginChild("##quick_mod_list", ImVec2(0.0f, 0.0f), false);
    for (const ModFeatureListItem& it : rows) {
        const RecompLauncherCModFeature& f = it.feature;
        ImGui::PushID(f.package_id);
        ImGui::PushID(f.id);
        bool on = f.enabled != 0;
        bool toggle = ImGui::Checkbox("##enabled", &on);
        bool hovered = ImGui::IsItemHovered();
        ImGui::SameLine();
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(f.name);
        ImGui::PopTextWrapPos();
        // A click on the name acts like one on the box, and hovering either shows the tooltip.
        toggle = toggle || ImGui::IsItemClicked();
        hovered = hovered || ImGui::IsItemHovered();
        // The feature's own warning goes before the general mod message, which may hold the reason
        // for a refused change.
        if (hovered && f.notice_is_warning && f.notice[0]) ImGui::SetTooltip("%s", f.notice);
        else if (hovered && m->mod_message[0]) ImGui::SetTooltip("%s", m->mod_message);
        // Uses the opposite of the stored state, not `on`, because a click on the name leaves `on`
        // unchanged.
        if (toggle) change_mod_feature(m, f, !f.enabled);
        ImGui::PopID();
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::EndDisabled();
}
