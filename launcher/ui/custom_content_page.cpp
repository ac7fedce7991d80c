// The Custom Content page: the import row, the import's status, the review
// of an import, and the installed content with its folders and removal.
// Everything the page shows lives in the model or the host's provider.
#include "launcher/ui/custom_content_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_launch.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

// The bytes of a fixed text field up to its terminator or its end.
template <size_t N>
std::string field(const char (&text)[N]) {
    return std::string(text, strnlen(text, N));
}

// "a, b,,c" -> {"a", "b", "c"} when trimming; every piece as it stands
// otherwise.
std::vector<std::string> split_patterns(const std::string& list, bool trim) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = list.find(',', start);
        std::string piece = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (trim) {
            const size_t a = piece.find_first_not_of(" \t");
            // A piece made only of blanks becomes empty and is dropped. When a is found,
            // find_last_not_of finds something too, so the length is valid.
            piece = a == std::string::npos ? std::string() : piece.substr(a, piece.find_last_not_of(" \t") - a + 1);
            if (!piece.empty()) out.push_back(piece);
        } else {
            // Empty pieces are kept here: "a,,b" gives three, and an empty list gives one empty
            // piece, which is why browse_review_path tests its patterns before it calls.
            out.push_back(piece);
        }
        // The test comes after the piece is stored, so the text behind the last comma is not lost.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

bool is_music_type(const LauncherModel* m, const char* id) {
    const RecompLauncherCMusicPackInfo* info = m->music_pack_info;
    // Without pack information no type counts as music, and content_pick uses its general titles.
    if (!info) return false;
    // Either id may be null and strcmp must not be given a null pointer, so each is tested before
    // it is compared.
    return (info->type_id && !strcmp(info->type_id, id)) || (info->alt_type_id && !strcmp(info->alt_type_id, id));
}

ImVec4 colour(const RezColor& c) {
    return ImGui::ColorConvertU32ToFloat4(ui_col(c));
}

void heading(const LauncherTheme& th, const char* text) {
    // The text goes through "%s" so that a percent sign in a title from the provider is printed
    // and not read as a format.
    ImGui::TextColored(colour(th.accent2), "%s", text);
}

bool named_button(const char* item, const char* label, const ImVec2& size = ImVec2(0, 0)) {
    const bool pressed = ImGui::Button(label, size);
    // The name must be noted directly after the button, while it is still the last item; the
    // result is therefore held back until the note is made.
    ui_note_item(item);
    return pressed;
}

bool named_small(const char* item, const char* label) {
    const bool pressed = ImGui::SmallButton(label);
    ui_note_item(item);
    return pressed;
}

// The first file type and the first folder type with an id; only when the
// provider can import and report a status.
struct ImportTypes {
    RecompLauncherCCustomContentType file{}, folder{};
    // file and folder hold a real type only when their flag is set; otherwise they stay zeroed.
    bool have_file = false, have_folder = false;
};

ImportTypes import_types(const LauncherModel* m) {
    ImportTypes t;
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    if (!c->import || !c->status || !c->type_count || !c->type_get) return t;
    const int n = c->type_count(c->user);
    // Stops once both kinds are found. For a file type, a folder type and another file type, the
    // first two are taken and the third is not read.
    for (int i = 0; i < n && !(t.have_file && t.have_folder); ++i) {
        RecompLauncherCCustomContentType one;
        // The record is uninitialised until the getter succeeds, so its id may only be read after
        // that test. A type without an id could not be named in an import and is skipped.
        if (!launcher_model_custom_content_type_get(m, i, &one) || !one.id[0]) continue;
        if (one.folder && !t.have_folder) {
            t.folder = one;
            t.have_folder = true;
        } else if (!one.folder && !t.have_file) {
            t.file = one;
            t.have_file = true;
        }
    }
    return t;
}

