// The Custom Content page and the start of an import, in the headless
// fixture over the fake content provider.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/launcher_content.h"
#include "launcher/model/launcher_debug.h"
#include "launcher/ui/custom_content_page.h"
#include "launcher/ui/launcher_widgets.h"
#include "tests/ui/content/content_fixture.h"

namespace {

// The returned reference points into the case's own `types`, so it is valid only while `c` lives
// and that list is left alone. An unknown id records a failure and falls back to the first entry,
// because a function that returns a value can't use the fatal assertions; the list must therefore
// not be empty.
const RecompLauncherCCustomContentType& type_of(ContentCase& c, const char* id) {
    for (const auto& t : c.fake.types)
        if (!strcmp(t.id, id)) return t;
    ADD_FAILURE() << id;
    return c.fake.types[0];
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character after each hit, not after the whole match, so overlapping
    // matches count too: "aa" is found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A host-picks type imports at once on view 10: no pick, no path, no name.
TEST(ContentPick, HostPicksStartAtOnce) {
    ContentCase c;
    content_pick(c.m.get(), &type_of(c, "auto"));
    EXPECT_EQ(c.m->view, 10u);
    EXPECT_FALSE(g_picker.open);
    ASSERT_EQ(c.fake.calls_of("import").size(), 1u);
    // The fake writes a call as the type id, the path, the image path and the name, separated by
    // spaces. The two spaces after "auto" enclose the empty path, and the trailing space precedes
    // the empty name.
    EXPECT_EQ(c.fake.calls_of("import")[0], "import auto  " + std::string(c.m->image_path) + " ");
}

// The request of each type: kind, title, patterns trimmed with the empty
// ones dropped, the filter label; music types by the model's description.
TEST(ContentPick, RequestsOfFileFolderAndMusicTypes) {
    // Static, because the model keeps only a pointer to it. Its ids are the same "pack" and "dir"
    // that the plain rows use, so the titles can differ only through `music_pack_info`.
    static const RecompLauncherCMusicPackInfo kMusic = {"pack", "dir"};
    const struct {
        const char* type;
        bool music;
        int kind;
        const char* title;
        std::vector<std::string> patterns;
    } kCases[] = {
        {"pack", false, 0, "Import custom content", {"*.zip", "*.pack"}},
        {"dir", false, 2, "Import custom content folder", {}},
        {"pack", true, 0, "Import music pack", {"*.zip", "*.pack"}},
        {"dir", true, 2, "Import music folder", {}},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(std::string(k.type) + (k.music ? " music" : ""));
        // A new case for each row resets the global `g_picker`, so an open browser seen below
        // comes from this row's own pick.
        ContentCase c;
        c.m->music_pack_info = k.music ? &kMusic : nullptr;
        content_pick(c.m.get(), &type_of(c, k.type));
        ASSERT_TRUE(g_picker.open);
        EXPECT_EQ(g_picker.kind, k.kind);
        EXPECT_STREQ(g_picker.title, k.title);
        EXPECT_EQ(g_picker.patterns, k.patterns);
        // Only file picks have a filter label to check; the folder rows expect an empty pattern
        // list.
        if (k.kind == 0) {
            EXPECT_NE(g_picker.filter_text.find("Content packs"), std::string::npos);
        }
        EXPECT_TRUE(c.fake.calls_of("import").empty());
    }
    // A music pack imports as soon as its path comes back, on view 10.
    ContentCase c;
    c.m->music_pack_info = &kMusic;
    content_pick(c.m.get(), &type_of(c, "pack"));
    // Finishing the picker stands in for the user's choice. The completion runs inside this call,
    // so its effects can be checked straight away without drawing a frame.
    builtin_picker_finish("/m/songs.zip");
    EXPECT_EQ(c.m->view, 10u);
    EXPECT_FALSE(c.m->content_name_prompt);
    ASSERT_EQ(c.fake.calls_of("import").size(), 1u);
    EXPECT_EQ(c.fake.calls_of("import")[0].rfind("import pack /m/songs.zip ", 0), 0u);
    // The last six characters are the space and "songs", the file name without ".zip". The image
    // path between the path and the name is not compared.
    EXPECT_EQ(c.fake.calls_of("import")[0].substr(c.fake.calls_of("import")[0].size() - 6), " songs");
}

// The completion proposes a name and opens the naming prompt; a path of
// 1,024 bytes is refused with the message and changes nothing else.
TEST(ContentPick, CompletionNamesAndTheLongPath) {
    // Only the last extension goes, so "songs.pack.zip" gives "songs.pack". A trailing slash is
    // ignored, a leading dot does not start an extension, and "/" leaves nothing to name, so the
    // default text is used.
    const struct {
        const char* type;
        const char* path;
        const char* name;
    } kCases[] = {
        {"pack", "/m/songs.pack.zip", "songs.pack"},
        {"dir", "/m/dir/Pack/", "Pack"},
        {"pack", "/m/.hidden", ".hidden"},
        {"dir", "/", "Custom content"},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.path);
        ContentCase c;
        // An old message is planted so that the empty message expected below shows that the
        // completion cleared it, not merely that none was ever set.
        snprintf(c.m->content_message, sizeof c.m->content_message, "%s", "old");
        content_pick(c.m.get(), &type_of(c, k.type));
        builtin_picker_finish(k.path);
        EXPECT_STREQ(c.m->content_pending_name, k.name);
        EXPECT_STREQ(c.m->content_pending_type, k.type);
        EXPECT_STREQ(c.m->content_pending_path, k.path);
        EXPECT_TRUE(c.m->content_name_prompt);
        EXPECT_STREQ(c.m->content_message, "");
        EXPECT_TRUE(c.fake.calls_of("import").empty());
    }
    ContentCase c;
    content_pick(c.m.get(), &type_of(c, "pack"));
    // The slash and 1,023 letters make 1,024 characters before the terminator, one more than a
    // 1,024-byte buffer can hold as a string.
    builtin_picker_finish(("/" + std::string(1023, 'p')).c_str());
    EXPECT_STREQ(c.m->content_message, "The selected path is too long to import.");
    EXPECT_STREQ(c.m->content_pending_path, "");
    EXPECT_FALSE(c.m->content_name_prompt);
}

TEST(ContentPage, FullPageTextsAndTheImportRow) {
    ContentCase c;
    ImguiHeadless gui;
    std::string text;
    // Each pass overwrites `text`, so the checks read the second frame only.
    for (int i = 0; i < 2; ++i) text = in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); });
    EXPECT_TRUE(gui.stacks_empty());
    for (const char* want : {"Custom Content", "Packs the host understands can be added here.", "Import...",
                             "Import folder...", "Open folder", "Installed content", "Alpha Pack", "(1.2)",
                             "Replacement music.", "Installed", "beta", "Needs attention", "Two tracks are missing (?)",
                             "Remove..."})
        EXPECT_NE(text.find(want), std::string::npos) << want;
    EXPECT_EQ(count_of(text, "Remove..."), 1u) << "only the removable entry";
    // These are copies, so the rectangles stay as they were measured here while later clicks
    // redraw the page.
    const UiNamedItem file = named("content.import_file"), folder = named("content.import_folder"),
                      root = named("content.open_root");
    EXPECT_EQ(file.h, 34.0f);
    EXPECT_EQ(file.w, 140.0f);
    EXPECT_EQ(folder.w, 160.0f);
    EXPECT_EQ(folder.y, file.y);
    EXPECT_EQ(root.y, file.y);
    EXPECT_LT(file.x, folder.x);
    EXPECT_LT(folder.x, root.x);

    // Open folder: the root with "", an entry with its id.
    click_item(gui, "content.open_root", [&] { in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); }); });
    click_item(gui, "content.open.0", [&] { in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); }); });
    // Calls gather in order from the construction of the case. The trailing space in the first one
    // is the empty id that stands for the root folder.
    EXPECT_EQ(c.fake.calls_of("open_folder"), (std::vector<std::string>{"open_folder ", "open_folder alpha"}));

    // A click on "Import..." opens the file pick.
    click_item(gui, "content.import_file", [&] { in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); }); });
    EXPECT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, "Import custom content");
    // Kept as the reference for the two layouts below, where a different button comes first in the
    // row.
    const float row_start = file.x;

    // Folder types only: "Import folder..." alone at the row start.
    ContentCase f(LauncherTestContentMode::folders_only);
    // Building `f` while `c` is still alive points `g_th` at the new theme and resets `g_picker`.
    // The browser opened by the click above would otherwise still be open and disable this row.
    in_window(gui, [&] { draw_custom_content(f.m.get(), f.th); });
    in_window(gui, [&] { draw_custom_content(f.m.get(), f.th); });
    EXPECT_FALSE(has_item("content.import_file"));
    EXPECT_EQ(named("content.import_folder").x, row_start);

    // Without import or status: no import buttons, "Open folder" kept.
    ContentCase n(LauncherTestContentMode::no_import);
    in_window(gui, [&] { draw_custom_content(n.m.get(), n.th); });
    in_window(gui, [&] { draw_custom_content(n.m.get(), n.th); });
    EXPECT_FALSE(has_item("content.import_file"));
    EXPECT_FALSE(has_item("content.import_folder"));
    // With both import buttons gone, "Open folder" moves up to the row start instead of leaving a
    // gap.
    EXPECT_EQ(named("content.open_root").x, row_start);
}

