// The Mods page.
#include "launcher/ui/launcher_mods_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_mod_features.h"
#include "launcher/ui/launcher_mod_job.h"
#include "launcher/ui/launcher_mod_options.h"
#include "launcher/ui/launcher_mod_widgets.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

const char* tr(const char* s) {
    return launcher_i18n_text(s);
}

// A null console_id counts as not PS2. The answer hides the install button in package_header and
// makes draw_mods show the feature view with no packages tab.
bool ps2(const LauncherModel* m) {
    return m->console_id && strcmp(m->console_id, "ps2") == 0;
}

// All three feature callbacks must be present. With them, features are the unit that gets
// switched, so the package list drops its enabled tag and the detail pane drops its Enabled box
// and the package options.
bool has_features(const RecompLauncherCModProvider* p) {
    return p && p->feature_count && p->feature_get && p->set_feature_enabled;
}

// Runs after a package switch or an option change, whether or not the provider accepted it.
// Without a BIOS in use, or without a verify context, it does nothing.
void refresh_bios(LauncherModel* m) {
    if (m->bios_used && m->verify_bios_ctx) launcher_model_refresh_bios_status(m);
}

// Text goes through TextUnformatted, so a '%' in a package's version or licence is drawn as it
// stands. A wrap position of 0 means the right edge of the window's content; both pushes need
// their matching pop.
void muted(const LauncherTheme& th, const char* text, bool wrap = false) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    if (wrap) ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text);
    if (wrap) ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// Takes one provider record by index and makes it fit to print. The record is zeroed first, so
// fields the provider leaves alone read as empty or 0, and on false the caller must skip the
// record.
bool read_package(const RecompLauncherCModProvider* p, int index, RecompLauncherCModPackage* out) {
    memset(out, 0, sizeof *out);
    if (!p->package_get(p->user, index, out)) return false;
    // The last byte of each text is forced to zero because the provider fills fixed arrays. A text
    // that filled its array to the end loses its last character, and strlen, snprintf and ImGui
    // stop inside it.
    out->id[sizeof out->id - 1] = out->version[sizeof out->version - 1] = '\0';
    out->name[sizeof out->name - 1] = out->authors[sizeof out->authors - 1] = '\0';
    out->description[sizeof out->description - 1] = out->licence[sizeof out->licence - 1] = '\0';
    out->source_label[sizeof out->source_label - 1] = out->source_url[sizeof out->source_url - 1] = '\0';
    out->problem[sizeof out->problem - 1] = '\0';
    // Keeps the count within the eight links that are handed to the author line: -3 becomes 0 and
    // 12 becomes 8.
    out->link_count = out->link_count < 0 ? 0 : out->link_count > 8 ? 8 : out->link_count;
    for (RecompLauncherCModAuthorLink& l : out->links) l.name[sizeof l.name - 1] = l.url[sizeof l.url - 1] = '\0';
    return true;
}

// Packages that have a settings group are kept off this page. The list and the detail pane both
// ask here, so a hidden package can't be shown through a stale selection.
bool package_listed(const RecompLauncherCModProvider* p, const RecompLauncherCModPackage& pkg) {
    return launcher_mod_package_listed(p, pkg.id) && !launcher_settings_group(pkg.id);
}

void package_header(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!ps2(m) && p->install_package) {
        char label[96];
        snprintf(label, sizeof label, "%s %s", tr("Install"), mod_package_extension(p));
        if (ImGui::Button(label)) mod_install_pick(m);
        ui_note_item("mods.install");
        ImGui::SameLine();
    }
    // Same width as the list pane below. The text is edited in place in the model, where
    // package_list and package_options read it later in the same frame.
    ImGui::SetNextItemWidth(300.0f);
    ImGui::InputTextWithHint("##mod_search", tr("Search mods and options..."), m->mod_search, sizeof m->mod_search);
    if (m->mod_message[0]) {
        ImGui::SameLine();
        ui_text_in(th.warn, m->mod_message);
    }
    ImGui::Spacing();
}

