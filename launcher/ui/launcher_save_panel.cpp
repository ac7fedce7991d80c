// The Home saves panel: host-managed card slots, memory-card slots with
// their block strips, or the save row; and the memory-card manager's button.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "launcher/model/launcher_cards.h"
#include "launcher/model/launcher_services.h"
#include "launcher/ui/card_manager.h"
#include "launcher/ui/launcher_controller_panel.h"
#include "launcher/ui/launcher_mod_features.h"
#include "launcher/ui/launcher_panels.h"
#include "launcher/ui/launcher_picks.h"
#include "launcher/ui/ui_items.h"
#include "launcher/ui/ui_shared.h"

namespace {

// Draws the saves panel in one of three forms chosen by the profile's save kind: 3 gives
// host-managed slots, 2 gives memory cards, and anything else gives the save row. Control enters
// at panel_save_draw, which picks a tabbed or untabbed layout from launcher_model_card_tabs; the
// layout opens the containers and hands each slot to a slot drawer. Widgets change nothing
// themselves but call the model, or open a file picker whose callback gets the model and the slot.
// g_save_fill_h asks for a card stretched to the panel height; it is read while slots are drawn,
// so it is cleared only afterwards.
constexpr float kPictureW = 108.0f * 37.0f / 41.0f; // 97.46341

// A missing model or profile counts as kind 0, which panel_save_draw sends to the plain save row.
int save_kind(const LauncherModel* m) { return m && m->profile ? m->profile->save_kind : 0; }
bool over_game(const LauncherModel* m) { return m && m->opened_over_game; }

// The path sits in a fixed array, so the terminator is looked for within its size first. An array
// with no terminator reads as an empty path instead of running past its end. The result points
// into the model and is never null.
const char* card_path(const LauncherModel* m, int slot) {
    const char* p = m->settings.card_path[slot];
    return memchr(p, '\0', sizeof m->settings.card_path[slot]) ? p : "";
}

// Multiplies the style alpha for the rest of a slot; the destructor puts it
// back, so a dimmed slot never dims the next one.
struct AlphaScope {
    // The factor applies to the alpha in force at this point, so scopes nest: 0.4 inside 0.5 gives
    // 0.2.
    explicit AlphaScope(float factor) { ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * factor); }
    ~AlphaScope() { ImGui::PopStyleVar(); }
    // A copy would pop the style stack a second time for a single push.
    AlphaScope(const AlphaScope&) = delete;
    AlphaScope& operator=(const AlphaScope&) = delete;
};

// Returns null when the host gave no table or no slot array. The slot number is not checked here,
// so callers must pass one that the table holds.
const RecompLauncherCHostCardSlot* host_slot(const LauncherModel* m, int slot) {
    const RecompLauncherCHostCards* t = m->host_cards;
    return t && t->slots ? &t->slots[slot] : nullptr;
}

// Uses the host's own name when there is one, otherwise a numbered name that counts from 1, so
// slot 0 becomes "Card 1".
std::string host_label(const LauncherModel* m, int slot) {
    const RecompLauncherCHostCardSlot* d = host_slot(m, slot);
    if (d && d->name && *d->name) return d->name;
    char b[32];
    snprintf(b, sizeof b, "%s %d", launcher_i18n_text("Card"), slot + 1);
    return b;
}

// Copies the host's C strings into owned ones for the picker. Null entries are left out, so the
// result can be shorter than pattern_count, and a missing slot or list gives an empty vector.
std::vector<std::string> host_patterns(const RecompLauncherCHostCardSlot* d) {
    std::vector<std::string> out;
    if (!d || !d->patterns) return out;
    for (int i = 0; i < d->pattern_count; ++i)
        if (d->patterns[i]) out.emplace_back(d->patterns[i]);
    return out;
}

// Counts the set bits among the low 15, one for each block of a card. Bit 15 is ignored: 0x8003
// gives 2, and the result stays within 0 to 15 to suit the "/ 15" labels.
int used_blocks(uint16_t mask) {
    int n = 0;
    for (int k = 0; k < 15; ++k) n += (mask >> k) & 1;
    return n;
}