// Busy, the naming prompt or the open browser disable the import row.
TEST(ContentPage, ImportRowDisabledWhileBusyPromptedOrBrowsing) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ContentCase c;
        ImguiHeadless gui;
        if (k == 0) c.m->content_status.state = 1;
        if (k == 1) c.m->content_name_prompt = 1;
        if (k == 2) {
            g_picker.open = true;
            snprintf(g_picker.title, sizeof g_picker.title, "%s", "Other pick");
        }
        auto frame = [&] { in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); }); };
        // The clicks aim at rectangles recorded while drawing, so the page has to be drawn before
        // `click_item` can find a button.
        frame();
        frame();
        click_item(gui, "content.import_file", frame);
        click_item(gui, "content.import_folder", frame);
        EXPECT_EQ(g_picker.open, k == 2);
        // "Select file" is the title of a freshly reset picker. In the third round the browser is
        // open already, so only the title can tell whether a click replaced the pending request.
        EXPECT_STREQ(g_picker.title, k == 2 ? "Other pick" : "Select file");
        EXPECT_TRUE(c.fake.calls_of("import").empty());
    }
}

// State 1 is a running import, 2 a finished one and 3 a failed one. A progress of -1 means no
// percentage is known, while 40 must appear as "40%"; an empty title falls back to the default
// text of its state.
TEST(ContentPage, StatusBlock) {
    const struct {
        int state, progress;
        const char* title;
        const char* shows;
    } kCases[] = {
        {1, -1, "", "Working..."},
        {1, -1, "", "Importing custom content..."},
        {1, 40, "", "40%"},
        {2, 100, "", "Import complete."},
        {3, -1, "", "Import failed."},
        {3, -1, "Bad archive", "Bad archive"},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.shows);
        ContentCase c;
        c.fake.entries.clear(); // their warned texts share the warn colour
        c.m->content_status.state = k.state;
        c.m->content_status.progress = k.progress;
        snprintf(c.m->content_status.title, sizeof c.m->content_status.title, "%s", k.title);
        ImguiHeadless gui;
        in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); });
        const std::string text = in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); });
        EXPECT_NE(text.find(k.shows), std::string::npos) << text;
        // The list was emptied above, so its placeholder text must appear beside the status block
        // in every state.
        EXPECT_NE(text.find("No custom content installed yet."), std::string::npos);
        ImRect box;
        // One comparison covers both directions: the warn colour must be drawn for a failure and
        // must be absent for the other states. The bounds in `box` are not used.
        EXPECT_EQ(gui.colour_bounds(ui_col(c.th.warn), &box), k.state == 3);
        if (k.state == 2) {
            EXPECT_TRUE(gui.colour_bounds(ui_col(c.th.good), &box));
        }
    }
}