// Draws the left pane and repairs the selection. mod_package_selected is the provider's index, not
// the row on screen, so hiding rows by search doesn't move it.
void package_list(LauncherModel* m, const LauncherTheme& th, bool features) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    ImGui::BeginChild("##mod_list", ImVec2(300.0f, 0.0f), true);
    const int count = p->package_count(p->user);
    if (count < 1) {
        muted(th, tr("No matching packages."));
        ImGui::EndChild();
        return;
    }
    int first = -1, shown = 0;
    bool selected_listed = false;
    for (int i = 0; i < count; ++i) {
        RecompLauncherCModPackage pkg;
        if (!read_package(p, i, &pkg) || !package_listed(p, pkg)) continue;
        // The first listed package is noted before the search filter, and so is whether the
        // selection is still listed. Typing a search that hides the selected package therefore
        // leaves it selected, with its details still open.
        if (first < 0) first = i;
        if (i == m->mod_package_selected) selected_listed = true;
        if (!mod_text_matches(m->mod_search, pkg)) continue;
        ++shown;
        char label[240];
        // The newline puts the version on a second line, which is why the row below has a fixed
        // height of 52.
        snprintf(label, sizeof label, "%s\n%s%s", pkg.name, pkg.version,
                 features ? "" : pkg.enabled ? "  [enabled]" : "  [disabled]");
        // The index keeps rows apart for ImGui when two packages have the same name and version.
        ImGui::PushID(i);
        if (ImGui::Selectable(label, i == m->mod_package_selected, 0, ImVec2(0.0f, 52.0f))) m->mod_package_selected = i;
        if (pkg.has_problem) ui_text_wrapped_in(th.warn, pkg.problem);
        ImGui::PopID();
    }
    if (!shown) muted(th, tr("No matching packages."));
    // Falls back to the first listed package when the old index is gone or hidden. This runs
    // before package_detail, so the detail pane shows the new choice in the same frame. With
    // nothing listed the index stays, and package_detail rejects it.
    if (!selected_listed && first >= 0) m->mod_package_selected = first;
    ImGui::EndChild();
}

