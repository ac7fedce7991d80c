// The software menu's geometry and its pointer: rectangles from the frame
// size, and press-release pairs turned into menu actions.
#include <gtest/gtest.h>

#include "tests/launcher/runtime_render/render_menu.h"

namespace {

// Checks two things: the rectangles the layout computes from a frame size, and what the menu does
// with pointer presses and releases. The layout tests compare each field with numbers worked out
// by hand. The pointer tests take their coordinates from a layout of the same menu, send a press
// and a release through click, then read the menu's fields and the recording host's values and
// log. Coordinates are frame pixels, so the size given to the layout and the size given to the
// pointer call have to agree.
TEST(RuntimeLayout, FrameSizes) {
    RenderMenu m;
    // One frame size with its expected scale s and rectangles. The panel is centred: at width 320
    // it is 38 + 244 + 38, at width 200 it is 6 + 188 + 6.
    struct Case {
        int32_t w, h, s, panel_x, panel_w, list_top, list_bottom, rows;
    } cases[] = {
        {320, 240, 1, 38, 244, 38, 206, 11},
        {640, 480, 2, 76, 488, 76, 412, 11},
        {200, 240, 1, 6, 188, 38, 206, 11},
        {320, 223, 1, 38, 244, 38, 189, 10},
        {640, 448, 2, 76, 488, 76, 380, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        RecompRuntimeUiLayout l = layout_of(m.ui, c.w, c.h);
        EXPECT_EQ(c.s, l.scale);
        EXPECT_EQ(8 * c.s, l.pad);
        EXPECT_EQ(c.panel_x, l.panel_x);
        EXPECT_EQ(c.panel_w, l.panel_w);
        EXPECT_EQ(6 * c.s, l.panel_y);
        // The panel keeps 6 * s pixels free above and below, so at 240 it is 228 high and ends at
        // y 234.
        EXPECT_EQ(c.h - 12 * c.s, l.panel_h);
        EXPECT_EQ(c.list_top, l.list_top);
        EXPECT_EQ(c.list_bottom, l.list_bottom);
        EXPECT_EQ(15 * c.s, l.row_height);
        // Only whole rows count: (206 - 38) / 15 is 11.2 and gives 11, while the 223-line frame
        // has (189 - 38) / 15 = 10.07 and gives 10.
        EXPECT_EQ(c.rows, l.visible_rows);
        EXPECT_EQ(0, l.subtitle_extra);
        EXPECT_EQ(2u, l.row_count); // the section list: Video, Audio
    }
    // A frame too small for any of it still has a panel and one row.
    RecompRuntimeUiLayout tiny = layout_of(m.ui, 4, 4);
    // The 200-wide frame loses 12 pixels to the margins. A 4-wide frame would go negative that
    // way, so the width and the row count have a floor of 1.
    EXPECT_EQ(1, tiny.panel_w);
    EXPECT_EQ(1, tiny.visible_rows);
}

TEST(RuntimeLayout, TouchButtonsAndRows) {
    // The 1 is passed on as layout_flags, and it is what turns on the taller rows and the button
    // strip.
    RenderMenu m(1);
    RecompRuntimeUiLayout l = layout_of(m.ui, 320, 240);
    EXPECT_EQ(1, l.touch);
    EXPECT_EQ(202, l.list_bottom);
    EXPECT_EQ(26, l.row_height);
    EXPECT_EQ(6, l.visible_rows); // (202 - 38) / 26
    // The 28 is a pad of 8 on both sides plus three gaps of 4, which leaves 216 / 4 = 54 for each
    // button. They start at 46, 104, 162 and 220, and the last one ends at 274, the panel's right
    // edge less its pad.
    const int32_t w = (244 - 28) / 4;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(38 + 8 + k * (w + 4), l.buttons[k].x);
        EXPECT_EQ(203, l.buttons[k].y);
        EXPECT_EQ(w, l.buttons[k].w);
        EXPECT_EQ(22, l.buttons[k].h);
    }
}

TEST(RuntimeLayout, FirstRowFollowsTheSelection) {
    FakeHost host;
    std::vector<std::string> keys;
    std::vector<RecompRuntimeUiItem> items;
    for (int i = 0; i < 30; ++i) keys.push_back("k" + std::to_string(i));
    // Items keep bare c_str() pointers, so this runs in a second loop after keys is complete.
    // Growing keys while items point into it could move the strings and leave the earlier pointers
    // dangling.
    for (const std::string& k : keys) items.push_back(menu_item(k.c_str(), "Long"));
    RecompRuntimeUiDesc d = host.desc(items.data(), items.size());
    RecompRuntimeUi* ui = recomp_runtime_ui_create(&d);
    recomp_runtime_ui_open_section(ui, "Long");
    struct {
        // With 11 visible rows the list scrolls only as far as needed to keep the selection on the
        // last one: first is selected - 10, but not below 0. Row 10 still fits with first 0, row
        // 11 needs 1, and row 29 gives 19, the last full page.
        size_t selected, first;
    } cases[] = {{0, 0}, {10, 0}, {11, 1}, {20, 10}, {29, 19}};
    for (auto c : cases) {
        // Written straight into the menu, so the result depends on the layout alone and not on how
        // navigation got there.
        ui->selected = c.selected;
        RecompRuntimeUiLayout l = layout_of(ui, 320, 240);
        EXPECT_EQ(30u, l.row_count);
        EXPECT_EQ(c.first, l.first_row) << "selected " << c.selected;
    }
    // Out of range the section has no rows.
    ui->section = 5;
    EXPECT_EQ(0u, layout_of(ui, 320, 240).row_count);
    recomp_runtime_ui_destroy(ui);
}

TEST(RuntimeLayout, LongSubtitleMovesToItsOwnLine) {
    // "Settings" (8) and 29 characters fit in 228 - 4 = 224 (6 * 37 = 222).
    RenderMenu fits(0, 0, nullptr, "12345678901234567890123456789");
    EXPECT_EQ(0, layout_of(fits.ui, 320, 240).subtitle_extra);
    RenderMenu wraps(0, 0, nullptr, "123456789012345678901234567890");
    // One more character makes 38 * 6 = 228, over the 224 available. The subtitle then takes a
    // line of 10 pixels times the scale, and the list starts that much lower, at 48 instead of 38.
    EXPECT_EQ(10, layout_of(wraps.ui, 320, 240).subtitle_extra);
    EXPECT_EQ(48, layout_of(wraps.ui, 320, 240).list_top);
    EXPECT_EQ(20, layout_of(wraps.ui, 640, 480).subtitle_extra);
    // Bytes of 128 and above do not count.
    RenderMenu accents(0, 0, nullptr, "12345678901234567890123456789\xc3\xa9");
    EXPECT_EQ(0, layout_of(accents.ui, 320, 240).subtitle_extra);
}

// A point inside visible row k of the list.
void row_point(const RecompRuntimeUiLayout& l, int k, int32_t* x, int32_t* y) {
    *x = l.panel_x + l.pad / 2 + 2;
    *y = l.list_top - 3 * l.scale + k * l.row_height + 1;
}

// Presses and releases at the same point and returns the answer to the release only. The default
// size suits layouts taken at 320x240; a point from another size needs that size passed here too.
int32_t click(RecompRuntimeUi* ui, int32_t x, int32_t y, int32_t w = 320, int32_t h = 240) {
    recomp_runtime_ui_handle_pointer(ui, w, h, x, y, 1);
    return recomp_runtime_ui_handle_pointer(ui, w, h, x, y, 0);
}

// A click counts only when both halves land on the same row. What it does then depends on the
// row's kind: sections are entered, toggles flip, actions run, and text and choice rows are just
// selected.
TEST(RuntimePointer, PressAndReleaseOnOneRow) {
    RenderMenu m;
    recomp_runtime_ui_open(m.ui);
    RecompRuntimeUiLayout l = layout_of(m.ui, 320, 240);
    int32_t x, y;
    row_point(l, 0, &x, &y);
    EXPECT_EQ(1, click(m.ui, x, y)); // enters "Video"
    ASSERT_EQ(1, m.ui->in_section);
    EXPECT_EQ(0u, m.ui->section);

    // Entering the section replaces the rows, so the layout is taken again before points are
    // picked from it.
    l = layout_of(m.ui, 320, 240);
    int32_t x3, y3, x4, y4;
    row_point(l, 3, &x3, &y3);
    row_point(l, 4, &x4, &y4);
    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x3, y3, 1);
    // The release lands on another row than the press. Neither row is selected, and the press is
    // forgotten all the same.
    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x4, y4, 0);
    EXPECT_EQ(0u, m.ui->selected);
    EXPECT_EQ(0, m.ui->pointer_down);

    click(m.ui, x3, y3); // a text row is only selected
    EXPECT_EQ(3u, m.ui->selected);
    EXPECT_EQ(0, m.ui->text_editing);

    int32_t x0, y0;
    row_point(l, 0, &x0, &y0);
    click(m.ui, x0, y0); // the toggle flips
    EXPECT_EQ(0u, m.ui->selected);
    // The host was given no value for this key and its map answers 0, so one flip makes 1.
    EXPECT_EQ(1, m.host.values["video.full"]);
    int32_t x1, y1;
    row_point(l, 1, &x1, &y1);
    click(m.ui, x1, y1); // a choice is only selected
    EXPECT_EQ(1u, m.ui->selected);
    // Still the 1 that RenderMenu set at the start; a click does not step a choice.
    EXPECT_EQ(1, m.host.values["video.mode"]);
    int32_t x2, y2;
    row_point(l, 2, &x2, &y2);
    click(m.ui, x2, y2); // the action runs
    EXPECT_EQ(1u, m.host.calls("activate video.reset").size());

    // Outside the panel: the open menu still takes the pointer.
    EXPECT_EQ(1, click(m.ui, 2, 2));
    // The selection is left over from the click on the action in row 2. The click at (2, 2) was
    // taken but changed nothing.
    EXPECT_EQ(2u, m.ui->selected);
}

