// One memory card of the manager window: header, card buttons, status,
// block strip, the saves table with drag and drop, and the save buttons.
#include <cmath>
#include <cstring>
#include <exception>

#include "launcher/ui/card_manager.h"
#include "launcher/ui/imgui_compat.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"

namespace card_manager_ui {

namespace {

// Draws one card's pane and turns clicks, menu picks and drops into operations on the manager.
// Each frame pane() works out one set of enable bits from the slot's view; body(), the table and
// the bottom buttons then use those same bits. Actions on a save are collected as an Act and
// carried out by run_act once the widgets are drawn. Errors thrown by an operation end as text in
// the shared `notice`. A drag carries a slot, an index and a revision, not the save itself, so
// drop_payload checks the index again on arrival.
const char kPayloadType[] = "PS1_CARD_SAVE";

// True only while `selected` indexes an existing save, so callers may use it as a subscript
// afterwards. An empty list has no selection.
bool has_selection(const cardview::View& v) {
    return v.selected >= 0 && static_cast<size_t>(v.selected) < v.card.saves.size();
}

// Every operation the pane starts reports its failure in the notice.
template <class F> void guarded(F&& f) {
    // An exception that got past here would skip the EndChild and PopID calls still owed to ImGui
    // for this frame.
    try {
        f();
    } catch (const std::exception& e) {
        notice = e.what();
    }
}

// Shared by button_rows and flow_button, so the predicted row count rests on the same widths as
// the drawn buttons.
float button_width(const char* label) {
    return ImGui::CalcTextSize(label, nullptr, true).x + 2.0f * ImGui::GetStyle().FramePadding.x;
}

// Rows the labels take when laid out as buttons one after another.
int button_rows(const char* const* labels, int count, float avail) {
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    int rows = 1;
    float x = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float w = ImMin(button_width(labels[i]), avail);
        // With 200 pixels and a gap of 8, widths 60, 70 and 80 reach 60, then 138, then 226, so
        // the third starts row two. A label wider than the pane was cut to `avail` above and fills
        // a row alone.
        if (i > 0 && x + gap + w > avail) {
            ++rows;
            x = w;
        } else {
            x += (i > 0 ? gap : 0.0f) + w;
        }
    }
    return rows;
}

// A button of the wrapping rows; `first` starts the row block.
bool flow_button(const char* label, bool first, bool enabled) {
    const float w = ImMin(button_width(label), ImGui::GetContentRegionAvail().x);
    if (!first) {
        const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        // The last item must still be the previous button, since its right edge decides the wrap.
        // Without SameLine the cursor is already at the start of the next line.
        if (ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + w <= right) ImGui::SameLine();
    }
    // A disabled button keeps its place in the row and never reports a press, so callers need not
    // test the enable bit again.
    ImGui::BeginDisabled(!enabled);
    const bool pressed = ImGui::Button(label, ImVec2(w, 0.0f));
    ImGui::EndDisabled();
    return pressed;
}

// The open circular arrow over the Refresh button's leading spaces.
void refresh_icon() {
    // Uses the last item's rectangle, so it has to be called straight after the button it
    // decorates.
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    const float r = 0.27f * ImGui::GetFontSize();
    const ImVec2 c(a.x + ImGui::GetStyle().FramePadding.x + r, (a.y + b.y) * 0.5f);
    const ImU32 col = ImGui::GetColorU32(ImGuiCol_Text);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // From -2.1 to 2.5 radians is 4.6 radians, about 264 degrees, which leaves the gap that makes
    // the circle open.
    dl->PathArcTo(c, r, -2.1f, 2.5f, 16);
    dl->PathStroke(col, 0, 1.5f);
    const float end = 2.5f;
    const ImVec2 p(c.x + std::cos(end) * r, c.y + std::sin(end) * r);
    // `along` is the direction of travel at the arc's end and `out` points away from the centre.
    // The arrowhead's tip lies h ahead on `along`, and its base spans 0.8 h to either side.
    const ImVec2 along(-std::sin(end), std::cos(end)), out(std::cos(end), std::sin(end));
    const float h = r * 0.55f;
    dl->AddTriangleFilled(ImVec2(p.x + along.x * h, p.y + along.y * h),
                          ImVec2(p.x + out.x * h * 0.8f, p.y + out.y * h * 0.8f),
                          ImVec2(p.x - out.x * h * 0.8f, p.y - out.y * h * 0.8f), col);
}

void block_strip(const cardview::Card& card) {
    // Fifteen squares have 14 gaps of 3 pixels, 42 in all. A width of 342 gives squares of 20; a
    // width of 400 would give almost 24 and is held at 22.
    float side = (ImGui::GetContentRegionAvail().x - 42.0f) / 15.0f;
    side = side < 2.0f ? 2.0f : side > 22.0f ? 22.0f : side;
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 used = IM_COL32(60, 160, 130, 255), free = ImGui::GetColorU32(ImGuiCol_FrameBg);
    for (int i = 0; i < 15; ++i) {
        const ImVec2 a(p.x + static_cast<float>(i) * (side + 3.0f), p.y), b(a.x + side, a.y + side);
        dl->AddRectFilled(a, b, card.block_used[i] ? used : free, 3.0f);
        // The rectangle test is plain geometry, so the window test keeps the tooltip away when
        // another window covers the strip.
        if (ImGui::IsMouseHoveringRect(a, b) && ImGui::IsWindowHovered())
            ImGui::SetTooltip("Block %d: %s", i + 1, card.block_used[i] ? "Used" : "Free / deleted");
    }
    // Draw-list shapes take no layout space; this item reserves it and is the one body() notes as
    // the strip.
    ImGui::Dummy(ImVec2(15.0f * side + 14.0f * 3.0f, side));
}

void icon_cell(const cardview::Save& s) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(p, ImVec2(p.x + 32.0f, p.y + 32.0f), ImGui::GetColorU32(ImGuiCol_FrameBg), 4.0f);
    if (!s.icon_frames.empty()) {
        const IconFrame& f = s.icon_frames[icon_frame_at(ImGui::GetTime(), s.icon_frames.size())];
        for (int i = 0; i < 256; ++i) {
            // The value goes to ImGui unchanged, so icon pixels must be in its packed colour
            // layout with alpha in the top byte. Fully transparent pixels are skipped and show the
            // cell's background.
            const uint32_t px = f.pixels[i];
            if ((px >> 24) == 0) continue;
            // Each of the 16 by 16 pixels becomes a 2 by 2 square: pixel 37 is column 5, row 2,
            // drawn at offset (10, 4).
            const float x = p.x + static_cast<float>(i % 16) * 2.0f, y = p.y + static_cast<float>(i / 16) * 2.0f;
            dl->AddRectFilled(ImVec2(x, y), ImVec2(x + 2.0f, y + 2.0f), px);
        }
    }
    ImGui::Dummy(ImVec2(32.0f, 32.0f));
}