// Each test starts with an import that one poll has already brought to the review. Both steps run
// in the constructor, and clearing the calls afterwards lets the tests count only what their own
// clicks cause. The tests rely on "A" being the import's name.
class ReviewPage : public ::testing::Test {
protected:
    ReviewPage() : c(LauncherTestContentMode::review) {
        launcher_model_custom_content_import(c.m.get(), "pack", "/a.zip", "A");
        launcher_model_custom_content_poll(c.m.get());
        c.fake.calls.clear();
    }
    std::string frame() {
        return in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); });
    }
    ContentCase c;
    ImguiHeadless gui;
};

// Awaiting review: the status block goes, the review block carries the
// title and message (or their defaults), each detail under its label.
TEST_F(ReviewPage, ReviewBlockTextsAndPreviews) {
    ASSERT_EQ(c.m->content_status.state, 4);
    ASSERT_TRUE(c.m->review_loaded);
    std::string text = frame();
    EXPECT_TRUE(gui.stacks_empty());
    for (const char* want : {"Review your content", "Check the details below, then choose Import.", "Quality", "High",
                             "Cover art", "Browse...", "A picture for the list.", "title", "Cancel"})
        EXPECT_NE(text.find(want), std::string::npos) << want;
    // The search is case-sensitive and looks for the longer word, so the Import button and the
    // hint that mentions it do not match; only the running status text would.
    EXPECT_EQ(text.find("Importing"), std::string::npos);
    snprintf(c.m->content_status.title, sizeof c.m->content_status.title, "%s", "Check the pack");
    text = frame();
    // Exactly once: the title replaces the review heading and must not also be repeated by a
    // status block.
    EXPECT_EQ(count_of(text, "Check the pack"), 1u);
    EXPECT_EQ(text.find("Review your content"), std::string::npos);
    // Preview: the option's label, its value without one, the raw answer.
    snprintf(c.m->submit_rows[0].value, sizeof c.m->submit_rows[0].value, "%s", "lq");
    // The answer is changed directly in the model, and the page picks it up in the next frame.
    // "lq" is an option without a label, so its value is shown; "ultra" below matches no option
    // and appears as typed.
    EXPECT_NE(frame().find("lq"), std::string::npos);
    snprintf(c.m->submit_rows[0].value, sizeof c.m->submit_rows[0].value, "%s", "ultra");
    text = frame();
    EXPECT_NE(text.find("ultra"), std::string::npos);
    EXPECT_EQ(text.find("High"), std::string::npos);
}