void manager_button(LauncherModel* m) {
    const bool over = over_game(m);
    ImGui::BeginDisabled(over);
    const bool pressed = ImGui::Button("Open Memory Card Manager");
    ImGui::EndDisabled();
    ui_note_item("save.open_manager");
    // A disabled item reports no hover by default, so the flag is needed for the tooltip to appear
    // in the very state it explains. The test refers to the last item, so it has to stay behind
    // the button with no other widget between them.
    if (over && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("Close the game before editing memory cards.");
    // The manager is started only when it isn't open already, the card service is usable and no
    // game is running underneath.
    if (pressed && !card_manager_ui::open && card_manager_ui::usable(m->card_service) && !over) {
        try {
            card_manager_ui::start(m);
        } catch (const std::exception& e) {
            // A failed start must not throw through the middle of an ImGui frame, where begun
            // windows would stay unclosed. The text is kept in the manager's notice instead.
            card_manager_ui::notice = e.what();
        }
    }
    ImGui::Spacing();
}

// Without tabs the slots are stacked, each in its own frame; with tabs one frame shows the chosen
// slot under a tab row. Either way draw_host_card_slot draws the contents.
void host_cards(LauncherModel* m, const LauncherTheme& th) {
    const int n = launcher_model_host_card_slot_count(m);
    const float W = ImGui::GetContentRegionAvail().x;
    if (!launcher_model_card_tabs(m)) {
        for (int slot = 0; slot < n; ++slot) {
            // The container names are the same for every slot, so the pushed slot number is what
            // keeps their ImGui ids apart.
            ImGui::PushID(slot);
            if (slot > 0) ImGui::Dummy(ImVec2(0.0f, th.space_sm));
            begin_container("host_mc_slot", W);
            ui_begin_panel("host_mc", 0.0f, true);
            draw_host_card_slot(m, th, slot);
            // Two closes are needed here: one for the inner panel and one for the container around
            // it.
            ui_end_panel();
            ui_end_panel();
            ImGui::PopID();
        }
        return;
    }
    char labels[2][96];
    const char* label_ptr[2] = {labels[0], labels[1]};
    bool marks[2] = {false, false};
    RuiTabIcon icons[2];
    const bool sw = launcher_model_host_card_has_switch(m) != 0;
    for (int slot = 0; slot < n && slot < 2; ++slot) {
        const std::string base = host_label(m, slot);
        const RecompLauncherCHostCardInfo& info = m->host_card_info[slot];
        // The usage figures join the label only once the slot was inspected and has a capacity, as
        // in "Card 1 · 3/15". Otherwise the name stands alone, cut to 31 bytes.
        if (m->host_card_inspected[slot] && info.capacity > 0)
            snprintf(labels[slot], sizeof labels[slot], "%s \xC2\xB7 %d/%d", base.c_str(), info.used, info.capacity);
        else
            snprintf(labels[slot], sizeof labels[slot], "%.31s", base.c_str());
        icons[slot].kind = sw ? 0 : 1;
        marks[slot] = sw && launcher_model_host_card_enabled(m, slot);
    }
    // Marks are passed only when the host cards have an enable switch; without one the row gets a
    // null pointer and icon kind 1 instead of 0.
    const int tab = rui_tab_rows("host_card_tabs", n, launcher_model_card_tab(m), label_ptr, sw ? marks : nullptr, W,
                                 dash_tabs_look(th), n, 0, icons, nullptr);
    launcher_model_set_card_tab(m, tab);
    begin_container("host_mc_tab", W);
    ui_begin_panel("host_mc", 0.0f, true);
    // The tab is read back from the model after being stored, so a click changes the slot drawn in
    // this same frame.
    draw_host_card_slot(m, th, launcher_model_card_tab(m));
    ui_end_panel();
    ui_end_panel();
}

// With a texture loaded, the width follows from the height and the texture's own proportions; w
// only sizes the blank space used when there is none. Both dimensions must be above zero, which
// also keeps the division valid.
void memcard_picture(float w, float h) {
    if (g_memcard.id && g_memcard.width > 0 && g_memcard.height > 0)
        ImGui::Image(ui_tex(g_memcard.id), ImVec2(h * (float)g_memcard.width / (float)g_memcard.height, h));
    else
        ImGui::Dummy(ImVec2(w, h));
}

// Shows the file name without its folders. An empty path, or one that ends in a separator, has no
// file name and gives "Memory Card 1" for slot 0.
std::string card_name(const LauncherModel* m, int slot) {
    const char* path = card_path(m, slot);
    const char* name = save_row_file_name(path);
    if (name && *name) return name;
    char b[64];
    snprintf(b, sizeof b, "%s %d", launcher_i18n_text("Memory Card"), slot + 1);
    return b;
}

// The tabbed wide layout of one memory-card slot.
void memcard_wide(LauncherModel* m, const LauncherTheme& th, int slot) {
    ImGui::PushID(slot);
    // Read once before the checkbox. The toggle acts on the model, so the name colour and the
    // dimming below follow a click from the next frame on.
    const bool on = m->settings.card_enabled[slot] != 0;
    const uint16_t mask = launcher_model_memcard_blocks_used(m, slot);
    const float y0 = ImGui::GetCursorPosY();
    memcard_picture(kPictureW, 108.0f);
    ImGui::SameLine(0.0f, 18.0f);
    // The group makes everything to the right of the picture one block, so its later lines start
    // beside the picture and not at the left edge.
    ImGui::BeginGroup();
    bool checked = on;
    if (ImGui::Checkbox(launcher_i18n_text("Enabled"), &checked)) launcher_model_toggle_memcard(m, slot);
    ImGui::SameLine(0.0f, 16.0f);
    ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(ui_col(on ? th.accent : th.text_muted)), "%s",
                       card_name(m, slot).c_str());
    ImGui::SameLine(0.0f, 12.0f);
    ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(ui_col(th.text_muted)), "%d / 15", used_blocks(mask));
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    {
        // Only the strip and the buttons are dimmed for a disabled card. The checkbox stays at
        // full strength, as it is the way to turn the card on again.
        AlphaScope dim(on ? 1.0f : 0.4f);
        memcard_block_strip(th, mask);
        char name[32];
        snprintf(name, sizeof name, "save.strip.%d", slot);
        ui_note_item(name);
        ImGui::Dummy(ImVec2(0.0f, 6.0f));
        memcard_browse_new(m, th, slot, 150.0f);
    }
    ImGui::EndGroup();
    // Leaves the cursor no higher than the bottom of the 108-unit picture, in case the group
    // beside it is shorter.
    if (ImGui::GetCursorPosY() < y0 + 108.0f) ImGui::SetCursorPosY(y0 + 108.0f);
    ImGui::PopID();
}