void request_delete(int slot) {
    const cardview::View& v = cards[slot];
    if (!has_selection(v)) return;
    const cardview::Save& s = v.card.saves[static_cast<size_t>(v.selected)];
    // Deletes nothing yet. The names are copied because a rebuild clears the saves list, and index
    // and revision are stored together so the index stays tied to the card state it came from.
    delete_prompt = DeletePrompt{true, false, slot, static_cast<uint64_t>(v.selected), v.revision, s.file_name, s.title};
}

// What a row or button asked for; done once the table is drawn, since an
// operation rebuilds the views the table reads.
enum class Act { None, Copy, Export, Import, Delete, Details };

// Copy, Export and Import go through guarded(); Delete and Details only set state for a prompt or
// window to show.
void run_act(Act act, int slot) {
    switch (act) {
    case Act::Copy: guarded([slot] { copy_selected(slot); }); break;
    case Act::Export: guarded([slot] { request_export(slot); }); break;
    case Act::Import: guarded([slot] { request_import(slot); }); break;
    case Act::Delete: request_delete(slot); break;
    case Act::Details:
        details = true;
        details_slot = slot;
        break;
    case Act::None: break;
    }
}

Act saves_table(int slot, unsigned en, const char* copy_label) {
    cardview::View& v = cards[slot];
    Act act = Act::None;
    // One text line is left free below the table for the hint body() prints when the card has no
    // saves.
    const float h = ImMax(90.0f, ImGui::GetContentRegionAvail().y - ImGui::GetTextLineHeightWithSpacing());
    // EndTable may only be called when BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("saves", 3,
                           ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_ScrollY,
                           ImVec2(0.0f, h)))
        return act;
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Icon", ImGuiTableColumnFlags_WidthFixed, 38.0f);
    ImGui::TableSetupColumn("Save / PS1 file", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Blocks", ImGuiTableColumnFlags_WidthFixed, ImGui::CalcTextSize("Blocks").x);
    ImGui::TableHeadersRow();
    // A left click is applied after the table ends, so it does not change which rows are drawn as
    // selected partway through.
    int clicked = -1;
    // Room for the 32 pixel icon and for two lines of text, whichever needs more.
    const float row_h = ImMax(36.0f, 2.0f * ImGui::GetTextLineHeightWithSpacing());
    for (size_t i = 0; i < v.card.saves.size(); ++i) {
        const cardview::Save& s = v.card.saves[i];
        // The rows reuse the same widget labels, so the index is what gives each its own ImGui ID.
        ImGui::PushID(static_cast<int>(i));
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        icon_cell(s);
        ImGui::TableSetColumnIndex(1);
        // Taken before the Selectable moves the cursor; the title and file name are painted over
        // the row from this point.
        const ImVec2 cell = ImGui::GetCursorScreenPos();
        const float col_w = ImGui::GetContentRegionAvail().x;
        if (ImGui::Selectable("##save", v.selected == static_cast<int>(i),
                              ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap,
                              ImVec2(0.0f, row_h)))
            clicked = static_cast<int>(i);
        char name[48];
        snprintf(name, sizeof name, "cards.row.%d.%zu", slot, i);
        ui_note_item(name);
        // The drag source and the context menu below both attach to the last item, the row's
        // Selectable, so they must stay after it.
        if ((en & kEnableDrag) && ImGui::BeginDragDropSource()) {
            // Built from the row's index, so a save can be dragged without being selected first.
            // ImGui copies the bytes, so the local may go out of scope.
            const SavePayload p = payload_for(slot, i);
            ImGui::SetDragDropPayload(kPayloadType, &p, sizeof p);
            ImGui::TextWrapped("%s", s.title.c_str());
            ImGui::Text("Copy %zu block(s)", s.blocks.size());
            ImGui::EndDragDropSource();
        }
        if (ImGui::BeginPopupContextItem("save_actions")) {
            // The chosen action runs later on the slot's selection, as request_delete shows, so
            // opening the menu must select its row.
            v.selected = static_cast<int>(i);
            if (ImGui::MenuItem(copy_label, nullptr, false, (en & kEnableMenuEdit) != 0)) act = Act::Copy;
            if (ImGui::MenuItem("Export", nullptr, false, (en & kEnableMenuEdit) != 0)) act = Act::Export;
            if (ImGui::MenuItem("Delete from draft", nullptr, false, (en & kEnableMenuEdit) != 0)) act = Act::Delete;
            if (ImGui::MenuItem("Details")) act = Act::Details;
            ImGui::EndPopup();
        }
        ImDrawList* dl = ImGui::GetWindowDrawList();
        // Text drawn through the draw list ignores the column's layout, so it is clipped to the
        // cell. Passing true also keeps the table's own clipping for rows scrolled partly out of
        // view.
        dl->PushClipRect(cell, ImVec2(cell.x + col_w, cell.y + row_h), true);
        dl->AddText(cell, ImGui::GetColorU32(ImGuiCol_Text), fit(s.title, col_w).c_str());
        dl->AddText(ImVec2(cell.x, cell.y + ImGui::GetTextLineHeightWithSpacing()),
                    ImGui::GetColorU32(ImGuiCol_TextDisabled), fit(s.file_name, col_w).c_str());
        dl->PopClipRect();
        ImGui::TableSetColumnIndex(2);
        ImGui::Text("%d", static_cast<int>(s.blocks.size()));
        ImGui::PopID();
    }
    ImGui::EndTable();
    if (clicked >= 0) v.selected = clicked;
    return act;
}

