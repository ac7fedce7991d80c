// The binding tables: the CD-i generic table with its Auto Map run and
// reset, the layout and duplicate rules, and the PlayStation tables.
#include <cstring>

#include "launcher/ui/launcher_settings_page.h"
#include "tests/ui/capture/capture_fixture.h"

using namespace cap;

namespace {

// These tests draw the binding section for CD-i, SNES and PlayStation models in a headless GUI,
// then click cells and feed input events to check captures, labels and stored bindings. Page holds
// one such setup, with a fake bridge whose calls are read back through g_calls. A click only
// starts or arms something; the event goes in through try_capture, and a further draw shows the
// result or advances an Auto Map run. The layout, key-label and duplicate rules are also tested as
// plain functions without a page.
struct Page {
    FakeBridge fake;
    Scratch scratch;
    ImguiHeadless gui;
    LauncherTheme th{};
    Model model;
    explicit Page(const char* name, bool arrays = true) : model(name, nullptr, arrays) {
        launcher_theme_for_game(&th, name);
        g_th = &th;
        // The Auto Map position and the time of the saved message are globals, so a run or message
        // left by an earlier test would show up in this one. An index of -1 means that no run is
        // active.
        s_automap_i = s_automap_player = -1;
        s_profile_saved_until = 0.0;
    }
    LauncherModel* m() { return model.get(); }
    std::string draw() {
        return frame(gui, [&] { draw_bind_section(model.get(), th); });
    }
    void click_item(const char* name, int button = 0) {
        click(gui, name, [&] { draw_bind_section(model.get(), th); }, button);
    }
    // Reports only whether the last frame drew anything in this colour; the rectangle found is
    // dropped.
    bool drew_colour(const RezColor& c) {
        ImRect r;
        return gui.colour_bounds(ui_col(c), &r);
    }
};

TEST(Tables, CdiTableLabels) {
    Page page("cdi");
    LauncherModel* m = page.m();
    // Code 80 is labelled "Left", as the key-label cases further down show.
    m->settings.key_binds[0][0] = 80;
    std::string text = page.draw();
    EXPECT_TRUE(has(text, "INPUT BINDINGS - PLAYER 1")) << text;
    for (const char* l : {"Left", "Up", "Right", "Down", "Button 1", "Button 2"}) EXPECT_TRUE(has(text, l)) << l;
    EXPECT_TRUE(has(text, "Auto Map All"));
    EXPECT_TRUE(page.gui.stacks_empty());
    UiNamedItem b0, b1;
    ASSERT_TRUE(ui_item_find("binds.0", &b0));
    ASSERT_TRUE(ui_item_find("binds.5", &b1));
    EXPECT_FLOAT_EQ(b0.w, 160.0f);
    EXPECT_EQ(g_calls.front(), "refresh()");

    char pad[49];
    // The expected text comes from the label function itself, so the test holds no copy of the pad
    // wording.
    settings_pad_label(101, pad, 48);
    // Source 2 switches the player to the controller, and the cells then show pad_binds instead of
    // key_binds.
    m->settings.SourceP[0] = 2;
    m->settings.pad_binds[0][1] = 101;
    text = page.draw();
    EXPECT_TRUE(has(text, pad)) << text;
    // The key label must be gone from the cell. The "##" suffix tells it apart from the input name
    // "Left", which stays in the label column.
    EXPECT_FALSE(has(text, "Left##")) << text;
    // Clicking a pad cell starts a pad capture of its input, drawn on accent.
    page.click_item("binds.1");
    EXPECT_TRUE(m->capture_active && m->capture_pad);
    EXPECT_EQ(m->capture_button, 1);
    page.gui.mouse_move(-100, -100);
    text = page.draw();
    EXPECT_TRUE(has(text, "[ press a button... ]"));
    EXPECT_TRUE(has(text, "Listening... (Esc cancels, Backspace unbinds)"));
    EXPECT_TRUE(page.drew_colour(page.th.accent));
}

TEST(Tables, CdiAutoMapWalksTheInputsInOrder) {
    Page page("cdi");
    LauncherModel* m = page.m();
    page.draw();
    // The click only arms the run at index 0. The next draw begins the capture of input 0 and
    // moves the index on, so s_automap_i is one ahead of capture_button while a capture is active.
    page.click_item("binds.automap");
    EXPECT_EQ(s_automap_i, 0);
    std::string text = page.draw();
    EXPECT_TRUE(m->capture_active);
    EXPECT_EQ(m->capture_button, 0);
    EXPECT_TRUE(has(text, "Auto Map 1/6 - press Left")) << text;
    EXPECT_TRUE(has(text, "Cancel Auto Map"));
    const SDL_Scancode keys[] = {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C,
                                 SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_F};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(m->capture_active) << i;
        EXPECT_EQ(m->capture_button, i);
        // The event carries an unknown keycode, so the stored binding can only come from the
        // scancode.
        EXPECT_TRUE(try_capture(m, key(SDLK_UNKNOWN, keys[i])));
        text = page.draw();
        // After the key for input 4 is taken, the draw begins input 5, which the text counts from
        // one as 6/6. After the last key the draw finds no input left and sets the index back to
        // -1.
        if (i == 4) {
            EXPECT_TRUE(has(text, "Auto Map 6/6 - press Button 2")) << text;
        }
    }
    EXPECT_EQ(s_automap_i, -1);
    EXPECT_FALSE(m->capture_active);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m->settings.key_binds[0][i], (int)keys[i]);
}

