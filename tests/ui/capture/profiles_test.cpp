// The keyboard-profile row over the real profile library in a scratch
// folder: names, dialogs, the Default rules, notes and their lifetime.
#include <cstring>

#include "launcher/bindings/launcher_binds.h"
#include "launcher/bindings/launcher_binds_kb.h"
#include "launcher/ui/launcher_kb_profile_row.h"
#include "launcher/ui/launcher_player_card.h"
#include "tests/ui/capture/capture_fixture.h"

using namespace cap;

namespace {

// These tests draw the keyboard-profile row in a headless GUI, click its items by name and check
// the outcome in g_kb_profiles and in the profile list on disk. Row bundles what one test needs: a
// scratch folder, the GUI, a theme and a model, with helpers to draw, click, fill a dialog and
// select a profile. The row's state is global and outlives a test, so each Row resets it before
// use. The last test needs no folder and calls the note functions directly.
struct Row {
    Scratch scratch;
    ImguiHeadless gui;
    LauncherTheme th{};
    Model model{"snes", nullptr, false};
    // Members are built in declaration order, so the scratch folder exists before the GUI and the
    // model and is destroyed after them.
    Row() {
        launcher_theme_for_game(&th, "snes");
        g_th = &th;
        launcher_binds_load(model.get(), "config.ini", nullptr);
        g_kb_profiles.stale = 1;
        g_kb_profiles.save_open = g_kb_profiles.rename_open = g_kb_profiles.delete_open = 0;
        g_kb_profiles.note_until = 0.0;
        // An empty selection is the state before any choice; the first draw turns it into
        // "Default".
        g_kb_profiles.selected[0] = '\0';
    }
    LauncherModel* m() { return model.get(); }
    void body() { draw_kb_profile_row(model.get(), th, 0); }
    std::string draw() {
        return frame(gui, [&] { body(); });
    }
    void click_item(const char* name) {
        click(gui, name, [&] { body(); });
    }
    // Opens a dialog with its button and types `name` into it.
    void dialog(const char* button, const char* name) {
        // The text is written after the click because opening the Save dialog empties the edit
        // field, so text set earlier would be lost.
        draw();
        click_item(button);
        snprintf(g_kb_profiles.edit, sizeof g_kb_profiles.edit, "%s", name);
        draw();
        draw();
    }
    // Each row of the array has room for 32 characters and the terminator, and the range
    // constructor turns every filled row into one string.
    std::vector<std::string> names() {
        char out[64][33];
        const int n = launcher_binds_kb_profile_list(model.get(), out, 64);
        return std::vector<std::string>(out, out + n);
    }
    // Sets the selection directly instead of through the list. Player is 0 here, while the
    // launcher_binds calls in these tests number the same player 1.
    void select(const char* name) {
        snprintf(g_kb_profiles.selected, sizeof g_kb_profiles.selected, "%s", name);
        g_kb_profiles.player = 0;
        g_kb_profiles.stale = 1;
    }
};

TEST(Profiles, RenameKeepsOrChangesCapitalsNeverOntoAnother) {
    Row row;
    ASSERT_EQ(launcher_binds_kb_profile_save_as(row.m(), 1, "fast", 0), 0);
    ASSERT_EQ(launcher_binds_kb_profile_save_as(row.m(), 1, "slow", 0), 0);
    row.select("fast");
    // The new name differs from the old one only in case, so the match with the profile itself
    // must not count as a clash.
    row.dialog("kbprofile.rename", "Fast");
    row.click_item("kbprofile.action");
    EXPECT_STREQ(g_kb_profiles.selected, "Fast");
    EXPECT_STREQ(g_kb_profiles.note, "Profile renamed: Fast");
    EXPECT_FALSE(g_kb_profiles.rename_open);
    EXPECT_EQ(row.names(), (std::vector<std::string>{"Default", "Fast", "slow"}));

    // "SLOW" equals the other profile "slow" when case is ignored, so this rename has to be
    // refused.
    row.dialog("kbprofile.rename", "SLOW");
    ImRect r;
    EXPECT_TRUE(row.gui.colour_bounds(ui_col(row.th.warn), &r)); // the exists message
    row.click_item("kbprofile.action"); // disabled
    EXPECT_TRUE(g_kb_profiles.rename_open);
    EXPECT_EQ(row.names(), (std::vector<std::string>{"Default", "Fast", "slow"}));
}

TEST(Profiles, SaveOverAnotherSpellingReplacesIt) {
    Row row;
    ASSERT_EQ(launcher_binds_kb_profile_save_as(row.m(), 1, "fast", 0), 0);
    // Changes a key after the first save, so the second save has different keys to write.
    launcher_binds_set_button(row.m(), 1, 0, SDL_SCANCODE_KP_5);
    row.select("fast");
    // The spaces are trimmed and the match ignores case, so the existing file is replaced and
    // keeps its spelling "fast".
    row.dialog("kbprofile.save", "  FAST ");
    row.click_item("kbprofile.action");
    EXPECT_STREQ(g_kb_profiles.note, "Profile saved: fast");
    EXPECT_FALSE(g_kb_profiles.note_is_error);
    EXPECT_EQ(row.names(), (std::vector<std::string>{"Default", "fast"}));
    char in_use[33];
    launcher_binds_kb_profile_in_use(row.m(), 1, in_use, sizeof in_use);
    EXPECT_STREQ(in_use, "fast");
}

TEST(Profiles, RefusedNamesWriteNothing) {
    // Blank text, the built-in name in two spellings, a Windows device name and names holding path
    // separators. Each gets a fresh Row, so one name cannot affect the next.
    for (const char* name : {"   ", "Default", "default", "CON", "a/b", "x\\y"}) {
        Row row;
        row.select("Default");
        row.dialog("kbprofile.save", name);
        row.click_item("kbprofile.action");
        // The dialog staying open shows that the click on its action was not accepted.
        EXPECT_TRUE(g_kb_profiles.save_open) << name;
        EXPECT_EQ(row.names(), std::vector<std::string>{"Default"}) << name;
    }
}

TEST(Profiles, DefaultSelected) {
    Row row;
    row.draw();
    EXPECT_STREQ(g_kb_profiles.selected, "Default");
    // Old text that must be gone once the Save dialog opens.
    snprintf(g_kb_profiles.edit, sizeof g_kb_profiles.edit, "left over");
    row.click_item("kbprofile.save");
    EXPECT_TRUE(g_kb_profiles.save_open);
    EXPECT_STREQ(g_kb_profiles.edit, "");
    // Closes the dialog through its flag, so the next clicks go to the row itself.
    g_kb_profiles.save_open = 0;
    row.draw();
    row.click_item("kbprofile.rename");
    row.click_item("kbprofile.delete");
    // Neither button opens its dialog while the built-in Default is selected.
    EXPECT_FALSE(g_kb_profiles.rename_open || g_kb_profiles.delete_open);
    row.draw(); // still hovering Delete
    EXPECT_NE(row.gui.drawn_window("##Tooltip_00"), nullptr);
    row.gui.mouse_move(-100, -100);
    std::string text = row.draw();
    // Either wording passes, since the test does not fix whether the loaded keys match Default.
    EXPECT_TRUE(has(text, "Keys in use: Default") || has(text, "Keys in use: not saved as a profile")) << text;
    EXPECT_TRUE(row.gui.stacks_empty());
}

TEST(Profiles, DeleteAndLoad) {
    Row row;
    launcher_binds_set_button(row.m(), 1, 0, SDL_SCANCODE_KP_7);
    ASSERT_EQ(launcher_binds_kb_profile_save_as(row.m(), 1, "mine", 0), 0);
    // Moves the key away from the saved KP_7, so only a real load can bring that label back.
    launcher_binds_set_button(row.m(), 1, 0, SDL_SCANCODE_KP_8);
    row.select("mine");
    row.draw();
    row.click_item("kbprofile.load");
    EXPECT_STREQ(g_kb_profiles.note, "Profile loaded: mine");
    EXPECT_STREQ(row.m()->bind_label[0][0], SDL_GetScancodeName(SDL_SCANCODE_KP_7));
    row.dialog("kbprofile.delete", "");
    row.click_item("kbprofile.action");
    EXPECT_STREQ(g_kb_profiles.note, "Profile deleted: mine");
    EXPECT_EQ(row.names(), std::vector<std::string>{"Default"});
}

TEST(Profiles, NotesAndTheirLifetime) {
    ImguiHeadless gui;
    LauncherTheme th{};
    launcher_theme_for_game(&th, "snes");
    struct Case {
        int code;
        const char* want;
    };
    const Case cases[] = {
        {0, "Profile saved: P"},
        {1, "Not a profile name."},
        {2, "Default is built in. It cannot be replaced, renamed or deleted."},
        {3, "A profile of that name exists."},
        {4, "That profile is no longer in the folder."},
        {5, "That file holds no keys; keys unchanged."},
        {9, "The profile could not be read or written."},
    };
    for (const Case& c : cases) {
        // Cleared before each case, so the check below proves that the note set it, for errors as
        // well as for success.
        g_kb_profiles.stale = 0;
        // Only code 0 uses the verb and the name, joined as "Profile saved: P"; the other codes
        // have fixed texts, and 9 shows the general one.
        frame(gui, [&] { kb_profile_note(c.code, "Profile saved", "P"); });
        EXPECT_STREQ(g_kb_profiles.note, c.want);
        EXPECT_EQ(g_kb_profiles.note_is_error, c.code != 0);
        EXPECT_TRUE(g_kb_profiles.stale);
    }
    // Every frame now moves the clock by one second, which makes the note's lifetime countable in
    // frames.
    gui.set_frame_time(1.0f);
    frame(gui, [&] { kb_profile_note(3, "", ""); });
    s_kb_profile_load_ok = false;
    s_kb_profile_loaded_until = ImGui::GetTime() + 3.0;
    std::string text = frame(gui, [&] { draw_kb_profile_notes(th); });
    EXPECT_TRUE(has(text, "A profile of that name exists.")) << text;
    EXPECT_TRUE(has(text, "Not a keybinds profile; keys unchanged.")) << text;
    // The note is drawn one and two seconds after it was set, and the third draw, at three
    // seconds, must no longer hold it.
    frame(gui, [&] { draw_kb_profile_notes(th); });
    text = frame(gui, [&] { draw_kb_profile_notes(th); });
    EXPECT_FALSE(has(text, "A profile of that name exists.")) << text;
}

} // namespace