void memcards_tabbed(LauncherModel* m, const LauncherTheme& th) {
    const int count = launcher_model_card_tabs(m);
    const float W = ImGui::GetContentRegionAvail().x;
    char labels[2][48];
    const char* label_ptr[2] = {labels[0], labels[1]};
    bool marks[2] = {false, false};
    for (int slot = 0; slot < count && slot < 2; ++slot) {
        memcard_tab_label(m, slot, labels[slot], sizeof labels[slot]);
        marks[slot] = m->settings.card_enabled[slot] != 0;
    }
    const int tab = rui_tab_rows("card_tabs", count, launcher_model_card_tab(m), label_ptr, marks, W,
                                 dash_tabs_look(th), count, 0, nullptr, nullptr);
    // The model is told only of a real change, so drawing the same tab again causes no call.
    if (tab != launcher_model_card_tab(m)) launcher_model_set_card_tab(m, tab);
    begin_container("mc_tab", W);
    ui_begin_panel("mcp", W, true);
    const int slot = launcher_model_card_tab(m);
    // The side-by-side layout needs 480 units inside the panel; below that the compact slot drawer
    // takes over.
    if (ImGui::GetContentRegionAvail().x < 480.0f) draw_memcard_slot(m, th, slot);
    else memcard_wide(m, th, slot);
    ui_end_panel();
    ui_end_panel();
    if (m->quick_mods_on_home) {
        ImGui::Dummy(ImVec2(0.0f, th.space_sm));
        // This container was opened as a plain ImGui child, so it and the child inside it are
        // closed with EndChild and not with ui_end_panel.
        begin_container("mc_quick", ImVec2(W, 250.0f), false, 0);
        ImGui::BeginChild("mcq", ImVec2(0.0f, 0.0f), true);
        draw_quick_mods(m, th);
        ImGui::EndChild();
        ImGui::EndChild();
    }
}