TEST(Tables, CdiAutoMapEscape) {
    Page page("cdi");
    LauncherModel* m = page.m();
    page.draw();
    page.click_item("binds.automap");
    page.draw();
    // During a capture Escape cancels that capture only: the run goes on.
    EXPECT_TRUE(try_capture(m, key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)));
    page.draw();
    // The cancelled input 0 is skipped: the draw began input 1 and left the index at 2.
    EXPECT_EQ(s_automap_i, 2);
    EXPECT_EQ(m->capture_button, 1);
    // Between captures the GUI's Escape ends it.
    launcher_model_cancel_capture(m);
    // The capture is cancelled first so that Escape reaches the GUI and not the capture. The key
    // stays down for one whole frame, so that draw sees the press and ends the run instead of
    // beginning input 2.
    page.gui.key(ImGuiKey_Escape, true);
    page.draw();
    page.gui.key(ImGuiKey_Escape, false);
    EXPECT_EQ(s_automap_i, -1);
    EXPECT_FALSE(m->capture_active);
}

TEST(Tables, CdiAutoMapWaitsForThePadAtRest) {
    Page page("cdi");
    LauncherModel* m = page.m();
    m->settings.SourceP[0] = 2;
    m->pad_instance[0] = 3;
    // Makes the fake report a controller with something still held.
    g_rest = 0;
    // Starts the run by setting its state, without a click. While the pad is held, a draw neither
    // begins a capture nor moves the index, so after the release the text still says 1/6.
    s_automap_i = 0;
    s_automap_player = 0;
    std::string text = page.draw();
    EXPECT_FALSE(m->capture_active);
    EXPECT_TRUE(has(text, "Auto Map - release the controller to continue")) << text;
    g_rest = 1;
    text = page.draw();
    EXPECT_TRUE(m->capture_active && m->capture_pad);
    EXPECT_TRUE(has(text, "Auto Map 1/6 - press Left on the controller")) << text;
}

