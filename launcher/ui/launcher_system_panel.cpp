// The "system" settings panel: the host's own system-file rows, a named
// system file, or the generic BIOS row (the CD-i road).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/launcher_bios.h"
#include "launcher/model/launcher_jobs.h"
#include "launcher/model/launcher_rom_select.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/launcher_backend.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/launcher_settings_page.h"
#include "launcher/ui/ui_items.h"

namespace {

// Static storage keeps the title pointer given to the picker valid after the draw function
// returns. Each use overwrites it, and longer titles are cut to 159 characters.
char s_named_title[160];

ImVec4 colour(const RezColor& c) {
    return ImGui::ColorConvertU32ToFloat4(ui_col(c));
}

// Exact, case-sensitive match; a missing profile or console id matches nothing, so such a model
// takes the general branches.
bool profile_is(const LauncherModel* m, const char* id) {
    return m->profile && m->profile->console_id && !std::strcmp(m->profile->console_id, id);
}

// The elided line with the whole text as its hover tooltip.
void elided_line(const char* text, float w, const ImVec4& col) {
    // Only the visible copy is shortened; the tooltip reads the original text. Both are passed
    // through "%s" so that a percent sign in a path is not taken as a format.
    char out[1024];
    elide_left(text, w, out, sizeof out);
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(col, "%s", out);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

// Continues the current line and moves the cursor so that an item of this width ends at the
// content edge. It only moves right: with the edge at 500 and a width of 96 the target is 404, so
// a cursor at 380 moves there, while one at 420 stays and the item does not cover the text before
// it.
void right_aligned(float width) {
    ImGui::SameLine();
    const float x = ImGui::GetWindowContentRegionMax().x - width;
    if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
}

// Tells the host that row i has new text; i indexes hc->rows. The host may answer with a path,
// which becomes the model's ROM. A missing callback, a null or an empty answer leaves the ROM as
// it was.
void host_row_changed(LauncherModel* m, const RecompLauncherCHostControls* hc, int i) {
    if (!hc->system_file_changed) return;
    const char* path = hc->system_file_changed(hc->user, i);
    if (path && path[0]) launcher_model_set_rom(m, path);
}

} // namespace

void panel_system_draw(LauncherModel* m, const LauncherTheme& th) {
    // ui_end_panel runs whatever ui_begin_panel returned; only the body depends on the result.
    if (ui_begin_panel("system", 0.0f, true)) draw_system_body(m, th);
    ui_end_panel();
}

// Picks one of three forms in order of priority: host rows when the host table has some, then a
// named system file, then the generic BIOS row. The host form returns before the heading because
// it draws its own title.
void draw_system_body(LauncherModel* m, const LauncherTheme& th) {
    const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
    if (hc && hc->row_count > 0) {
        draw_host_system(m);
        return;
    }
    eyebrow_tracked(launcher_i18n_text("SYSTEM"));
    if (m->bios_file_name) {
        // draw_named_system_file sets no frame padding itself and relies on this push, whereas
        // draw_system_controls pushes its own.
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(14.0f, 8.0f));
        draw_named_system_file(m, th);
        ImGui::PopStyleVar();
    } else {
        draw_system_controls(m, th);
    }
}