// Lays the slots out in cells of 300 units, with the quick mods, if shown on this page, as one
// more cell after the last slot. The rows wrap by index: with 2 columns and 3 cells, cell 1 joins
// cell 0 on its line and cell 2 starts a new one.
void memcards_grid(LauncherModel* m, const LauncherTheme& th) {
    // Two slots are asked for unless the profile names exactly one; the model has the last word on
    // the number.
    const int wanted = m->profile && m->profile->card_slots == 1 ? 1 : 2;
    const int n = launcher_model_memcard_slot_count(m, wanted);
    const int cells = (n > 0 ? n : 0) + (m->quick_mods_on_home ? 1 : 0);
    const bool fill = g_save_fill_h && ImGui::GetContentRegionAvail().y > 180.0f;
    if (cells > 0) {
        const float g = th.space_sm, W = ImGui::GetContentRegionAvail().x;
        const int cols = memcard_columns(W, g, cells);
        // A single column may shrink below 300 to fit a narrow panel. Several columns need no such
        // limit, as memcard_columns has already found room for them at full width.
        const float cell_w = cols == 1 ? ImMin(W, 300.0f) : 300.0f;
        for (int k = 0; k < cells; ++k) {
            if (k > 0) {
                if (k % cols != 0) ImGui::SameLine(0.0f, g);
                else ImGui::Dummy(ImVec2(0.0f, g));
            }
            char outer[16], inner[16];
            snprintf(outer, sizeof outer, "mcc%d", k);
            snprintf(inner, sizeof inner, "mcp%d", k);
            // Cells past the slot count belong to quick mods. A count below zero is taken as zero,
            // so cell 0 can be the quick mods cell.
            const bool quick = k >= (n > 0 ? n : 0);
            if (quick) {
                begin_container(outer, ImVec2(cell_w, 250.0f), false, 0);
                ImGui::BeginChild(inner, ImVec2(0.0f, 0.0f), true);
                draw_quick_mods(m, th);
                ImGui::EndChild();
                ImGui::EndChild();
            } else if (fill) {
                // In fill mode the outer child takes all the height left, and scrolling is off in
                // the inner one because draw_memcard_slot sizes its parts to that height.
                begin_container(outer, ImVec2(cell_w, ImGui::GetContentRegionAvail().y), false, 0);
                ImGui::BeginChild(inner, ImVec2(0.0f, 0.0f), true,
                                  ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
                draw_memcard_slot(m, th, k);
                ImGui::EndChild();
                ImGui::EndChild();
            } else {
                ui_begin_panel(outer, cell_w, false);
                ui_begin_panel(inner, 0.0f, true);
                draw_memcard_slot(m, th, k);
                ui_end_panel();
                ui_end_panel();
            }
        }
    }
    // The request is used up by one draw. Clearing it before the loop would hide it from
    // draw_memcard_slot, which reads it too.
    g_save_fill_h = false;
}

} // namespace

void memcard_tab_label(const LauncherModel* m, int slot, char* out, size_t size) {
    snprintf(out, size, "%s %d \xC2\xB7 %d/15", launcher_i18n_text("Card"), slot + 1,
             used_blocks(launcher_model_memcard_blocks_used(m, slot)));
}

// Finds how many 300-unit cells fit with gaps between them. N cells need N * 300 + (N - 1) * gap,
// hence the extra gap added to the width. With a gap of 10, width 610 gives 620 / 310 = 2, and 609
// gives 1. The result is at least 1, so the grid can use it as a divisor, and at most the number
// of cells.
int memcard_columns(float width, float gap, int cells) {
    if (cells < 1) return 1;
    const int cols = static_cast<int>(std::trunc((gap + width) / (gap + 300.0f)));
    return cols < 1 ? 1 : cols > cells ? cells : cols;
}