// Import is disabled until the review is ready; then it submits the answers.
TEST_F(ReviewPage, ImportWaitsForTheReviewAndSubmits) {
    auto draw = [&] { frame(); };
    frame();
    // The button keeps its place while the flag is off, so the same click is tried twice and only
    // `review_loaded` differs between the attempts.
    c.m->review_loaded = 0;
    click_item(gui, "content.review_submit", draw);
    EXPECT_TRUE(c.fake.calls_of("submit").empty());
    c.m->review_loaded = 1;
    click_item(gui, "content.review_submit", draw);
    // All three answers are sent, including the cover that was never filled in. "hq" is the answer
    // shown as "High", and the title was prefilled with the import's name "A".
    EXPECT_EQ(c.fake.calls_of("submit"),
              (std::vector<std::string>{"submit 3 quality=hq| cover=| title=A|"}));
    // Submitting puts the import back into the running state at once, without waiting for a poll.
    EXPECT_EQ(c.m->content_status.state, 1);
    EXPECT_TRUE(gui.stacks_empty());
}

TEST_F(ReviewPage, CancelEndsTheReview) {
    auto draw = [&] { frame(); };
    frame();
    click_item(gui, "content.review_cancel", draw);
    EXPECT_EQ(c.fake.calls_of("cancel").size(), 1u);
    // The model returns to idle within the click itself; no poll is needed to leave the review.
    EXPECT_EQ(c.m->content_status.state, 0);
    EXPECT_FALSE(c.m->review_loaded);
}

