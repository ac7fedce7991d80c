// The memory-card manager window: the explanation, backup rows, the two card
// panes side by side, the notice and the four prompts.
#include <exception>

#include "launcher/ui/card_manager.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"

namespace card_manager_ui {

namespace {

// The title is also the popup's ImGui id, so OpenPopup and BeginPopupModal in draw must both use
// this constant.
const char kWindow[] = "Memory Card Manager";
// The library closes the popup when its close box is pressed; a close held
// for unsaved changes opens it again at the size it had.
ImVec2 s_held_size;
// Set by draw when the close box was pressed but the window stays open; the next frame's size call
// then takes s_held_size instead of the default size.
bool s_reopen = false;

// An exception escaping between a popup's Begin and End would leave ImGui's window stack
// unbalanced, so a path that is not valid UTF-8 falls back to its native narrow text.
std::string path_text(const std::filesystem::path& p) {
    try {
        return cardview::utf8_bytes(p);
    } catch (const std::exception&) {
        return p.string();
    }
}

bool valid_slot(int slot) { return slot == 0 || slot == 1; }

// Bytes of the character that ends at the text's end: a lead byte and its
// continuation bytes, or one byte when they do not form a character.
size_t last_char_bytes(const std::string& t) {
    // Counts trailing bytes of the form 10xxxxxx, three at most because a UTF-8 character has no
    // more. The size check keeps the index inside a short string.
    size_t cont = 0;
    while (cont < 3 && cont < t.size() && (static_cast<unsigned char>(t[t.size() - 1 - cont]) & 0xC0) == 0x80) ++cont;
    if (cont == 0 || cont == t.size()) return 1;
    const unsigned char lead = static_cast<unsigned char>(t[t.size() - 1 - cont]);
    // C3 A9 has one continuation byte and a lead that wants 2, so 2 is returned. E2 82 is cut
    // short: its lead wants 3 but only 2 bytes are there, so 1 is returned. A byte that cannot
    // lead gives 0, which never equals cont + 1.
    const size_t want = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC0 && lead < 0xE0 ? 2 : 0;
    return want == cont + 1 ? want : 1;
}

void backup_rows(LauncherModel* model) {
    if (!ImGui::CollapsingHeader("Backup locations (required before Save)")) return;
    ImGui::TextWrapped("Choose two folders on distinct local NTFS volumes. Opening cards creates no backups. "
                       "Existing backup versions are verified and reused.");
    for (int row = 0; row < 2; ++row) {
        // Both rows use the same button label; the row number in the id stack keeps the two
        // buttons apart.
        ImGui::PushID(row);
        const char* folder = api && api->backup_folder && service ? api->backup_folder(service, row) : nullptr;
        ImGui::TextWrapped("%s: %s", row == 0 ? "Primary" : "Secondary", folder && *folder ? folder : "Not configured");
        if (ImGui::Button("Choose backup folder")) {
            try {
                // The callback takes row by value because it may run after this loop has moved on.
                // A throw becomes the notice, so PopID below is still reached.
                ui_pick_folder(model, "Memory card backup folder", [row](const char* f) { backup_folder_done(row, f); });
            } catch (const std::exception& e) {
                notice = e.what();
            }
        }
        ImGui::PopID();
    }
}

void canvas() {
    const ImGuiStyle& st = ImGui::GetStyle();
    const float s = ImGui::GetFontSize() / 16.0f;
    // Leaves room under the panes for the one-line notice that draw prints after the canvas, but
    // never goes below 70 pixels.
    const float h = ImMax(70.0f, ImGui::GetContentRegionAvail().y - ImGui::GetTextLineHeightWithSpacing() - st.ItemSpacing.y);
    if (ImGui::BeginChild("cards_canvas", ImVec2(0.0f, h), false, ImGuiWindowFlags_HorizontalScrollbar)) {
        const ImVec2 avail = ImGui::GetContentRegionAvail();
        // Two panes need 560 scaled pixels plus the gap. With a 16-pixel font and a gap of 8, a
        // width of 500 gives total 568 and panes of 280, scrolled sideways; a width of 1000 gives
        // panes of 496.
        const float total = ImMax(560.0f * s + st.ItemSpacing.x, avail.x);
        float ph = avail.y - (total > avail.x ? st.ScrollbarSize : 0.0f);
        ph = ImMax(60.0f, ph);
        const float pw = (total - st.ItemSpacing.x) * 0.5f;
        pane(0, ImVec2(pw, ph));
        ImGui::SameLine(0.0f, st.ItemSpacing.x);
        pane(1, ImVec2(pw, ph));
    }
    // EndChild is due even when BeginChild returns false, so it stands outside the if.
    ImGui::EndChild();
}

void details_prompt() {
    // The flag asks for the popup and this line opens it once; the IsPopupOpen test stops it from
    // being reopened on each frame.
    if (details && !ImGui::IsPopupOpen("Save details")) ImGui::OpenPopup("Save details");
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowSize(ImVec2(ImMin(d.x - 40.0f, 700.0f), ImMin(d.y - 40.0f, 570.0f)), ImGuiCond_Appearing);
    if (!ImGui::BeginPopupModal("Save details", &details)) return;
    const cardview::View* v = valid_slot(details_slot) ? &cards[details_slot] : nullptr;
    // The selection can be -1 or lie past the end once the card has been rebuilt; then only the
    // Close button is drawn.
    if (v && v->selected >= 0 && static_cast<size_t>(v->selected) < v->card.saves.size()) {
        const cardview::Save& s = v->card.saves[static_cast<size_t>(v->selected)];
        ImGui::TextWrapped("%s", s.title.c_str());
        ImGui::Separator();
        ImGui::Text("Memory Card: %d", details_slot + 1);
        ImGui::TextWrapped("Path: %s", path_text(v->path).c_str());
        ImGui::Text("PS1 file: %s", s.file_name.c_str());
        ImGui::Text("Game ID: %s", s.game_id.c_str());
        ImGui::Text("Region: %s", s.region.c_str());
        ImGui::Text("Size: %zu bytes | %zu blocks | %zu icon frames", static_cast<size_t>(s.size_bytes), s.blocks.size(),
                    s.icon_frames.size());
        ImGui::Text("Structure: %s",
                    v->card.structure_ok ? "Valid chain and directory" : "Card has errors / unsupported features");
        ImGui::TextDisabled("PS1 cards do not store per-save modification dates.");
        if (ImGui::CollapsingHeader("Raw Shift-JIS title (unchanged)")) ImGui::TextWrapped("%s", s.raw_title.c_str());
    }
    if (ImGui::Button("Close")) details = false;
    if (!details) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void save_prompt_draw() {
    SavePrompt& p = save_prompt;
    // show is the request and prompt_open records that OpenPopup was issued, so the popup is
    // opened once per request and not on every frame.
    if (p.show && !p.prompt_open) {
        ImGui::OpenPopup("Save Card confirmation");
        p.prompt_open = true;
    }
    if (!p.show && !p.prompt_open) return;
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowSize(ImVec2(ImMin(d.x - 32.0f, 600.0f), 0.0f), ImGuiCond_Appearing);
    if (!ImGui::BeginPopupModal("Save Card confirmation", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        // When the popup is not showing, the whole request is dropped, so its slot, path and
        // revision cannot carry over into a later prompt.
        p = SavePrompt{};
        return;
    }
    // The fallback to slot 0 only serves the text shown; the Save button tests p.slot itself again
    // before anything is written.
    const int slot = valid_slot(p.slot) ? p.slot : 0;
    ImGui::Text("Save Memory Card %d?", slot + 1);
    ImGui::TextWrapped("%s", path_text(p.save_as_path.empty() ? cards[slot].path : p.save_as_path).c_str());
    ImGui::TextWrapped("Write this complete card draft after validation and verified backups? Existing Save As "
                       "targets are never overwritten.");
    if (ImGui::Button("Cancel")) p.show = false;
    ImGui::SameLine();
    if (ImGui::Button("Save")) {
        // The revision was stored with the request. If the draft has moved on since, the user
        // would be confirming contents they did not see, so nothing is saved and the notice asks
        // for a new save.
        if (valid_slot(p.slot) && p.revision == cards[p.slot].revision) save_now(p.slot, p.save_as_path);
        else notice = "Draft changed after confirmation was opened; review and save again.";
        p.show = false;
    }
    ui_note_item("prompt.save");
    if (!p.show) {
        ImGui::CloseCurrentPopup();
        p.prompt_open = false;
    }
    ImGui::EndPopup();
}

void delete_prompt_draw() {
    DeletePrompt& p = delete_prompt;
    if (p.show && !p.prompt_open) {
        ImGui::OpenPopup("Delete save from draft");
        p.prompt_open = true;
    }
    if (!p.show && !p.prompt_open) return;
    if (!ImGui::BeginPopupModal("Delete save from draft", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        p = DeletePrompt{};
        return;
    }
    const int slot = valid_slot(p.slot) ? p.slot : 0;
    ImGui::Text("Delete from Memory Card %d draft?", slot + 1);
    ImGui::TextWrapped("%s\n%s", p.title.c_str(), p.file_name.c_str());
    ImGui::TextUnformatted("The disk file stays unchanged until Save Card.");
    if (ImGui::Button("Cancel")) p.show = false;
    ImGui::SameLine();
    // SameLine adds no item, so the item drawn last is still Cancel.
    ui_note_item("prompt.delete_cancel");
    if (ImGui::Button("Delete")) {
        // A changed draft or a save no longer there: nothing is sent.
        if (!valid_slot(p.slot) || p.revision != cards[p.slot].revision || p.index >= cards[p.slot].card.saves.size()) {
            notice = "Save selection changed; select it again";
        } else {
            try {
                // The prompt's revision goes along with the command. If command throws, the
                // success notice below is skipped and the exception's text is shown instead.
                command(RECOMP_CARD_OP_DELETE, p.slot, p.index, 0, {}, true, p.revision);
                notice = "Save removed from the draft. Use Save Card to write changes.";
            } catch (const std::exception& e) {
                notice = e.what();
            }
        }
        p.show = false;
    }
    ui_note_item("prompt.delete");
    if (!p.show) {
        ImGui::CloseCurrentPopup();
        p.prompt_open = false;
    }
    ImGui::EndPopup();
}

void unsaved_prompt() {
    HeldOperation& g = guard;
    // Action 0 means no operation is held. A popup that is still marked open must pass this test,
    // so that it can be closed below.
    if (g.action == 0 && !g.prompt_open) return;
    if (g.action != 0 && !g.prompt_open) {
        ImGui::OpenPopup("Unsaved card changes");
        g.prompt_open = true;
    }
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowSize(ImVec2(ImMin(d.x - 32.0f, 650.0f), 0.0f), ImGuiCond_Appearing);
    if (!ImGui::BeginPopupModal("Unsaved card changes", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        // Unlike the save and delete prompts, the held operation is kept here: with prompt_open
        // cleared and the action still set, the next frame opens the prompt again.
        g.prompt_open = false;
        return;
    }
    if (g.action == 0) {
        g.prompt_open = false;
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const int k = valid_slot(g.slot) ? g.slot : 0;
    const cardview::View& v = cards[k];
    ImGui::Text("Memory Card %d has unsaved changes.", k + 1);
    ImGui::TextWrapped("%s", path_text(v.path).c_str());
    ImGui::TextUnformatted("Save the draft before closing or opening another card?");
    bool close = false;
    if (ImGui::Button("Keep Editing")) {
        // Dropping both the action and its continuation cancels the close or open that was
        // waiting, and the draft stays as it is.
        g.action = 0;
        g.then = nullptr;
        close = true;
    }
    ui_note_item("prompt.keep");
    ImGui::SameLine();
    if (ImGui::Button("Discard Changes")) {
        try {
            // The held operation goes on only after the discard has returned. A throw skips
            // continue_guard, so the prompt stays up with its operation still held.
            command(RECOMP_CARD_OP_DISCARD, k, 0, 0, {}, true, kCurrentRevision);
            // The selection is an index into the saves of the discarded draft and may name another
            // save, or none, afterwards.
            cards[k].selected = -1;
            continue_guard();
        } catch (const std::exception& e) {
            notice = e.what();
        }
    }
    ui_note_item("prompt.discard");
    ImGui::SameLine();
    ImGui::BeginDisabled(!(v.loaded && v.card.structure_ok && v.writable));
    // The && makes the held operation wait for save_now to succeed; a failed save leaves the
    // prompt open.
    if (ImGui::Button("Save and Continue") && save_now(k, {})) continue_guard();
    ImGui::EndDisabled();
    ui_note_item("prompt.save_continue");
    if (ImGui::Button("Save As and Continue")) {
        try {
            pick(cardpicker::Kind::SaveCard, cards[k].path,
                 [k](const std::filesystem::path& p) { save_as_and_continue(k, p); });
        } catch (const std::exception& e) {
            notice = e.what();
        }
    }
    // The action is tested again because the buttons above may have finished the held operation
    // during this frame.
    if (close || g.action == 0) {
        g.prompt_open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

} // namespace

std::string fit(std::string text, float width) {
    if (ImGui::CalcTextSize(text.c_str()).x <= width) return text;
    while (!text.empty()) {
        const std::string cand = text + "...";
        if (ImGui::CalcTextSize(cand.c_str()).x <= width) return cand;
        // Removes one whole character per pass, so the cut never leaves half a UTF-8 sequence. At
        // least one byte goes each time, which ends the loop; if not even one character fits, the
        // bare dots are returned whatever their width.
        text.resize(text.size() - last_char_bytes(text));
    }
    return "...";
}

// draw calls this between its own BeginPopupModal and EndPopup, so the prompts open as popups
// nested on top of the manager window.
void dialogs() {
    details_prompt();
    save_prompt_draw();
    delete_prompt_draw();
    unsaved_prompt();
}

void draw(LauncherModel* model) {
    if (!open) return;
    const ImGuiIO& io = ImGui::GetIO();
    const float s = ImGui::GetFontSize() / 16.0f;
    const ImVec2 most(io.DisplaySize.x - 24.0f, io.DisplaySize.y - 24.0f);
    // Capping the minimum by the maximum keeps the size limits in order on a display smaller than
    // 620 by 330 scaled pixels.
    const ImVec2 least(ImMin(620.0f * s, most.x), ImMin(330.0f * s, most.y));
    // Runs on every frame while open is set. ImGui keeps a popup that is already up, and one that
    // its close box has just shut is opened again if open stays true.
    ImGui::OpenPopup(kWindow);
    ImGui::SetNextWindowSizeConstraints(least, most);
    ImGui::SetNextWindowSize(s_reopen ? s_held_size : ImVec2(ImMin(1280.0f * s, most.x), ImMin(840.0f * s, most.y)),
                             ImGuiCond_Appearing);
    s_reopen = false;
    bool keep = true;
    if (!ImGui::BeginPopupModal(kWindow, &keep, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings)) {
        if (!keep) {
            // The close box is turned into a held operation. open is set first and continue_guard
            // then decides; if open is still true afterwards, the close was held back and the next
            // frame restores the old size.
            guard = HeldOperation{3, 0, {}, nullptr, false};
            open = true;
            continue_guard();
            s_reopen = open;
        }
        return;
    }
    // Stored on every drawn frame, because on the frame of the close BeginPopupModal returns false
    // and the size can no longer be read.
    s_held_size = ImGui::GetWindowSize();
    ImGui::TextWrapped("Drag or copy saves between card drafts. Disk files change only when you choose Save Card.");
    backup_rows(model);
    canvas();
    if (!notice.empty()) {
        // Cut to one line because canvas reserved only that much height; the tooltip carries the
        // full text.
        ImGui::TextUnformatted(fit(notice, ImGui::GetContentRegionAvail().x).c_str());
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", notice.c_str());
    }
    dialogs();
    // A prompt drawn by dialogs may have completed a held close and cleared open; the popup must
    // then be closed before EndPopup.
    if (!open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

} // namespace card_manager_ui