void draw_host_card_slot(LauncherModel* m, const LauncherTheme& th, int slot) {
    // The slot indexes the model's arrays below, so anything but 0 or 1 draws nothing. This comes
    // before PushID, so the early return leaves no id on the stack.
    if (slot < 0 || slot > 1) return;
    ImGui::PushID(slot);
    const RecompLauncherCHostCardSlot* d = host_slot(m, slot);
    const std::string label = host_label(m, slot);
    const bool sw = launcher_model_host_card_has_switch(m) != 0;
    const bool over = over_game(m);
    const RecompLauncherCHostCardInfo& info = m->host_card_info[slot];
    if (!sw) {
        ImGui::TextUnformatted(label.c_str());
    } else {
        eyebrow_tracked(label.c_str());
        bool on = launcher_model_host_card_enabled(m, slot) != 0;
        ImGui::BeginDisabled(over);
        if (ImGui::Checkbox(launcher_i18n_text("Enabled"), &on)) launcher_model_toggle_host_card(m, slot);
        ImGui::EndDisabled();
    }
    if (m->host_card_inspected[slot] && info.capacity > 0) {
        ImGui::SameLine(0.0f, 12.0f);
        ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(ui_col(th.text_muted)), "%d / %d", info.used, info.capacity);
    }
    {
        AlphaScope dim(sw && !launcher_model_host_card_enabled(m, slot) ? 0.4f : 1.0f);
        const char* path = m->settings.card_path[slot];
        // Also decides whether Eject can be pressed further down; an array with no terminator
        // counts as no path.
        const bool has_path = memchr(path, '\0', sizeof m->settings.card_path[slot]) && *path;
        if (has_path) {
            ImGui::TextWrapped("%s", card_name(m, slot).c_str());
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path);
        } else {
            ImGui::TextWrapped("%s", d && d->empty_text ? d->empty_text : launcher_i18n_text("No card"));
        }
        if (m->host_card_inspected[slot]) {
            if (info.capacity > 0) {
                ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ui_col(th.accent));
                ImGui::ProgressBar((float)info.used / (float)info.capacity, ImVec2(-1.0f, 18.0f), "");
                ImGui::PopStyleColor();
            }
            const char* msg = info.message;
            if (memchr(msg, '\0', sizeof info.message) && *msg) {
                // The message is quiet when a card is present and in the warning colour when it
                // isn't.
                ImGui::PushStyleColor(ImGuiCol_Text, ui_col(info.present ? th.text_muted : th.warn));
                ImGui::TextWrapped("%s", msg);
                ImGui::PopStyleColor();
            }
        }
        // Covers Browse, New and Eject together, so no card can be exchanged while the game is
        // running.
        ImGui::BeginDisabled(over);
        const std::string title = label;
        const char* filter = d && d->filter_label ? d->filter_label : "";
        // The callback holds the model pointer and the slot by value and needs none of this
        // function's locals. The model must still exist when it runs.
        if (ImGui::Button(launcher_i18n_text("Browse")))
            ui_pick_file(m, title.c_str(), host_patterns(d), filter,
                         [m, slot](const char* p) { pick_done_host_card_import(m, slot, p); });
        // New is offered only if the host supplies a create function.
        if (m->host_cards && m->host_cards->create) {
            ImGui::SameLine(0.0f, th.space_sm);
            if (ImGui::Button(launcher_i18n_text("New")))
                ui_pick_save_file(m, title.c_str(), host_patterns(d), filter,
                                  [m, slot](const char* p) { pick_done_host_card_new(m, slot, p); });
        }
        // Eject stands in for the switch: a slot that can be disabled has no Eject button. It
        // works by selecting an empty path.
        if (!sw) {
            ImGui::SameLine(0.0f, th.space_sm);
            // Nested inside the outer disabled block. ImGui combines the two, so having a path
            // does not re-enable the button while the game runs.
            ImGui::BeginDisabled(!has_path);
            if (ImGui::Button(launcher_i18n_text("Eject"))) launcher_model_select_card_path(m, slot, "", 0);
            ImGui::EndDisabled();
        }
        ImGui::EndDisabled();
    }
    if (over) ImGui::TextWrapped("%s", launcher_i18n_text("Close the game before changing memory cards."));
    const char* err = m->host_card_message[slot];
    // Drawn after the dimmed scope has ended, so an error on a disabled slot keeps its full
    // strength.
    if (memchr(err, '\0', sizeof m->host_card_message[slot]) && *err) {
        ImGui::PushStyleColor(ImGuiCol_Text, ui_col(th.warn));
        ImGui::TextWrapped("%s", err);
        ImGui::PopStyleColor();
    }
    ImGui::PopID();
}