TEST(RuntimePointer, TouchButtonsAndValueBoxes) {
    RenderMenu m(1);
    recomp_runtime_ui_open_section(m.ui, "Audio");
    m.host.log.clear();
    RecompRuntimeUiLayout l = layout_of(m.ui, 320, 240);
    // At 320x240 right is 274 and box is 37. The value boxes are placed from the right edge
    // inward.
    const int32_t right = l.panel_x + l.panel_w - l.pad, box = l.list_top - 1;
    click(m.ui, right - 22 + 3, box + 3); // plus
    // One step of 5 up from the starting 50.
    EXPECT_EQ(55, m.host.values["audio.volume"]);
    // The minus box sits left of the value's text, so its place depends on the number of digits:
    // 274 - 52 - 12 = 210 for two glyphs of 6 pixels.
    const int32_t minus_x = right - 52 - 6 * 2; // value "55"
    click(m.ui, minus_x + 3, box + 3);
    EXPECT_EQ(50, m.host.values["audio.volume"]);
    int32_t x, y;
    row_point(l, 0, &x, &y);
    click(m.ui, x, y); // the row body only selects
    EXPECT_EQ(50, m.host.values["audio.volume"]);

    click(m.ui, l.buttons[0].x + 1, l.buttons[0].y + 1); // Back to the section list
    EXPECT_EQ(0, m.ui->in_section);
    EXPECT_EQ(1u, m.ui->section);
    // The layout was taken inside the section, but the buttons keep their rectangles in the
    // section list, so it can still be used. With two sections, Down from 1 comes round to 0, and
    // Up from 0 goes back to 1.
    click(m.ui, l.buttons[2].x + 1, l.buttons[2].y + 1); // Down wraps to the first
    EXPECT_EQ(0u, m.ui->section);
    click(m.ui, l.buttons[1].x + 1, l.buttons[1].y + 1); // Up
    EXPECT_EQ(1u, m.ui->section);
    // Opening the menu was logged too and would match the prefix "open" below, so the log has to
    // be emptied before Close.
    m.host.log.clear();
    click(m.ui, l.buttons[3].x + 1, l.buttons[3].y + 1); // Close
    EXPECT_EQ(0, m.ui->open);
    EXPECT_EQ(std::vector<std::string>{"open 0"}, m.host.calls("open"));
}