void draw_system_controls(LauncherModel* m, const LauncherTheme& th) {
    const bool gba = profile_is(m, "gba"), psx = profile_is(m, "psx");
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(14.0f, 8.0f));
    const char* bios_label = launcher_i18n_text("BIOS");
    // Label width plus the gap after it, so the buttons on the lower lines start under the path
    // instead of under the label.
    const float indent = ImGui::CalcTextSize(bios_label).x + th.space_md;
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(colour(th.text_muted), "%s", bios_label);
    ImGui::SameLine(0.0f, th.space_md);
    // Leaves room for the 96-wide Browse button and a gap, but never less than 50 for the path.
    // With 400 available and a gap of 8 the path gets 296; with 120 available the remainder is 16,
    // so 50 is used.
    const float w = std::max(50.0f, ImGui::GetContentRegionAvail().x - 96.0f - th.space_sm);
    const bool stored = m->settings.bios_path[0] != '\0';
    if (stored) {
        elided_line(m->settings.bios_path, w, colour(th.text));
    } else {
        const char* none = gba ? "Retail GBA BIOS required"
                               : (launcher_model_bundled_bios_offered(m) ? "OpenBIOS" : "(none selected)");
        elided_line(launcher_i18n_text(none), w, colour(th.text_muted));
    }
    right_aligned(96.0f);
    if (ImGui::Button(launcher_i18n_text("Browse"), ImVec2(96.0f, 34.0f)))
        request_bios_picker(m, gba ? "Select Game Boy Advance BIOS (gba_bios.bin)" : "Select BIOS file", false);
    ui_note_item("system.bios_browse");
    if (psx) {
        if (launcher_model_bundled_bios_offered(m)) {
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
            // An empty stored path is what selects the bundled BIOS, so with nothing stored there
            // is nothing to switch and the button is disabled. Pressing it requests the empty
            // path.
            ImGui::BeginDisabled(!stored);
            if (ImGui::Button(launcher_i18n_text("Use OpenBIOS"), ImVec2(0.0f, 34.0f)))
                launcher_model_request_bios_path(m, "");
            ImGui::EndDisabled();
            ui_item_tooltip(UI_DELAY_NORMAL,
                            stored ? "Switch to bundled OpenBIOS (no rebuild)." : "OpenBIOS is already selected.");
        }
        if (m->pgo_optimize) {
            ImGui::Dummy(ImVec2(0.0f, 14.0f));
            ImGui::PushStyleColor(ImGuiCol_Text, colour(th.text_muted));
            ImGui::TextWrapped("%s", "Train this PC on the intro FMV, then rebuild with profile-guided optimization. "
                                     "Safe for rollback netplay \xe2\x80\x94 each peer may optimize independently.");
            ImGui::PopStyleColor();
            ImGui::Dummy(ImVec2(0.0f, 8.0f));
            // Requires a chosen image with a path, a hash text other than "--", and no running
            // job. The tooltip below names the running job first and gives the disc image as the
            // reason in every other blocked case.
            const bool ok = m->image_chosen && m->image_path[0] && std::strcmp(m->image_sha256_hex, "--") != 0 &&
                            !m->prepare_running;
            ImGui::BeginDisabled(!ok);
            if (ImGui::Button(launcher_i18n_text("Optimize FMV Playback"), ImVec2(0.0f, 34.0f)))
                launcher_model_request_pgo_optimize(m);
            ImGui::EndDisabled();
            ui_item_tooltip(UI_DELAY_NORMAL,
                            ok ? "Instrument \xe2\x86\x92 play intro (~3 min) \xe2\x86\x92 rebuild with PGO. Uses "
                                 "existing generated C (no setup wizard)."
                               : (m->prepare_running ? "A build job is already running." : "Select a disc image first."));
        }
    } else if (stored) {
        // Reached only for consoles other than psx, and only with a path stored; without one there
        // is nothing to clear and no button is drawn.
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
        if (ImGui::Button(launcher_i18n_text("Clear"), ImVec2(0.0f, 34.0f))) launcher_model_request_bios_path(m, "");
        ui_note_item("system.bios_clear");
        ui_item_tooltip(UI_DELAY_NORMAL, gba ? "Remove this selection. A retail GBA BIOS is required before the game "
                                               "can launch."
                                             : "Stop using this BIOS and go back to the one included with this build.");
    }
    ImGui::PopStyleVar();
}