TEST(Tables, CdiResetRestoresTheHostDefaults) {
    Page page("cdi");
    LauncherModel* m = page.m();
    EXPECT_FALSE(m->host_defaults_present);
    page.draw();
    UiNamedItem it;
    // Without host defaults there is nothing to restore, so the button is not drawn at all.
    EXPECT_FALSE(ui_item_find("binds.reset", &it));
    const int keys[] = {80, 82, 79, 81, 29, 27}, pads[] = {14, 12, 15, 13, 1, 2};
    // Defaults and current bindings start out equal, so the two captures below are the only
    // differences that Reset has to undo.
    for (int i = 0; i < 6; ++i) {
        m->host_defaults.key_binds[0][i] = m->settings.key_binds[0][i] = keys[i];
        m->host_defaults.pad_binds[0][i] = m->settings.pad_binds[0][i] = pads[i];
    }
    m->host_defaults_present = 1;
    launcher_model_begin_capture(m, 0);
    try_capture(m, key(SDLK_q, SDL_SCANCODE_Q));
    launcher_model_begin_pad_capture(m, 4);
    try_capture(m, pbutton(0, 7));
    EXPECT_EQ(m->settings.key_binds[0][0], SDL_SCANCODE_Q);
    // Pad button index 7 is stored as 8, one more than the index.
    EXPECT_EQ(m->settings.pad_binds[0][4], 8);
    page.draw();
    page.click_item("binds.reset");
    // Checks all six inputs in both tables, so a reset that disturbed an untouched binding would
    // fail too.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m->settings.key_binds[0][i], keys[i]);
        EXPECT_EQ(m->settings.pad_binds[0][i], pads[i]);
    }
}

TEST(Tables, LayoutRules) {
    int grid[24];
    // The grid runs backwards, so a layout that ignored it and used plain input order could not
    // pass.
    for (int i = 0; i < 24; ++i) grid[i] = 23 - i;
    // 3 x 8 over 24 inputs: the grid, column by column.
    LauncherSystemProfile prof{};
    prof.gamepad_bind_order = grid;
    prof.bind_order_columns = 3;
    prof.bind_order_rows = 8;
    BindTableLayout l = bind_table_columns(&prof, 24, 300.0f, 250.0f);
    EXPECT_EQ(l.columns, 3);
    // Cells run row by row while the grid is stored column by column, eight entries to a column.
    // Cell 4 is row 1, column 1, so it takes grid[1 + 8], which is input 14.
    for (int k = 0; k < 24; ++k) EXPECT_EQ(l.cell_input[k], grid[k / 3 + (k % 3) * 8]) << k;
    struct Free {
        float avail;
        int want;
    };
    // A 3 x 6 grid under 19 inputs (one host extra): free columns by width.
    prof.bind_order_rows = 6;
    // The count is the available width divided by 250, kept between 1 and 4: 100 still gives one
    // column, 760 gives three, and 5000 would give twenty but stops at four.
    for (const Free& f : {Free{100, 1}, Free{250, 1}, Free{500, 2}, Free{760, 3}, Free{5000, 4}}) {
        l = bind_table_columns(&prof, 19, f.avail, 250.0f);
        EXPECT_EQ(l.columns, f.want) << f.avail;
        // Outside the grid the cells follow plain input order.
        EXPECT_EQ(l.cell_input[18], 18);
    }
    // With exactly 18 inputs the 3 x 6 grid applies again, whatever the width: cell 1 is row 0,
    // column 1, hence grid[6].
    EXPECT_EQ(bind_table_columns(&prof, 18, 5000.0f, 250.0f).cell_input[1], grid[6]);
    // A missing profile and a column width of zero must still give one column.
    l = bind_table_columns(nullptr, 6, 800.0f, 0.0f);
    EXPECT_EQ(l.columns, 1);

    char out[32];
    struct Key {
        int code;
        const char* want;
    };
    // Mouse buttons 1 to 5 are codes 513 to 517. Zero, negative codes, the code after the last
    // button and a code without a key name all read as unbound.
    for (const Key& k : {Key{0, "(unbound)"}, Key{-3, "(unbound)"}, Key{80, "Left"}, Key{4, "A"}, Key{513, "Mouse1"},
                         Key{517, "Mouse5"}, Key{518, "(unbound)"}, Key{300, "(unbound)"}}) {
        key_code_label(k.code, out);
        EXPECT_STREQ(out, k.want) << k.code;
    }
}

