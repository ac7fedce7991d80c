// The game panel's image-sources layout: tabs of the host's game images,
// the selected one's picture, verdict and pickers, and its native save
// import.
#include <cstdio>
#include <cstring>

#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_saves.h"
#include "launcher/model/launcher_seats.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_artwork.h"
#include "launcher/ui/launcher_controller_panel.h"
#include "launcher/ui/launcher_game_panel.h"
#include "launcher/ui/launcher_job_steps.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_verdict.h"
#include "launcher/ui/launcher_widgets.h"
#include "launcher/ui/ui_assets.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/launcher_cover_buttons.h"
#include "launcher/ui/launcher_system_media.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Turns the model's source records into tabs, then draws the selected record from a local copy:
// picture, verdict, path, pickers and save import. The clamped selection goes back into the model,
// so it outlives the frame. Buttons act on the model or request a picker and leave the local copy
// as it was, so the record is read again before the closing parts. The selected source's texture
// sits in globals and is replaced when the boxart path changes.
void gap(float h) {
    ImGui::Dummy(ImVec2(0, h));
}

// A null colour keeps the current text colour. ImGui takes the wrap limit as a window position, so
// the cursor's X is added: at X 20 with w 300 the text wraps at 320.
void wrapped(const RezColor* colour, const char* text, float w) {
    if (colour) ImGui::PushStyleColor(ImGuiCol_Text, ui_col(*colour));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    if (colour) ImGui::PopStyleColor();
}

// Both separators count, so "C:\games/a.bin" gives "a.bin". A path ending in a separator gives an
// empty string. The result points into path, which must not be null.
const char* file_part(const char* path) {
    const char* s = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') s = p + 1;
    return s;
}

// The file name (or "No file selected") with the full path as tooltip.
void file_line(const RezColor& colour, const char* path) {
    ImGui::PushStyleColor(ImGuiCol_Text, ui_col(colour));
    ImGui::TextUnformatted(path[0] ? file_part(path) : "No file selected");
    ImGui::PopStyleColor();
    if (path[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path);
}

bool jobs_running() {
    return (s_launch_commit && s_launch_commit->job.running) || (s_save_import && s_save_import->job.running);
}

// The path is remembered before the load and whatever its result, so an image that fails to load
// is not tried again on the next frame.
void refresh_source_picture(const RecompLauncherCRomSource& rec) {
    if (g_source_boxart_path == rec.boxart) return;
    launcher_texture_free(&g_source_boxart);
    g_source_boxart = LauncherTexture{};
    g_source_boxart_path = rec.boxart;
    if (rec.boxart[0]) launcher_texture_load(&g_source_boxart, asset(rec.boxart).c_str());
}

// The native save import of one source. Its file is the picked save while
// the pick belongs to this source; warn while it waits for its check.
void save_import_section(LauncherModel* m, const LauncherTheme& th, int sel, float browse_w) {
    RecompLauncherCSaveImportSource rec;
    if (!launcher_model_save_import_get(m, sel, &rec)) return;
    // The scope keeps these buttons apart from the image pickers, which use the same "Clear" and
    // "Browse (built-in)" labels in the same window; equal IDs would clash.
    ImGui::PushID("native_save_import");
    ImGui::Separator();
    const float top = ImGui::GetCursorPosY();
    const bool mine = m->save_import_index == sel;
    const char* file = mine && m->save_import_has_file ? m->save_import_path : "";
    const int state = mine ? m->save_import_state : 0;
    file_line(state == 1 ? th.warn : th.text_muted, file);
    gap(10);
    // The state is tested without regard to its owner, so a check waiting for one source also
    // blocks the buttons of the others.
    ImGui::BeginDisabled(m->opened_over_game || m->prepare_running || m->save_import_state != 0);
    if (ImGui::Button(launcher_i18n_text("Choose Save"), ImVec2(browse_w, 34))) request_save_import_picker(m, sel, false);
    ImGui::SameLine(0, 8);
    ImGui::BeginDisabled(!file[0]);
    if (ImGui::Button(launcher_i18n_text("Clear"), ImVec2(70, 34))) launcher_model_save_import_preview(m, sel, "");
    ImGui::EndDisabled();
    if (game_picker_fallback() &&
        ImGui::Button(launcher_i18n_text("Browse (built-in)"), ImVec2(ImGui::GetContentRegionAvail().x, 28)))
        request_save_import_picker(m, sel, true);
    ImGui::EndDisabled();
    if (m->save_import_message[0] && m->save_import_source == sel)
        wrapped(&th.warn, m->save_import_message, ImGui::GetContentRegionAvail().x);
    // A one-time scroll request, held until the jobs and the pending check are over, then cleared
    // so the user can scroll away again.
    if (m->save_import_scroll && m->save_import_source == sel && !jobs_running() && m->save_import_state == 0) {
        ImGui::SetScrollY(top);
        m->save_import_scroll = 0;
    }
    ImGui::PopID();
}

} // namespace

