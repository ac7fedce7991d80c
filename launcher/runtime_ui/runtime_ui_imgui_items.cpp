// The ImGui renderer's lists: sections and the current page's rows.
#include <cstdio>
#include <cstring>

#include "launcher/runtime_ui/runtime_ui_imgui.h"
#include "launcher/ui/ui_items.h"

namespace {

// Hover selects only when the mouse moved, so a resting pointer does not
// fight the keys.
bool hovered_by_move() {
    const ImVec2 d = ImGui::GetIO().MouseDelta;
    return ImGui::IsItemHovered() && (d.x != 0.0f || d.y != 0.0f);
}

// Builds names such as "menu.row.3". The index is the position on the current page, so the same
// name stands for another item once the page changes.
void note(const char* what, size_t index) {
    char name[UI_ITEM_NAME_MAX + 1];
    snprintf(name, sizeof name, "menu.%s.%zu", what, index);
    ui_note_item(name);
}

// What is left of the steppable kinds without toggles and choices. These rows get minus and plus
// buttons, and a click on the row itself only selects it.
bool is_range(const RecompRuntimeUiItem* item) {
    return runtime_ui_steppable(item) && item->kind != RECOMP_RUNTIME_UI_TOGGLE &&
           item->kind != RECOMP_RUNTIME_UI_CHOICE;
}

// The value column's text (at most 127 characters).
void value_text(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* out, size_t size) {
    if (item->kind == RECOMP_RUNTIME_UI_ACTION) {
        snprintf(out, size, "OPEN");
        return;
    }
    if (item->kind == RECOMP_RUNTIME_UI_TEXT) {
        recomp_runtime_ui_current_text(ui, item, out, size);
        if (!out[0]) snprintf(out, size, "(not set)");
        return;
    }
    int32_t v;
    // The failed read is tested first, so the branches below never use v unset.
    if (!recomp_runtime_ui_current_value(ui, item, &v)) {
        snprintf(out, size, "Unavailable");
    } else if (item->kind == RECOMP_RUNTIME_UI_TOGGLE) {
        snprintf(out, size, "%s", v ? "On" : "Off");
    } else if (item->kind == RECOMP_RUNTIME_UI_CHOICE && item->choices) {
        // A choice without a label table does not come here and shows its plain number.
        item_value(ui, item, out, size);
        if (strcmp(out, "?") == 0) snprintf(out, size, "Unavailable");
    } else if (runtime_ui_keys_equal(item->key, "input.gyro_sensitivity")) {
        // The value is in hundredths: 125 shows as "1.25x".
        snprintf(out, size, "%.2fx", v / 100.0);
    } else {
        snprintf(out, size, "%d", (int)v);
    }
}

// Frame padding that makes a framed widget `height` high.
ImVec2 padding_for(float height) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // A framed widget is as high as its font plus twice this padding: height 40 with a 16 pixel
    // font gives 12. The style's own padding is the lower bound, so a small height never squeezes
    // the text.
    float y = (height - ImGui::GetFontSize()) * 0.5f;
    return ImVec2(style.FramePadding.x, y > style.FramePadding.y ? y : style.FramePadding.y);
}

} // namespace

// Reads the rectangle of the last submitted item, so it must follow the row's widget before
// anything else is drawn.
void reveal_changed_row(bool changed) {
    if (!changed) return;
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const float top = ImGui::GetItemRectMin().y, bottom = ImGui::GetItemRectMax().y;
    const float pad = w->WindowPadding.y;
    // Scrolls just far enough to bring the row inside the padding. With the window top at 100,
    // padding 8 and the row top at 90, the scroll shrinks by 18.
    if (top < w->Pos.y + pad) ImGui::SetScrollY(w->Scroll.y - (w->Pos.y + pad - top));
    else if (bottom > w->Pos.y + w->Size.y - pad) ImGui::SetScrollY(w->Scroll.y + bottom - (w->Pos.y + w->Size.y - pad));
}

void draw_sections(RecompRuntimeUi* ui, const RuntimeUiMetrics& m, bool one_column) {
    for (size_t i = 0; i < ui->section_count; ++i) {
        ImGui::PushID((int)i);
        const bool highlighted = i == ui->section;
        const bool clicked = ImGui::Selectable(ui->section_names[i], highlighted, 0, ImVec2(0, m.item_height));
        note("section", i);
        // Must be asked before the next widget is submitted, because it tests the last item.
        const bool hovered = !highlighted && hovered_by_move();
        ImGui::PopID();
        if (one_column) {
            // In one column a click opens the section, while hovering merely moves the highlight.
            if (clicked) recomp_runtime_ui_enter_section(ui, i);
            else if (hovered) ui->section = i;
        } else if ((clicked && !highlighted) || hovered) {
            // Entering is used here only to switch the page, so the old flag is put back and the
            // keys stay in the column they were in. A click on the highlighted section is ignored,
            // which keeps the folder open in it.
            const int in_section = ui->in_section;
            recomp_runtime_ui_enter_section(ui, i);
            ui->in_section = in_section;
        }
    }
}