TEST(Tables, LabelColumnAndButtonWidths) {
    Page page("snes", false);
    LauncherModel* m = page.m();
    float widest = 0.0f, shown = 0.0f;
    // Text can only be measured inside a frame, where a font is current. The cursor position taken
    // before the section is drawn is the left edge that the column width is measured from.
    frame(page.gui, [&] {
        for (int i = 0; i < launcher_model_active_button_count(m, 0); ++i)
            widest = std::max(widest, ImGui::CalcTextSize(launcher_model_button_label(m, i)).x);
        shown = ImGui::GetCursorScreenPos().x;
        draw_bind_section(m, page.th);
    });
    page.draw();
    UiNamedItem b;
    ASSERT_TRUE(ui_item_find("binds.0", &b));
    EXPECT_FLOAT_EQ(b.w, 160.0f);
    // The label column is the widest label plus 20, but at least 70: a widest label of 40 gives
    // 70, one of 90 gives 110. The tolerance covers the table's cell padding.
    EXPECT_NEAR(b.x - shown, std::max(70.0f, widest + 20.0f), ImGui::GetStyle().CellPadding.x + 1.0f);
    // With two binding players the cells carry a second number in their names and shrink from 160
    // to 118.
    page.model.prof.binding_players = 2;
    page.draw();
    ASSERT_TRUE(ui_item_find("binds.0.1", &b));
    EXPECT_FLOAT_EQ(b.w, 118.0f);
    std::string text = page.draw();
    EXPECT_TRUE(has(text, "INPUT BINDINGS - PLAYER 1")); // the profile binds pads here
}

TEST(Tables, PsxDuplicatesAndAlsoBound) {
    char prim[24][32] = {}, alt[24][32] = {};
    const char* names[24];
    for (int i = 0; i < 24; ++i) names[i] = i == 6 ? "Cross" : (i == 14 ? "Start" : "X");
    // Inputs 6 and 14 share a key and are the only duplicates. The two "(unbound)" labels and the
    // many empty ones are equal as text but must not count.
    snprintf(prim[6], 32, "K");
    snprintf(prim[14], 32, "K");
    snprintf(prim[2], 32, "(unbound)");
    snprintf(prim[3], 32, "(unbound)");
    snprintf(alt[9], 32, "J");
    bool dp[24], da[24];
    psx_duplicates(prim, alt, dp, da);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(dp[i], i == 6 || i == 14) << i;
        EXPECT_FALSE(da[i]) << i;
    }
    char out[160];
    EXPECT_GT(psx_also_bound(prim, alt, names, 6, 0, out, sizeof out), 0u);
    EXPECT_STREQ(out, "Start");
    // An alternate that matches its own primary lists the input itself.
    snprintf(alt[6], 32, "K");
    psx_also_bound(prim, alt, names, 6, 1, out, sizeof out);
    EXPECT_STREQ(out, "Cross, Start");
    // The list stops at the first name that does not fit.
    EXPECT_EQ(psx_also_bound(prim, alt, names, 6, 1, out, 11), 5u);
    // "Cross, Start" needs 13 bytes with its terminator and only 11 are given, so the second name
    // is dropped together with its separator.
    EXPECT_STREQ(out, "Cross");
    EXPECT_EQ(psx_also_bound(prim, alt, names, 2, 0, out, sizeof out), 0u);
}