// "Browse..." opens a file pick with the detail's label, filter and
// patterns; the path lands in that answer, a too-long one leaves a message.
TEST_F(ReviewPage, BrowseFillsTheAnswer) {
    auto draw = [&] { frame(); };
    frame();
    click_item(gui, "content.browse.cover", draw);
    ASSERT_TRUE(g_picker.open);
    EXPECT_EQ(g_picker.kind, 0);
    EXPECT_STREQ(g_picker.title, "Cover art");
    EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.png", "*.jpg"}));
    EXPECT_NE(g_picker.filter_text.find("Images"), std::string::npos);
    builtin_picker_finish("/c/front.png");
    // Row 1 is the cover detail. A picked path goes into the row's `text`, whereas the quality
    // choice is kept in `value`.
    EXPECT_STREQ(c.m->submit_rows[1].text, "/c/front.png");
    click_item(gui, "content.browse.cover", draw);
    builtin_picker_finish(("/" + std::string(1023, 'c')).c_str());
    // The refused path must leave the earlier answer whole, neither emptied nor cut short.
    EXPECT_STREQ(c.m->submit_rows[1].text, "/c/front.png");
    EXPECT_STREQ(c.m->content_message, "The selected path is too long.");
    EXPECT_NE(frame().find("The selected path is too long."), std::string::npos);
}

// "Remove..." opens the modal; "Remove" calls the provider and closes it;
// a refusal leaves the provider's error or the default text.
TEST(ContentPage, RemoveModal) {
    // The rows are a successful removal, a refusal with the provider's own error, and a refusal
    // without one, which needs the default message.
    const struct {
        int answer;
        const char* error;
        const char* message;
    } kCases[] = {{1, "", ""}, {0, "The pack is in use.", "The pack is in use."}, {0, "", "Could not remove this pack."}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.message);
        ContentCase c;
        c.fake.remove_answer = k.answer;
        c.fake.error = k.error;
        ImguiHeadless gui;
        auto draw = [&] { in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); }); };
        draw();
        click_item(gui, "content.remove.0", draw);
        // The click only opens the modal. The extra frames let it be measured and then drawn, as
        // for any popup, before its buttons are clicked.
        draw();
        draw();
        ASSERT_NE(gui.drawn_window("Remove content"), nullptr);
        EXPECT_TRUE(gui.stacks_empty());
        click_item(gui, "content.remove_yes.0", draw);
        // The item names carry the row index, but the provider is given the entry's id.
        EXPECT_EQ(c.fake.calls_of("remove"), (std::vector<std::string>{"remove alpha"}));
        // One more frame is drawn so that the window check does not see the modal as it was during
        // the click.
        draw();
        EXPECT_EQ(gui.drawn_window("Remove content"), nullptr);
        EXPECT_STREQ(c.m->content_message, k.message);
        // The fake drops the entry only when it agrees to the removal, so one of the two remains;
        // after a refusal both do.
        EXPECT_EQ(c.fake.entries.size(), k.answer ? 1u : 2u);
    }
    // "Cancel" closes it without a call.
    ContentCase c;
    ImguiHeadless gui;
    auto draw = [&] { in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); }); };
    draw();
    click_item(gui, "content.remove.0", draw);
    draw();
    draw();
    click_item(gui, "content.remove_no.0", draw);
    draw();
    EXPECT_EQ(gui.drawn_window("Remove content"), nullptr);
    EXPECT_TRUE(c.fake.calls_of("remove").empty());
}