void draw_items(RecompRuntimeUi* ui, const LauncherTheme& theme, const RuntimeUiMetrics& m, bool touch, float k) {
    // Change detection in the menu window's own storage, keyed by the handle.
    ImGuiStorage* store = &ImGui::GetCurrentWindow()->RootWindow->StateStorage;
    // Hashes the pointer itself and not the menu's contents, so the keys stay the same from frame
    // to frame and differ between two live menus.
    const ImGuiID base = ImHashData(&ui, sizeof ui);
    const ImGuiID row_key = ImHashStr("last-selected-row", 0, base);
    const ImGuiID page_key = ImHashStr("last-selected-page", 0, base);
    // The section index seeds the hash of the folder path, so folders of the same name in two
    // sections count as different pages.
    ImGui::PushID((int)ui->section);
    const ImGuiID page = ImGui::GetID(ui->folder_path);
    ImGui::PopID();
    // A snapshot for the whole loop, with -1 for no selected row. A row hovered during the loop is
    // therefore highlighted from the next frame.
    const int current = ui->in_section ? (int)ui->selected : -1;
    // The default of -2 matches neither a row nor -1, so the first frame counts as a change. As
    // the new values are stored at once, a row is scrolled into view only on the frame that
    // notices the change, and the user can scroll away afterwards.
    const bool changed = store->GetInt(row_key, -2) != current || store->GetInt(page_key, 0) != (int)page;
    store->SetInt(row_key, current);
    store->SetInt(page_key, (int)page);

    const float line = ImGui::GetTextLineHeight();
    // Without an entry to fill, the walk serves only to count the page's rows.
    const size_t count = page_walk(ui, 0, nullptr);
    for (size_t i = 0; i < count; ++i) {
        RuntimeUiEntry e;
        page_walk(ui, i, &e);
        ImGui::PushID((int)i);
        const bool selected = (int)i == current;
        if (!e.item) {
            char label[RECOMP_RUNTIME_UI_ROW_TEXT + 4];
            // The folder name is printed by length, as it may be followed by more of the path. At
            // most 90 bytes, the three of the arrow and the terminator make 94, which fits the
            // label.
            snprintf(label, sizeof label, "%.*s  >", (int)(e.folder_len < 90 ? e.folder_len : 90), e.folder);
            const bool clicked = ImGui::Selectable(label, selected, 0, ImVec2(0, m.item_height));
            note("row", i);
            reveal_changed_row(changed && selected);
            const bool hovered = hovered_by_move();
            // Popped before the click is handled, so the early return below leaves the ID stack
            // balanced.
            ImGui::PopID();
            if (clicked) {
                ui->selected = i;
                ui->in_section = 1;
                recomp_runtime_ui_enter_folder(ui, i);
                return; // the new page shows from the next frame
            }
            if (hovered) ui->selected = i;
            continue;
        }

        const RecompRuntimeUiItem* item = e.item;
        const bool enabled = recomp_runtime_ui_item_enabled(ui, item) != 0;
        const bool range = is_range(item), text = item->kind == RECOMP_RUNTIME_UI_TEXT;
        if (!enabled) ImGui::BeginDisabled();
        char value[128];
        value_text(ui, item, value, sizeof value);
        const float avail = ImGui::GetContentRegionAvail().x;
        float help_wrap = avail - 2 * m.gap_medium;
        // ImGui wraps only at a positive width, so a very narrow row must not pass zero or less.
        if (help_wrap < 1) help_wrap = 1;
        const bool has_help = item->help && *item->help;
        float h = m.item_height;
        if (has_help) {
            // The first help line is covered by the row's normal height and the small gap, so only
            // further lines add to it. Three lines of 20 pixels add 40.
            float extra = ImGui::CalcTextSize(item->help, nullptr, false, help_wrap).y - line;
            h = m.item_height + m.gap_small + (extra > 0 ? extra : 0);
        }
        const float bw = touch ? (0.9f * h > 76 ? 0.9f * h : 76) : 38 * k;
        const float bgap = touch ? 12 : 6 * k;
        // Moves the value text to the left of the two step buttons. A disabled range keeps the
        // space although it draws no buttons, so the values stay aligned.
        const float reserved = range ? 2 * bw + bgap + m.gap_small : 0;

        ui_push_no_nav();
        const bool clicked = ImGui::Selectable("##setting", selected, (range || text) ? kUiSelectableAllowOverlap : 0,
                                               ImVec2(0, h));
        // The row's selectable spans the full width, and without overlap it would take the clicks
        // meant for the buttons or edit box on top of it.
        if (range || text) ui_allow_overlap();
        ui_pop_no_nav();
        note("row", i);
        reveal_changed_row(changed && selected);
        const bool hovered = hovered_by_move();
        // The rectangle and the cursor are saved now, because the widgets laid over the row
        // replace the last item and move the cursor.
        const ImVec2 r0 = ImGui::GetItemRectMin(), r1 = ImGui::GetItemRectMax();
        const ImVec2 after = ImGui::GetCursorScreenPos();
        if (clicked) {
            ui->selected = i;
            ui->in_section = 1;
            // The adjustment acts on the current row, so the selection had to be set first. Ranges
            // are left out because they change through their own buttons.
            if (!range) recomp_runtime_ui_adjust_current(ui, 1, 1, 0);
        } else if (hovered) {
            ui->selected = i;
        }

        // Exact colours: the disabled block must not fade them a second time.
        ImDrawList* dl = ImGui::GetWindowDrawList();
        auto u32 = [](const ImVec4& c) { return ImGui::ColorConvertFloat4ToU32(c); };
        const ImU32 label_col = enabled ? u32(runtime_ui_vec(theme.text)) : u32(runtime_ui_vec(theme.text_muted, 0.65f));
        dl->AddText(ImVec2(r0.x + m.gap_medium, r0.y + m.gap_small), label_col, item->label ? item->label : "");
        // Uses the snapshot, so a click that starts editing on a row not selected before shows the
        // box from the next frame.
        const bool editing = text && ui->text_editing && selected;
        if (!editing) {
            const float vw = ImGui::CalcTextSize(value).x;
            const ImVec4 vc = selected && enabled ? runtime_ui_vec(theme.accent2) : runtime_ui_vec(theme.text_muted);
            dl->AddText(ImVec2(r1.x - m.gap_medium - reserved - vw, r0.y + m.gap_small), u32(vc), value);
        }
        if (has_help)
            dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                        ImVec2(r0.x + m.gap_medium, r0.y + m.gap_small + line + 2 * k),
                        u32(runtime_ui_vec(theme.text_muted)), item->help, nullptr, help_wrap);

        const float frame_h = ImGui::GetFrameHeight();
        // Touch widgets fill 72 percent of the row, 72 pixels in a row of 100, but are never lower
        // than a normal frame.
        const float widget_h = touch && 0.72f * h > frame_h ? 0.72f * h : frame_h;
        if (editing) {
            float box_w = 200 * k;
            if (touch) box_w = ImClamp(0.42f * (r1.x - r0.x), 240.0f, 520.0f);
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padding_for(widget_h));
            ImGui::SetCursorScreenPos(ImVec2(r1.x - m.gap_medium - box_w, r0.y + (h - widget_h) * 0.5f));
            ImGui::SetNextItemWidth(box_w);
            // Gives the box the keyboard without a click, but only while no other widget is
            // active, so it does not pull focus from one in use.
            if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
            const bool entered = ImGui::InputText("##edit", ui->text_buffer, sizeof ui->text_buffer,
                                                  ImGuiInputTextFlags_AutoSelectAll |
                                                      ImGuiInputTextFlags_EnterReturnsTrue);
            ui_note_item("menu.edit");
            // Enter also deactivates the box, so it is tested before the deactivation that drops
            // the text.
            if (entered) {
                recomp_runtime_ui_commit_text(ui, item, ui->text_buffer);
                ui->text_editing = 0;
            } else if (ImGui::IsItemDeactivated()) {
                ui->text_editing = 0; // Escape or another widget: nothing is stored
            }
            ImGui::PopStyleVar();
        }
        if (range && enabled) {
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padding_for(widget_h));
            // Places the pair against the right edge: with the edge at 500, a gap of 8, buttons of
            // 38 and 6 between them, minus starts at 410 and plus at 454, ending at 492.
            const float y = r0.y + (h - widget_h) * 0.5f, x = r1.x - m.gap_small - 2 * bw - bgap;
            int step = 0;
            ImGui::SetCursorScreenPos(ImVec2(x, y));
            if (ImGui::Button("-", ImVec2(bw, widget_h))) step = -1;
            note("minus", i);
            ImGui::SetCursorScreenPos(ImVec2(x + bw + bgap, y));
            if (ImGui::Button("+", ImVec2(bw, widget_h))) step = 1;
            note("plus", i);
            ImGui::PopStyleVar();
            if (step) {
                // Selects the button's own row first, since the step goes to the current row and
                // not to the one under the pointer.
                ui->selected = i;
                ui->in_section = 1;
                recomp_runtime_ui_adjust_current(ui, step, 0, 0);
            }
        }
        // Returns to the spot below the row, so the overlaid widgets do not shift the next one.
        ImGui::SetCursorScreenPos(after);
        // Uses the value read at the top of the row, so the pair stays matched even if a change
        // made here switches the item on or off.
        if (!enabled) ImGui::EndDisabled();
        ImGui::PopID();
    }
}