// Places the picture on the left, the checkbox, name and count beside it, and the strip and
// buttons below. The upper part uses explicit cursor positions measured from the origin, so a
// change in the picture size moves the rest with it.
void draw_memcard_slot(LauncherModel* m, const LauncherTheme& th, int slot) {
    if (slot < 0 || slot > 1) return;
    ImGui::PushID(slot);
    const float W = ImGui::GetContentRegionAvail().x;
    const ImVec2 origin = ImGui::GetCursorPos();
    const bool fill = g_save_fill_h && ImGui::GetContentRegionAvail().y > 180.0f;
    float ph = 108.0f, pw = kPictureW;
    if (fill) {
        // The picture takes up to half the width, at 41 high to 37 wide, but leaves 110 for what
        // lies below, and is then held between 92 and 200. With a width of 300 and 250 of height
        // left, the smaller of 166.2 and 140 wins, which makes it about 126.3 wide.
        ph = ImMin(W * 0.5f * 41.0f / 37.0f, ImGui::GetContentRegionAvail().y - 110.0f);
        ph = ph < 92.0f ? 92.0f : ph > 200.0f ? 200.0f : ph;
        pw = ph * 37.0f / 41.0f;
    }
    memcard_picture(pw, ph);
    const bool on = m->settings.card_enabled[slot] != 0;
    const uint16_t mask = launcher_model_memcard_blocks_used(m, slot);
    const float x = origin.x + pw + 14.0f;
    ImGui::SetCursorPos(ImVec2(x, origin.y));
    bool checked = on;
    if (ImGui::Checkbox(launcher_i18n_text("Enabled"), &checked)) launcher_model_toggle_memcard(m, slot);
    const float name_y = origin.y + ImGui::GetFrameHeight() + 10.0f;
    ImGui::SetCursorPos(ImVec2(x, name_y));
    ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(ui_col(on ? th.accent : th.text_muted)), "%s",
                       card_name(m, slot).c_str());
    ImGui::SetCursorPos(ImVec2(x, name_y + ImGui::GetTextLineHeight() + 6.0f));
    ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(ui_col(th.text_muted)), "%d / 15", used_blocks(mask));
    // Goes back to the left edge below the picture; the lines beside it have left the cursor
    // elsewhere.
    ImGui::SetCursorPos(ImVec2(origin.x, origin.y + ph + 14.0f));
    {
        AlphaScope dim(on ? 1.0f : 0.4f);
        memcard_block_strip(th, mask);
        char name[32];
        snprintf(name, sizeof name, "save.strip.%d", slot);
        ui_note_item(name);
        // In fill mode the gap grows until the buttons sit at the bottom. The 32 is the button
        // height in memcard_browse_new, so the two must change together; the gap never drops below
        // 16.
        ImGui::Dummy(ImVec2(0.0f, fill ? ImMax(16.0f, ImGui::GetContentRegionAvail().y - 32.0f - ImGui::GetStyle().ItemSpacing.y) : 16.0f));
        // Two buttons and the gap between them fill the width exactly: for 300 with a gap of 8,
        // 146 + 8 + 146.
        memcard_browse_new(m, th, slot, (W - th.space_sm) * 0.5f);
    }
    ImGui::PopID();
}

void memcard_browse_new(LauncherModel* m, const LauncherTheme& th, int slot, float button_width) {
    const std::vector<std::string> patterns = {"*.mcd", "*.mcr", "*.mc"};
    if (ImGui::Button(launcher_i18n_text("Browse"), ImVec2(button_width, 32.0f)))
        ui_pick_file(m, "Select memory card image", patterns, "PS1 memory card (.mcd .mcr .mc)",
                     [m, slot](const char* p) { pick_done_memcard_browse(m, slot, p); });
    ImGui::SameLine(0.0f, th.space_sm);
    if (ImGui::Button(launcher_i18n_text("New"), ImVec2(button_width, 32.0f)))
        ui_pick_save_file(m, "Create new memory card", patterns, "PS1 memory card (.mcd)",
                          [m, slot](const char* p) { pick_done_memcard_new(m, slot, p); });
}

// Host-managed cards return before the manager button is considered, so that button appears only
// with the other two forms.
void panel_save_draw(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    if (save_kind(m) == 3) {
        host_cards(m, th);
        return;
    }
    if (card_manager_ui::usable(m->card_service)) manager_button(m);
    if (save_kind(m) == 2) {
        if (launcher_model_card_tabs(m)) {
            memcards_tabbed(m, th);
            // The tabbed layout doesn't clear the request itself, unlike the grid, so it is done
            // here to keep it from lasting into a later frame.
            g_save_fill_h = false;
        } else {
            memcards_grid(m, th);
        }
        return;
    }
    ui_begin_panel("save", 0.0f, true);
    eyebrow_tracked(launcher_i18n_text("SAVES"));
    draw_save_row(m, th);
    ui_end_panel();
}