void body(int slot, unsigned en) {
    cardview::View& v = cards[slot];
    ImGui::Text("Memory Card %d%s", slot + 1, v.dirty ? "  * Unsaved changes" : "");
    std::string path_text;
    // utf8_bytes throws for a name that is not valid UTF-8; the raw path is shown then, so such a
    // card can still be displayed.
    try {
        path_text = cardview::utf8_bytes(v.path);
    } catch (const std::exception&) {
        path_text = v.path.string();
    }
    std::string file = v.path.empty() ? std::string("No card selected") : path_text;
    if (!v.path.empty()) {
        // Shows "a.mcd" for "/cards/a.mcd". A path that ends in a slash is shown whole, as nothing
        // would be left after the cut.
        const size_t cut = file.find_last_of('/');
        if (cut != std::string::npos && cut + 1 < file.size()) file = file.substr(cut + 1);
    }
    ImGui::TextUnformatted(fit(file, ImGui::GetContentRegionAvail().x).c_str());
    if (!v.path.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path_text.c_str());

    // These buttons act on the spot, unlike the table's actions. `v` is a reference, so the code
    // below shows any change at once, while `en` keeps the bits from the start of the frame.
    if (flow_button("Open Card", true, true)) guarded([slot] { request_open(slot, nullptr); });
    if (flow_button("   Refresh", false, true)) guarded([slot] { refresh(slot); });
    refresh_icon();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Read the card again. No backup is created.");
    if (flow_button("Save Card", false, (en & kEnableSave) != 0)) guarded([slot] { request_save(slot, false); });
    char name[32];
    snprintf(name, sizeof name, "cards.save.%d", slot);
    ui_note_item(name);
    if (flow_button("Save Card As", false, (en & kEnableSaveAs) != 0)) guarded([slot] { request_save(slot, true); });

    // A reason for being unavailable replaces the status, strip and table. The bottom buttons are
    // still drawn by pane().
    if (!v.unavailable.empty()) {
        ImGui::TextWrapped("Unavailable: %s", v.unavailable.c_str());
        return;
    }
    if (!v.loaded) return;
    const cardview::Card& c = v.card;
    // This label follows `valid`, whereas the enable bits follow `structure_ok`, so it does not
    // tell which controls are usable.
    if (c.valid) ImGui::TextColored(ImVec4(0.35f, 0.85f, 0.55f, 1.0f), "Valid card");
    else ImGui::TextColored(ImVec4(1.0f, 0.40f, 0.35f, 1.0f), "Damaged card");
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::Text(" | %d / 15 blocks free", c.free_blocks);
    if (v.read_only) ImGui::TextDisabled("Disk file is read-only: use Save Card As.");
    for (const std::string& m : c.messages) ImGui::TextWrapped("%s", m.c_str());
    snprintf(name, sizeof name, "cards.strip.%d", slot);
    block_strip(c);
    ui_note_item(name);
    const char* copy_label = slot == 0 ? "Copy to Card 2" : "Copy to Card 1";
    const Act act = saves_table(slot, en, copy_label);
    if (c.saves.empty() && c.valid) ImGui::TextDisabled("No saves. Drop a save from the other card here.");
    run_act(act, slot);
}

} // namespace

