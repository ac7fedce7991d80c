// The save row of the game and saves panels (game password and native save
// file) and the controller panel's pad-mode choices.
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"

// Draws the save row: an optional password line, then the native save with its Import and Clear
// buttons; it also lists the pad modes on offer. The password line switches between showing the
// stored text and editing a draft, and that state lives in file-level variables because ImGui
// redraws everything each frame. Edit fills the draft from the model, Save commits it and compares
// what the model then holds, and Cancel drops it. The text helpers shorten names for the space
// available without splitting a UTF-8 character.
bool s_pw_editing;
// The draft being typed, kept between frames. Its size limits a password to 127 bytes plus the
// terminator.
char s_pw_buf[128];

namespace {

bool s_pw_failed; // the last "Save" did not stick
// Three bytes of UTF-8 plus the terminator, so copying sizeof bytes also ends the string.
const char kEllipsis[] = "\xE2\x80\xA6";

bool named_button(const char* item, const char* label, const ImVec2& size) {
    const bool pressed = ImGui::Button(label, size);
    ui_note_item(item);
    return pressed;
}

// Continuation bytes have the form 10xxxxxx; any other byte begins a character. Of E2 80 A6, only
// E2 passes.
bool utf8_start(unsigned char c) {
    return (c & 0xC0) != 0x80;
}

// Copies at most size-1 bytes, cut back to the start of a character.
void copy_chars(char* out, size_t size, const char* text) {
    size_t n = strlen(text);
    if (n >= size) {
        // The byte at n is the first one dropped, so if it continues a character the cut moves
        // back to that character's start. With size 4, "ab…" is first cut at 3, inside the
        // ellipsis, and ends as "ab". The size must be at least 1 to hold the terminator.
        n = size - 1;
        while (n > 0 && !utf8_start((unsigned char)text[n])) --n;
    }
    memcpy(out, text, n);
    out[n] = 0;
}

void muted(const LauncherTheme& th, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

void draw_password_row(LauncherModel* m, const LauncherTheme& th) {
    const char* label = m->password_save_label && *m->password_save_label ? m->password_save_label
                        : m->password_text_label && *m->password_text_label ? m->password_text_label
                                                                             : "Password";
    muted(th, label);
    ImGui::SameLine(0.0f, th.space_lg);
    const ImVec2 button(84, 30);
    if (s_pw_editing) {
        // Reserves two 84-wide buttons and the two gaps before them. With 400 available and a gap
        // of 8, the field gets 216; it never gets less than 80.
        const float w = ImGui::GetContentRegionAvail().x - 168.0f - 2.0f * th.space_sm;
        ImGui::SetNextItemWidth(w > 80.0f ? w : 80.0f);
        ImGui::InputText("##pwedit", s_pw_buf, sizeof s_pw_buf);
        ImGui::SameLine(0.0f, th.space_sm);
        if (named_button("save_row.save", launcher_i18n_text("Save"), button)) {
            launcher_model_password_commit(m, s_pw_buf);
            // The commit reports nothing: only a reloaded text equal to the
            // typed one ends editing.
            s_pw_failed = strcmp(m->password_text, s_pw_buf) != 0;
            if (!s_pw_failed) s_pw_editing = false;
        }
        ImGui::SameLine(0.0f, th.space_sm);
        // Clears the failure too, so a later edit doesn't open with an old warning.
        if (named_button("save_row.cancel", launcher_i18n_text("Cancel"), button)) s_pw_editing = s_pw_failed = false;
        if (s_pw_editing && s_pw_failed) {
            ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.warn));
            ImGui::TextUnformatted("The password could not be saved.");
            ImGui::PopStyleColor();
        }
        return;
    }
    if (m->password_text[0]) ImGui::TextUnformatted(m->password_text);
    else muted(th, "(Not set)");
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - button.x);
    if (named_button("save_row.edit", launcher_i18n_text("Edit"), button)) {
        // The draft starts from the stored text each time, so nothing from a cancelled edit comes
        // back.
        copy_chars(s_pw_buf, sizeof s_pw_buf, m->password_text);
        s_pw_editing = true;
        s_pw_failed = false;
    }
}

} // namespace