TEST(RuntimePointer, PressRecordCancelAndBadFrames) {
    RenderMenu m;
    EXPECT_EQ(0, recomp_runtime_ui_handle_pointer(nullptr, 320, 240, 0, 0, 1));
    // A closed menu answers 0, leaving the pointer to the caller, and records no press.
    EXPECT_EQ(0, recomp_runtime_ui_handle_pointer(m.ui, 320, 240, 100, 100, 1)); // closed
    EXPECT_EQ(0, m.ui->pointer_down);
    recomp_runtime_ui_open(m.ui);
    RecompRuntimeUiLayout l = layout_of(m.ui, 320, 240);
    int32_t x0, y0, x1, y1;
    row_point(l, 0, &x0, &y0);
    row_point(l, 1, &x1, &y1);

    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x1, y1, 1);
    // While a press is held, a second one does not replace it: the record stays on row 1, and the
    // release there still completes the click.
    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x0, y0, 1); // ignored
    EXPECT_EQ(1u, m.ui->pointer_row);
    EXPECT_EQ(1, recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x1, y1, 0));
    EXPECT_EQ(1u, m.ui->section); // "Audio" entered
    recomp_runtime_ui_leave_section(m.ui);

    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x1, y1, 1);
    // The state -1 cancels. It drops the recorded press, so the release that follows on the same
    // row has nothing to complete.
    EXPECT_EQ(1, recomp_runtime_ui_handle_pointer(m.ui, 320, 240, 0, 0, -1));
    EXPECT_EQ(0, m.ui->pointer_down);
    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x1, y1, 0);
    EXPECT_EQ(0, m.ui->in_section);

    // A key between press and release cancels the click.
    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x1, y1, 1);
    recomp_runtime_ui_handle_input(m.ui, 3, 0, 0);
    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x1, y1, 0);
    EXPECT_EQ(0, m.ui->in_section);

    recomp_runtime_ui_handle_pointer(m.ui, 320, 240, x1, y1, 1);
    // A frame without area cannot be laid out. The open menu still answers 1, but the held press
    // is dropped, and a release with a negative height enters nothing either.
    EXPECT_EQ(1, recomp_runtime_ui_handle_pointer(m.ui, 0, 240, x1, y1, 1));
    EXPECT_EQ(0, m.ui->pointer_down);
    EXPECT_EQ(1, recomp_runtime_ui_handle_pointer(m.ui, 320, -1, x1, y1, 0));
    EXPECT_EQ(0, m.ui->in_section);
}