// A loaded card with sound structure, no changes and a selected save gets every bit except Save.
unsigned pane_enables(const cardview::View& v) {
    const bool sound = v.loaded && v.card.structure_ok;
    const bool sel = has_selection(v);
    unsigned f = kEnableOpen | kEnableRefresh | kEnableMenuDetails;
    // Save needs both a change to write and a writable file; Save As below needs neither.
    if (sound && v.dirty && v.writable) f |= kEnableSave;
    // Drag and the menu need no selection here: a drag carries its row's index and the menu
    // selects its row itself.
    if (sound) f |= kEnableSaveAs | kEnableImport | kEnableDrag | kEnableDrop | kEnableMenuEdit;
    if (sound && sel) f |= kEnableExport | kEnableCopy | kEnableDelete;
    // Independent of `sound`, so details stay available for a save on a damaged card.
    if (sel) f |= kEnableDetails;
    return f;
}

size_t icon_frame_at(double seconds, size_t frames) {
    if (frames == 0) return 0;
    // Two-frame icons hold each frame for 0.32 s, others for 0.22 s. At 0.5 s a two-frame icon is
    // at step 1, frame 1; a three-frame icon is at step 2, and by 0.66 s it is back at frame 0.
    const double period = frames == 2 ? 0.32 : 0.22;
    // A hair of slack so a time on a frame boundary shows the new frame.
    const double step = std::floor(seconds / period + 1e-9);
    // The sign is tested before the cast, because converting a negative double to size_t is
    // undefined.
    return step < 0 ? 0 : static_cast<size_t>(step) % frames;
}