// Draws the row for a system file the model asks for by name: path and picker on one line, then a
// status line, then Clear when a path is stored. The name is checked again here, although
// draw_system_body calls this only when it is set.
void draw_named_system_file(LauncherModel* m, const LauncherTheme& th) {
    const char* name = m->bios_file_name;
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(colour(th.text_muted), "%s", launcher_i18n_text("BIOS"));
    ImGui::SameLine(0.0f, th.space_md);
    // Same split as the generic row, with 120 kept for the wider button.
    const float w = std::max(50.0f, ImGui::GetContentRegionAvail().x - 120.0f - th.space_sm);
    const bool stored = m->settings.bios_path[0] != '\0';
    if (stored)
        elided_line(m->settings.bios_path, w, colour(th.text));
    else
        elided_line(launcher_i18n_text(m->bios_ok ? "Found automatically" : "Not selected"), w, colour(th.text_muted));
    right_aligned(120.0f);
    if (ImGui::Button(launcher_i18n_text("Select BIOS..."), ImVec2(120.0f, 34.0f))) {
        const char* title = nullptr;
        if (name) {
            std::snprintf(s_named_title, sizeof s_named_title, "Select %s", name);
            title = s_named_title;
        }
        request_bios_picker(m, title, false);
    }
    // Good colour needs both a usable file and no warning; a file that is accepted with a warning
    // is still drawn in the warning colour.
    ImGui::PushStyleColor(ImGuiCol_Text, colour(m->bios_ok && !m->bios_warning ? th.good : th.warn));
    // A message from the model replaces the standard text. Without one, a file named x.bin reads
    // "x.bin OK" or "x.bin required".
    if (m->bios_message[0])
        ImGui::TextWrapped("%s", m->bios_message);
    else
        ImGui::TextWrapped("%s %s", name ? name : "", launcher_i18n_text(m->bios_ok ? "OK" : "required"));
    ImGui::PopStyleColor();
    if (stored) {
        if (ImGui::Button(launcher_i18n_text("Clear"), ImVec2(0.0f, 34.0f))) launcher_model_request_bios_path(m, "");
        char tip[320];
        std::snprintf(tip, sizeof tip,
                      "Forget this file and look for %s automatically (beside the game, then in bios/).",
                      name ? name : "");
        ui_item_tooltip(UI_DELAY_NORMAL, tip);
    }
}

// Lets the user edit path rows whose buffers belong to the host. Text is written straight into
// those buffers, by typing or by a folder pick, and both ways end in host_row_changed.
void draw_host_system(LauncherModel* m) {
    const RecompLauncherCHostControls* hc = launcher_backend_host_controls();
    if (!hc) return;
    if (hc->system_title) ImGui::TextUnformatted(hc->system_title);
    if (hc->system_description) ImGui::TextWrapped("%s", hc->system_description);
    // Draws at most 16 rows: a row_count of 20 shows rows 0 to 15. A null row array ends the loop
    // before anything is read from it.
    for (int i = 0; i < 16 && i < hc->row_count && hc->rows; ++i) {
        RecompLauncherCHostControlRow& row = hc->rows[i];
        // A row without a label or buffer, or with a size outside 2 to 65536, is skipped. The skip
        // comes before PushID so the ID stack stays balanced, and the rows after it keep their own
        // index.
        if (!row.label || !row.buffer || row.buffer_size < 2 || row.buffer_size > 65536) continue;
        // Every row has a button with the same "Choose folder" label; the row index in the ID
        // scope keeps them apart.
        ImGui::PushID(i);
        if (row.description) ImGui::TextWrapped("%s", row.description);
        ImGui::BeginDisabled(row.disabled != 0);
        // Returns true on Enter rather than on each keystroke, so the host is told once per
        // confirmed entry.
        if (ImGui::InputText(row.label, row.buffer, (size_t)row.buffer_size, ImGuiInputTextFlags_EnterReturnsTrue))
            host_row_changed(m, hc, i);
        if (ImGui::Button("Choose folder")) {
            PickRequest req;
            req.kind = 2;
            req.title = row.label;
            req.start_path = row.buffer;
            // Runs when the pick is done, so it captures the table and index and looks the row up
            // again instead of holding a reference. The model and the table must still exist then.
            req.on_done = [m, hc, i](const char* path) {
                if (!path) return;
                RecompLauncherCHostControlRow& r = hc->rows[i];
                // The terminator needs a byte too: a buffer of 8 takes a path of 7 characters,
                // while one of 8 is dropped, the old text stays and the host is not told.
                if (std::strlen(path) >= (size_t)r.buffer_size) return; // never past the host's buffer
                std::memcpy(r.buffer, path, std::strlen(path) + 1);
                host_row_changed(m, hc, i);
            };
            ui_pick(m, std::move(req));
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }
}