// The skip flag decides whether a disabled row can be selected by a click: without it row 4
// becomes the selection, with it the selection stays at 0. In neither case is a value set.
TEST(RuntimePointer, DisabledRowWithSkipSwallowsTheClick) {
    for (uint32_t skip : {0u, 1u}) {
        RenderMenu m(0, skip);
        recomp_runtime_ui_open_section(m.ui, "Video");
        RecompRuntimeUiLayout l = layout_of(m.ui, 320, 240);
        int32_t x, y;
        row_point(l, 4, &x, &y); // Gamma, disabled
        click(m.ui, x, y);
        EXPECT_EQ(skip ? 0u : 4u, m.ui->selected) << "skip " << skip;
        EXPECT_EQ(0u, m.host.calls("set").size());
    }
}

TEST(RuntimePointer, FolderRowsAreEntered) {
    FakeHost host;
    // The slash puts "a" in a folder named Deep inside Main, so Main shows a folder row at the
    // top. Clicking that row enters the folder and does not merely select it.
    RecompRuntimeUiItem items[] = {menu_item("a", "Main/Deep"), menu_item("b", "Main")};
    RecompRuntimeUiDesc d = host.desc(items, 2);
    RecompRuntimeUi* ui = recomp_runtime_ui_create(&d);
    recomp_runtime_ui_open_section(ui, "Main");
    RecompRuntimeUiLayout l = layout_of(ui, 320, 240);
    int32_t x, y;
    row_point(l, 0, &x, &y);
    click(ui, x, y);
    EXPECT_STREQ("Deep", ui->folder_path);
    // This menu was made without RenderMenu, whose destructor would otherwise do this.
    recomp_runtime_ui_destroy(ui);
}

} // namespace