// The warning's details show in a tooltip wrapped at 32 font sizes.
TEST(ContentPage, WarningDetailsTooltipWraps) {
    ContentCase c;
    ImguiHeadless gui;
    auto draw = [&] { in_window(gui, [&] { draw_custom_content(c.m.get(), c.th); }); };
    draw();
    const UiNamedItem w = named("content.warning.1");
    // `named` returns a zeroed record for an unknown item, so a zero width means that the warning
    // was not drawn.
    ASSERT_GT(w.w, 0.0f);
    gui.mouse_move(w.x + 4, w.y + w.h / 2);
    for (int i = 0; i < 3; ++i) draw(); // a tooltip is measured before it is sized
    ImGuiWindow* tip = nullptr;
    // The tooltip is found by its flag, as ImGui generates the window name itself. `Active` limits
    // the search to windows submitted in the latest frame.
    for (ImGuiWindow* win : gui.context()->Windows)
        if ((win->Flags & ImGuiWindowFlags_Tooltip) && win->Active) tip = win;
    ASSERT_NE(tip, nullptr);
    // With a 16-pixel font, for example, the limit would be 512 pixels and the content would have
    // to be wider than 307.2. The lower bound shows that the text fills the wrap width and is not
    // squeezed into a narrow column.
    const float wrap = 32.0f * ImGui::GetFontSize();
    EXPECT_LE(tip->ContentSize.x, wrap);
    EXPECT_GT(tip->ContentSize.x, wrap * 0.6f);
    EXPECT_GT(tip->ContentSize.y, 1.5f * ImGui::GetFontSize()) << "more than one line";
}

// The script driver's content commands: fewer than two '|' do nothing; the
// name keeps any further '|'; submit and cancel reach the review.
TEST(ContentScript, ImportSubmitCancel) {
    ContentCase c(LauncherTestContentMode::review);
    // Each run replaces the previous script and then steps the driver four times, enough for the
    // two commands joined by ';' below.
    auto run = [&](const char* script) {
        launcher_debug_init_script(script);
        for (int i = 0; i < 4; ++i) launcher_debug_step_impl(nullptr, c.m.get());
    };
    run("content-import:pack|/a.zip");
    EXPECT_TRUE(c.fake.calls_of("import").empty());
    EXPECT_NE(c.m->view, 10u);
    run("content-import:pack|/a.zip|A|B");
    EXPECT_EQ(c.m->view, 10u);
    ASSERT_EQ(c.fake.calls_of("import").size(), 1u);
    const std::string line = c.fake.calls_of("import")[0];
    EXPECT_EQ(line.rfind("import pack /a.zip ", 0), 0u);
    // The last four characters are a space and "A|B": only the first two '|' separate fields, and
    // the rest belongs to the name.
    EXPECT_EQ(line.substr(line.size() - 4), " A|B");
    // The import is still running after the script; this poll is what moves it on to the review
    // that the cancel command needs.
    launcher_model_custom_content_poll(c.m.get());
    ASSERT_EQ(c.m->content_status.state, 4);
    run("content-cancel");
    EXPECT_EQ(c.fake.calls_of("cancel").size(), 1u);
    run("content-import:pack|/a.zip|A;content-submit");
    // Both commands run in one script with no poll between them, so the submit finds no loaded
    // review and sends nothing. The same command works after the poll below.
    EXPECT_EQ(c.fake.calls_of("submit").size(), 0u) << "the review is not loaded before a poll";
    launcher_model_custom_content_poll(c.m.get());
    run("content-submit");
    EXPECT_EQ(c.fake.calls_of("submit").size(), 1u);
    // The script belongs to the driver and not to the case, so it is cleared here to keep it from
    // reaching later tests in the same process.
    launcher_debug_init_script(nullptr);
}

} // namespace