// Called each frame that the Remove button is drawn, and returns at once while the popup is
// closed. The title doubles as the popup's id, so it must match the OpenPopup text exactly and is
// left untranslated.
void remove_modal(LauncherModel* m, const RecompLauncherCModPackage& pkg) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!ImGui::BeginPopupModal("Remove mod package?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::Text(tr("Remove %s %s from this installation?"), pkg.name, pkg.version);
    if (ImGui::Button(tr("Cancel"), ImVec2(110.0f, 0.0f))) ImGui::CloseCurrentPopup();
    ImGui::SameLine();
    const bool remove = ImGui::Button(tr("Remove"), ImVec2(110.0f, 0.0f));
    ui_note_item("mods.remove_confirm");
    if (remove) {
        if (p->remove_package(p->user, pkg.id, pkg.version)) {
            // Steps back one so the index doesn't run past a shortened list: removing the last of
            // four, index 3, selects index 2. If that one isn't listed, package_list picks another
            // in the next frame.
            if (m->mod_package_selected > 0) --m->mod_package_selected;
        } else {
            mod_note_error(m);
        }
        // Closes after a refusal too; the failure is reported through mod_note_error, not inside
        // the popup.
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// Draws a drop-down and writes the chosen value, not its label, back into value. That buffer must
// hold 128 bytes, as the one in package_options does. True is returned just when the value differs
// from before.
bool package_choice(const RecompLauncherCModProvider* p, const char* package_id, const RecompLauncherCModOption& o,
                    char* value) {
    char preview[128];
    // Starts from the raw value, so a stored value that matches none of the offered choices still
    // shows up in the closed box. A matching choice replaces it with its label, or with its value
    // when the label is empty.
    snprintf(preview, sizeof preview, "%s", value);
    std::vector<RecompLauncherCModChoice> list;
    for (int i = 0; p->package_choice_get && i < o.choice_count; ++i) {
        RecompLauncherCModChoice c;
        memset(&c, 0, sizeof c);
        if (!p->package_choice_get(p->user, package_id, o.id, i, &c)) continue;
        mod_end_texts(&c);
        list.push_back(c);
        if (strcmp(c.value, value) == 0) snprintf(preview, sizeof preview, "%s", c.label[0] ? c.label : c.value);
    }
    const float w = mod_option_control(o.label);
    ImGui::SetNextItemWidth(w);
    bool changed = false;
    if (ImGui::BeginCombo("##choice", preview)) {
        for (size_t i = 0; i < list.size(); ++i) {
            ImGui::PushID((int)i);
            const bool cur = strcmp(list[i].value, value) == 0;
            // Clicking the choice that is already current is not a change, so the provider isn't
            // asked to store it again.
            if (ImGui::Selectable(list[i].label[0] ? list[i].label : list[i].value, cur) && !cur) {
                snprintf(value, 128, "%s", list[i].value);
                changed = true;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return changed;
}

// Draws the selected package's options from the provider anew each frame. Each control edits a
// local text copy of the value, and a change is sent back as text whatever the option's kind.
void package_options(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModPackage& pkg) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!p->package_option_get || pkg.option_count < 1) return;
    std::string previous;
    bool first = true;
    for (int i = 0; i < pkg.option_count; ++i) {
        RecompLauncherCModOption o;
        memset(&o, 0, sizeof o);
        if (!p->package_option_get(p->user, pkg.id, i, &o)) continue;
        mod_end_texts(&o);
        if (m->mod_search[0]) {
            // Borrows the package search for one option by putting the option's label, description
            // and section into a copy of the package. The id and authors stay, so a search that
            // hits those keeps all options visible, while one that hits only the package's name
            // does not.
            RecompLauncherCModPackage copy = pkg;
            snprintf(copy.name, sizeof copy.name, "%s", o.label);
            mod_copy_text(copy.description, sizeof copy.description,
                          (std::string(o.description) + " " + o.section).c_str());
            if (!mod_text_matches(m->mod_search, copy)) continue;
        }
        // A heading is drawn when the section differs from that of the last option shown, so
        // options filtered out leave no empty heading. Sections A, A, B, A give three headings, as
        // nothing is sorted here. The first flag covers an opening option with an empty section,
        // which would otherwise equal the empty previous.
        if (first || previous != o.section) {
            ImGui::Spacing();
            ui_text_in(th.accent, o.section[0] ? o.section : tr("General"));
            ImGui::Separator();
            previous = o.section;
            first = false;
        }
        ImGui::PushID(o.id);
        char value[128];
        snprintf(value, sizeof value, "%s", o.value_text);
        bool changed = false;
        // The group turns the whole control, however many widgets it has, into one item, so the
        // hover test after EndGroup covers all of it.
        ImGui::BeginGroup();
        if (o.kind == 0) {
            // Switches travel as the words "true" and "false"; any other text, an empty one
            // included, shows as off.
            bool on = strcmp(value, "true") == 0;
            if (ImGui::Checkbox(o.label, &on)) {
                snprintf(value, sizeof value, "%s", on ? "true" : "false");
                changed = true;
            }
        } else if (o.kind == 1) {
            changed = package_choice(p, pkg.id, o, value);
        } else if (o.kind == 3) {
            changed = draw_mod_text_option(m, pkg.id, nullptr, o, value) != 0;
        } else if (o.kind == 4) {
            changed = draw_mod_binding_option(o, value);
        } else {
            // Any kind not named above is treated as an integer.
            changed = draw_mod_integer_option(o, value, sizeof value, false);
        }
        ImGui::EndGroup();
        const std::string item = std::string("mods.package_option.") + o.id;
        ui_note_item(item.c_str());
        if (o.description[0] && ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(420.0f);
            ImGui::TextUnformatted(o.description);
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
        if (changed) {
            // A missing setter counts as a refusal. The local value isn't kept, so the next frame
            // shows whatever the provider then reports.
            if (!p->set_package_option || !p->set_package_option(p->user, pkg.id, o.id, value)) mod_note_error(m);
            refresh_bios(m);
        }
        ImGui::PopID();
    }
}

// Draws the right pane for the selected package. It works on its own copy of the record, so the
// name, id and version stay readable for the rest of the frame even after a removal in the popup.
void package_detail(LauncherModel* m, const LauncherTheme& th, bool features) {
    const RecompLauncherCModProvider* p = m->mod_provider;
    ImGui::SameLine();
    ImGui::BeginChild("##mod_detail", ImVec2(0.0f, 0.0f), true);
    RecompLauncherCModPackage pkg;
    // The index can be out of date or point at a package kept off this page, so it is read and
    // checked again here.
    if (!read_package(p, m->mod_package_selected, &pkg) || !package_listed(p, pkg)) {
        muted(th, tr("Install or select a package to configure it."));
        ImGui::EndChild();
        return;
    }
    ui_text_in(th.accent2, pkg.name);
    ImGui::SameLine();
    muted(th, pkg.version);
    if (pkg.authors[0]) draw_linkified_mod_author(pkg.authors, pkg.links, pkg.link_count, th);
    if (pkg.description[0]) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(pkg.description);
        ImGui::PopTextWrapPos();
    }
    if (pkg.source_url[0]) {
        muted(th, tr("Source: "));
        ImGui::SameLine(0.0f, 0.0f);
        ui_text_link(pkg.source_label[0] ? pkg.source_label : tr("Project page"), pkg.source_url);
    }
    if (pkg.licence[0]) {
        char line[96];
        snprintf(line, sizeof line, tr("License: %s"), pkg.licence);
        muted(th, line);
    }
    ImGui::Spacing();
    if (!features) {
        bool on = pkg.enabled != 0;
        if (ImGui::Checkbox(tr("Enabled"), &on)) {
            // The box shows pkg.enabled, which is read from the provider each frame, so a refused
            // switch falls back to the provider's state.
            if (!p->set_package_enabled || !p->set_package_enabled(p->user, pkg.id, on ? 1 : 0)) mod_note_error(m);
            refresh_bios(m);
        }
    }
    // All three version callbacks are needed to offer a choice; if one is missing the count is 0.
    // The box appears from two versions up, since one leaves nothing to choose.
    const int versions =
        p->version_count && p->version_get && p->select_version ? p->version_count(p->user, pkg.id) : 0;
    if (versions > 1) {
        ImGui::SameLine();
        ImGui::SetNextItemWidth(170.0f);
        if (ImGui::BeginCombo("##mod_version", pkg.version)) {
            for (int i = 0; i < versions; ++i) {
                RecompLauncherCModVersion v;
                memset(&v, 0, sizeof v);
                if (!p->version_get(p->user, pkg.id, i, &v)) continue;
                v.version[sizeof v.version - 1] = '\0';
                ImGui::PushID(i);
                // The provider is asked only on a click, as the right side of && isn't reached
                // otherwise.
                if (ImGui::Selectable(v.version, v.current != 0) && !p->select_version(p->user, pkg.id, &v))
                    mod_note_error(m);
                if (v.current) ImGui::SetItemDefaultFocus();
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tr("Select an installed version (rollback)"));
    }
    if (pkg.removable && p->remove_package) {
        ImGui::SameLine();
        if (ImGui::Button(tr("Remove"))) ImGui::OpenPopup("Remove mod package?");
        ui_note_item("mods.remove");
        // Must be drawn at the same level of the id stack as the OpenPopup call above, or ImGui
        // would not find the popup.
        remove_modal(m, pkg);
    }
    ImGui::Separator();
    if (!features) package_options(m, th, pkg);
    ImGui::EndChild();
}

// "PKG/FEATURE=0|1" read into its parts.
bool split_enable(const char* arg, std::string* package, std::string* feature, int* flag) {
    // Cuts at the first '/' and then at the last '=' after it, so a package name can't contain '/'
    // but a feature name may contain '='. For "a/b=c=1" the parts are "a", "b=c" and 1.
    const char* slash = strchr(arg, '/');
    const char* eq = slash ? strrchr(slash, '=') : nullptr;
    // Refuses an empty package ("/b=1"), an empty feature ("a/=1") and any value but a single 0 or
    // 1 ("a/b=10"). The outputs are untouched in that case.
    if (!slash || !eq || slash == arg || eq == slash + 1 || (strcmp(eq, "=0") != 0 && strcmp(eq, "=1") != 0))
        return false;
    package->assign(arg, (size_t)(slash - arg));
    // The length leaves out both separators: in "a/bc=1" the slash is at 1 and the '=' at 4, which
    // gives 2 characters.
    feature->assign(slash + 1, (size_t)(eq - slash - 1));
    *flag = eq[1] - '0';
    return true;
}

// On a match, rest points into s itself just past the prefix, so it lasts as long as s does.
// Without a match it is left as it was.
bool starts(const char* s, const char* prefix, const char** rest) {
    const size_t n = strlen(prefix);
    if (strncmp(s, prefix, n) != 0) return false;
    *rest = s + n;
    return true;
}

} // namespace

bool mod_text_matches(const char* search, const RecompLauncherCModPackage& pkg) {
    // A null or empty search matches every package, so an unused search box hides nothing.
    if (!search || !*search) return true;
    const std::string h = std::string(pkg.name) + " " + pkg.id + " " + pkg.authors + " " + pkg.description;
    return mod_search_matches(h.c_str(), search);
}

// Draws nothing unless the model offers ROM patches. Each control calls a model function, and the
// settings are read again in the next frame, so the local flag is never written back.
void draw_rom_patch(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !m->rom_patch_offered) return;
    ImGui::BeginChild("##rom_patch", ImVec2(0.0f, 170.0f), true);
    eyebrow_tracked(tr("ROM PATCH"));
    bool on = m->settings.rom_patch_enabled != 0;
    if (ImGui::Checkbox(tr("Enable ROM patch"), &on)) launcher_model_toggle_rom_patch(m);
    // Places the two buttons against the right edge: 95 for Browse, 70 for Clear and 8 between
    // them, so the row starts 173 before the edge.
    ImGui::SameLine(ImGui::GetContentRegionMax().x - 95.0f - 70.0f - 8.0f);
    if (ImGui::Button(tr("Browse..."), ImVec2(95.0f, 28.0f)))
        ui_pick_file(m, "Select ROM patch", {"*.ips", "*.ips32", "*.bps"}, "ROM patches",
                     [m](const char* path) {
                         // A null or empty path leaves the present patch in place. The callback
                         // holds the model by pointer, so the model must still exist when it runs.
                         if (path && *path) launcher_model_set_rom_patch(m, path);
                     });
    ImGui::SameLine(0.0f, 8.0f);
    ImGui::BeginDisabled(m->settings.rom_patch_path[0] == '\0');
    if (ImGui::Button(tr("Clear"), ImVec2(70.0f, 28.0f))) launcher_model_clear_rom_patch(m);
    ui_note_item("mods.rom_patch_clear");
    ImGui::EndDisabled();
    const char* path = m->settings.rom_patch_path;
    char shown[1024];
    // Shortens from the left, which keeps the file name at the end readable. The hover test below
    // applies to this text, so nothing may be drawn between them.
    elide_left(path[0] ? path : tr("No patch selected"), ImGui::GetContentRegionAvail().x, shown, sizeof shown);
    muted(th, shown);
    if (path[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path);
    if (m->rom_patch_message[0]) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(m->rom_patch_message);
        ImGui::PopTextWrapPos();
    }
    if (m->rom_patch_error[0]) ui_text_wrapped_in(th.accent, m->rom_patch_error);
    ImGui::EndChild();
}

void draw_mod_presets(LauncherModel* m, const LauncherTheme& th) {
    const int count = m ? launcher_model_preset_count(m) : 0;
    // Without presets there is no row, and a count above 64 is turned away as a whole, not cut to
    // 64.
    if (count < 1 || count > 64) return;
    const RecompLauncherCModProvider* p = m->mod_provider;
    const char* current = p->current_preset(p->user, &m->settings);
    // "Custom" stays when the provider names no current preset or names one that isn't in the
    // list.
    std::string preview = tr("Custom");
    RecompLauncherCModPreset preset;
    for (int i = 0; i < count; ++i)
        if (current && launcher_model_preset_get(m, i, &preset) && strcmp(preset.name, current) == 0)
            preview = preset.title;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr("Preset"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(280.0f);
    if (ImGui::BeginCombo("##mod_preset", preview.c_str())) {
        for (int i = 0; i < count; ++i) {
            if (!launcher_model_preset_get(m, i, &preset)) continue;
            ImGui::PushID(i);
            const bool cur = current && strcmp(preset.name, current) == 0;
            // Unlike an option's drop-down, picking the current preset applies it again.
            if (ImGui::Selectable(preset.title, cur)) launcher_model_apply_preset(m, preset.name);
            if (preset.description[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", preset.description);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    muted(th, tr("Individual options remain editable."));
    ImGui::Spacing();
}

// Lists the packages the provider could not load, and takes no space when there are none or the
// provider lacks either callback.
void draw_mod_catalog_diagnostics(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    if (!p || !p->catalog_failure_count || !p->catalog_failure_get) return;
    const int count = p->catalog_failure_count(p->user);
    if (count < 1) return;
    char title[128];
    snprintf(title, sizeof title,
             tr(count == 1 ? "%d mod package could not be loaded" : "%d mod packages could not be loaded"), count);
    // ImGui takes the id only from the part after "###". The header therefore stays open or closed
    // as the user left it when the count in the title changes.
    std::string label = std::string(title) + "###mod_catalog_problems";
    if (ImGui::CollapsingHeader(label.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        muted(th, tr("These are not installed. Fix the manifest and restart, or run: rmod manifest <path>"), true);
        for (int i = 0; i < count; ++i) {
            RecompLauncherCModDiagnostic d;
            memset(&d, 0, sizeof d);
            if (!p->catalog_failure_get(p->user, i, &d)) continue;
            d.message[sizeof d.message - 1] = d.subject[sizeof d.subject - 1] = '\0';
            ImGui::PushID(i);
            ui_text_wrapped_in(th.warn, d.message);
            if (d.subject[0]) {
                ImGui::PushTextWrapPos(0.0f);
                ImGui::TextUnformatted(d.subject);
                ImGui::PopTextWrapPos();
            }
            ImGui::PopID();
        }
        ImGui::Spacing();
    }
    ImGui::Separator();
    ImGui::Spacing();
}

void draw_mod_packages(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCModProvider* p = m ? m->mod_provider : nullptr;
    // The two package callbacks are the minimum for this view; the other ones are tested where
    // they are used. The view is also hidden while prepare_running is set.
    if (!p || m->prepare_running || !p->package_count || !p->package_get) return;
    const bool features = has_features(p);
    package_header(m, th);
    // The list comes before the detail pane because it may correct the selection that the pane
    // reads.
    package_list(m, th, features);
    package_detail(m, th, features);
}

// Chooses the page's layout from what the provider can do. The ROM patch section doesn't depend on
// a provider; everything else here does.
void draw_mods(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!p) {
        draw_rom_patch(m, th);
        return;
    }
    // draw_rom_patch makes this test itself; it is repeated so that the gap below isn't drawn
    // without the section.
    if (m->rom_patch_offered) {
        draw_rom_patch(m, th);
        ImGui::Dummy(ImVec2(0.0f, 8.0f));
    }
    draw_mod_presets(m, th);
    draw_mod_catalog_diagnostics(m, th);
    if (!has_features(p)) {
        // The mode is forced where there is just one view, so a value left from another state
        // can't linger. Only the last branch lets the user choose.
        m->mod_page_mode = 1;
        draw_mod_packages(m, th);
    } else if (ps2(m)) {
        m->mod_page_mode = 0;
        draw_mod_features(m, th);
    } else {
        if (ImGui::RadioButton(tr("Features"), m->mod_page_mode == 0)) m->mod_page_mode = 0;
        ImGui::SameLine();
        if (ImGui::RadioButton(tr("Installed packages"), m->mod_page_mode == 1)) m->mod_page_mode = 1;
        ImGui::Spacing();
        if (m->mod_page_mode == 0)
            draw_mod_features(m, th);
        else
            draw_mod_packages(m, th);
    }
}

// Commands are told apart by prefix, and a null model or command is reported as not a mod command.
// Once "mod-enable:" has matched, a bad argument gives 0 with a message instead of -1.
int mods_debug_command(LauncherModel* m, const char* cmd) {
    const char* arg = nullptr;
    if (!m || !cmd) return -1;
    if (starts(cmd, "mod-install:", &arg)) return mod_install_path(m, arg);
    if (strcmp(cmd, "mod-disable-all") == 0) return mod_disable_all(m);
    if (!starts(cmd, "mod-enable:", &arg)) return -1;
    std::string package, feature;
    int flag = 0;
    const RecompLauncherCModProvider* p = m->mod_provider;
    if (!split_enable(arg, &package, &feature, &flag)) {
        mod_copy_text(m->mod_message, sizeof m->mod_message, "A mod switch is PACKAGE/FEATURE=0|1.");
        return 0;
    }
    // Without a provider or its feature callbacks the count is 0, the loop is skipped and the
    // answer is "No such mod feature."
    const int count = p && p->feature_count && p->feature_get ? p->feature_count(p->user) : 0;
    for (int i = 0; i < count; ++i) {
        RecompLauncherCModFeature f;
        if (!mod_read_feature(p, i, &f)) continue;
        // Both names must match exactly, since two packages may use the same feature id.
        if (package == f.package_id && feature == f.id) return change_mod_feature(m, f, flag != 0);
    }
    mod_copy_text(m->mod_message, sizeof m->mod_message, "No such mod feature.");
    return 0;
}
