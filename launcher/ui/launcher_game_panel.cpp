// The game panel's frame and its single-image layout: picture, verdict,
// details and the browse buttons, then the common tail.
#include "launcher/ui/launcher_game_panel.h"

#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_discs.h"
#include "launcher/model/launcher_identify.h"
#include "launcher/model/launcher_pickers.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_verdict.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/launcher_cover_buttons.h"
#include "launcher/ui/launcher_system_media.h"
#include "launcher/ui/ui_shared.h"

// Draws the game panel in one of three layouts, chosen by draw_game_panel from the model. The
// single-image layout works out its picture height first: picture_inputs gathers what else will
// take space, and game_picture_budget returns what is left. The verdict, file details, browse
// buttons and tail follow below, except on PS2, which ends with its own facts. Picks go to the
// desktop picker or, as a fallback, to the built-in one, and the label helpers cut their text to
// the caller's fixed buffers.
const RezColor kSourceErrorRed = {0.95f, 0.28f, 0.30f, 1.0f};

namespace {

bool set(const char* s) {
    return s && *s;
}

void gap(float h) {
    ImGui::Dummy(ImVec2(0, h));
}

// The wrap position is counted from the window's left edge, not from the cursor, which is why the
// cursor's x is added. The text is printed unformatted, so a percent sign in a message is
// harmless.
void muted_wrapped(const LauncherTheme& th, const char* text, float w) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// Gives the height muted_wrapped will need, provided both get the same width.
float wrapped_h(const char* text, float w) {
    return ImGui::CalcTextSize(text, nullptr, false, w).y;
}

// Returns 0 when there are fewer than two discs or none is selected; the label helpers then leave
// the number out.
int selected_disc_number(const LauncherModel* m) {
    if (launcher_model_disc_count(m) < 2) return 0;
    const int sel = launcher_model_disc_selected(m);
    return sel >= 0 ? launcher_model_disc_number(m, sel) : 0;
}

// The image pick's patterns: the host's when set, else the profile's.
struct Patterns {
    const char* const* list = nullptr;
    int count = 0;
    const char* label = nullptr;
};
// List, count and label come from the same source, so the label always belongs to its patterns.
// With neither source the result is a null list and a count of 0.
Patterns image_patterns(const LauncherModel* m) {
    Patterns p;
    if (m->file_patterns && m->file_pattern_count > 0) {
        p.list = m->file_patterns;
        p.count = m->file_pattern_count;
        p.label = m->file_filter_label;
    } else if (m->profile && m->profile->file_patterns && m->profile->file_pattern_count > 0) {
        p.list = m->profile->file_patterns;
        p.count = m->profile->file_pattern_count;
        p.label = m->profile->picker_label;
    }
    return p;
}

// Measures with the current font and style, so it must run inside the panel's window and with the
// width used for drawing. The optional parts are recorded as flags or heights, which leaves the
// arithmetic to game_picture_budget.
GamePictureInputs picture_inputs(const LauncherModel* m, float w, bool verifying) {
    GamePictureInputs in;
    in.visible_h = g_game_visible_h;
    in.pad_y = ImGui::GetStyle().WindowPadding.y;
    in.verifying = verifying;
    in.several_discs = launcher_model_disc_count(m) > 1;
    in.tabbed = launcher_model_dashboard_tabbed(m) != 0;
    in.dlc = m->dlc_import != nullptr;
    in.dlc_path = m->dlc_path[0] != '\0';
    in.line_h = ImGui::GetTextLineHeightWithSpacing();
    in.dlc_status_h = m->dlc_message[0] ? wrapped_h(m->dlc_message, w) : 0;
    in.native_save = m->native_save_available != 0;
    in.password = set(m->password_text_path);
    in.bios_note = set(m->bios_file_name) && launcher_model_bios_missing(m);
    in.msu1 = m->msu1_patch_offer != 0;
    in.fallback = game_picker_fallback();
    in.error_h = m->job_error[0] ? wrapped_h(m->job_error, w) + ImGui::GetStyle().ItemSpacing.y : 0;
    // The extra 40 covers the gap and the Copy details button that rom_verdict puts around the
    // message. A verifying console does not use that block, so it counts 0.
    in.report_h = !verifying && m->image_message[0] ? wrapped_h(m->image_message, w) + 40 : 0;
    return in;
}

// Needs an open table with at least two columns. The key is translated, while the value is shown
// as it is.
void meta_row(const LauncherTheme& th, const char* key, const char* value) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
    ImGui::TextUnformatted(launcher_i18n_text(key));
    ImGui::PopStyleColor();
    ImGui::TableSetColumnIndex(1);
    ImGui::TextUnformatted(value);
}