// Accepts both kinds of slash. The result points into the given path and lives only as long as it
// does; a path ending in a separator gives an empty string. The path must not be null.
const char* save_row_file_name(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

// The longest prefix of `name` that fits `width` followed by "…"; the whole
// name when it fits. Cuts only at character starts.
void save_row_short_name(const char* name, float width, char* out, size_t size) {
    if (ImGui::CalcTextSize(name).x <= width) {
        copy_chars(out, size, name);
        return;
    }
    const size_t len = strlen(name);
    size_t best = 0;
    char cand[320];
    // Tries ever longer prefixes, measured together with the ellipsis, and stops at the first that
    // is too wide. The bound keeps the prefix and the ellipsis inside cand, so at most 315 bytes
    // are tried. If not even one character fits, best stays 0 and the ellipsis stands alone.
    for (size_t n = 1; n <= len && n + sizeof kEllipsis < sizeof cand; ++n) {
        if (n < len && !utf8_start((unsigned char)name[n])) continue;
        memcpy(cand, name, n);
        memcpy(cand + n, kEllipsis, sizeof kEllipsis);
        if (ImGui::CalcTextSize(cand).x > width) break;
        best = n;
    }
    char tmp[320];
    memcpy(tmp, name, best);
    memcpy(tmp + best, kEllipsis, sizeof kEllipsis);
    copy_chars(out, size, tmp);
}

void draw_save_row(LauncherModel* m, const LauncherTheme& th) {
    const float label_w = 76.0f;
    const ImVec2 button(84, 30);
    if (m->password_text_path || m->password_save_path) {
        draw_password_row(m, th);
        // With a password in use, the native save line follows only if the model offers it.
        if (!m->native_save_available) return;
        ImGui::Dummy(ImVec2(0, 4));
    }
    const char* path = launcher_model_native_save_path(m);
    if (!path) path = "";
    // A negative size means there is no save: the row then says so and Clear is disabled. It is
    // asked again on each draw, so the row follows the file.
    const int64_t size = launcher_native_save_size(path);
    const float x0 = ImGui::GetCursorPosX();
    muted(th, launcher_i18n_text("Save"));
    ImGui::SameLine(x0 + label_w);
    if (size < 0) {
        muted(th, "no save yet");
    } else {
        char shown[320];
        const float w = ImGui::GetContentRegionAvail().x - th.space_sm - 168.0f - th.space_md;
        // With no room left the name is not measured at all, only cut to the buffer.
        if (w > 0) save_row_short_name(save_row_file_name(path), w, shown, sizeof shown);
        else copy_chars(shown, sizeof shown, save_row_file_name(path));
        ImGui::TextUnformatted(shown);
    }
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 168.0f - th.space_sm);
    // Import needs a destination, so it is disabled while the path is empty, even though a save
    // need not exist yet.
    ImGui::BeginDisabled(!*path);
    if (named_button("save_row.import", "Import", button))
        ui_pick_file(m, "Import SRAM save", {"*.srm", "*.sav"}, "Battery save (.srm .sav)", [m](const char* chosen) {
            if (chosen) launcher_model_import_sram(m, chosen);
        });
    ImGui::EndDisabled();
    ImGui::SameLine(0.0f, th.space_sm);
    ImGui::BeginDisabled(size < 0);
    if (named_button("save_row.clear", launcher_i18n_text("Clear"), button)) launcher_model_clear_sram(m);
    ImGui::EndDisabled();
    if (m->save_message[0]) ImGui::TextWrapped("%s", m->save_message);
}

// Fills out with at most 8 choices and returns how many. The profile's own list replaces the
// Analog and D-Pad defaults, while NeGcon is added after either one if available and a place is
// left.
int pad_mode_options(const LauncherModel* m, PadModeOpt out[8]) {
    int n = 0;
    const LauncherSystemProfile* p = m->profile;
    if (p && p->pad_modes && p->pad_mode_count > 0) {
        for (int i = 0; i < p->pad_mode_count && n < 8; ++i) {
            if (!p->pad_modes[i].label) continue; // a broken row is skipped
            out[n++] = {p->pad_modes[i].mode, p->pad_modes[i].label};
        }
    } else {
        out[n++] = {1, "Analog"};
        out[n++] = {2, "D-Pad"};
    }
    if (n < 8 && launcher_model_negcon_mode_available(m)) out[n++] = {3, "NeGcon"};
    return n;
}