void draw_import_row(LauncherModel* m) {
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    const ImportTypes t = import_types(m);
    const RecompLauncherCCustomContentType* pick = nullptr;
    bool drew = false;
    // No second import can be started while one is running, while a name is being asked for or
    // while the picker is open. The folder button further down lies outside this block and stays
    // usable.
    ImGui::BeginDisabled(launcher_model_custom_content_busy(m) || m->content_name_prompt || g_picker.open);
    if (t.have_file) {
        if (named_button("content.import_file", launcher_i18n_text("Import..."), ImVec2(140, 34))) pick = &t.file;
        if (t.file.description[0]) ui_item_tooltip(UI_DELAY_NORMAL, t.file.description);
        drew = true;
    }
    if (t.have_folder) {
        // SameLine is used only after an earlier button; without one it would attach this button
        // to whatever was drawn before the row.
        if (drew) ImGui::SameLine();
        if (named_button("content.import_folder", launcher_i18n_text("Import folder..."), ImVec2(160, 34)))
            pick = &t.folder;
        if (t.folder.description[0]) ui_item_tooltip(UI_DELAY_NORMAL, t.folder.description);
        drew = true;
    }
    ImGui::EndDisabled();
    if (c->open_folder) {
        if (drew) ImGui::SameLine();
        if (named_button("content.open_root", launcher_i18n_text("Open folder"), ImVec2(140, 34)))
            launcher_model_custom_content_open_folder(m, "");
    }
    // pick points into the local t. That is enough because content_pick copies the id, filter and
    // patterns it needs before it returns, and its callback holds its own copy of the id.
    if (pick) content_pick(m, pick);
}

void draw_status(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCCustomContentStatus& s = m->content_status;
    ImGui::Spacing();
    // The provider's own title wins. Without one, a busy import comes first, then state 2 reads as
    // complete, and whatever is left reads as failed.
    const char* title = s.title[0]                          ? s.title
                        : launcher_model_custom_content_busy(m) ? launcher_i18n_text("Importing custom content...")
                        : s.state == 2                          ? launcher_i18n_text("Import complete.")
                                                                : launcher_i18n_text("Import failed.");
    ui_text_wrapped_in(s.state == 3 ? th.warn : s.state == 2 ? th.good : th.accent, title);
    if (s.state == 1) {
        char overlay[32];
        // A negative progress means the amount is unknown: the bar stays empty and says so in
        // words. A progress of 45 gives the text "45%" and a fill of 0.45.
        if (s.progress >= 0) {
            snprintf(overlay, sizeof overlay, "%d%%", s.progress);
            ui_progress_bar((float)s.progress / 100.0f, ImVec2(-1.0f, 22.0f), overlay);
        } else {
            ui_progress_bar(0.0f, ImVec2(-1.0f, 22.0f), launcher_i18n_text("Working..."));
        }
    }
    if (s.message[0]) ui_text_wrapped_in(th.text, s.message);
}

// The label of the option whose value is the answer (its value when it has
// no label), else the answer itself.
std::string choice_preview(const LauncherModel* m, const RecompLauncherCCustomContentDetail& d, const char* answer) {
    for (int j = 0; j < d.choice_count; ++j) {
        RecompLauncherCCustomContentOption o;
        if (!launcher_model_custom_content_option_get(m, d.key, j, &o)) continue;
        // The label or value is copied into the returned string before the local option goes out
        // of scope.
        if (!strcmp(o.value, answer)) return o.label[0] ? o.label : o.value;
    }
    return answer;
}