// The drawn disc of the PS2 variant without box art.
void ps2_disc(const LauncherTheme& th, float w, float budget) {
    // The disc takes 80% of the width unless the budget is smaller: at a width of 300 it is 240,
    // and with a budget of 200 it shrinks to 200.
    const float s = 0.8f * w < budget ? 0.8f * w : budget;
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 c(p.x + w * 0.5f, p.y + s * 0.5f);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddCircleFilled(c, 0.48f * s, ui_col(th.panel_hovered), 80);
    dl->AddCircle(c, 0.48f * s, ui_col(th.border), 80, 2);
    dl->AddCircle(c, 0.4f * s, ui_col(th.accent_dim), 80, 1);
    dl->AddCircleFilled(c, 0.07f * s, ui_col(th.panel), 32);
    dl->AddCircle(c, 0.07f * s, ui_col(th.border), 32, 1);
    // The circles take no layout space, so this reserves the full width and the disc's height for
    // what follows.
    ImGui::Dummy(ImVec2(w, s));
}

// The PS2 variant's facts and its Change Game button; the panel ends here.
void ps2_facts(LauncherModel* m, const LauncherTheme& th, float w) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    ImGui::TextUnformatted(m->title ? m->title : "");
    ImGui::PopTextWrapPos();
    gap(12);
    if (ImGui::BeginTable("ps2_game_facts", 3)) {
        ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 84);
        ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("status", ImGuiTableColumnFlags_WidthFixed, 1);
        meta_row(th, "Platform", m->system_name ? m->system_name : "PLAYSTATION 2");
        if (set(m->region)) meta_row(th, "Region", m->region);
        if (m->image_chosen) meta_row(th, "Game ID", m->image_name);
        ImGui::EndTable();
    }
    // Without patterns from the host, or with opened_over_game set, the panel ends with the table
    // and no button.
    if (m->opened_over_game || !m->file_patterns || m->file_pattern_count <= 0) return;
    gap(12);
    if (ImGui::Button(launcher_i18n_text("Change Game..."), ImVec2(w, 34)))
        request_rom_picker(m, "Select game image", m->file_patterns, m->file_pattern_count, m->file_filter_label,
                           false);
}

// The headline of a console that does not verify its media.
void rom_verdict(LauncherModel* m, const LauncherTheme& th, float w) {
    const bool ok = launcher_model_rom_verified(m) != 0;
    char headline[64];
    launcher_model_rom_headline(m, headline, sizeof headline);
    const float line = ImGui::GetTextLineHeight();
    // The mark is counted as one text line wide, plus the gap of 6. At a line of 16 and a text of
    // 120 the total is 142, so a width of 300 starts the row 79 in. A headline too wide to centre
    // starts at the left edge.
    const float total = line + 6 + ImGui::CalcTextSize(headline).x;
    const ImVec2 start = ImGui::GetCursorPos();
    ImGui::SetCursorPosX(start.x + (w > total ? (w - total) * 0.5f : 0));
    state_mark(ok, th);
    ImGui::SameLine(0, 6);
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(ok ? th.good : th.warn));
    ImGui::TextUnformatted(headline);
    ImGui::PopStyleColor();
    if (m->image_message[0]) {
        gap(4);
        muted_wrapped(th, m->image_message, w);
        if (ImGui::SmallButton(launcher_i18n_text("Copy details"))) {
            // The report is built only on a click and overwrites the previous one; being static,
            // the buffer stays off the stack.
            static char report[2048];
            launcher_model_rom_report(m, report, sizeof report);
            ImGui::SetClipboardText(report);
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", launcher_i18n_text("Copy this file's checksums and the required ROM"));
    }
    gap(10);
    if (ImGui::BeginTable("meta", 2)) {
        ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 76);
        ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
        if (set(m->region)) meta_row(th, "Region", m->region);
        meta_row(th, "File", m->image_name);
        ImGui::EndTable();
    }
}