SavePayload payload_for(int slot, uint64_t index) {
    SavePayload p;
    // Also clears `padding`, which is not set anywhere below, so all 24 bytes are defined.
    std::memset(&p, 0, sizeof p);
    p.slot = slot;
    p.index = index;
    p.revision = (slot == 0 || slot == 1) ? cards[slot].revision : 0;
    return p;
}

bool drop_payload(const void* data, int size, int target) {
    if (!data || size != static_cast<int>(sizeof(SavePayload))) return false;
    // Copied out rather than cast, so the incoming pointer need not be aligned for a SavePayload.
    SavePayload p;
    std::memcpy(&p, data, sizeof p);
    if ((p.slot != 0 && p.slot != 1) || (target != 0 && target != 1)) return false;
    // The source list may have shrunk since the drag began.
    if (p.index >= cards[p.slot].card.saves.size()) {
        notice = "Save selection changed; select it again";
        return false;
    }
    try {
        // Sends the revision from the start of the drag, not kCurrentRevision, so the index
        // travels with the card state it was taken from.
        command(RECOMP_CARD_OP_COPY, p.slot, p.index, target, {}, false, p.revision);
        notice = "Save copied to the other card draft. Use Save Card to write it.";
    } catch (const std::exception& e) {
        notice = e.what();
    }
    // True means a command was sent, not that it succeeded; a failure is in the notice.
    return true;
}

void pane(int slot, ImVec2 size) {
    // `cards` has two entries, so other slots must be turned away before the first lookup.
    if (slot != 0 && slot != 1) return;
    // Both panes use the same labels; the slot keeps their ImGui IDs apart.
    ImGui::PushID(slot);
    const unsigned en = pane_enables(cards[slot]);
    if (ImGui::BeginChild("card_pane", size, true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
        const char* copy_label = slot == 0 ? "Copy to Card 2" : "Copy to Card 1";
        // Must list the same labels in the same order as the buttons drawn below, since the body's
        // height is computed from it.
        const char* const bottom[] = {"Export", "Import", copy_label, "Delete", "Details"};
        const ImGuiStyle& st = ImGui::GetStyle();
        const ImVec2 avail = ImGui::GetContentRegionAvail();
        const int rows = button_rows(bottom, 5, avail.x);
        // With 500 pixels, two rows of 30 and a padding of 8, the body gets 500 - 76 = 424. The
        // floor of 1 matters because BeginChild reads zero or a negative height as "use the
        // remaining space".
        const float body_h =
            ImMax(1.0f, avail.y - (static_cast<float>(rows) * ImGui::GetFrameHeightWithSpacing() + 2.0f * st.WindowPadding.y));
        ImGui::BeginChild("card_body", ImVec2(0.0f, body_h), false);
        body(slot, en);
        ImGui::EndChild();
        // Has to follow EndChild directly: the body child is then the last item, which makes its
        // whole area the drop target.
        if ((en & kEnableDrop) && ImGui::BeginDragDropTarget()) {
            if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kPayloadType)) drop_payload(p->Data, p->DataSize, slot);
            ImGui::EndDragDropTarget();
        }
        Act act = Act::None;
        if (flow_button("Export", true, (en & kEnableExport) != 0)) act = Act::Export;
        if (flow_button("Import", false, (en & kEnableImport) != 0)) act = Act::Import;
        if (flow_button(copy_label, false, (en & kEnableCopy) != 0)) act = Act::Copy;
        char name[32];
        snprintf(name, sizeof name, "cards.copy.%d", slot);
        ui_note_item(name);
        if (flow_button("Delete", false, (en & kEnableDelete) != 0)) act = Act::Delete;
        if (flow_button("Details", false, (en & kEnableDetails) != 0)) act = Act::Details;
        run_act(act, slot);
    }
    // EndChild is owed even when BeginChild returned false, so it stands outside the if.
    ImGui::EndChild();
    ImGui::PopID();
}

} // namespace card_manager_ui