GameSourceTabs game_source_tabs(const LauncherModel* m, const LauncherTheme& th) {
    GameSourceTabs t;
    const int count = launcher_model_rom_source_count(m);
    // The arrays hold eight entries, so a count of 11 becomes 8 and -1 becomes 0.
    t.count = count < 0 ? 0 : count > 8 ? 8 : count;
    for (int i = 0; i < t.count; ++i) {
        RecompLauncherCRomSource rec;
        memset(&rec, 0, sizeof rec);
        t.fetched[i] = launcher_model_rom_source_get(m, i, &rec) != 0;
        int state = rec.state;
        // An unreadable source keeps its tab, so tab numbers still match source indices; index 2
        // reads "Game 3" and takes the error colour.
        if (!t.fetched[i]) {
            snprintf(t.labels[i], sizeof t.labels[i], "Game %d", i + 1);
            state = 2;
        } else {
            game_cut_copy(t.labels[i], sizeof t.labels[i], rec.name[0] ? rec.name : "Game image");
        }
        t.marks[i] = state != 0;
        t.colours[i] = state == 1 ? th.good : state == 2 ? kSourceErrorRed : th.text_muted;
    }
    return t;
}

void draw_game_sources(LauncherModel* m, const LauncherTheme& th, float w) {
    const GameSourceTabs tabs = game_source_tabs(m, th);
    if (tabs.count == 0) {
        wrapped(nullptr, launcher_i18n_text("The required game images could not be listed."), w);
        return;
    }
    int sel = m->rom_source_selected;
    sel = sel < 0 ? 0 : sel >= tabs.count ? tabs.count - 1 : sel;
    const char* labels[8];
    unsigned int colours[8];
    for (int i = 0; i < tabs.count; ++i) {
        labels[i] = tabs.labels[i];
        colours[i] = ui_col(tabs.colours[i]);
    }
    sel = rui_tab_rows("game_sources", tabs.count, sel, labels, tabs.marks, w, dash_tabs_look(th), 4, 0, nullptr,
                       colours);
    m->rom_source_selected = sel;
    gap(10);

    RecompLauncherCRomSource rec;
    memset(&rec, 0, sizeof rec);
    const bool fetched = tabs.fetched[sel] && launcher_model_rom_source_get(m, sel, &rec);
    if (!fetched) rec.state = 2;
    refresh_source_picture(rec);

    const bool fallback = game_picker_fallback();
    RecompLauncherCSaveImportSource save;
    const bool save_offered = fetched && launcher_model_save_import_get(m, sel, &save);
    // The budget is the height kept free for what follows the picture; without the built-in picker
    // it needs 70 less. Take a visible height of 400, no save parts and no note: 280 - 70 = 210
    // leaves a picture of 190. At 300 the rest is 90, under the limit of 96, and the picture is
    // left out.
    float budget = save_offered ? 368.0f : (m->native_save_available && rec.primary) ? 370.0f : 280.0f;
    if (!fallback) budget -= 70;
    const float note_h = rec.note[0] ? ImGui::CalcTextSize(rec.note, nullptr, false, w).y : 0;
    float pic = g_game_visible_h - (budget + note_h);
    if (pic > 320) pic = 320;
    const bool verifying = m->profile && m->profile->verify_media;
    if (pic >= (save_offered ? 64 : 96)) {
        // Both positions are taken before the gallery moves the cursor, since the cover line and
        // buttons are placed from them.
        const ImVec2 origin = ImGui::GetCursorPos();
        const float left = ImGui::GetCursorScreenPos().x;
        if (rec.primary && verifying) {
            draw_artwork_gallery(m, pic, w);
            if (m->profile->console_id && strcmp(m->profile->console_id, "psx") == 0) {
                draw_cover_line(th, left, left + w, ImGui::GetItemRectMax().y);
                draw_cover_buttons(m, th, origin, w);
            }
        } else if (rec.primary && !rec.boxart[0]) {
            hero_boxart_centered(g_boxart, pic, w);
        } else {
            hero_boxart_centered(g_source_boxart, pic, w);
        }
        gap(10);
    }

    const char* verdict = rec.note[0]             ? rec.note
                          : rec.state == 1 ? "Original game image verified"
                          : rec.state == 2 ? "This game image is not supported"
                                           : "Choose this game image";
    // The tone follows the state even when a note replaces the standard text.
    const RezColor& tone = rec.state == 1 ? th.good : rec.state == 2 ? kSourceErrorRed : th.text_muted;
    wrapped(&tone, verdict, w);
    file_line(th.text_muted, rec.path);
    gap(10);

    // The 78 is the Clear button's 70 plus the gap of 8. A width of 300 gives 222, and narrow
    // panels stop at 80.
    const float browse_w = w - 78 > 80 ? w - 78 : 80;
    ImGui::BeginDisabled(m->opened_over_game || m->prepare_running);
    char label[128], whole[256];
    // Joined in the larger buffer first, so the cut that shortens the label is made by
    // game_cut_copy and cannot split a UTF-8 character.
    snprintf(whole, sizeof whole, "%s %s", launcher_i18n_text("Browse For"), game_media_noun(m));
    game_cut_copy(label, sizeof label, whole);
    if (ImGui::Button(label, ImVec2(browse_w, 34))) request_rom_source_picker(m, sel, false);
    ui_note_item("game.browse");
    ImGui::SameLine(0, 8);
    ImGui::BeginDisabled(!rec.path[0]);
    if (ImGui::Button(launcher_i18n_text("Clear"), ImVec2(70, 34))) launcher_model_set_rom_source(m, sel, "");
    ImGui::EndDisabled();
    if (fallback) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.text_muted));
        wrapped(nullptr, "Use the built-in file browser if the desktop picker is unavailable.", w);
        ImGui::PopStyleColor();
        if (ImGui::Button(launcher_i18n_text("Browse (built-in)"), ImVec2(w, 28)))
            request_rom_source_picker(m, sel, true);
        ui_note_item("game.browse_builtin");
    }
    ImGui::EndDisabled();
    if (!launcher_model_rom_sources_ready(m)) {
        gap(6);
        wrapped(nullptr, "Select every required game image to enable Play.", w);
    }
    if (m->job_error[0]) wrapped(nullptr, m->job_error, w);
    if (!fetched) return;

    save_import_section(m, th, sel, browse_w);

    // Read again because a Clear press above may have changed the source in this frame. A failed
    // read or a source that is not primary ends the panel here, without disc selector or tail.
    memset(&rec, 0, sizeof rec);
    if (!launcher_model_rom_source_get(m, sel, &rec) || !rec.primary) return;
    if (verifying) draw_disc_selector(m, th, w, launcher_model_dashboard_tabbed(m) != 0);
    draw_game_tail(m, th, w);
}