void browse_buttons(LauncherModel* m, const LauncherTheme& th, float w) {
    // A locked image gets an explanation instead of buttons, so nothing below can start a pick.
    if (m->image_locked) {
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
        ImGui::TextDisabled("%s",
                            launcher_i18n_text("This disc was chosen before the game started. To change it, quit "
                                               "and start again."));
        ImGui::PopTextWrapPos();
        return;
    }
    const char* noun = game_media_noun(m);
    const int n = selected_disc_number(m);
    const bool sbi = m->sbi_combine != nullptr;
    const Patterns p = image_patterns(m);
    const bool disabled = m->opened_over_game || m->prepare_running;
    // Called in either state, so the single EndDisabled at the end always has its partner.
    // Disabled buttons report no click, which blocks both pickers at once.
    ImGui::BeginDisabled(disabled);
    char label[48];
    game_browse_label(noun, n, sbi, label);
    if (ImGui::Button(label, ImVec2(w, 34))) {
        char title[64];
        game_pick_title(noun, n, sbi, title);
        request_rom_picker(m, title, p.list, p.count, p.label, false);
    }
    ui_note_item("game.browse");
    // The built-in picker is an addition: the first button stays in place, and the note tells
    // whether the desktop picker failed to run or was not found.
    if (game_picker_fallback()) {
        muted_wrapped(th,
                      launcher_i18n_text(g_native_picker_failed ? "The desktop file picker could not run."
                                                                : "No desktop file picker (zenity/kdialog) found."),
                      w);
        char builtin[64];
        game_builtin_label(noun, builtin);
        if (ImGui::Button(builtin, ImVec2(w, 28))) {
            char title[64], whole[256];
            snprintf(whole, sizeof whole, "Select %s", noun);
            game_cut_copy(title, sizeof title, whole);
            PickRequest r = rom_pick_request(m, title, p.list, p.count, p.label, false);
            // A cancelled pick keeps the chosen image.
            r.on_done = [m](const char* path) {
                if (path) launcher_model_set_rom(m, path);
            };
            open_builtin_picker(m, std::move(r));
        }
        ui_note_item("game.browse_builtin");
    }
    ImGui::EndDisabled();
}

// Chooses picture and details by the profile; without a profile the console counts as neither
// verifying, PS2 nor PSX, and takes the plain box art and rom_verdict.
void single_image(LauncherModel* m, const LauncherTheme& th, float w) {
    const LauncherSystemProfile* prof = m->profile;
    const bool verifying = prof && prof->verify_media;
    const bool ps2 = prof && prof->console_id && strcmp(prof->console_id, "ps2") == 0;
    const bool psx = prof && prof->console_id && strcmp(prof->console_id, "psx") == 0;
    const bool tabbed = launcher_model_dashboard_tabbed(m) != 0;
    // Saved before the picture moves the cursor, because the cover buttons are placed from the
    // panel's starting point.
    const ImVec2 origin = ImGui::GetCursorPos();
    const float budget = game_picture_budget(picture_inputs(m, w, verifying));
    // A budget of 0 drops the picture together with its gap, and the text below moves up.
    if (budget > 0) {
        if (ps2 && !g_boxart.id) {
            ps2_disc(th, w, budget);
        } else if (verifying) {
            // Taken before the gallery is drawn, since the cover line needs the picture area's
            // left edge.
            const float left = ImGui::GetCursorScreenPos().x;
            draw_artwork_gallery(m, budget, w);
            if (psx) {
                draw_cover_line(th, left, left + w, ImGui::GetItemRectMax().y);
                draw_cover_buttons(m, th, origin, w);
            }
        } else {
            hero_boxart_centered(g_boxart, budget, w);
        }
        gap(10);
    }
    // The PS2 layout has its own button, so the browse buttons and the common tail are left out.
    if (ps2) {
        ps2_facts(m, th, w);
        return;
    }
    if (verifying) {
        draw_verdict_block(m, th, w, !tabbed, true);
        gap(10);
        if (ImGui::BeginTable("meta", 2)) {
            ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 76);
            ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
            meta_row(th, "File", m->image_name);
            ImGui::EndTable();
        }
    } else {
        rom_verdict(m, th, w);
    }
    gap(12);
    browse_buttons(m, th, w);
    // In the tabbed dashboard the disc selector comes after the browse buttons, and the verdict
    // block is told of the tabbed layout through its fourth argument.
    if (verifying && tabbed) draw_disc_selector(m, th, w, true);
    draw_game_tail(m, th, w);
}

} // namespace

