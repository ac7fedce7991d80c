// The game panel's common tail: DLC, the missing-BIOS note, the job error,
// the MSU-1 offer and the save row.
#include <cstdio>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_extras.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_game_panel.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_items.h"

namespace {

// Stacks up to five optional parts under the pickers, each tested against the model on every draw,
// so a part whose condition fails takes no space. The parts keep no state of their own: buttons
// call the model or queue a pick, and the outcome is read back from model fields such as
// dlc_message.
bool set(const char* s) {
    return s && *s;
}

void gap(float h) {
    ImGui::Dummy(ImVec2(0, h));
}

// The helper is handed a right edge, so the cursor's X turns the width into a position: X 12 and w
// 300 give 312.
void coloured_wrapped(const RezColor& c, const char* text, float w) {
    ui_text_wrapped_in(c, text, ImGui::GetCursorPosX() + w);
}

const char* file_part(const char* path) {
    const char* s = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') s = p + 1;
    return s;
}

void dlc_section(LauncherModel* m, const LauncherTheme& th, float w) {
    gap(8);
    ImGui::Separator();
    coloured_wrapped(th.text_muted, launcher_i18n_text("DLC (optional)"), w);
    ImGui::BeginDisabled(m->prepare_running != 0);
    if (ImGui::Button(launcher_i18n_text("Add DLC pack..."), ImVec2(w, 28))) {
        PickRequest r;
        r.kind = 0;
        r.title = "Select DLC pack";
        // A null pattern list gives no patterns, and null entries in it are skipped.
        for (int i = 0; m->dlc_patterns && i < m->dlc_pattern_count; ++i)
            if (m->dlc_patterns[i]) r.patterns.emplace_back(m->dlc_patterns[i]);
        r.filter_label = set(m->dlc_filter_label) ? m->dlc_filter_label : "DLC pack";
        r.start_path = m->dlc_path;
        // The callback keeps the raw model pointer, so the model must outlive the pending pick.
        r.on_done = [m](const char* path) { pick_done_dlc(m, path); };
        ui_pick(m, std::move(r));
    }
    ui_note_item("game.dlc");
    ImGui::EndDisabled();
    if (m->dlc_path[0]) coloured_wrapped(th.text_muted, file_part(m->dlc_path), w);
    if (m->dlc_message[0]) coloured_wrapped(m->dlc_import_failed ? th.warn : th.text_muted, m->dlc_message, w);
}

void bios_note(LauncherModel* m, const LauncherTheme& th, float w) {
    gap(10);
    char whole[512], line[192];
    // Built at 512 bytes and then cut to 192 by game_cut_copy, so a long file name ends on a whole
    // character.
    snprintf(whole, sizeof whole, "%s %s", m->bios_file_name, launcher_i18n_text("required"));
    game_cut_copy(line, sizeof line, whole);
    coloured_wrapped(th.warn, line, w);
    if (m->bios_missing_detail[0]) coloured_wrapped(th.text_muted, m->bios_missing_detail, w);
    coloured_wrapped(th.text_muted, launcher_i18n_text("Select it in Settings > System."), w);
}

void msu1_block(LauncherModel* m, const LauncherTheme& th, float w) {
    gap(10);
    ImGui::PushStyleColor(ImGuiCol_Border, ui_col(th.warn));
    if (ui_begin_panel("msu1_patch_block", w, true, ImGuiWindowFlags_NoScrollbar)) {
        ImGuiWindow* win = ImGui::GetCurrentWindow();
        // Drawn before the text, because items added later to the same draw list lie on top.
        ImGui::GetWindowDrawList()->AddRectFilled(win->Pos, ImVec2(win->Pos.x + win->Size.x, win->Pos.y + win->Size.y),
                                                  ui_col(th.panel_hovered), ImGui::GetStyle().ChildRounding);
        const float inner = ImGui::GetContentRegionAvail().x;
        coloured_wrapped(th.warn, "MSU-1 patch available", inner);
        coloured_wrapped(th.text_muted,
                         set(m->msu1_prompt) ? m->msu1_prompt
                                             : "An MSU-1 patch exists for this game. Patch a copy beside your ROM "
                                               "(the original is never modified)?",
                         inner);
        gap(8);
        if (ImGui::Button(launcher_i18n_text("Patch ROM"), ImVec2(inner, 32))) launcher_model_apply_msu1_patch(m);
        gap(th.space_xs);
        if (ImGui::Button(launcher_i18n_text("Skip (Play Unpatched)"), ImVec2(inner, 32)))
            launcher_model_skip_msu1_patch(m);
    }
    // Stands outside the condition so that the panel is closed even when ui_begin_panel returned
    // false, as with ImGui child windows.
    ui_end_panel();
    ImGui::PopStyleColor();
}

} // namespace

void draw_game_tail(LauncherModel* m, const LauncherTheme& th, float w) {
    if (m->dlc_import) dlc_section(m, th, w);
    // The name is tested first, so bios_note has a file name to print.
    if (set(m->bios_file_name) && launcher_model_bios_missing(m)) bios_note(m, th, w);
    if (m->job_error[0]) coloured_wrapped(th.warn, m->job_error, ImGui::GetContentRegionAvail().x);
    if (m->msu1_patch_offer) msu1_block(m, th, w);
    // An import provider suppresses the save row, even if native saves are available or a password
    // text path is set.
    if (!m->save_import_provider && (m->native_save_available || set(m->password_text_path))) {
        gap(8);
        ImGui::PushStyleColor(ImGuiCol_Separator, ui_col(th.border));
        ImGui::Separator();
        ImGui::PopStyleColor();
        gap(6);
        draw_save_row(m, th);
    }
}
