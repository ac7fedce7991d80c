// The save row's native save line and its buttons, the identity panel on
// the dashboard, and the setup progress modal's heading, colours and bar.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "launcher/model/launcher_saves.h"
#include "launcher/ui/launcher_picks.h"
#include "tests/support/env_var.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/home/home_fixture.h"

namespace {

bool contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
}

// The file is opened in binary so bytes compare exactly. A file that cannot be opened gives an
// empty string, so a comparison with real content fails instead of crashing.
std::string file_text(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The box of this frame's vertices in `colour` covers the named item.
bool colour_covers(ImguiHeadless& gui, ImU32 colour, const char* item) {
    // The box spans all vertices of that colour, and the item must lie wholly inside it. A colour
    // nobody drew and an item that was not recorded both count as not covered.
    ImRect box;
    UiNamedItem it;
    if (!gui.colour_bounds(colour, &box) || !ui_item_find(item, &it)) return false;
    return box.Contains(ImRect(it.x, it.y, it.x + it.w, it.y + it.h));
}

} // namespace

TEST(HomeSaveRow, FileNameAfterTheLastSeparator) {
    // Both kinds of slash separate, and the last one of either kind wins: "/a\\b/c.srm" gives
    // "c.srm". A path ending in a separator has an empty name, not its folder's name.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/saves/game.srm", "game.srm"}, {"/saves/", ""},        {"game.srm", "game.srm"},
        {"C:\\saves\\g.sav", "g.sav"},   {"/a\\b/c.srm", "c.srm"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(save_row_file_name(c.path), c.name) << c.path;
}

TEST(HomeSaveRow, NativeSaveLineAndButtons) {
    ScratchDir dir;
    const std::string target = dir.file("game.srm");
    const std::string source = dir.file("other.sav");
    ImguiHeadless gui;
    Home h;
    // With the password paths and the path callback cleared, native_save_path is the one save path
    // this test sets.
    h.m->password_text_path = h.m->password_save_path = nullptr;
    h.m->native_save_path_fn = nullptr;
    h.m->native_save_available = 1;
    h.m->native_save_size = 0;
    // The model holds a bare pointer into target, so target is declared before the model's owner
    // and must not be changed while rows are drawn.
    h.m->native_save_path = target.c_str();
    h.m->save_message[0] = 0;
    auto body = [&] { in_page([&] { draw_save_row(h.m.get(), h.th); }); };
    ImU32 enabled = 0;
    // The enabled button colour is read inside the frame, right after the row is drawn, so it
    // comes from the style then in force. A button that is off is expected not to carry it.
    auto probe = [&] {
        gui.mouse_move(-100, -100); // no button hovered
        gui.frames(2, [&] {
            body();
            enabled = ImGui::GetColorU32(ImGuiCol_Button);
        });
    };

    // No file yet: "no save yet", Import on, Clear off.
    std::string text = drawn_text(gui, body);
    EXPECT_TRUE(contains(text, "no save yet")) << text;
    probe();
    EXPECT_TRUE(colour_covers(gui, enabled, "save_row.import"));
    EXPECT_FALSE(colour_covers(gui, enabled, "save_row.clear"));

    // Import asks for a battery save through the pick; its answer is copied in.
    {
        EnvVar d("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr);
        // Starting from a blank picker means an open one can only come from the click that
        // follows.
        g_picker = BuiltinPickerState{};
        click(gui, "save_row.import", body);
        ASSERT_TRUE(g_picker.open);
        EXPECT_STREQ(g_picker.title, "Import SRAM save");
        EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.srm", "*.sav"}));
        EXPECT_EQ(g_picker.filter_text, "Battery save (.srm .sav) (.srm, .sav)");
        // The source is written before the pick is answered, because answering runs the copy at
        // once. "SAVEDATA" is 8 bytes, which is the count the message reports.
        ScratchDir::write_path(source, "SAVEDATA");
        builtin_picker_finish(source.c_str());
    }
    EXPECT_EQ(file_text(target), "SAVEDATA");
    EXPECT_STREQ(h.m->save_message, "Imported 8 native save bytes.");

    // With the file: its name, both buttons on, the status line under them.
    text = drawn_text(gui, body);
    EXPECT_TRUE(contains(text, "game.srm")) << text;
    EXPECT_FALSE(contains(text, "no save yet"));
    EXPECT_TRUE(contains(text, "Imported 8 native save bytes.")) << text;
    probe();
    EXPECT_TRUE(colour_covers(gui, enabled, "save_row.clear"));
    click(gui, "save_row.clear", body);
    // A size of -1 stands for no file at all, unlike 0 for an empty one. Clear takes the save away
    // from its path but keeps its bytes beside it under ".bak".
    EXPECT_EQ(launcher_native_save_size(target.c_str()), -1);
    EXPECT_EQ(file_text(target + ".bak"), "SAVEDATA");

    // No save path at all: Import is off too.
    h.m->native_save_path = "";
    g_picker = BuiltinPickerState{};
    probe();
    EXPECT_FALSE(colour_covers(gui, enabled, "save_row.import"));
    // The button is still recorded as an item when it is off, so the click lands on it and must
    // open nothing.
    click(gui, "save_row.import", body);
    EXPECT_FALSE(g_picker.open);
}

TEST(HomeIdentity, ShownWhenTheHostOffersIt) {
    ImguiHeadless gui(700, 600);
    Home h;
    static const char* const kPanels[] = {"identity", nullptr};
    h.use(kPanels, 0, 0);
    h.m->identity_offered = 0;
    dash(gui, h, 700);
    // The panel list names the identity panel, yet the host's offer decides: with identity_offered
    // at 0 no child window is made.
    EXPECT_EQ(child(gui, "identity"), nullptr);
    h.m->identity_offered = 1;
    h.m->identity_note = "Names are checked by the service.";
    snprintf(h.m->settings.console_nickname, sizeof h.m->settings.console_nickname, "%s", "Ana");
    dash(gui, h, 700);
    ASSERT_NE(child(gui, "identity"), nullptr);
    const std::string text = drawn_text(gui, [&] { in_page([&] { draw_dashboard(h.m.get(), h.th, 700); }); });
    for (const char* want : {"Player name", "Ana", "Names are checked by the service."})
        EXPECT_TRUE(contains(text, want)) << want << " in " << text;
}

TEST(HomeProgress, HeadingColoursAndBar) {
    ImguiHeadless gui;
    Home h;
    auto body = [&] { draw_setup_progress_modal(h.m.get(), h.th); };
    h.m->title = "Orvane";
    h.m->job_error[0] = 0;
    h.m->job_progress = 0.0f;

    // Heading: the job's title, the host's step label, "Setup".
    struct Heading {
        const char* job_title;
        const char* step_label;
        const char* want;
    } headings[] = {{"Rebuild", "Prepare", "Rebuild"}, {"", "Prepare", "Prepare"}, {"", nullptr, "Setup"}, {"", "", "Setup"}};
    for (const Heading& c : headings) {
        snprintf(h.m->job_title, sizeof h.m->job_title, "%s", c.job_title);
        h.m->setup_generate_title = c.step_label;
        // One frame runs before the logged one, so the modal is already up with the new heading
        // when its text is taken.
        gui.frame(body);
        // Searching backwards from position 0 can match only at the very front, so the check below
        // tests a prefix: popup title, then heading, each ending its line. A null step label and
        // an empty one both fall through to "Setup".
        const std::string text = drawn_text(gui, body);
        // The log's first line is the popup's title.
        EXPECT_EQ(text.rfind(std::string("Setup progress\n") + c.want + "\n", 0), 0u) << text;
        EXPECT_TRUE(contains(text, "Please wait \xE2\x80\x94 Orvane is working. Do not close this window.")) << text;
    }
    ImGuiWindow* w = gui.drawn_window("Setup progress");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Size.x, 480.0f);

    // The status in `warn` for a warning, in `accent` otherwise.
    struct Status {
        const char* text;
        bool warn;
    } statuses[] = {{"WARNING x", true},
                    {"Step 2: Do not close the launcher", true},
                    {"DO NOT unplug", true},
                    {"done", false},
                    {"", false},
                    {"warning: lower case", false}};
    // The match respects case and may sit anywhere in the text: "Step 2: Do not close the
    // launcher" warns from the middle, while "warning: lower case" does not warn.
    for (const Status& c : statuses) {
        snprintf(h.m->job_status, sizeof h.m->job_status, "%s", c.text);
        ImU32 warn = 0;
        gui.frames(2, [&] {
            body();
            warn = ui_col(h.th.warn);
        });
        ImRect box;
        // The result says whether any vertex used the warning colour. The job error is still empty
        // here, so the status line is what decides it.
        EXPECT_EQ(gui.colour_bounds(warn, &box), c.warn) << c.text;
    }
    // An empty status is replaced by "Working" and an ellipsis, so the line is not left blank.
    h.m->job_status[0] = 0;
    EXPECT_TRUE(contains(drawn_text(gui, body), "Working\xE2\x80\xA6"));

    // The bar: the reported fraction, the estimate when none is reported.
    struct Bar {
        float reported, estimate, want;
    } bars[] = {{0.25f, 0.9f, 0.25f}, {-1.0f, 0.5f, 0.5f}, {0.0f, 0.7f, 0.0f}};
    // A negative report means none was made, so -1 with an estimate of 0.5 draws half. Zero is a
    // real report: 0 with an estimate of 0.7 must draw an empty bar.
    for (const Bar& c : bars) {
        h.m->job_progress = c.reported;
        h.m->prepare_progress_estimate = c.estimate;
        ImU32 frame = 0, fill = 0;
        gui.frames(2, [&] {
            body();
            frame = ImGui::GetColorU32(ImGuiCol_FrameBg);
            fill = ImGui::GetColorU32(ImGuiCol_PlotHistogram);
        });
        ImRect outer, inner;
        ASSERT_TRUE(gui.colour_bounds(frame, &outer));
        EXPECT_EQ(outer.GetHeight(), 14.0f);
        // At fraction 0 no fill vertices are drawn and the lookup fails, which is read as a width
        // of 0. Otherwise the fill is measured against the background: a quarter of its width for
        // 0.25, give or take 0.02.
        const bool filled = gui.colour_bounds(fill, &inner);
        const float got = filled ? inner.GetWidth() / outer.GetWidth() : 0.0f;
        EXPECT_NEAR(got, c.want, 0.02f) << c.reported;
    }

    // The error under the bar, in `warn`.
    h.m->job_status[0] = 0;
    // The status was emptied just before, so any warning colour found below comes from this error
    // text.
    snprintf(h.m->job_error, sizeof h.m->job_error, "%s", "The build failed.");
    EXPECT_TRUE(contains(drawn_text(gui, body), "The build failed."));
    ImU32 warn = 0;
    gui.frame([&] {
        body();
        warn = ui_col(h.th.warn);
    });
    ImRect box;
    EXPECT_TRUE(gui.colour_bounds(warn, &box));
}