// Works only from its inputs and makes no ImGui calls. For a verifying console with one disc,
// padding of 10 and no extras, a visible height of 600 leaves 600 - 20 - 372 = 208. A height of
// 800 would leave 408 and is capped at 368, while 480 leaves 88, which is under 96 and returns 0.
float game_picture_budget(const GamePictureInputs& in) {
    float sum = in.verifying ? (in.several_discs ? (in.tabbed ? 464.0f : 434.0f) : 372.0f)
                             : (in.several_discs ? 260.0f : 198.0f);
    // The path line is counted only when a path is shown: with a line of 20 and no status text,
    // this part takes 108.
    if (in.dlc) sum += 88 + (in.dlc_path ? in.line_h : 0) + in.dlc_status_h;
    if (in.native_save) sum += 96;
    if (in.password) sum += 96;
    if (in.bios_note) sum += 110;
    if (in.msu1) sum += 198;
    if (in.fallback) sum += 84;
    sum += in.error_h;
    if (!in.verifying) sum += in.report_h;
    float h = in.visible_h - 2 * in.pad_y - sum;
    if (h > 368) h = 368;
    return h < 96 ? 0 : h;
}

// Copies as much as fits and always terminates the result when there is a buffer; null text gives
// an empty string.
void game_cut_copy(char* out, size_t size, const char* text) {
    if (!out || !size) return;
    const size_t len = text ? strlen(text) : 0;
    // One byte is kept for the terminator. With a size of 4, "abé" has 4 bytes, so n starts at 3
    // on the second byte of é; stepping back to 2 leaves "ab" rather than half a character.
    size_t n = len < size - 1 ? len : size - 1;
    // Step back over continuation bytes so the cut falls before a character.
    if (n < len)
        while (n > 0 && ((unsigned char)text[n] & 0xC0) == 0x80) --n;
    if (n) memcpy(out, text, n);
    out[n] = '\0';
}

// A null model or an unset noun falls back to "ROM", and either noun passes through the
// translation.
const char* game_media_noun(const LauncherModel* m) {
    return launcher_i18n_text(m && set(m->media_noun) ? m->media_noun : "ROM");
}

// Composed in a larger buffer first, so that game_cut_copy can shorten it between characters.
// Untranslated, noun "Disc" with n 2 and sbi gives "Browse For Disc 2 / SBI".
void game_browse_label(const char* noun, int n, bool sbi, char out[48]) {
    char whole[512];
    const char* browse = launcher_i18n_text("Browse For");
    if (n > 0)
        snprintf(whole, sizeof whole, "%s %s %d%s", browse, noun, n, sbi ? " / SBI" : "");
    else
        snprintf(whole, sizeof whole, "%s %s%s", browse, noun, sbi ? " / SBI" : "");
    game_cut_copy(out, 48, whole);
}

// A numbered title names the disc alone, as in "Select Disc 2"; the SBI suffix appears only
// without a number.
void game_pick_title(const char* noun, int n, bool sbi, char out[64]) {
    char whole[512];
    if (n > 0)
        snprintf(whole, sizeof whole, "Select %s %d", noun, n);
    else
        snprintf(whole, sizeof whole, "Select %s%s", noun, sbi ? " / SBI" : "");
    game_cut_copy(out, 64, whole);
}

void game_builtin_label(const char* noun, char out[64]) {
    char whole[512];
    snprintf(whole, sizeof whole, "%s %s (built-in)", launcher_i18n_text("Browse For"), noun);
    game_cut_copy(out, 64, whole);
}

bool game_picker_fallback() {
    // The desktop picker is looked for once a run (a walk over PATH that
    // allocates), not every frame.
    static const ImGuiContext* s_context = nullptr;
    static bool s_missing = false;
    // The first call finds a null s_context and does the lookup, and a new ImGui context repeats
    // it. The failure flag is read on each call, so a picker that fails later turns the fallback
    // on at once.
    if (ImGui::GetCurrentContext() != s_context) {
        s_context = ImGui::GetCurrentContext();
        s_missing = !launcher_native_file_picker_available();
    }
    return g_native_picker_failed || s_missing;
}

// With fill the panel is a container that takes the remaining space, otherwise a panel of its own.
// The matching end call runs even when open is false, as ImGui requires for child windows.
void draw_game_panel(LauncherModel* m, const LauncherTheme& th, bool fill) {
    const bool open = fill ? begin_container("game", ImVec2(0, 0), true, 0) : ui_begin_panel("game", 0, true);
    if (open) {
        const float w = ImGui::GetContentRegionAvail().x;
        // The order sets the priority: a system media title wins over rom_sources, and the single
        // image is used when neither is set.
        if (set(m->system_media_title))
            draw_system_media(m, th, w);
        else if (m->rom_sources)
            draw_game_sources(m, th, w);
        else
            single_image(m, th, w);
    }
    if (fill)
        ImGui::EndChild();
    else
        ui_end_panel();
}