void draw_choice(LauncherModel* m, const RecompLauncherCCustomContentDetail& d, const char* label,
                 RecompLauncherCCustomContentSubmit& a) {
    const float tw = std::min(620.0f, ImGui::GetContentRegionAvail().x);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(0.0f, 2.0f));
    if (ImGui::BeginTable("##review_choice_row", 2, ImGuiTableFlags_NoSavedSettings, ImVec2(tw, 0.0f))) {
        // The label column takes 45 percent of the table but at most 240 pixels: a table of 400
        // gives 180, while one of 620 would give 279 and is held to 240.
        ImGui::TableSetupColumn("##label", ImGuiTableColumnFlags_WidthFixed, std::min(0.45f * tw, 240.0f));
        ImGui::TableSetupColumn("##choice", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::AlignTextToFramePadding();
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(label);
        ImGui::PopTextWrapPos();
        ImGui::TableSetColumnIndex(1);
        // A tiny negative width tells ImGui to stretch the combo to the right edge of its column.
        ImGui::SetNextItemWidth(-FLT_MIN);
        const std::string preview = choice_preview(m, d, a.value);
        if (ImGui::BeginCombo("##review_choice", preview.c_str())) {
            for (int j = 0; j < d.choice_count; ++j) {
                RecompLauncherCCustomContentOption o;
                if (!launcher_model_custom_content_option_get(m, d.key, j, &o)) continue;
                ImGui::PushID(j);
                // Taken before the Selectable, whose click overwrites a.value, so the highlight
                // and the default focus below agree within this frame.
                const bool current = !strcmp(o.value, a.value);
                if (ImGui::Selectable(o.label[0] ? o.label : o.value, current))
                    snprintf(a.value, sizeof a.value, "%s", o.value);
                if (current) ImGui::SetItemDefaultFocus();
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        ImGui::EndTable();
    }
    // Matches the push above whether or not the table was drawn, so it must stay outside the if.
    ImGui::PopStyleVar();
}

void browse_review_path(LauncherModel* m, const RecompLauncherCCustomContentDetail& d, const char* label) {
    PickRequest r;
    r.kind = 0;
    r.title = label;
    r.filter_label = field(d.filter_label);
    if (d.patterns[0]) r.patterns = split_patterns(field(d.patterns), false);
    // The review rows may be gone by the time the picker finishes, so the callback keeps its own
    // copy of the key and finds the answer through it.
    const std::string key = field(d.key);
    r.on_done = [m, key](const char* path) { pick_done_review_path(m, key.c_str(), path); };
    ui_pick(m, std::move(r));
}

void draw_review(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCCustomContentStatus& s = m->content_status;
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    heading(th, s.title[0] ? s.title : launcher_i18n_text("Review your content"));
    ui_text_wrapped_in(th.text,
                       s.message[0] ? s.message : launcher_i18n_text("Check the details below, then choose Import."));
    ImGui::Spacing();
    // A pressed Browse button is only remembered here and acted on after the loop, when all rows
    // are drawn and the id stack is back in balance.
    int browse = -1;
    // Rows and answers are parallel arrays: detail i is answered by submit row i. If either array
    // is missing, no row is drawn.
    const int n = m->review_rows && m->submit_rows ? m->review_count : 0;
    for (int i = 0; i < n; ++i) {
        const RecompLauncherCCustomContentDetail& d = m->review_rows[i];
        RecompLauncherCCustomContentSubmit& a = m->submit_rows[i];
        const char* label = d.label[0] ? d.label : d.key;
        // The fields below use fixed ids such as "##review_path"; the key on the id stack keeps
        // the rows from sharing one widget state.
        ImGui::PushID(d.key);
        if (d.kind == 1) {
            draw_choice(m, d, label, a);
        } else if (d.kind == 2) {
            ImGui::PushTextWrapPos(0.0f);
            ImGui::TextUnformatted(label);
            ImGui::PopTextWrapPos();
            // Keeps 100 pixels free for the Browse button: 400 available gives a field of 300, 900
            // is held to 520, and 150 still gives 100.
            ImGui::SetNextItemWidth(std::clamp(ImGui::GetContentRegionAvail().x - 100.0f, 100.0f, 520.0f));
            // A path answer is edited in a.text, while choices and plain text use a.value; code
            // that reads the answers has to follow the same split by kind.
            ImGui::InputText("##review_path", a.text, sizeof a.text);
            ImGui::SameLine();
            char item[UI_ITEM_NAME_MAX + 1];
            // The key is cut to 40 characters for the item name, and snprintf bounds the whole
            // name to the buffer.
            snprintf(item, sizeof item, "content.browse.%.40s", d.key);
            if (named_button(item, launcher_i18n_text("Browse..."))) browse = i;
        } else {
            ImGui::PushTextWrapPos(0.0f);
            ImGui::TextUnformatted(label);
            ImGui::PopTextWrapPos();
            ImGui::SetNextItemWidth(std::min(620.0f, ImGui::GetContentRegionAvail().x));
            ImGui::InputText("##review_text", a.value, sizeof a.value);
        }
        if (d.text[0]) ui_text_wrapped_in(th.text_muted, d.text);
        // A choice without help text gets no extra gap, so consecutive choice rows sit close
        // together like one table.
        if (d.kind != 1 || d.text[0]) ImGui::Spacing();
        ImGui::PopID();
    }
    if (m->content_message[0]) ui_text_wrapped_in(th.warn, m->content_message);
    ImGui::Spacing();
    const bool submit = neon_cta("##review_import", launcher_i18n_text("Import"), ImVec2(180, 36), m->review_loaded != 0,
                                 true);
    ui_note_item("content.review_submit");
    ImGui::SameLine();
    const bool cancel = named_button("content.review_cancel", launcher_i18n_text("Cancel"), ImVec2(120, 36));
    // The answers may go with the review, so every use of them comes first.
    if (browse >= 0) {
        const RecompLauncherCCustomContentDetail& d = m->review_rows[browse];
        browse_review_path(m, d, d.label[0] ? d.label : d.key);
    }
    // Runs last because submitting or cancelling may release the rows used above. If both were
    // pressed in one frame, submit wins.
    if (submit) launcher_model_custom_content_review_submit(m);
    else if (cancel) launcher_model_custom_content_review_cancel(m);
}

void draw_remove_modal(LauncherModel* m, const RecompLauncherCCustomContentEntry& e, int index) {
    // Must be called in the same id scope as the OpenPopup in draw_entry. The scope holds the
    // entry's id and index, so the shared popup name opens only this entry's prompt.
    if (!ImGui::BeginPopupModal("Remove content", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::Text("Remove %s?", e.name[0] ? e.name : e.id);
    ImGui::TextUnformatted("The installed copy will be deleted.");
    char item[32];
    snprintf(item, sizeof item, "content.remove_yes.%d", index);
    if (named_button(item, "Remove")) {
        // The entry passed is draw_installed's local copy, valid for the length of this call only.
        launcher_model_custom_content_remove(m, &e);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    snprintf(item, sizeof item, "content.remove_no.%d", index);
    if (named_button(item, "Cancel")) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void draw_entry(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCCustomContentEntry& e, int index) {
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    ImGui::TextUnformatted(e.name[0] ? e.name : e.id);
    if (e.version[0]) {
        ImGui::SameLine();
        ImGui::TextColored(colour(th.text_muted), "(%s)", e.version);
    }
    if (e.description[0]) ui_text_wrapped_in(th.text, e.description);
    if (e.status[0]) ui_text_wrapped_in(e.warned ? th.warn : th.text_muted, e.status);
    char item[32];
    if (c->open_folder && e.id[0]) {
        snprintf(item, sizeof item, "content.open.%d", index);
        if (named_small(item, launcher_i18n_text("Open folder"))) launcher_model_custom_content_open_folder(m, e.id);
    }
    // The hover test refers to the item drawn last: the folder button when there is one, otherwise
    // the text above it.
    if (e.path[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", e.path);
    if (e.warning[0]) {
        ImGui::TextColored(colour(th.warn), "%s%s", e.warning, e.warning_details[0] ? " (?)" : "");
        snprintf(item, sizeof item, "content.warning.%d", index);
        // Noted right after the warning text, so the name and the hover test below both refer to
        // that text.
        ui_note_item(item);
        if (e.warning_details[0] && ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(32.0f * ImGui::GetFontSize());
            ImGui::TextUnformatted(e.warning_details);
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
    }
    if (e.removable && c->remove) {
        ImGui::BeginDisabled(launcher_model_custom_content_busy(m) != 0);
        snprintf(item, sizeof item, "content.remove.%d", index);
        if (named_small(item, launcher_i18n_text("Remove..."))) ImGui::OpenPopup("Remove content");
        ImGui::EndDisabled();
        // Submitted on every frame, not only on the click, because ImGui keeps a modal alive only
        // while it is drawn. It stands after EndDisabled, so a running import does not grey out
        // its buttons.
        draw_remove_modal(m, e, index);
    }
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
}

void draw_installed(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    ImGui::Dummy(ImVec2(0.0f, 12.0f));
    ImGui::Separator();
    ImGui::Spacing();
    heading(th, launcher_i18n_text("Installed content"));
    ImGui::Spacing();
    // A provider without entry_count is treated as having nothing installed, and the same message
    // covers a count of zero or less.
    const int n = c->entry_count ? c->entry_count(c->user) : 0;
    if (n < 1) {
        ImGui::TextColored(colour(th.text_muted), "%s", launcher_i18n_text("No custom content installed yet."));
        return;
    }
    for (int i = 0; i < n; ++i) {
        RecompLauncherCCustomContentEntry e;
        // n is read once before the loop although a removal can happen inside draw_entry; any
        // index that can no longer be filled is skipped here.
        if (!launcher_model_custom_content_entry_get(m, i, &e)) continue;
        ImGui::PushID(e.id);
        // The index is pushed as well as the id, so two entries with the same id still have
        // separate buttons and popups.
        ImGui::PushID(i);
        draw_entry(m, th, e, i);
        ImGui::PopID();
        ImGui::PopID();
    }
}

} // namespace

void content_pick(LauncherModel* m, const RecompLauncherCCustomContentType* type) {
    if (!m || !type) return;
    // Copied at once, because type may point at a caller's local that is gone before the picker
    // reports back.
    const std::string id = field(type->id);
    // Here the host does its own choosing, so the import starts without a path and no picker is
    // opened.
    if (type->host_picks) {
        launcher_model_set_view(m, 10);
        launcher_model_custom_content_import(m, id.c_str(), "", "");
        return;
    }
    const bool folder = type->folder != 0;
    const bool music = is_music_type(m, id.c_str());
    PickRequest r;
    r.kind = folder ? 2 : 0;
    r.title = music ? (folder ? "Import music folder" : "Import music pack")
                    : (folder ? "Import custom content folder" : "Import custom content");
    r.filter_label = field(type->filter_label);
    // Trimmed, so a list written as "*.zip, *.7z" does not leave a blank in front of the second
    // pattern.
    r.patterns = split_patterns(field(type->patterns), true);
    // Everything but the model is captured by value; the model itself is held by pointer and must
    // outlive the picker.
    r.on_done = [m, id, folder, music](const char* path) { content_pick_done(m, id, folder, music, path); };
    ui_pick(m, std::move(r));
}

void draw_custom_content(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !launcher_model_custom_content_available(m)) return;
    const RecompLauncherCCustomContent* c = m->custom_content_provider;
    const bool open = ui_begin_panel("custom_content_page", 0.0f, true);
    if (open) {
        heading(th, launcher_i18n_text("Custom Content"));
        if (c->intro && c->intro[0]) ui_text_wrapped_in(th.text, c->intro);
        ImGui::Spacing();
        draw_import_row(m);
        // Read after the import row, since a click there may already have started an import and
        // changed the status.
        const int state = m->content_status.state;
        const bool review = state == 4 && launcher_model_custom_content_review_available(m);
        // State 0 has nothing to report, and state 4 is shown by the review instead of a status
        // block.
        if (state != 0 && state != 4) draw_status(m, th);
        if (review) {
            // draw_review prints content_message itself, next to its buttons; the other branch
            // prints it when there is no review, so it appears once.
            draw_review(m, th);
        } else if (m->content_message[0]) {
            ImGui::Spacing();
            ui_text_wrapped_in(th.warn, m->content_message);
        }
        draw_installed(m, th);
    }
    // The panel is ended even when ui_begin_panel returned false, so this call must stay outside
    // the if.
    ui_end_panel();
}