TEST(Tables, PsxKeyboardTable) {
    Page page("psx", false);
    LauncherModel* m = page.m();
    const int cross = input_named(m, "Cross"), start = input_named(m, "Start");
    ASSERT_GE(cross, 0);
    ASSERT_GE(start, 0);
    // Gives every input its own label first, so the pair set below is the only duplicate.
    for (int i = 0; i < 24; ++i) snprintf(m->bind_label[0][i], 32, "k%d", i);
    snprintf(m->bind_label[0][cross], 32, "Dup");
    snprintf(m->bind_label[0][start], 32, "Dup");
    // Leaves input 2 without a label, as the unbound cell for the right-click check.
    m->bind_label[0][2][0] = '\0';
    std::string text = page.draw();
    EXPECT_TRUE(has(text, "KEYBOARD BINDINGS - PLAYER 1")) << text;
    EXPECT_TRUE(page.drew_colour(page.th.warn));
    EXPECT_TRUE(page.gui.stacks_empty());
    // Hovering a duplicate shows the tooltip.
    UiNamedItem it;
    ASSERT_TRUE(ui_item_find(("binds." + std::to_string(cross)).c_str(), &it));
    page.gui.mouse_move(it.x + 5, it.y + 5);
    page.draw();
    EXPECT_NE(page.gui.drawn_window("##Tooltip_00"), nullptr);
    // Right-click clears a bound cell, never an unbound one.
    g_calls.clear();
    page.click_item(("binds." + std::to_string(cross)).c_str(), 1);
    // The call names player 1, the input, slot 0 and code 0, which unbinds it.
    EXPECT_EQ(g_calls, std::vector<std::string>{"set_button_slot(1," + std::to_string(cross) + ",0,0)"});
    g_calls.clear();
    page.click_item("binds.2", 1);
    EXPECT_TRUE(g_calls.empty());
    // ... nor while a capture runs.
    launcher_model_begin_capture(m, 0);
    // This cell is bound, so only the running capture can be what stops the right-click from
    // clearing it.
    page.click_item(("binds." + std::to_string(start)).c_str(), 1);
    EXPECT_TRUE(g_calls.empty());
    launcher_model_cancel_capture(m);
    // A left click starts the slot's key capture.
    page.click_item(("binds." + std::to_string(start) + ".1").c_str());
    EXPECT_TRUE(m->capture_active && !m->capture_pad && m->capture_second_slot);
    EXPECT_EQ(m->capture_button, start);
    page.gui.mouse_move(-100, -100);
    text = page.draw();
    EXPECT_TRUE(has(text, "[ press... ]"));
    EXPECT_TRUE(has(text, "Map an alternate key / mouse button to Start (Esc cancels, Backspace unbinds)")) << text;
}

TEST(Tables, PsxPadTableSaveProfile) {
    Page page("psx", false);
    LauncherModel* m = page.m();
    m->settings.SourceP[0] = 2;
    snprintf(m->settings.GuidP[0], sizeof m->settings.GuidP[0], "030000005e0400008e02000010010000");
    std::string text = page.draw();
    EXPECT_TRUE(has(text, "GAMEPAD BINDINGS - PLAYER 1")) << text;
    // Half-second frames, so each draw after the click adds 0.5 s and the fifth falls at 2.5 s,
    // past the end of the message.
    page.gui.set_frame_time(0.5f);
    page.click_item("binds.save_profile");
    EXPECT_EQ(g_calls.back(), "save_psx_gamepad(1)");
    text = page.draw();
    EXPECT_TRUE(has(text, "Input Profile Saved!"));
    page.draw();
    page.draw();
    EXPECT_TRUE(has(page.draw(), "Input Profile Saved!")); // 2 s after the click
    EXPECT_FALSE(has(page.draw(), "Input Profile Saved!")); // 2.5 s
    // A cell click while the pad is held waits for its release.
    m->pad_instance[0] = 4;
    g_rest = 0;
    page.click_item("binds.0");
    // The capture starts at once but is marked as waiting, so the button still held is not taken
    // as the new binding.
    EXPECT_TRUE(m->capture_active && m->capture_pad && m->map_all_wait_release);
    page.gui.mouse_move(-100, -100);
    text = page.draw();
    EXPECT_TRUE(has(text, "[ release button... ]"));
    EXPECT_TRUE(has(text, "Release Button (Esc cancels, Backspace unbinds)"));
}

} // namespace
